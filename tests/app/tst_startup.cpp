// The normal start against a real server: connection questions, login, the
// project list, the windows and a pending "Tasks.sql".
#include "core/installpath.h"
#include "app/pendingtasks.h"
#include "app/program.h"
#include "app/tfrmmain.h"
#include "db/database.h"
#include "support/files.h"
#include "support/httpserver.h"
#include "support/paste.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "users/tfrmlogin.h"
#include "users/tfrmusers.h"
#include "users/tfrmuseredit.h"
#include "projects/tfrmprojectmaterials.h"
#include "projects/tfrmprojectinfo.h"
#include "workbench/tfrmauth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

using namespace qv;
using qv::test::closedLocalPort;
using qv::test::readFile;
using qv::test::ScriptedPrompt;
using qv::test::TestDb;
using qv::test::writeFile;

namespace {
const QString kConnectQuestion = QStringLiteral("Не получается подключиться к базе mysql. Возможные причины:\r"
                                                "1) Указаны не верно логин и пароль в config.ini\r"
                                                "2) Не успел загрузится mysql сервер. Попробовать повторить подключение?");

// A login dialog answer: types the login and presses "Вход".
std::function<int(QDialog *)> typeLogin(const QString &login, const QString &password, bool remember = false)
{
    // Captures by value, so the returned answer keeps its own copies of the login and password
    // after typeLogin returns. A dialog that is not a TfrmLogin gets 0, which is
    // QDialog::Rejected.
    return [=](QDialog *d) {
        auto *dlg = qobject_cast<users::TfrmLogin *>(d);
        if (!dlg)
            return 0;
        qv::test::paste(qv::test::named<QLineEdit>(dlg, "edtLogin"), login);
        qv::test::paste(qv::test::named<QLineEdit>(dlg, "edtPassword"), password);
        qv::test::setTicked(dlg, "cbAutoSave", remember);
        // The dialog's own button handler does the login check. The answer then reports Accepted
        // whatever that check found, so a wrong password is seen through the message it leaves in
        // ScriptedPrompt.
        qv::test::clickButton(dlg, "Button1");
        return static_cast<int>(QDialog::Accepted);
    };
}
} // namespace

// Tests Program::startNormal and RunPendingTasks against a scratch application folder and, where
// needed, a real TestDb server. Each test gets a fresh folder from init() that cleanup() deletes
// again. User-scope native settings point at one temporary folder for the whole run.
class TestStartup : public QObject {
    Q_OBJECT
private:
    // Lives for the whole test run; initTestCase points user-scope native settings here.
    QTemporaryDir m_settings;
    // Created in init() and deleted in cleanup(), so every test starts with an empty application
    // folder.
    QTemporaryDir *m_appDir = nullptr;

    // Ends in '/' because callers append file names directly and fullStartup compares
    // ReadInstallPath() with this exact string.
    QString appDir() const { return m_appDir->path() + QLatin1Char('/'); }

