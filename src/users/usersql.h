#pragma once
// Statements of the users table, without widgets. Every text is quoted; ids
// go in as integers.
#include <QString>

namespace qv::users {

// What the user editor writes; `active` is "1" or "0".
struct UserFields {
    QString login;
    QString password;
    QString fio;
    QString email;
    QString active;
};

// Every user, every column (the users list reads them by position).
QString UsersSql();
QString UserByIdSql(int userId);
QString UserInsertSql(const UserFields &u);
QString UserUpdateSql(const UserFields &u, int userId);
// The user with this login and password (compared byte for byte).
QString LoginSql(const QString &login, const QString &password);
// The same statement as a message shows it: the password as "***".
QString LoginSqlShown(const QString &login);

} // namespace qv::users
