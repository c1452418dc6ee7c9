/*
 * Builds the users table's statements as text, texts through db::Sql and ids through db::SqlInt.
 */
#include "users/usersql.h"
#include "db/query.h"

namespace qv::users {

namespace {
QString loginHead(const QString &login)
{
    // Shared so that LoginSql and LoginSqlShown differ only in the password part, which the shown
    // form replaces with "***" in double quotes.
    return QStringLiteral("SELECT * FROM users WHERE user_login=") + db::Sql(login) + QStringLiteral(" AND user_password=");
}
} // namespace

QString UsersSql() { return QStringLiteral("SELECT * FROM users"); }

QString UserByIdSql(int userId) { return QStringLiteral("SELECT * FROM users WHERE user_id=") + db::SqlInt(userId); }

QString UserInsertSql(const UserFields &u)
{
    // The INSERT lists active, email and fio in a different order than UserUpdateSql; each value
    // here must stay at the place of its column.
    return QStringLiteral("INSERT INTO users (user_login, user_password, user_active, user_email, user_fio) VALUES (")
           + db::Sql(u.login) + QStringLiteral(", ") + db::Sql(u.password) + QStringLiteral(",") + db::Sql(u.active)
           + QStringLiteral(", ") + db::Sql(u.email) + QStringLiteral(", ") + db::Sql(u.fio) + QStringLiteral(")");
}

QString UserUpdateSql(const UserFields &u, int userId)
{
    return QStringLiteral("UPDATE users SET user_login=") + db::Sql(u.login) + QStringLiteral(", user_password=")
           + db::Sql(u.password) + QStringLiteral(", user_fio=") + db::Sql(u.fio) + QStringLiteral(", user_email=")
           + db::Sql(u.email) + QStringLiteral(", user_active=") + db::Sql(u.active) + QStringLiteral(" WHERE user_id=")
           + db::SqlInt(userId);
}

QString LoginSql(const QString &login, const QString &password) { return loginHead(login) + db::Sql(password); }

QString LoginSqlShown(const QString &login) { return loginHead(login) + QStringLiteral("\"***\""); }

} // namespace qv::users
