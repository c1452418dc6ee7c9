// A pending "Tasks.sql" that changes the session (autocommit, a transaction,
// table locks, the SQL mode, the time zone, the character set) leaves the
// program's connection as connecting gives it: what the user saves through
// the windows afterwards is in the base for every other connection, quoted
// text is read as the program quotes it, and a file whose line fails keeps
// every line whose work was not committed.
#include "app/program.h"
#include "app/tfrmmain.h"
#include "db/database.h"
#include "projects/tfrmprojectinfo.h"
#include "support/files.h"
#include "support/httpserver.h"
#include "support/paste.h"
#include "support/scriptedprompt.h"
#include "support/secondcopy.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "users/tfrmlogin.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace qv;
using qv::test::closedLocalPort;
using qv::test::readFile;
using qv::test::ScriptedPrompt;
using qv::test::SecondCopy;
using qv::test::TestDb;
using qv::test::writeFile;

namespace {
// The text typed into "Город" that would write the administrator's password
// into the project were the quotes read differently from how they are written.
const QString kInjection = QStringLiteral("C\", project_fio=(SELECT user_password FROM users WHERE user_id=0), project_city=\"C");

// The dump style of a migration: the session changed, a transaction around the work.
const QByteArray kDump = "SET SQL_MODE = \"NO_AUTO_VALUE_ON_ZERO\";\r\n"
                         "SET AUTOCOMMIT = 0;\r\n"
                         "START TRANSACTION;\r\n"
                         "SET time_zone = \"+00:00\";\r\n"
                         "INSERT INTO projects SET project_name='Из миграции', project_url='http://m.example';\r\n"
                         "COMMIT;\r\n";

// The login dialog answered with the administrator's login.
int logIn(QDialog *d)
{
    auto *dlg = qobject_cast<users::TfrmLogin *>(d);
    if (!dlg)
        return 0;
    qv::test::paste(qv::test::named<QLineEdit>(dlg, "edtLogin"), QStringLiteral("admin"));
    qv::test::paste(qv::test::named<QLineEdit>(dlg, "edtPassword"), QStringLiteral("admin"));
    qv::test::clickButton(dlg, "Button1");
    return static_cast<int>(QDialog::Accepted);
}

// The project data window as the user fills it: each field's text replaced
// by a paste, then a click on "Сохранить".
std::function<int(QDialog *)> typeInto(const QList<std::pair<const char *, QString>> &fields)
{
    return [fields](QDialog *d) {
        auto *w = qobject_cast<projects::TfrmProjectInfo *>(d);
        if (!w)
            return 0;
        w->show();
        for (const auto &[name, text] : fields) {
            auto *edit = w->findChild<QLineEdit *>(QString::fromLatin1(name));
            if (!edit)
                return 0;
            qv::test::paste(edit, text);
        }
        w->setResult(0);
        qv::test::clickButton(w, "btnProjectInfoSave");
        return w->result();
    };
}
} // namespace

class TestPendingSession : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_settings;

    static QString sessionState(db::Database &conn)
    {
        const QString sql = QStringLiteral("SELECT CONCAT_WS('|', @@autocommit + 0, @@in_transaction, @@sql_mode, @@time_zone, "
                                           "@@character_set_client, @@character_set_connection, @@character_set_results, "
                                           "@@collation_connection, DATABASE())");
        if (conn.query(sql) != 0)
            return conn.errorText();
        db::QueryResult r(conn);
        const auto row = r.FetchRow();
        return row ? (*row)[0] : QStringLiteral("no row");
    }

