// The statements of the user editor, the users list and the login, run
// against a real database without any window.
#include "db/query.h"
#include "support/sqltest.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "users/usersql.h"

#include <QtTest>

using namespace qv;
using namespace qv::users;
using qv::test::TestDb;

namespace {
// A text with both quotes and a backslash: it must arrive as it is.
const QString kAwkward = QStringLiteral("Pa's\"s\\ word");
} // namespace

class TestUserSql : public qv::test::SqlTest {
    Q_OBJECT
private:
    // The id of the user a statement finds; empty when it finds none.
    static QString found(const QString &sql)
    {
        bool failed = false;
        const auto row = db::FirstRow(sql, &failed);
        return failed ? QStringLiteral("<failed>") : row ? row->value(0) : QString();
    }

private Q_SLOTS:

    // A user is stored as typed; an update changes that user alone.
    void aUserIsStoredAndUpdatedAsTyped()
    {
        QVERIFY(run(UserInsertSql({QStringLiteral("ivan"), kAwkward, QStringLiteral("Иванов И. И."),
                                   QStringLiteral("i@example.org"), QStringLiteral("1")})));
        const int ivan = db().scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        QVERIFY(run(UserInsertSql({QStringLiteral("petr"), QStringLiteral("pw"), QString(), QString(), QStringLiteral("0")})));
        QVERIFY(run(UserUpdateSql(
            {QStringLiteral("ivan2"), QStringLiteral("new"), kAwkward, QStringLiteral("j@example.org"), QStringLiteral("0")},
            ivan)));
        QStringList users;
        QVERIFY(db::ForEachRow(UsersSql(), [&](const db::Row &r) { users << r.values().mid(1).join(QLatin1Char('|')); }));
        QCOMPARE(users, (QStringList{QStringLiteral("ivan2|new|0|j@example.org|") + kAwkward, QStringLiteral("petr|pw|0||")}));
        QCOMPARE(found(UserByIdSql(ivan)), QString::number(ivan));
        QCOMPARE(found(UserByIdSql(ivan + 100)), QString());
    }

    // A login finds the user by login in any letter case and by the
    // password byte for byte: another letter case or a trailing blank is
    // another password.
    void aLoginComparesThePasswordExactly()
    {
        QVERIFY(run(UserInsertSql({QStringLiteral("Иван"), kAwkward, QString(), QString(), QStringLiteral("1")})));
        const QString id = db().scalar(QStringLiteral("SELECT LAST_INSERT_ID()"));
        QCOMPARE(found(LoginSql(QStringLiteral("Иван"), kAwkward)), id);
        QCOMPARE(found(LoginSql(QStringLiteral("иВАН"), kAwkward)), id);
        QCOMPARE(found(LoginSql(QStringLiteral("Иван"), kAwkward.toLower())), QString());
        QCOMPARE(found(LoginSql(QStringLiteral("Иван"), kAwkward + QLatin1Char(' '))), QString());
        QCOMPARE(found(LoginSql(QStringLiteral("Петр"), kAwkward)), QString());
    }
};

QTEST_MAIN(TestUserSql)
#include "tst_usersql.moc"
