// The password manager and the registration statuses against a real database.
#include "core/appcontext.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "workbench/statuses.h"
#include "workbench/tfrmauth.h"
#include "userroad.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace qv;
using namespace qv::workbench;
using qv::test::clickBox;
using qv::test::clickButton;
using qv::test::named;
using qv::test::ScriptedPrompt;
using qv::test::TestDb;
using qv::test::typeText;

namespace {
// What the window's named line edit holds.
QString textOf(const QObject *window, const char *name) { return named<QLineEdit>(window, name)->text(); }
// Accepts any QAbstractButton subclass by object name, so one helper reads both the radio buttons
// (rbManual, rbOld) and the cbDefaultLogin check box.
bool ticked(const QObject *window, const char *name) { return named<QAbstractButton>(window, name)->isChecked(); }

// A registration form with a title, a login and a password field.
const char *const kLoginPage = R"HTML(<!doctype html><html><head><meta charset="utf-8"></head><body>
<form>
<input name="title" id="title">
<input name="login" id="login">
<input type="password" name="pwd" id="pwd">
</form></body></html>)HTML";

// The main window with the password manager as the program wires it, a site
// description, and a catalog whose page is a local form, opened as a user
// opens it: the project, the branch, the rubric, the resource.
struct PasswordRoad : qv::test::Road {
    // Created in open() with the main window as parent, so the main window owns it; stays null if
    // the database check fails first.
    TfrmAuth *auth = nullptr;
    // Id of the cat.example catalog, read back by name after addResource; later tests compare
    // stored cauth_catalog_id values against it.
    int catalog = 0;

    // Each step needs the one before it: the window is built and attached before any data exists,
    // the rows are seeded, and only then is the main window shown and navigated. The && chain
    // stops at the first failed step and returns false.
    bool open()
    {
        // Without a working database nothing is built, and auth stays null.
        if (!w.db.ok())
            return false;
        auth = new TfrmAuth(w.ctx, w.main.get());
        // Hands the window to the browser so that "Пароли" and a page fill both reach this one
        // instance.
        w.main->browser->attachAuth(auth);
        // Two materials for the project; their cmaterial_title values start with "Заголовок: ",
        // which passwordButtonSavesAndFills expects to find in the page's title field.
        for (const char *name : {"Первое", "Второе"})
            w.db.exec(QStringLiteral("INSERT INTO cmaterials SET cmaterial_name='%1', cmaterial_title='Заголовок: %1', "
                                     "cmaterial_project_id=%2")
                          .arg(QString::fromUtf8(name))
                          .arg(w.projectId));
        // The site description ties the form's input names in kLoginPage to the catalog: title to
        // the site title, login to the login, pwd to the password.
        addResource(QStringLiteral("catalogs"), QStringLiteral("cat.example"), 10, kLoginPage,
                    QStringLiteral("catalog_title_site='title', CATALOG_LOGIN_PROGRAM='login', CATALOG_PASSWORD_PROGRAM='pwd'"));
        catalog = w.db.scalar(QStringLiteral("SELECT catalog_id FROM catalogs WHERE catalog_name='cat.example'")).toInt();
        // One stored entry for this project and catalog, so opening the resource fills login "old"
        // and pwd "old-pw" before any test step runs.
        w.db.exec(QStringLiteral("INSERT INTO cauth SET cauth_login='old', cauth_password='old-pw', cauth_project_id=%1, "
                                 "cauth_catalog_id=%2")
                      .arg(w.projectId)
                      .arg(catalog));
        // Each navigation step runs only if the previous one succeeded; opening the resource is
        // what fills the page with the stored entry.
        return qv::test::showMain(w) && qv::test::chooseProject(w)
               && openRubric(TopCatalogs, {QStringLiteral("Интернет и компьютеры"), QStringLiteral("Веб-дизайн и хостинг")})
               && openResource(QStringLiteral("cat.example"));
    }
    // A click on "Пароли"; `act` plays the user in the window. Waits for a
    // fill that follows.
    void pressPasswords(const std::function<int()> &act)
    {
        // The scripted prompt answers the first dialog it sees by running act; act's return value
        // becomes that dialog's result.
        p.dialogs = {[act](QDialog *) { return act(); }};
        clickButton(w.main.get(), "tbnAuth");
        // A short pause lets a fill that the click triggers start, so the busy poll below can see
        // it running.
        QTest::qWait(50);
        // Polls at most 400 times at 50 ms, about 20 seconds in all, then returns whether or not
        // the filler has finished.
        for (int i = 0; i < 400 && filler()->isBusy(); ++i)
            QTest::qWait(50);
    }
};
} // namespace

