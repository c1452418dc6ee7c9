// Login, the users list and the user editor against a real database.
#include "core/appcontext.h"
#include "support/paste.h"
#include "support/scriptedprompt.h"
#include "support/secondcopy.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "users/tfrmlogin.h"
#include "users/tfrmuseredit.h"
#include "users/tfrmusers.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace qv;
using qv::test::clickButton;
using qv::test::named;
using qv::test::paste;
using qv::test::ScriptedPrompt;
using qv::test::setTicked;
using qv::test::TestDb;

namespace {
// Compared whole against the collected messages, so any change of wording in the login code must
// be matched here.
const QString kNoSuchUser =
    QStringLiteral("Пользователей с данной комбинацией логина и пароля не существует, попробуйте еще раз!");
const QString kInactive = QStringLiteral("Ваша аккаунт не активизирована!");
// Expected once for each action a non-administrator tries in the users window, as
// usersListIsForTheAdministratorOnly counts it.
const QString kAdminOnly = QStringLiteral("С пользователями может работать только администратор программы");
// An empty login and an empty password each give this once, without a round of the loop ending.
const QString kEmptyFields = QStringLiteral("Введите логин и пароль: без них вход в программу невозможен.");

// The dialog as exec() shows it: open, its result not yet given.
void showDialog(QDialog *d)
{
    // Rejected is set first, so a dialog closed without accepting reads as refused, and a result
    // left from an earlier round cannot carry over.
    d->setResult(QDialog::Rejected);
    // show() rather than exec(): the scripted step does its input on the visible dialog and
    // returns, without a nested event loop.
    d->show();
}

// Types into the shown dialog and clicks "Вход".
void typeAndEnter(QDialog *dlg, const QString &login, const QString &password, bool remember)
{
    // The fields are filled before the tick and the click, because the click on Button1 is what
    // submits them.
    paste(named<QLineEdit>(dlg, "edtLogin"), login);
    paste(named<QLineEdit>(dlg, "edtPassword"), password);
    // setTicked only clicks when the state differs, so the box ends as `remember` whatever
    // prepare() or an earlier round left.
    setTicked(dlg, "cbAutoSave", remember);
    clickButton(dlg, "Button1");
}

// Builds one scripted dialog step. The strings are captured by value, so the returned function
// outlives the caller's arguments.
std::function<int(QDialog *)> typeLogin(const QString &login, const QString &password, bool remember = false)
{
    return [=](QDialog *d) {
        showDialog(d);
        typeAndEnter(d, login, password, remember);
        // Whatever result the click left, Rejected unless the dialog accepted itself, is the value
        // this step returns.
        return d->result();
    };
}

// The users window's list.
QTreeWidget *usersOf(const users::TfrmUsers &list) { return named<QTreeWidget>(&list, "lvUsers"); }

// A click on the user's row of the (shown) users window.
void clickUser(const users::TfrmUsers &list, const QString &login, Qt::KeyboardModifiers modifiers = {})
{
    QTreeWidget *users = usersOf(list);
    // Column 2 holds the login. value(0) gives null when no row matches, and QVERIFY then records
    // the failure and returns from this helper only.
    QTreeWidgetItem *row = users->findItems(login, Qt::MatchExactly, 2).value(0);
    QVERIFY(row);
    // The click goes to the viewport at the row's visual centre, as a user's click does. The
    // modifiers let a caller Ctrl+click.
    QTest::mouseClick(users->viewport(), Qt::LeftButton, modifiers, users->visualItemRect(row).center());
}

// The editor's save as a click on "Сохранить": true when it closed the
// editor as saved.
bool clickSave(QDialog *editor)
{
    // Reset so that the result read after the click comes from this save alone: an accepted save
    // turns it to Accepted, a refused one leaves Rejected.
    editor->setResult(QDialog::Rejected);
    clickButton(editor, "btnSave");
    return editor->result() == QDialog::Accepted;
}
} // namespace

// Each test function gets a fresh seeded database with two more users, ivan active and olga
// inactive, and an AppContext whose config lives in its own temporary folder.
class TestUsers : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<core::AppContext> m_ctx;