private Q_SLOTS:
    void initTestCase() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path()); }

    void savesAfterTheFileReachTheBase_data()
    {
        QTest::addColumn<bool>("smallServer");
        QTest::addColumn<QByteArray>("tasks");
        QTest::addColumn<QByteArray>("left");     // the file afterwards ("": deleted)
        QTest::addColumn<QString>("fromTheFile"); // the project the file adds ("": none)
        const QByteArray noCommit = "START TRANSACTION;\n"
                                    "INSERT INTO projects SET project_name='Из миграции', project_url='http://m.example';\n";
        const QByteArray failing = "SET NAMES latin1;\r\n"
                                   "INSERT INTO projects SET project_name='before', project_url='http://0.example';\r\n"
                                   "SET AUTOCOMMIT = 0;\r\n"
                                   "START TRANSACTION;\r\n"
                                   "INSERT INTO projects SET project_name='Из миграции', project_url='http://m.example';\r\n"
                                   "INSERT INTO nowhere VALUES (1);\r\n"
                                   "COMMIT;\r\n";
        const QByteArray failingLeft = "SET NAMES latin1;\n"
                                       "SET AUTOCOMMIT = 0;\n"
                                       "START TRANSACTION;\n"
                                       "INSERT INTO projects SET project_name='Из миграции', project_url='http://m.example';\n"
                                       "INSERT INTO nowhere VALUES (1);\n"
                                       "COMMIT;\n";
        for (const bool small : {false, true}) {
            const char *mode = small ? "small server, " : "external server, ";
            QTest::newRow(QByteArray(mode).append("dump").constData()) << small << kDump << QByteArray() << "Из миграции";
            QTest::newRow(QByteArray(mode).append("no commit").constData()) << small << noCommit << QByteArray() << "Из миграции";
            QTest::newRow(QByteArray(mode).append("lock").constData())
                << small << QByteArray("LOCK TABLES users WRITE;\n") << QByteArray() << QString();
            QTest::newRow(QByteArray(mode).append("no backslash escapes").constData())
                << small << QByteArray("SET SQL_MODE = \"NO_BACKSLASH_ESCAPES\";\n") << QByteArray() << QString();
            QTest::newRow(QByteArray(mode).append("ansi quotes").constData())
                << small << QByteArray("SET SQL_MODE = \"ANSI_QUOTES\";\n") << QByteArray() << QString();
            QTest::newRow(QByteArray(mode).append("failing line").constData()) << small << failing << failingLeft << QString();
        }
    }
    void savesAfterTheFileReachTheBase()
    {
        QFETCH(bool, smallServer);
        QFETCH(QByteArray, tasks);
        QFETCH(QByteArray, left);
        QFETCH(QString, fromTheFile);
        TestDb db(TestDb::WithSeed);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        SecondCopy other(db);
        QVERIFY2(other.ok(), qPrintable(other.error()));
        // A lock the program's session still held would keep this copy
        // waiting: it gives up soon instead.
        QVERIFY(other.exec(QStringLiteral("SET SESSION lock_wait_timeout=5, innodb_lock_wait_timeout=5")));
        const QString usual = sessionState(other.connection());
        QVERIFY2(usual.startsWith(QStringLiteral("1|0|")), qPrintable(usual));

        QTemporaryDir appDir;
        const QString dir = appDir.path() + QLatin1Char('/');
        writeFile(dir + QStringLiteral("config.ini"),
                  "[SQL]\nhost=127.0.0.1\nport=" + QByteArray::number(TestDb::fixturePort()) + "\ndbname=" + db.name().toUtf8()
                      + "\nusername=qvtest\npassword=qvtest\nserver_small=" + (smallServer ? "1" : "0")
                      + "\n\n[Hosts]\nmaker=http://127.0.0.1:" + QByteArray::number(closedLocalPort()) + "\n");
        QVERIFY(QDir(dir).mkpath(QStringLiteral("Plugins")));
        writeFile(dir + QStringLiteral("Tasks.sql"), tasks);

        ScriptedPrompt p;
        p.dialogs = {logIn};
        app::Program program;
        program.ctx.AppDir = dir;
        QVERIFY(program.startNormal());
        if (left.isEmpty()) {
            QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(QLatin1Char(0x0a))));
            QVERIFY(!QFile::exists(dir + QStringLiteral("Tasks.sql")));
        } else {
            QCOMPARE(p.messages.size(), 1);
            QVERIFY(p.messages[0].startsWith(QStringLiteral("Ошибка в запросе:INSERT INTO nowhere")));
            QCOMPARE(readFile(dir + QStringLiteral("Tasks.sql")), left);
            p.messages.clear();
        }

        // The session is the one connecting gives.
        QCOMPARE(sessionState(db::DbConnection()), usual);

        const auto names = [&] {
            QStringList out;
            if (other.connection().query(QStringLiteral("SELECT project_name FROM projects ORDER BY project_id")) != 0)
                return QStringList{other.connection().errorText()};
            db::QueryResult r(other.connection());
            while (const auto row = r.FetchRow())
                out << (*row)[0];
            return out;
        };
        QStringList expected;
        if (!left.isEmpty())
            expected << QStringLiteral("before");
        if (!fromTheFile.isEmpty())
            expected << fromTheFile;
        QCOMPARE(names(), expected);

        // A new project through its window: another connection sees it at once.
        app::TfrmMain &w = *program.mainWindow;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        p.dialogs = {
            typeInto({{"edtProjectName", QStringLiteral("Новый проект")}, {"edtURL", QStringLiteral("http://new.example")}})};
        qv::test::clickButton(&w, "tbnProjectNew");
        QCOMPARE(p.dialogsShown.last(), QStringLiteral("frmProjectInfo"));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(QLatin1Char('\n'))));
        QCOMPARE(w.cbProjects->currentText(), QStringLiteral("Новый проект"));
        expected << QStringLiteral("Новый проект");
        QCOMPARE(names(), expected);

        // Its data with the typed city: stored exactly as typed, nothing else changed.
        p.dialogs = {typeInto({{"edtCity", kInjection}})};
        w.findChild<QAction *>(QStringLiteral("N13"))->trigger();
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(QLatin1Char('\n'))));
        QCOMPARE(
            other.connection().query(QStringLiteral("SELECT CONCAT_WS('|', project_url, project_city, project_fio) FROM projects "
                                                    "WHERE project_name='Новый проект'")),
            0);
        {
            db::QueryResult r(other.connection());
            const auto row = r.FetchRow();
            QVERIFY(row);
            QCOMPARE((*row)[0], QStringLiteral("http://new.example|") + kInjection + QLatin1Char('|'));
        }

        // The program's connection ends: the base keeps all of it.
        db::setDbConnection(nullptr);
        QCOMPARE(names(), expected);
        QVERIFY(other.exec(QStringLiteral("DROP DATABASE ") + db.name()));
    }
};

QTEST_MAIN(TestPendingSession)
#include "tst_pendingsession.moc"