class TestPasswordsStatuses : public QObject {
    Q_OBJECT
private:
    // Rebuilt in init for every test function and dropped in cleanup, so no rows carry over
    // between tests.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<core::AppContext> m_ctx;
    int m_p1 = 0, m_p2 = 0;

    // Opens the manager; `act` plays the user inside the window.
    QStringList open(TfrmAuth &auth, const std::function<void()> &act)
    {
        // The prompt lives only for this call; its dialogsShown is returned before it goes out of
        // scope.
        ScriptedPrompt p;
        // One scripted dialog: it runs act and then returns 1 (Accepted) whatever act did, so a
        // window act never closes itself still finishes as accepted.
        p.dialogs = {[&](QDialog *) {
            act();
            return 1;
        }};
        // The result of tbnAuthClick is not used; callers check the database and dialogsShown
        // instead.
        auth.tbnAuthClick();
        return p.dialogsShown;
    }

private Q_SLOTS:
    void init()
    {
        // The seeded variant, unlike the plain TestDb the password manager test builds.
        m_db = std::make_unique<TestDb>(TestDb::WithSeed);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects SET project_name='one', project_config_deflogin='seo-user'")));
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects SET project_name='two'")));
        // Ids are looked up by project name rather than taken from the last insert.
        m_p1 = m_db->scalar(QStringLiteral("SELECT project_id FROM projects WHERE project_name='one'")).toInt();
        m_p2 = m_db->scalar(QStringLiteral("SELECT project_id FROM projects WHERE project_name='two'")).toInt();
        m_ctx = std::make_unique<core::AppContext>();
        m_ctx->setCurrentUserId(0);
        m_ctx->setCurrentProjectId(m_p1);
        m_ctx->setCurrentKind(core::Kind::Catalogs);
        // Every test works on resource id 42 and keeps the resource name the context already
        // holds.
        m_ctx->setSelectedResource(42, m_ctx->SelectedResourceName());
    }
    void cleanup() { m_db.reset(); }