    void writeConfig(int port, const QString &dbname, const QByteArray &extra = QByteArray())
    {
        writeFile(appDir() + QStringLiteral("config.ini"),
                  "[SQL]\nhost=127.0.0.1\nport=" + QByteArray::number(port) + "\ndbname=" + dbname.toUtf8()
                      + "\nusername=qvtest\npassword=qvtest\n\n[Hosts]\nmaker=http://127.0.0.1:"
                      + QByteArray::number(closedLocalPort()) + "\n" + extra);
    }

private Q_SLOTS:
    void initTestCase() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path()); }
    void init() { m_appDir = new QTemporaryDir; }
    void cleanup()
    {
        delete m_appDir;
        m_appDir = nullptr;
    }

    // A closed port never connects, so each "yes" answer leads to one more identical question. The
    // final "no" abandons the start before any login dialog, window or user exists.
    void closedPortAsksUntilNo()
    {
        writeConfig(closedLocalPort(), QStringLiteral("quorvantile"));
        ScriptedPrompt p;
        // Two retries then a refusal, so exactly three questions are expected.
        p.answers = {true, true, false};
        app::Program program;
        program.ctx.AppDir = appDir();
        QVERIFY(!program.startNormal());
        QVERIFY(program.ctx.ConnectAbandoned);
        QCOMPARE(p.questions, (QStringList{kConnectQuestion, kConnectQuestion, kConnectQuestion}));
        QVERIFY(p.dialogsShown.isEmpty());
        QVERIFY(program.windows.createdOrder.isEmpty());
        QVERIFY(!program.windows.frmUsers);
        QVERIFY(!program.ctx.CurrentUserId());
    }

    // Settings that cannot be used are named with what is wrong with them:
    // no connection is tried, nothing is asked, the file stays as it was.
    void unusableSettingsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("content"); // "" and `kind` say what stands in the file's place
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fault");
        // A reachable server port, so each row differs from a working file only in the fault it
        // names.
        const QByteArray port = QByteArray::number(TestDb::fixturePort());
        // This base lacks dbname, username and password. Each row adds two of them, and "none of
        // them" lists all three in that fixed order.
        const QByteArray sql = "[SQL]\nhost=127.0.0.1\nport=" + port + "\nserver_small=1\n";
        QTest::newRow("folder") << QByteArray() << "folder"
                                << "это папка, а не файл.";
        // Only a prefix: the check uses startsWith, so whatever follows the parenthesis is not
        // compared.
        QTest::newRow("unreadable") << QByteArray() << "loop"
                                    << "файл не читается (";
        // The explicit length 16 keeps the embedded zero bytes that the char-pointer constructor
        // would otherwise stop at.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "file"
                                << "это не файл настроек: это не текстовый файл.";
        // The message quotes the first offending line with its number.
        QTest::newRow("text") << QByteArray("<html>\n<body>config</body>\n") << "file"
                              << "это не файл настроек: строка 1 (\"<html>\") не заголовок раздела и не строка ключ=значение.";
        QTest::newRow("no dbname") << sql + "username=qvtest\npassword=qvtest\n"
                                   << "file"
                                   << "в разделе [SQL] нет ключа dbname.";
        QTest::newRow("no username") << sql + "dbname=x\npassword=qvtest\n"
                                     << "file"
                                     << "в разделе [SQL] нет ключа username.";
        QTest::newRow("no password") << sql + "dbname=x\nusername=qvtest\n"
                                     << "file"
                                     << "в разделе [SQL] нет ключа password.";
        QTest::newRow("none of them") << sql << "file"
                                      << "в разделе [SQL] нет ключей dbname, username, password.";
    }
    void unusableSettingsAreNamed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QFETCH(QString, fault);
        const QString path = appDir() + QStringLiteral("config.ini");
        // Puts a folder, a self-referencing link or the row's bytes at the config path.
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("loop"))
            QVERIFY(QFile::link(path, path)); // a link to itself: there, and never readable
        else
            writeFile(path, content);
        ScriptedPrompt p;
        // One "no" is supplied so that a question which slipped through would end the start; the
        // check below would then print it.
        p.answers = {false};
        app::Program program;
        program.ctx.AppDir = appDir();
        QVERIFY(!program.startNormal());
        QVERIFY(program.ctx.ConnectAbandoned);
        QVERIFY2(p.questions.isEmpty(), qPrintable(p.questions.join(QLatin1Char('\n'))));
        QVERIFY(p.started.isEmpty());
        QCOMPARE(p.messages.size(), 1);
        // The message starts with the native-separator path in quotes, then the row's fault, and
        // ends with the fixed advice in tail.
        const QString head = QStringLiteral("Файл настроек \"") + QDir::toNativeSeparators(path) + QStringLiteral("\": ");
        const QString tail = QStringLiteral("\rБез него программа не может подключиться к базе данных: исправьте файл и "
                                            "запустите программу снова.");
        QVERIFY2(p.messages[0].startsWith(head + fault) && p.messages[0].endsWith(tail), qPrintable(p.messages[0]));
        // Exactly one message is shown, with the error icon.
        QCOMPARE(p.messageIcons, QList<core::MessageIcon>{core::MessageIcon::Error});
        QVERIFY(program.windows.createdOrder.isEmpty());
        // Nothing was written in the file's place.
        if (kind == QLatin1String("folder"))
            QVERIFY(QFileInfo(path).isDir() && QDir(path).isEmpty());
        else if (kind == QLatin1String("loop"))
            QCOMPARE(QFileInfo(path).symLinkTarget(), path);
        else
            QCOMPARE(readFile(path), content);
        // The folder must hold config.ini and nothing else, so no copy or replacement file appears
        // beside it.
        QCOMPARE(QDir(appDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{QStringLiteral("config.ini")});
    }

    // The server answers but the database is missing. The question carries the quoted name and the
    // server's "Unknown database" text; "yes" then "no" gives two questions.
    void wrongDatabaseNameIsReported()
    {
        TestDb db(TestDb::WithSeed);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        writeConfig(TestDb::fixturePort(), QStringLiteral("no_such_db_here"));
        ScriptedPrompt p;
        p.answers = {true, false};
        app::Program program;
        program.ctx.AppDir = appDir();
        QVERIFY(!program.startNormal());
        QCOMPARE(p.questions.size(), 2);
        QVERIFY(p.questions[0].contains(QStringLiteral("\"no_such_db_here\"")));
        QVERIFY(p.questions[0].contains(QStringLiteral("Unknown database")));
        QVERIFY(p.dialogsShown.isEmpty());
        QVERIFY(program.windows.createdOrder.isEmpty());
    }

    // Drives a complete start: two projects, a config with an [OTHER] section, one plug-in folder
    // and a lower-case tasks.sql. The first login is wrong and the second is right and remembered.
    // It then checks the main window, the plug-in menu, the migration, the saved login and every
    // hidden window.
    void fullStartup()
    {
        TestDb db(TestDb::WithSeed);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(
            db.exec(QStringLiteral("INSERT INTO projects SET project_name='Сайт \"один\"', project_url='http://one.example'")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO projects SET project_name='two', project_url='http://two.example'")));
        // With AUserAdmin=1 present, the title checked below is expected to carry the admin
        // suffix.
        writeConfig(TestDb::fixturePort(), db.name(), "\n[OTHER]\nAUserAdmin=1\n");
        QDir(appDir()).mkpath(QStringLiteral("Plugins/Одна утилита"));
        // Lower-case name with a CRLF and a trailing blank line; the test expects it found, run
        // and deleted.
        writeFile(appDir() + QStringLiteral("tasks.sql"),
                  "UPDATE projects SET project_url='http://changed' WHERE project_name='two';\r\n\r\n");

        // Empties the stored user settings under this organization and application name, so values
        // from earlier tests cannot shape this start.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvantile"), QStringLiteral("Quorvantile"))
            .clear();
        ScriptedPrompt p;
        // Dialog answers are used in order: the wrong password first, which should produce the
        // single message below, then the correct one with the remember box ticked.
        p.dialogs = {typeLogin(QStringLiteral("admin"), QStringLiteral("wrong")),
                     typeLogin(QStringLiteral("admin"), QStringLiteral("admin"), true)};
        app::Program program;
        program.ctx.AppDir = appDir();
        QVERIFY(program.startNormal());
        QCOMPARE(p.messages, QStringList{QStringLiteral(
                                 "Пользователей с данной комбинацией логина и пароля не существует, попробуйте еще раз!")});
        // value_or(-1) tells "no user" apart from the expected admin id 0.
        QCOMPARE(program.ctx.CurrentUserId().value_or(-1), 0);

        app::TfrmMain &w = *program.mainWindow;
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorvantile 3.1 АДМИН ПРИВЕЛЕГИИ"));
        // Three items are the placeholder plus the two seeded projects. projectIds runs parallel
        // to the items, so index 2 holds the id of "two".
        QCOMPARE(w.cbProjects->count(), 3);
        QCOMPARE(w.cbProjects->itemText(0), QStringLiteral("--Выберите проект--"));
        QCOMPARE(w.cbProjects->currentIndex(), 0);
        QCOMPARE(w.cbProjects->itemText(1), QStringLiteral("Сайт \"один\""));
        QCOMPARE(w.projectIds.size(), 3);
        QCOMPARE(QString::number(w.projectIds[2]),
                 db.scalar(QStringLiteral("SELECT project_id FROM projects WHERE project_name='two'")));
        // The placeholder stays selected, and the current project id is 0.
        QCOMPARE(program.ctx.CurrentProjectId(), 0);
        const auto *strip = w.findChild<QWebEngineView *>(QStringLiteral("AdStrip"));
        QVERIFY(strip);
        // The ad strip exists but has loaded no address after start.
        QCOMPARE(strip->url(), QUrl());
        // The plug-ins found follow the plug-in menu's three fixed items and its separator.
        const QList<QAction *> plugins = qv::test::named<QMenu>(&w, "pmPlugins")->actions().mid(4);
        QCOMPARE(plugins.size(), 1);
        // Each plug-in action carries its folder name in data().
        QCOMPARE(plugins[0]->data().toString(), QStringLiteral("Одна утилита"));
        // A plug-in whose program cannot be started (a Windows program here) says so.
        writeFile(appDir() + QStringLiteral("Plugins/Одна утилита/tool.exe"), "MZ");
        p.messages.clear();
        // Real program starting is switched on only around this one trigger.
        p.realPrograms = true;
        plugins[0]->trigger();
        p.realPrograms = false;
        QCOMPARE(p.messages.size(), 1);
        // The message gives the failure and the path, with '/' between folder and file.
        QVERIFY2(p.messages[0].startsWith(QStringLiteral("Не удалось запустить программу плагина: ")), qPrintable(p.messages[0]));
        QVERIFY2(p.messages[0].contains(QStringLiteral("Одна утилита/tool.exe")), qPrintable(p.messages[0]));
        p.messages.clear();

        // The pending migration ran and went away.
        QVERIFY(!QFile::exists(appDir() + QStringLiteral("tasks.sql")));
        // The task's UPDATE reached the database before the file was deleted.
        QCOMPARE(db.scalar(QStringLiteral("SELECT project_url FROM projects WHERE project_name='two'")),
                 QStringLiteral("http://changed"));

        // The remembered login.
        core::IniFile ini(appDir() + QStringLiteral("config.ini"));
        // Ticking the remember box wrote AutoSave and Login into [Auth] of the same config.ini.
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("AutoSave")), QStringLiteral("1"));
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("Login")), QStringLiteral("admin"));

        // Every other window exists, hidden, owned by the main window, under its own name.
        const app::AppWindows &aw = program.windows;
        // Sixteen windows, each paired with the object name it must carry.
        const QList<QPair<QWidget *, const char *>> windows{{aw.frmConfig, "frmConfig"},
                                                            {aw.frmToBaza, "frmToBaza"},
                                                            {aw.frmFromBaza, "frmFromBaza"},
                                                            {aw.frmUsers, "frmUsers"},
                                                            {aw.frmUserEdit, "frmUserEdit"},
                                                            {aw.frmProjectMaterials, "frmProjectMaterials"},
                                                            {aw.frmAuth, "frmAuth"},
                                                            {aw.frmSubjectNew, "frmSubjectNew"},
                                                            {aw.frmPrim, "frmPrim"},
                                                            {aw.frmAutocheck, "frmAutocheck"},
                                                            {aw.frmFilter, "frmFilter"},
                                                            {aw.frmHelp, "frmHelp"},
                                                            {aw.frmOSubjectAdd, "frmOSubjectAdd"},
                                                            {aw.frmProjectInfo, "frmProjectInfo"},
                                                            {aw.frmEmailConfig, "frmEmailConfig"},
                                                            {aw.frmGoAd, "frmGoAd"}};
        for (const auto &[window, name] : windows) {
            QVERIFY2(window, name);
            QCOMPARE(window->objectName(), QString::fromLatin1(name));
            // The user editor is the users window's own dialog.
            QWidget *owner = window == aw.frmUserEdit ? static_cast<QWidget *>(aw.frmUsers) : program.mainWindow.get();
            QCOMPARE(window->parentWidget(), owner);
            QVERIFY2(window->isHidden(), name);
        }
        // After a successful start, the stored install path equals the application folder,
        // trailing '/' included.
        QCOMPARE(core::ReadInstallPath(), appDir());
    }

    // Closing the login dialog, even with a remembered login in its fields,
    // ends the program: no user, no windows.
    void closingTheLoginDialogEndsTheProgram()
    {
        TestDb db(TestDb::WithSeed);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        writeConfig(TestDb::fixturePort(), db.name(), "\n[Auth]\nAutoSave=1\nLogin=admin\nPassword=admin\n");
        ScriptedPrompt p;
        // The result is set to Rejected before Escape is pressed, so the returned value is
        // Rejected even if the key is not handled.
        p.dialogs = {[](QDialog *d) {
            d->setResult(QDialog::Rejected);
            d->show();
            QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        }};
        app::Program program;
        program.ctx.AppDir = appDir();
        QVERIFY(!program.startNormal());
        // Closing the login dialog counts as abandoning the connection, like answering "no".
        QVERIFY(program.ctx.ConnectAbandoned);
        QCOMPARE(p.dialogsShown, QStringList{QStringLiteral("frmLogin")});
        QVERIFY(!program.ctx.CurrentUserId());
        QVERIFY(program.windows.createdOrder.isEmpty());
    }

    void rememberedLoginPresetsTheDialog()
    {
        TestDb db(TestDb::WithSeed);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        writeConfig(TestDb::fixturePort(), db.name(), "\n[Auth]\nAutoSave=1\nLogin=admin\nPassword=admin\n");
        ScriptedPrompt p;
        QString seenLogin;
        bool seenTick = false;
        // Captures by reference so the test can read what the dialog showed. The fields are read
        // before the click, and the answer returns 1, i.e. Accepted.
        p.dialogs = {[&](QDialog *d) {
            seenLogin = qv::test::named<QLineEdit>(d, "edtLogin")->text() + QLatin1Char('/')
                        + qv::test::named<QLineEdit>(d, "edtPassword")->text();
            seenTick = qv::test::named<QCheckBox>(d, "cbAutoSave")->isChecked();
            qv::test::clickButton(d, "Button1");
            return 1;
        }};
        app::Program program;
        program.ctx.AppDir = appDir();
        QVERIFY(program.startNormal());
        QCOMPARE(seenLogin, QStringLiteral("admin/admin"));
        QVERIFY(seenTick);
    }

    // Qt's own buttons speak Russian once the program has loaded its texts.
    void standardButtonsSpeakRussian()
    {
        // Returns true once the translations are installed; the texts below are compared after
        // removing '&' accelerator marks.
        QVERIFY(app::InstallRussianTranslations());
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Отмена"));
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Да"));
        QCOMPARE(box.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Нет"));
    }

    void pendingTasks()
    {
        // No seed: only the table created next is used.
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE m (v INT)")));
        ScriptedPrompt p;

        // All lines succeed (CRLF, blank lines, a SELECT): the file goes away.
        writeFile(appDir() + QStringLiteral("Tasks.sql"),
                  "INSERT INTO m VALUES (1)\r\n\r\nSELECT * FROM m\r\n   \nINSERT INTO m VALUES (2)");
        app::TasksOutcome out = app::RunPendingTasks(appDir());
        QVERIFY(out.found);
        QCOMPARE(out.ran, 3);
        QVERIFY(!out.failed);
        QVERIFY(!QFile::exists(appDir() + QStringLiteral("Tasks.sql")));
        QVERIFY(p.messages.isEmpty());

        // The second statement fails: the first stays done, the file keeps the rest.
        writeFile(appDir() + QStringLiteral("tasks.sql"),
                  "INSERT INTO m VALUES (3)\r\nINSERT INTO nowhere VALUES (4)\r\nINSERT INTO m VALUES (5)\r\n");
        out = app::RunPendingTasks(appDir());
        QVERIFY(out.failed);
        QCOMPARE(out.ran, 1);
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Ошибка в запросе:INSERT INTO nowhere VALUES (4)\r")));
        QCOMPARE(readFile(appDir() + QStringLiteral("tasks.sql")),
                 QByteArray("INSERT INTO nowhere VALUES (4)\nINSERT INTO m VALUES (5)\n"));
        QCOMPARE(db.rows(QStringLiteral("SELECT v FROM m ORDER BY v")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

        // A later start does not replay the done line.
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE nowhere (v INT)")));
        out = app::RunPendingTasks(appDir());
        QVERIFY(!out.failed);
        QCOMPARE(db.rows(QStringLiteral("SELECT v FROM m ORDER BY v")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5")}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM nowhere")), QStringLiteral("1"));
        QVERIFY(!QFile::exists(appDir() + QStringLiteral("tasks.sql")));
        QVERIFY(!app::RunPendingTasks(appDir()).found);
    }
};

// QTEST_MAIN supplies main() for this test; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