private Q_SLOTS:
    void init()
    {
        // WithSeed gives the administrator row the tests rely on: user_id 0, login and password
        // admin.
        m_db = std::make_unique<TestDb>(TestDb::WithSeed);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        // The SQL literal holds two backslashes, which the server reads as one. ivan's stored
        // password therefore ends in a single backslash and matches the C++ literal "секрет\\" the
        // tests type.
        QVERIFY(m_db->exec(
            QStringLiteral("INSERT INTO users (user_login, user_password, user_active, user_email, user_fio) VALUES "
                           "('ivan', 'секрет\\\\', '1', 'ivan@example.ru', 'Иван Петров'), ('olga', 'pw', '0', '', 'Ольга')")));
        // A temporary folder as AppDir keeps each test's config.ini apart from the others and from
        // any real one.
        m_dir = std::make_unique<QTemporaryDir>();
        m_ctx = std::make_unique<core::AppContext>();
        // The trailing slash is kept because the test appends nothing itself and relies on AppDir
        // as a folder prefix.
        m_ctx->AppDir = m_dir->path() + QLatin1Char('/');
        m_ctx->readConfig();
    }
    void cleanup()
    {
        // The database goes first, then the folder; the context stays until the next init replaces
        // it.
        m_db.reset();
        m_dir.reset();
    }

    void loginSequences()
    {
        ScriptedPrompt p;
        users::TfrmLogin dlg(*m_ctx);
        // An empty login or password is said at once and the dialog stays; a
        // wrong password and an inactive account come back with their message.
        bool stayedOpen = false;
        // This one step makes three submissions on the same shown dialog. The two empty-field ones
        // must leave it open and Rejected; the wrong password ends the round.
        p.dialogs = {[&](QDialog *d) {
                         showDialog(d);
                         typeAndEnter(&dlg, QString(), QStringLiteral("x"), false);
                         typeAndEnter(&dlg, QStringLiteral("ivan"), QString(), false);
                         // Read between the submissions: after the two empty-field tries the
                         // dialog must still be visible and not accepted.
                         stayedOpen = dlg.isVisible() && dlg.result() == QDialog::Rejected;
                         typeAndEnter(&dlg, QStringLiteral("ivan"), QStringLiteral("wrong"), false);
                         return dlg.result();
                     },
                     typeLogin(QStringLiteral("olga"), QStringLiteral("pw")),
                     typeLogin(QStringLiteral("ivan"), QStringLiteral("секрет\\"))};
        // Three rounds are expected: the wrong password, the inactive olga, then ivan with the
        // backslash password accepted.
        QVERIFY(users::RunLoginLoop(*m_ctx, dlg));
        QVERIFY(stayedOpen);
        QCOMPARE(p.dialogsShown.size(), 3);
        // The messages follow the rounds: two empty-field notices and the refusal from round one,
        // then olga's inactive account.
        QCOMPARE(p.messages, (QStringList{kEmptyFields, kEmptyFields, kNoSuchUser, kInactive}));
        // Compared as text because scalar returns a string. value_or(-1) makes a missing id fail
        // the match.
        QCOMPARE(QString::number(m_ctx->CurrentUserId().value_or(-1)),
                 m_db->scalar(QStringLiteral("SELECT user_id FROM users WHERE user_login='ivan'")));
    }

    void inactiveAdministratorIsAccepted()
    {
        // The administrator, user_id 0, is made inactive; its login must still be accepted with no
        // message.
        QVERIFY(m_db->exec(QStringLiteral("UPDATE users SET user_active='0' WHERE user_id=0")));
        ScriptedPrompt p;
        QCOMPARE(users::TryLogin(*m_ctx, QStringLiteral("admin"), QStringLiteral("admin")), users::LoginResult::Accepted);
        QCOMPARE(m_ctx->CurrentUserId().value_or(-1), 0);
        QVERIFY(p.messages.isEmpty());
    }

    // Each row pairs a login and a password built to break out of a quoted SQL literal. No stored
    // user matches, so each must be refused like any wrong password.
    void injectionStringsAreRefused_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("double quote or") << QStringLiteral("admin") << QStringLiteral("\" OR \"1\"=\"1");
        QTest::newRow("single quote or") << QStringLiteral("admin") << QStringLiteral("' OR '1'='1");
        QTest::newRow("comment") << QStringLiteral("admin\" -- ") << QStringLiteral("x");
        // The trailing backslash in the login would escape its closing quote if the value went
        // into the statement unescaped.
        QTest::newRow("backslash quote") << QStringLiteral("admin\\") << QStringLiteral(" OR 1=1 OR \"");
    }
    void injectionStringsAreRefused()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        ScriptedPrompt p;
        QCOMPARE(users::TryLogin(*m_ctx, login, password), users::LoginResult::Refused);
        // No user is set, and the only message is the ordinary refusal, not a statement error.
        QVERIFY(!m_ctx->CurrentUserId());
        QCOMPARE(p.messages, QStringList{kNoSuchUser});
    }

    void failedStatementOffersRetryOrExit()
    {
        // With the users table gone every login statement fails, which brings the retry-or-exit
        // question instead of a refusal.
        QVERIFY(m_db->exec(QStringLiteral("DROP TABLE users")));
        ScriptedPrompt p;
        users::TfrmLogin dlg(*m_ctx);
        p.dialogs = {typeLogin(QStringLiteral("admin"), QStringLiteral("s3cret")),
                     typeLogin(QStringLiteral("admin"), QStringLiteral("s3cret"))};
        // Retry once, then leave: the loop ends instead of asking forever.
        p.answers = {true, false};
        // The answer true retries and false ends: two dialogs, two questions and two error
        // messages, and the loop returns false.
        QVERIFY(!users::RunLoginLoop(*m_ctx, dlg));
        QCOMPARE(p.dialogsShown.size(), 2);
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(p.messages.size(), 2);
        // The failing statement is shown, its password is not.
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Ошибка в запросе:SELECT * FROM users")));
        QVERIFY(p.messages[0].contains(QStringLiteral("user_password=\"***\"")));
        QVERIFY(!p.messages[0].contains(QStringLiteral("s3cret")));
        QVERIFY(!m_ctx->CurrentUserId());
    }

    // Escape or the window's close button: the loop ends without a login,
    // also when the remembered login fills the fields.
    void closingTheDialogLogsNobodyIn_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close button") << false;
    }
    void closingTheDialogLogsNobodyIn()
    {
        QFETCH(bool, escape);
        // The remembered settings are written first, so prepare() fills the fields; closing the
        // dialog must still log nobody in with them.
        QVERIFY(m_ctx->ConfigIni.writeString(QStringLiteral("Auth"), QStringLiteral("AutoSave"), QStringLiteral("1")));
        QVERIFY(m_ctx->ConfigIni.writeString(QStringLiteral("Auth"), QStringLiteral("Login"), QStringLiteral("admin")));
        QVERIFY(m_ctx->ConfigIni.writeString(QStringLiteral("Auth"), QStringLiteral("Password"), QStringLiteral("admin")));
        ScriptedPrompt p;
        users::TfrmLogin dlg(*m_ctx);
        // prepare() loads the remembered login into the dialog before the loop shows it, as
        // rememberedLoginIsWrittenOrCleared checks.
        dlg.prepare();
        p.dialogs = {[&](QDialog *d) {
            showDialog(d);
            // Escape and close() both leave the Rejected that showDialog set, so the loop sees no
            // login.
            if (escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->close();
            return d->result();
        }};
        QVERIFY(!users::RunLoginLoop(*m_ctx, dlg));
        QCOMPARE(p.dialogsShown.size(), 1);
        QVERIFY(!m_ctx->CurrentUserId());
        // No message either: closing is a way out, not a failure.
        QVERIFY(p.messages.isEmpty());
    }

    // A refused password is not remembered; the accepted one is.
    void onlyAnAcceptedLoginIsRemembered()
    {
        ScriptedPrompt p;
        users::TfrmLogin dlg(*m_ctx);
        QString rememberedAfterRefusal;
        // The second step reads config.ini from disk through a new IniFile before its own
        // submission, so it sees what the refused first round left there.
        p.dialogs = {typeLogin(QStringLiteral("ivan"), QStringLiteral("wrong"), true), [&](QDialog *d) {
                         rememberedAfterRefusal =
                             core::IniFile(m_ctx->configPath()).readString(QStringLiteral("Auth"), QStringLiteral("Password"));
                         return typeLogin(QStringLiteral("admin"), QStringLiteral("admin"), true)(d);
                     }};
        QVERIFY(users::RunLoginLoop(*m_ctx, dlg));
        // Empty: the refused password was not written, although its box was ticked.
        QCOMPARE(rememberedAfterRefusal, QString());
        core::IniFile ini(m_ctx->configPath());
        // After the accepted round both login and password of admin are on disk.
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("Login")), QStringLiteral("admin"));
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("Password")), QStringLiteral("admin"));
    }

    // A "config.ini" that cannot be written says so; the login still goes on.
    void unwritableConfigIsReported()
    {
        // Any config file readConfig made is removed first, so mkdir can take its name.
        QFile::remove(m_ctx->configPath());
        // A folder in the file's place: not writable even for root.
        QVERIFY(QDir().mkdir(m_ctx->configPath()));
        ScriptedPrompt p;
        users::TfrmLogin dlg(*m_ctx);
        p.dialogs = {typeLogin(QStringLiteral("admin"), QStringLiteral("admin"), true)};
        // The login still succeeds as admin, id 0. The failed write gives a message, not a
        // refusal.
        QVERIFY(users::RunLoginLoop(*m_ctx, dlg));
        QCOMPARE(m_ctx->CurrentUserId().value_or(-1), 0);
        QCOMPARE(p.messages.size(), 1);
        // The message starts with the path in native separators and ends with the not-remembered
        // note after a carriage return; the reason between them is not checked.
        QVERIFY2(p.messages[0].startsWith(QStringLiteral("Не удалось записать настройки в файл \"")
                                          + QDir::toNativeSeparators(m_ctx->configPath()) + QStringLiteral("\": ")),
                 qPrintable(p.messages[0]));
        QVERIFY(p.messages[0].endsWith(QStringLiteral("\rЛогин и пароль не запомнены.")));
        // What is read back in this run is what the file holds: nothing.
        QVERIFY(!m_ctx->ConfigIni.contains(QStringLiteral("Auth"), QStringLiteral("AutoSave")));
    }

    void rememberedLoginIsWrittenOrCleared()
    {
        ScriptedPrompt p;
        users::TfrmLogin dlg(*m_ctx);
        p.dialogs = {typeLogin(QStringLiteral("ivan"), QStringLiteral("секрет\\"), true)};
        // The return value is not checked: this test is about what config.ini holds afterwards.
        users::RunLoginLoop(*m_ctx, dlg);
        // A fresh IniFile reads the file itself, not the context's copy in memory.
        core::IniFile ini(m_ctx->configPath());
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("AutoSave")), QStringLiteral("1"));
        // The trailing backslash makes the round trip into the ini file unchanged.
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("Password")), QStringLiteral("секрет\\"));
        // prepare() refills the same dialog from the saved settings, as a new start would.
        dlg.prepare();
        QVERIFY(named<QCheckBox>(&dlg, "cbAutoSave")->isChecked());
        QCOMPARE(named<QLineEdit>(&dlg, "edtLogin")->text(), QStringLiteral("ivan"));
        // Unticked: forgotten, and still so once a login is accepted.
        p.dialogs = {typeLogin(QStringLiteral("ivan"), QStringLiteral("bad"), false),
                     typeLogin(QStringLiteral("admin"), QStringLiteral("admin"), false)};
        // Two rounds, both unticked: ivan is refused, then admin is accepted. Together they must
        // leave the settings cleared.
        users::RunLoginLoop(*m_ctx, dlg);
        // open() rereads the file after the second loop.
        ini.open(m_ctx->configPath());
        // AutoSave is written as 0 and login and password as empty, rather than the old keys being
        // left in place.
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("AutoSave")), QStringLiteral("0"));
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("Login")), QString());
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("Password")), QString());
        dlg.prepare();
        QVERIFY(!named<QCheckBox>(&dlg, "cbAutoSave")->isChecked());
        QVERIFY(named<QLineEdit>(&dlg, "edtLogin")->text().isEmpty());
    }

    // The password is masked while it is typed and when the dialog shows
    // the remembered one again.
    void loginPasswordIsMasked()
    {
        ScriptedPrompt p;
        users::TfrmLogin dlg(*m_ctx);
        // Taken before the loop, because the same line edit is read after the loop and again after
        // prepare().
        QLineEdit *password = named<QLineEdit>(&dlg, "edtPassword");
        QString shownWhileTyped;
        p.dialogs = {[&](QDialog *d) {
            showDialog(d);
            // keyClicks, not paste, so the masking is checked while the characters arrive one at a
            // time.
            QTest::keyClicks(named<QLineEdit>(d, "edtLogin"), QStringLiteral("admin"));
            QTest::keyClicks(password, QStringLiteral("admin"));
            shownWhileTyped = password->displayText();
            setTicked(d, "cbAutoSave", true);
            clickButton(d, "Button1");
            return d->result();
        }};
        QVERIFY(users::RunLoginLoop(*m_ctx, dlg));
        QCOMPARE(password->text(), QStringLiteral("admin"));
        QCOMPARE(shownWhileTyped.size(), 5);
        // displayText is the masked form: five characters, none of them the typed letter.
        QVERIFY2(!shownWhileTyped.contains(QStringLiteral("a")), qPrintable(shownWhileTyped));
        dlg.prepare();
        QCOMPARE(password->text(), QStringLiteral("admin"));
        QCOMPARE(password->displayText().size(), 5);
        QVERIFY2(!password->displayText().contains(QStringLiteral("a")), qPrintable(password->displayText()));
    }

    // A remembered login and password come back exactly as typed at the next
    // start, blanks and quotes at their ends included; one that "config.ini"
    // cannot hold as a line is not remembered, and the user is told.
    void rememberedLoginComesBackExactly()
    {
        // Leading and trailing blanks, a tab and double quotes are what an ini line could lose or
        // alter.
        const QString password = QStringLiteral(" \"пароль\"\t ");
        const QString broken = QStringLiteral("две\nстроки");
        // The SQL escapes the quotes for the server, and the tab stays a real tab. The stored
        // password is therefore identical to `password`, which the next statement confirms.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO users (user_login, user_password, user_active) VALUES "
                                          "('sergey', ' \\\"пароль\\\"\t ', '1'), ('nina', 'две\\nстроки', '1')")));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE user_password=")
                              + QStringLiteral("' \\\"пароль\\\"\t '")),
                 QStringLiteral("1"));
        ScriptedPrompt p;
        {
            users::TfrmLogin dlg(*m_ctx);
            dlg.prepare();
            p.dialogs = {typeLogin(QStringLiteral("sergey"), password, true)};
            QVERIFY(users::RunLoginLoop(*m_ctx, dlg));
        }
        QCOMPARE(p.messages, QStringList());
        // The next start: the dialog comes filled in, and Enter logs in.
        const auto nextStart = [&] {
            core::AppContext next;
            next.AppDir = m_ctx->AppDir;
            next.readConfig();
            users::TfrmLogin dlg(next);
            dlg.prepare();
            QStringList shown;
            p.dialogs = {[&](QDialog *d) {
                             showDialog(d);
                             QLineEdit *typed = named<QLineEdit>(d, "edtPassword");
                             shown << named<QLineEdit>(d, "edtLogin")->text() << typed->text()
                                   << QString::number(named<QCheckBox>(d, "cbAutoSave")->isChecked());
                             typed->setFocus();
                             // Return in the password field submits the prefilled dialog. The
                             // Escape step after it only runs if this login is refused, so the
                             // loop still ends.
                             QTest::keyClick(typed, Qt::Key_Return);
                             return d->result();
                         },
                         [&](QDialog *d) {
                             showDialog(d);
                             QTest::keyClick(d, Qt::Key_Escape);
                             return d->result();
                         }};
            const bool in = users::RunLoginLoop(next, dlg);
            return std::pair{in, shown};
        };
        const auto [accepted, shown] = nextStart();
        // Login, password with its blanks, tab and quotes intact, and the box ticked.
        QCOMPARE(shown, (QStringList{QStringLiteral("sergey"), password, QStringLiteral("1")}));
        QCOMPARE(p.messages, QStringList());
        QVERIFY(accepted);

        // A password with a line break: the login goes on, nothing is remembered.
        {
            users::TfrmLogin dlg(*m_ctx);
            dlg.prepare();
            // `broken` holds a newline, which an ini line cannot carry.
            p.dialogs = {typeLogin(QStringLiteral("nina"), broken, true)};
            QVERIFY(users::RunLoginLoop(*m_ctx, dlg));
        }
        // The login itself succeeds; only the remembering is refused, with the message below.
        QCOMPARE(m_ctx->CurrentUserId().value_or(-1),
                 m_db->scalar(QStringLiteral("SELECT user_id FROM users WHERE user_login='nina'")).toInt());
        QCOMPARE(p.messages, QStringList{QStringLiteral("Логин и пароль не запомнены: пароль нельзя записать в файл настроек "
                                                        "\"config.ini\" (в нём перевод строки). Вводите их при каждом входе.")});
        core::IniFile ini(m_ctx->configPath());
        // The settings are cleared rather than left with a half-written value.
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("AutoSave")), QStringLiteral("0"));
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("Login")), QString());
        QCOMPARE(ini.readString(QStringLiteral("Auth"), QStringLiteral("Password")), QString());
    }

    // Unticking "Запомнить логин и пароль" forgets the remembered login at
    // once: a login that then fails, or the dialog closed, leaves none of it
    // in "config.ini".
    void untickingForgetsTheLoginAtOnce_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("mouse") << false;
        QTest::newRow("space bar") << true;
    }
    void untickingForgetsTheLoginAtOnce()
    {
        QFETCH(bool, byKey);
        // The remembered admin login is written before the dialog is prepared.
        for (const auto &[key, value] : {std::pair{"AutoSave", "1"}, {"Login", "admin"}, {"Password", "admin"}})
            QVERIFY(m_ctx->ConfigIni.writeString(QStringLiteral("Auth"), QLatin1String(key), QLatin1String(value)));
        // Reads the three keys from disk and joins them with |, so each check sees the file at
        // that moment.
        auto stored = [this] {
            core::IniFile ini(m_ctx->configPath());
            QStringList v;
            for (const char *key : {"AutoSave", "Login", "Password"})
                v << ini.readString(QStringLiteral("Auth"), QLatin1String(key));
            return v.join(QLatin1Char('|'));
        };
        ScriptedPrompt p;
        users::TfrmLogin dlg(*m_ctx);
        dlg.prepare();
        QCheckBox *autoSave = named<QCheckBox>(&dlg, "cbAutoSave");
        QStringList seen;
        p.dialogs = {[&](QDialog *d) {
                         showDialog(d);
                         // Before the untick: the box is ticked and all three keys are stored.
                         seen << QString::number(autoSave->isChecked()) + QLatin1Char('|') + stored();
                         // The data rows untick either by Space with focus on the box or by a
                         // click inside its indicator rectangle, where a user's click changes the
                         // box.
                         if (byKey) {
                             autoSave->setFocus();
                             QTest::keyClick(autoSave, Qt::Key_Space);
                         } else {
                             QStyleOptionButton opt;
                             opt.initFrom(autoSave);
                             const QRect box = autoSave->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, autoSave);
                             QTest::mouseClick(autoSave, Qt::LeftButton, {}, box.center());
                         }
                         // Straight after the untick, before any submission, the file must already
                         // hold 0 with an empty login and password.
                         seen << QString::number(autoSave->isChecked()) + QLatin1Char('|') + stored();
                         // A wrong password is submitted next, and the Escape step then ends the
                         // loop, so no accepted login rewrites the file afterwards.
                         paste(named<QLineEdit>(d, "edtPassword"), QStringLiteral("wrong"));
                         clickButton(d, "Button1");
                         return d->result();
                     },
                     [&](QDialog *d) {
                         showDialog(d);
                         QTest::keyClick(d, Qt::Key_Escape);
                         return d->result();
                     }};
        QVERIFY(!users::RunLoginLoop(*m_ctx, dlg));
        QCOMPARE(p.messages, QStringList{kNoSuchUser});
        // Each entry is the box state, then AutoSave, Login and Password from the file.
        QCOMPARE(seen, (QStringList{QStringLiteral("1|1|admin|admin"), QStringLiteral("0|0||")}));
        QCOMPARE(stored(), QStringLiteral("0||"));
    }

    // The user editor is the users window's dialog: it opens modal above the
    // users window, which stays on top, as the active window, whether to add
    // a user or to edit one.
    void userEditorOpensAboveTheUsersWindow()
    {
        ScriptedPrompt p;
        QWidget owner;
        owner.resize(800, 600);
        owner.show();
        // As the program makes it: first owned by the main window.
        auto *editor = new users::TfrmUserEdit(&owner);
        // The editor is handed to the users window while parented to owner; the checks below
        // expect the editor to open as the users window's own dialog.
        users::TfrmUsers list(*m_ctx, editor, &owner);
        m_ctx->setCurrentUserId(0);
        list.open();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The users window must stay on top of other windows.
        QVERIFY(list.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QStringList seen;
        auto look = [&](QDialog *d) {
            // singleShot(0) queues the check to run inside exec()'s event loop, once the dialog is
            // shown. It records parent, transient parent, modality and activation, then rejects to
            // end exec().
            QTimer::singleShot(0, d, [&seen, &list, d] {
                // Waits up to 3000 ms, since activation comes from the window system after the
                // show.
                const bool active = QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }, 3000);
                const QWindow *handle = d->windowHandle();
                // Each part prints as 1 or 0, so 1|1|1|1 means all four held.
                seen << QStringLiteral("%1|%2|%3|%4")
                            .arg(d->parentWidget() == &list)
                            .arg(handle && list.windowHandle() && handle->transientParent() == list.windowHandle())
                            .arg(handle && handle->modality() != Qt::NonModal)
                            .arg(active);
                d->reject();
            });
            return d->exec();
        };
        p.dialogs = {look, look};
        clickButton(&list, "tbUserAdd");
        usersOf(list)->setFocus();
        // End makes the last user the current row, so Edit has a row to open.
        QTest::keyClick(usersOf(list), Qt::Key_End);
        clickButton(&list, "tbnUserEdit");
        // Both the add and the edit open the same object, named frmUserEdit.
        QCOMPARE(p.dialogsShown, (QStringList{QStringLiteral("frmUserEdit"), QStringLiteral("frmUserEdit")}));
        QCOMPARE(seen, QStringList(2, QStringLiteral("1|1|1|1")));
    }

    // "Редактировать " opens the row shown selected: after a Ctrl+click has
    // cleared the selection it opens nobody.
    void editWithoutASelectedRowDoesNothing()
    {
        ScriptedPrompt p;
        users::TfrmUsers list(*m_ctx, new users::TfrmUserEdit);
        m_ctx->setCurrentUserId(0);
        list.open();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTreeWidget *users = usersOf(list);
        QTreeWidgetItem *olga = users->findItems(QStringLiteral("olga"), Qt::MatchExactly, 2).value(0);
        QVERIFY(olga);
        const QPoint at = users->visualItemRect(olga).center();
        // A plain click selects olga; the Ctrl+click at the same spot toggles her off and leaves
        // nothing selected.
        QTest::mouseClick(users->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(olga->isSelected());
        QTest::mouseClick(users->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QVERIFY(users->selectedItems().isEmpty());
        QStringList opened;
        // Records the login the editor shows and rejects, so nothing is written.
        auto record = [&](QDialog *d) {
            opened << named<QLineEdit>(d, "edtLogin")->text();
            return int(QDialog::Rejected);
        };
        p.dialogs = {record, record};
        clickButton(&list, "tbnUserEdit");
        // Empty: Edit follows the selection, not the row that last had the click.
        QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QLatin1Char(','))));
        // Selected again, the button opens that user.
        QTest::mouseClick(users->viewport(), Qt::LeftButton, {}, at);
        clickButton(&list, "tbnUserEdit");
        QCOMPARE(opened, QStringList{QStringLiteral("olga")});
        QVERIFY(p.messages.isEmpty());
    }

    void usersListIsForTheAdministratorOnly()
    {
        ScriptedPrompt p;
        users::TfrmUsers list(*m_ctx, new users::TfrmUserEdit);
        // Id 5, not the administrator, so the window must refuse.
        m_ctx->setCurrentUserId(5);
        list.open();
        clickButton(&list, "tbUserAdd");
        // Two messages, one from open() and one from the add button, and no editor shown.
        QCOMPARE(p.messages, (QStringList{kAdminOnly, kAdminOnly}));
        QVERIFY(!list.isVisible());
        QTreeWidget *users = usersOf(list);
        // No rows are loaded for a refused user.
        QCOMPARE(users->topLevelItemCount(), 0);
        QVERIFY(p.dialogsShown.isEmpty());

        m_ctx->setCurrentUserId(0);
        p.messages.clear();
        list.open();
        QVERIFY(p.messages.isEmpty());
        // Three rows: the seeded administrator plus ivan and olga.
        QCOMPARE(users->topLevelItemCount(), 3);
        // Columns: active, id, login, password, full name, e-mail.
        QTreeWidgetItem *ivan = users->findItems(QStringLiteral("ivan"), Qt::MatchExactly, 2).value(0);
        QVERIFY(ivan);
        QCOMPARE(ivan->text(0), QStringLiteral("1"));
        // The password is not shown in the list.
        QCOMPARE(ivan->text(3), QStringLiteral("***"));
        QCOMPARE(ivan->text(4), QStringLiteral("Иван Петров"));
        QCOMPARE(ivan->text(5), QStringLiteral("ivan@example.ru"));

        // A refill that fails says which statement, and keeps no stale rows.
        QVERIFY(m_db->exec(QStringLiteral("RENAME TABLE users TO users_away")));
        QVERIFY(!list.fillList());
        QCOMPARE(p.messages, QStringList{QStringLiteral("Ошибка в выполнении запроса:\rSELECT * FROM users")});
        // On failure the list is emptied rather than keeping the three earlier rows.
        QCOMPARE(users->topLevelItemCount(), 0);
        QVERIFY(m_db->exec(QStringLiteral("RENAME TABLE users_away TO users")));
    }

    void usersWindowOpensOverItsOwner()
    {
        ScriptedPrompt p;
        QWidget owner;
        // The owner sits away from the screen's origin, so centring on the screen and centring on
        // the owner land in different places.
        owner.setGeometry(300, 200, 1000, 800);
        owner.show();
        users::TfrmUsers list(*m_ctx, new users::TfrmUserEdit, &owner);
        m_ctx->setCurrentUserId(0);
        list.open();
        QVERIFY(list.isVisible());
        const QPoint off = list.frameGeometry().center() - owner.frameGeometry().center();
        // Centres may differ by up to 4 pixels in Manhattan length, allowing for frame rounding.
        QVERIFY2(off.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
    }

    void addAndEditUsers()
    {
        ScriptedPrompt p;
        users::TfrmUsers list(*m_ctx, new users::TfrmUserEdit);
        m_ctx->setCurrentUserId(0);
        list.open();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTreeWidget *users = usersOf(list);

        // Add: login and password are required; the editor stays open until they are given.
        p.dialogs = {[&](QDialog *editor) {
            // A double quote in the login, and later a quote and a backslash in the password,
            // check that values reach the database exactly as typed.
            paste(named<QLineEdit>(editor, "edtLogin"), QStringLiteral("new\"user"));
            // The first save has no password and must not accept. Returning 0 here leaves the user
            // unwritten, so the checks below fail.
            if (clickSave(editor))
                return 0;
            paste(named<QLineEdit>(editor, "edtPassword"), QStringLiteral("p'w\\"));
            paste(named<QLineEdit>(editor, "edtFIO"), QStringLiteral("Новый Пользователь"));
            // Unticked, the new user is stored inactive, which the row below shows as 0.
            setTicked(editor, "cbActive", false);
            return clickSave(editor) ? 1 : 0;
        }};
        clickButton(&list, "tbUserAdd");
        QCOMPARE(p.messages, QStringList{QStringLiteral("Вы не заполнили обязательные поля: Логин и Пароль пользователя")});
        // The expected line is the selected columns joined by |: password, active, full name.
        QCOMPARE(
            m_db->rows(QStringLiteral("SELECT user_password, user_active, user_fio FROM users WHERE user_login='new\"user'")),
            QStringList{QStringLiteral("p'w\\|0|Новый Пользователь")});
        // Four rows: the three seeded users plus the new one.
        QCOMPARE(users->topLevelItemCount(), 4);

        // Edit: the row is loaded, changed and written back to the same user.
        clickUser(list, QStringLiteral("olga"));
        p.dialogs = {[&](QDialog *editor) {
            // The editor shows the password, which stays editable.
            const QLineEdit *password = named<QLineEdit>(editor, "edtPassword");
            // Any mismatch with olga's stored row returns 0 without saving, and the database check
            // after the click then fails.
            if (named<QLineEdit>(editor, "edtFIO")->text() != QStringLiteral("Ольга") || password->text() != QStringLiteral("pw")
                || password->isReadOnly() || named<QCheckBox>(editor, "cbActive")->isChecked())
                return 0;
            paste(named<QLineEdit>(editor, "edtEmail"), QStringLiteral("olga@example.ru"));
            setTicked(editor, "cbActive", true);
            return clickSave(editor) ? 1 : 0;
        }};
        clickButton(&list, "tbnUserEdit");
        QCOMPARE(m_db->rows(QStringLiteral("SELECT user_email, user_active FROM users WHERE user_login='olga'")),
                 QStringList{QStringLiteral("olga@example.ru|1")});
        // Still four users: the edit updated olga's row and inserted none.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM users")), QStringLiteral("4"));

        // Enter on the current row opens it, as a double click does.
        clickUser(list, QStringLiteral("ivan"));
        users->setFocus();
        QString opened;
        p.dialogs = {[&](QDialog *editor) {
            opened = named<QLineEdit>(editor, "edtLogin")->text();
            return 0;
        }};
        // Return on the focused list opens the current row's user.
        QTest::keyClick(users, Qt::Key_Return);
        QCOMPARE(opened, QStringLiteral("ivan"));
    }

    void editorEdgeCases()
    {
        ScriptedPrompt p;
        users::TfrmUserEdit editor;
        QLineEdit *login = named<QLineEdit>(&editor, "edtLogin");
        // A user that has no row starts from empty fields.
        paste(login, QStringLiteral("stale"));
        // Id 999 has no row. loadUser still succeeds and clears the text left in the field
        // beforehand.
        QVERIFY(editor.loadUser(999));
        QVERIFY(login->text().isEmpty());
        QVERIFY(!named<QCheckBox>(&editor, "cbActive")->isChecked());

        // A failing save keeps the editor open and says which statement failed.
        QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER qv_no_insert BEFORE INSERT ON users FOR EACH ROW "
                                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'")));
        // EditMode chooses the statement the save runs. It is set directly because no users window
        // opened this editor.
        editor.EditMode = QStringLiteral("INSERT");
        paste(login, QStringLiteral("login"));
        paste(named<QLineEdit>(&editor, "edtPassword"), QStringLiteral("x"));
        editor.show();
        QVERIFY(!clickSave(&editor));
        // A failed save keeps the editor open with what was typed.
        QVERIFY(editor.isVisible());
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Ошибка в выполнении запроса:\rINSERT INTO users")));
    }

    // The editor's fields take a pasted value whole; one longer than its
    // column is refused with one message naming the field and its limit,
    // nothing is written and the editor stays open with the edits.
    void editorRefusesTooLongValues()
    {
        ScriptedPrompt p;
        users::TfrmUserEdit editor;
        QVERIFY(editor.loadUser(0));
        editor.EditMode = QStringLiteral("UPDATE");
        const QString pasted = qv::test::longerThanALineEdit();
        for (const char *name : {"edtLogin", "edtPassword", "edtFIO", "edtEmail"}) {
            QLineEdit *e = named<QLineEdit>(&editor, name);
            paste(e, pasted);
            // Each field keeps the pasted text whole, so no field cuts it at a length limit.
            QCOMPARE(e->text(), pasted);
        }
        // Login and password are set back to fitting values, leaving the full name and the e-mail
        // too long.
        paste(named<QLineEdit>(&editor, "edtLogin"), QStringLiteral("admin"));
        // 255 euro signs are 255 characters but 765 bytes in UTF-8; the password is not the field
        // named in the message, so this length passes.
        paste(named<QLineEdit>(&editor, "edtPassword"), QString(255, QChar(0x20AC)));
        editor.show();
        QVERIFY(!clickSave(&editor));
        QVERIFY(editor.isVisible());
        // One message only, although the e-mail is too long as well: it names the full-name field
        // and its 255-character limit.
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.messages[0].contains(QStringLiteral("\"ФИО пользователя\""))
                     && p.messages[0].contains(QStringLiteral("255 символов")),
                 qPrintable(p.messages[0]));
        QCOMPARE(named<QLineEdit>(&editor, "edtFIO")->text(), pasted);
        // The row is unchanged: login and full name as seeded.
        QCOMPARE(m_db->rows(QStringLiteral("SELECT user_login, user_fio FROM users WHERE user_id=0")),
                 QStringList{QStringLiteral("admin|Администратор")});
    }

    // A user another copy changed after the editor loaded it (the
    // administrator, whose id is 0, as well; a change of letter case alone
    // counts) is written over only when the user says so; the question names
    // the fields that copy changed.
    void editorGuardsTheRowItLoaded()
    {
        ScriptedPrompt p;
        // A second connection to the same database makes the change the editor has not seen.
        qv::test::SecondCopy other(*m_db);
        QVERIFY2(other.ok(), qPrintable(other.error()));
        users::TfrmUserEdit editor;
        QVERIFY(editor.loadUser(0));
        editor.EditMode = QStringLiteral("UPDATE");
        QLineEdit *fio = named<QLineEdit>(&editor, "edtFIO");
        paste(fio, QStringLiteral("Главный"));
        // Made after loadUser: a new e-mail, and a login that differs only in letter case.
        QVERIFY(other.exec(QStringLiteral("UPDATE users SET user_email='their@example.ru', user_login='Admin' WHERE user_id=0")));
        editor.show();
        // The answer No to the overwrite question: nothing is written and the editor stays open
        // with its edit.
        p.answers = {false};
        QVERIFY(!clickSave(&editor));
        QVERIFY(editor.isVisible());
        // The question lists only the fields the other copy changed, login and e-mail, not the
        // full name edited here.
        QCOMPARE(p.questions, QStringList{QStringLiteral(
                                  "Запись изменена в базе после того, как вы её открыли. Записать ваши изменения поверх?\n"
                                  "В другой копии программы изменены поля \"Логин пользователя\", \"Email "
                                  "пользователя\"; их значения в базе будут заменены значениями из этого окна.")});
        const QString row = QStringLiteral("SELECT user_login, user_fio, user_email FROM users WHERE user_id=0");
        QCOMPARE(m_db->rows(row), QStringList{QStringLiteral("Admin|Администратор|their@example.ru")});
        QCOMPARE(fio->text(), QStringLiteral("Главный"));

        // Yes: the save writes all of the editor's fields, so the login returns to lower case and
        // the e-mail to empty.
        p.answers = {true};
        QVERIFY(clickSave(&editor));
        // A second question: the check is made again on the retried save.
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(m_db->rows(row), QStringList{QStringLiteral("admin|Главный|")});
        // Only user 0 was written; ivan's row is untouched.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT user_fio FROM users WHERE user_login='ivan'")),
                 QStringLiteral("Иван Петров"));
        QVERIFY(p.messages.isEmpty());
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot as a test, with
// init and cleanup around each.
QTEST_MAIN(TestUsers)
#include "tst_users.moc"