    // Each row pairs a kind with its table; the table name also serves as the column prefix, so
    // "cauth" yields cauth_login, cauth_password and cauth_project_id.
    void storesAndReloadsEntries_data()
    {
        QTest::addColumn<core::Kind>("kind");
        QTest::addColumn<QString>("table");
        QTest::newRow("catalogs") << core::Kind::Catalogs << QStringLiteral("cauth");
        QTest::newRow("forums") << core::Kind::Forums << QStringLiteral("fauth");
        QTest::newRow("soft") << core::Kind::Soft << QStringLiteral("sauth");
    }
    void storesAndReloadsEntries()
    {
        QFETCH(core::Kind, kind);
        QFETCH(QString, table);
        m_ctx->setCurrentKind(kind);
        TfrmAuth auth(*m_ctx);
        // No entry: manual choice, empty edits; the typed entry is stored exactly.
        open(auth, [&] {
            QVERIFY(ticked(&auth, "rbManual"));
            QVERIFY(textOf(&auth, "edtLogin").isEmpty());
            // The double quote, apostrophe and backslashes check that the values reach the row
            // exactly as typed.
            typeText(&auth, "edtLogin", QStringLiteral("иван\"o'k"));
            typeText(&auth, "edtPassword", QStringLiteral("C:\\ dir\\"));
            clickButton(&auth, "Button1");
        });
        // rows() joins the columns of each row with '|', giving one string per row.
        QCOMPARE(m_db->rows(QStringLiteral("SELECT %1_login, %1_password, %1_project_id FROM %1").arg(table)),
                 QStringList{QStringLiteral("иван\"o'k|C:\\ dir\\|%1").arg(m_p1)});
        // Reopened: the stored entry, kept choice; a change updates the same row.
        open(auth, [&] {
            QVERIFY(ticked(&auth, "rbOld"));
            QCOMPARE(textOf(&auth, "edtLogin"), QStringLiteral("иван\"o'k"));
            QCOMPARE(textOf(&auth, "edtPassword"), QStringLiteral("C:\\ dir\\"));
            typeText(&auth, "edtPassword", QStringLiteral("new"));
            clickButton(&auth, "Button1");
        });
        QCOMPARE(m_db->rows(QStringLiteral("SELECT %1_password FROM %1").arg(table)), QStringList{QStringLiteral("new")});
        // Another project keeps its own row for the same resource.
        m_ctx->setCurrentProjectId(m_p2);
        // Project two starts with empty edits even though project one has a row for resource 42.
        // act types a login but never clicks the button, yet the count of 2 shows that the
        // scripted accept stored a second row.
        open(auth, [&] {
            QVERIFY(textOf(&auth, "edtLogin").isEmpty());
            typeText(&auth, "edtLogin", QStringLiteral("second"));
        });
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), QStringLiteral("2"));
    }

    // With a stored entry, choosing the manual option empties the edits, and an accepted close
    // with empty edits leaves the stored row as it was.
    void closingEmptySavesNothing()
    {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO cauth SET cauth_login='keep', cauth_password='me', "
                                          "cauth_project_id=%1, cauth_catalog_id=42")
                               .arg(m_p1)));
        TfrmAuth auth(*m_ctx);
        open(auth, [&] {
            clickBox(&auth, "rbManual");
            QVERIFY(textOf(&auth, "edtLogin").isEmpty());
        });
        QCOMPARE(m_db->rows(QStringLiteral("SELECT cauth_login, cauth_password FROM cauth")),
                 QStringList{QStringLiteral("keep|me")});
    }

    // Each click on rbAuto fills in the project's default login and a new password; the regex
    // allows a decimal number of one to nine digits without a leading zero.
    void generatedPasswordAndDefaultLogin()
    {
        TfrmAuth auth(*m_ctx);
        QSet<QString> passwords;
        open(auth, [&] {
            for (int i = 0; i < 5; ++i) {
                clickBox(&auth, "rbAuto");
                QCOMPARE(textOf(&auth, "edtLogin"), QStringLiteral("seo-user"));
                const QString pw = textOf(&auth, "edtPassword");
                QVERIFY(QRegularExpression(QStringLiteral("^(0|[1-9][0-9]{0,8})$")).match(pw).hasMatch());
                passwords << pw;
            }
            // Ticking the box stores the login shown as the project's default at once.
            typeText(&auth, "edtLogin", QStringLiteral("new-default"));
            clickBox(&auth, "cbDefaultLogin");
            QCOMPARE(m_db->scalar(QStringLiteral("SELECT project_config_deflogin FROM projects WHERE project_id=%1").arg(m_p1)),
                     QStringLiteral("new-default"));
            // Typing afterwards unticks it and stores nothing.
            typeText(&auth, "edtLogin", QStringLiteral("typed"));
            QVERIFY(!ticked(&auth, "cbDefaultLogin"));
        });
        // After five generations at least two distinct values must have appeared, so a generator
        // that repeats one value fails here.
        QVERIFY(passwords.size() > 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT project_config_deflogin FROM projects WHERE project_id=%1").arg(m_p1)),
                 QStringLiteral("new-default"));
        // The login typed after unticking the box is what the accepted close stores, while the
        // project default keeps the value that was ticked.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT cauth_login FROM cauth")), QStringLiteral("typed"));
    }

    // Resource id 0 with an empty name counts as no selection: tbnAuthClick shows no window at
    // all.
    void noSelectionDoesNothing()
    {
        m_ctx->setSelectedResource(0, QString());
        TfrmAuth auth(*m_ctx);
        ScriptedPrompt p;
        auth.tbnAuthClick();
        QVERIFY(p.dialogsShown.isEmpty());
    }

    // "Сохр. пароль и заполнить поля" opened from "Пароли" saves the entry and
    // fills the page with it, as it does when the filler opened the window,
    // with the site description the page holds; the close box saves without
    // filling.
    void passwordButtonSavesAndFills()
    {
        PasswordRoad r;
        QVERIFY(r.open());
        QCOMPARE(r.value("login"), QStringLiteral("old"));
        QCOMPARE(r.value("pwd"), QStringLiteral("old-pw"));
        const QString title = r.value("title");
        QVERIFY(title.startsWith(QStringLiteral("Заголовок: ")));
        // Emptying the page first means the values checked below can only come from the fill that
        // the button triggers.
        r.clearPage();
        r.pressPasswords([&] {
            clickBox(r.auth, "rbManual");
            typeText(r.auth, "edtLogin", QStringLiteral("new \"login\""));
            typeText(r.auth, "edtPassword", QStringLiteral("new\\pw"));
            clickButton(r.auth, "Button1");
            return int(QDialog::Accepted);
        });
        // Only the password window was shown; saving through the button asks no question.
        QCOMPARE(r.p.dialogsShown, QStringList{QStringLiteral("frmAuth")});
        QCOMPARE(r.w.db.rows(QStringLiteral("SELECT cauth_login, cauth_password FROM cauth")),
                 QStringList{QStringLiteral("new \"login\"|new\\pw")});
        QCOMPARE(r.value("login"), QStringLiteral("new \"login\""));
        QCOMPARE(r.value("pwd"), QStringLiteral("new\\pw"));
        QCOMPARE(r.value("title"), title);

        // Closed over the stored entry with another password: saved once the
        // user says so, the page not filled.
        r.clearPage();
        // One "yes" for the replace question that closing over the stored entry with a changed
        // password raises.
        r.p.answers = {true};
        r.pressPasswords([&] {
            typeText(r.auth, "edtPassword", QStringLiteral("closed"));
            // reject() plays Escape or the close box: the entry is saved after the answer, but no
            // fill follows, so pwd stays empty.
            r.auth->reject();
            return int(QDialog::Rejected);
        });
        QCOMPARE(r.p.questions, QStringList{AuthReplaceQuestion()});
        QCOMPARE(r.w.db.scalar(QStringLiteral("SELECT cauth_password FROM cauth")), QStringLiteral("closed"));
        QCOMPARE(r.value("pwd"), QString());
        QVERIFY2(r.p.messages.isEmpty(), qPrintable(r.p.messages.join(QLatin1Char('|'))));
    }

    // After a refill the row right-clicked is the one whose entry is stored.
    void rightClickAfterARefillChoosesTheEntrysResource()
    {
        PasswordRoad r;
        QVERIFY(r.open());
        // A second catalog with no site description; its rubric must be reopened so the list is
        // refilled and contains it.
        r.addResource(QStringLiteral("catalogs"), QStringLiteral("two.example"), 10, kLoginPage, QString());
        const int two = r.w.db.scalar(QStringLiteral("SELECT catalog_id FROM catalogs WHERE catalog_name='two.example'")).toInt();
        QVERIFY(r.openRubric(TopCatalogs, {QStringLiteral("Интернет и компьютеры"), QStringLiteral("Веб-дизайн и хостинг")}));
        QTableView *lv = r.w.main->lvLinks;
        int row = -1;
        // Finds the row by its name column; if several rows match, the last one wins.
        for (int i = 0; i < r.w.main->resources->count(); ++i) {
            if (r.w.main->resources->subItem(i, SubName) == QLatin1String("two.example"))
                row = i;
        }
        QVERIFY(row >= 0);
        // A right click on a cell in column 2 selects that row; any context menu it opens is
        // closed so the following click reaches the main window.
        QTest::mouseClick(lv->viewport(), Qt::RightButton, {}, lv->visualRect(lv->model()->index(row, 2)).center());
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        bool empty = false;
        r.pressPasswords([&] {
            // Nothing is stored for this one yet.
            empty = ticked(r.auth, "rbManual") && textOf(r.auth, "edtLogin").isEmpty();
            typeText(r.auth, "edtLogin", QStringLiteral("second"));
            typeText(r.auth, "edtPassword", QStringLiteral("second-pw"));
            clickButton(r.auth, "Button1");
            return int(QDialog::Accepted);
        });
        QCOMPARE(r.p.dialogsShown, QStringList{QStringLiteral("frmAuth")});
        QVERIFY(empty);
        // Each catalog now has its own row: the original entry for cat.example and the new one for
        // two.example.
        QCOMPARE(r.w.db.rows(QStringLiteral("SELECT cauth_catalog_id, cauth_login FROM cauth ORDER BY cauth_id")),
                 (QStringList{QStringLiteral("%1|old").arg(r.catalog), QStringLiteral("%1|second").arg(two)}));
    }

    // An entry whose row cannot be read is a failure: the window does not
    // open, nothing is inserted over it, and the fill stops.
    void failedReadOfTheEntryInsertsNothing()
    {
        PasswordRoad r;
        QVERIFY(r.open());
        // The entry's table becomes a view whose rows break off while they are
        // read: the statement is accepted, the row never arrives.
        for (const char *sql :
             {"RENAME TABLE cauth TO cauth_rows", "CREATE TABLE two (x INT)", "INSERT INTO two VALUES (1), (2)",
              "CREATE VIEW cauth AS SELECT c.cauth_id, c.cauth_login, c.cauth_password, c.cauth_project_id, "
              "c.cauth_catalog_id, (SELECT x FROM two WHERE x <> c.cauth_id + 1000) AS broken FROM cauth_rows c"})
            QVERIFY2(r.w.db.exec(QString::fromUtf8(sql)), sql);
        // Used as the script for both the window and the fill; since neither opens a window, it
        // must never run, which the untouched cauth_rows table confirms.
        auto typeAndSave = [&] {
            typeText(r.auth, "edtLogin", QStringLiteral("intruder"));
            typeText(r.auth, "edtPassword", QStringLiteral("pw"));
            clickButton(r.auth, "Button1");
            return int(QDialog::Accepted);
        };
        // Drops messages left over from open(), so the count below covers only this click.
        r.p.messages.clear();
        r.pressPasswords(typeAndSave);
        QVERIFY(r.p.dialogsShown.isEmpty());
        QCOMPARE(r.p.messages.size(), 1);
        // The one message reports the failed read of the entry, starting with the SELECT on cauth.
        QVERIFY2(r.p.messages[0].startsWith(QStringLiteral("Ошибка в запросе:SELECT * FROM cauth")), qPrintable(r.p.messages[0]));
        QCOMPARE(r.w.db.rows(QStringLiteral("SELECT cauth_login, cauth_password FROM cauth_rows")),
                 QStringList{QStringLiteral("old|old-pw")});

        // "Заполнить" reads the same entry: it stops, and opens no window.
        r.clearPage();
        r.p.dialogs = {[&](QDialog *) { return typeAndSave(); }};
        // pressFill returns the messages shown during the fill; exactly one is expected, the same
        // read error.
        const QStringList shown = r.pressFill();
        QVERIFY(r.p.dialogsShown.isEmpty());
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(QStringLiteral("Ошибка в запросе:SELECT * FROM cauth")), qPrintable(shown[0]));
        QCOMPARE(r.value("login"), QString());
        // Neither attempt inserted a row, so the underlying table still holds only the original
        // entry.
        QCOMPARE(r.w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cauth_rows")), QStringLiteral("1"));
    }

    void statusesInsertUpdateReset()
    {
        // Fixed times are passed in, so both the returned status text and the stored crl_datetime
        // can be compared exactly.
        const QDateTime t1(QDate(2026, 12, 9), QTime(10, 0, 5));
        const QDateTime t2(QDate(2026, 12, 9), QTime(11, 30, 0));
        ScriptedPrompt p;
        // value_or("none") tells a missing result apart from an empty string. The flags (false,
        // true, false) store status 2, and the text carries the time as yyyy-MM-dd HH:mm:ss.
        QCOMPARE(
            SetRegistrationStatus(*m_ctx, m_ctx->CurrentMaterialId(), false, true, false, t1).value_or(QStringLiteral("none")),
            QStringLiteral("Добавлен (2026-12-09 10:00:05)"));
        QCOMPARE(m_db->rows(
                     QStringLiteral("SELECT crl_catalog_id, crl_project_id, crl_user_id, crl_datetime, crl_status FROM creglog")),
                 QStringList{QStringLiteral("42|%1|0|2026-12-09 10:00:05|2").arg(m_p1)});
        // A different user and time with the flags (true, false, false) rewrite the same row: user
        // 7, the new time and status 1, and still only one row.
        m_ctx->setCurrentUserId(7);
        QCOMPARE(
            SetRegistrationStatus(*m_ctx, m_ctx->CurrentMaterialId(), true, false, false, t2).value_or(QStringLiteral("none")),
            QStringLiteral("Проверка (2026-12-09 11:30:00)"));
        QCOMPARE(m_db->rows(QStringLiteral("SELECT crl_user_id, crl_datetime, crl_status FROM creglog")),
                 QStringList{QStringLiteral("7|2026-12-09 11:30:00|1")});
        // All flags false resets the row to status 0 and returns an empty string rather than no
        // value.
        QCOMPARE(
            SetRegistrationStatus(*m_ctx, m_ctx->CurrentMaterialId(), false, false, false, t2).value_or(QStringLiteral("none")),
            QString());
        QCOMPARE(m_db->rows(QStringLiteral("SELECT crl_status FROM creglog")), QStringList{QStringLiteral("0")});
        // Another project has its own row.
        m_ctx->setCurrentProjectId(m_p2);
        // The third flag alone yields a result; project two gets its own row, so the count goes to
        // 2.
        QVERIFY(SetRegistrationStatus(*m_ctx, m_ctx->CurrentMaterialId(), false, false, true, t2));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM creglog")), QStringLiteral("2"));
        QVERIFY(p.messages.isEmpty());
    }

    // Forum statuses are keyed by material: material 0 writes nothing and returns no value, while
    // each other material gets its own freglog row. Soft statuses are keyed by project, and
    // Contacts returns no value.
    void forumStatusesBelongToThePressRelease()
    {
        m_ctx->setCurrentKind(core::Kind::Forums);
        const QDateTime t(QDate(2026, 1, 2), QTime(3, 4, 5));
        m_ctx->setCurrentMaterialId(0);
        QVERIFY(!SetRegistrationStatus(*m_ctx, m_ctx->CurrentMaterialId(), true, false, false, t));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM freglog")), QStringLiteral("0"));
        m_ctx->setCurrentMaterialId(5);
        QVERIFY(SetRegistrationStatus(*m_ctx, m_ctx->CurrentMaterialId(), true, false, false, t));
        m_ctx->setCurrentMaterialId(6);
        QVERIFY(SetRegistrationStatus(*m_ctx, m_ctx->CurrentMaterialId(), false, false, true, t));
        QCOMPARE(
            m_db->rows(QStringLiteral("SELECT frl_forum_id, frl_material_id, frl_status FROM freglog ORDER BY frl_material_id")),
            (QStringList{QStringLiteral("42|5|1"), QStringLiteral("42|6|3")}));
        m_ctx->setCurrentKind(core::Kind::Soft);
        QVERIFY(SetRegistrationStatus(*m_ctx, m_ctx->CurrentMaterialId(), false, true, false, t));
        QCOMPARE(m_db->rows(QStringLiteral("SELECT srl_soft_id, srl_project_id, srl_status FROM sreglog")),
                 QStringList{QStringLiteral("42|%1|2").arg(m_p1)});
        m_ctx->setCurrentKind(core::Kind::Contacts);
        QVERIFY(!SetRegistrationStatus(*m_ctx, m_ctx->CurrentMaterialId(), false, true, false, t));
    }

    void failedWriteChangesNoText()
    {
        // The CHECK constraint rejects status '2', so the insert that the flags (false, true,
        // false) would make fails.
        QVERIFY(
            m_db->exec(QStringLiteral("ALTER TABLE creglog MODIFY crl_status VARCHAR(16) NOT NULL CHECK (crl_status <> '2')")));
        ScriptedPrompt p;
        // No time is passed here; the failed write returns no value and shows a single error
        // message that starts with the INSERT.
        QVERIFY(!SetRegistrationStatus(*m_ctx, m_ctx->CurrentMaterialId(), false, true, false));
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Ошибка в запросе:INSERT INTO creglog")));
    }
};

// Builds the test runner's main() for this class.
QTEST_MAIN(TestPasswordsStatuses)
#include "tst_passwords_statuses.moc"
