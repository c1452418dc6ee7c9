// The form filler on local pages in the real browser engine, with a real
// database behind it.
#include "core/appcontext.h"
#include "db/query.h"
#include "support/pagejs.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "workbench/formfiller.h"
#include "workbench/pagebridge.h"
#include "workbench/browserpane.h"
#include "workbench/navigator.h"
#include "workbench/tfrmauth.h"
#include "userroad.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEngineView>
#include <QtTest>

using namespace qv;
using namespace qv::workbench;
using qv::test::clickButton;
using qv::test::ScriptedPrompt;
using qv::test::TestDb;
using qv::test::typeText;

namespace {
// A hidden input and a checkbox share the name title with the visible text input. Of the two
// password fields, only pwd is named by the catalog's mapping. The text area has no name, and the
// select's third option has the same text as the descriptions' city. second.html reuses this
// markup, so only the URL tells the two pages apart.
const char *const kPage = R"HTML(<!doctype html><html><head><meta charset="utf-8"></head><body>
<form>
<input name="title" id="title">
<input name="Email" type="email" id="email">
<input type="hidden" name="title" id="hiddenTitle" value="keep">
<input name="login" id="login">
<input type="password" name="pwd" id="pwd">
<input type="password" name="pwd2" id="pwd2">
<input type="checkbox" name="title" id="check" value="on">
<textarea name="descr" id="descr"></textarea>
<textarea id="nameless"></textarea>
<select name="region" id="region"><option>--</option><option>Бизнес</option><option>Москва</option></select>
</form></body></html>)HTML";

// A registration form of a software archive.
const char *const kSoftPage = R"HTML(<!doctype html><html><head><meta charset="utf-8"></head><body>
<form>
<input name="progname" id="progname">
<input name="ver" id="ver">
<input name="mail" type="email" id="mail">
<textarea name="changes" id="changes"></textarea>
</form></body></html>)HTML";

} // namespace

// init gives each test slot a fresh database, context, web view, fill menu, password manager and
// filler, and cleanup drops them. Only m_dir lasts for the whole run, so files written into it
// stay until they are overwritten.
class TestFormFiller : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestDb> m_db;
    // Holds form.html, second.html and config.ini. AppDir points here, so readConfig finds the
    // file written in startPageIsNeverFilled.
    QTemporaryDir m_dir;
    std::unique_ptr<core::AppContext> m_ctx;
    std::unique_ptr<QWebEngineView> m_web;
    // The fill menu: item 0 opens a new description, item 1 is a separator, and items 2 to 4 are
    // descriptions A, B and C. So actions()[2] is A and actions()[4] is C.
    std::unique_ptr<QMenu> m_fill;
    // The password manager dialog. The scripted handlers type into its edtLogin and edtPassword
    // and click its Button1.
    std::unique_ptr<TfrmAuth> m_auth;
    // Declared after everything it is built from, so it is destroyed first even without cleanup.
    std::unique_ptr<FormFiller> m_filler;
    // Ids of project p and of catalog cat.example, read back from the database in init.
    int m_project = 0;
    int m_resource = 0;

    // Runs a fill to its end.
    FormFillResult finished(FormFiller &filler, const std::function<FormFillResult()> &start)
    {
        // The spy is attached before start runs, so a fillFinished emitted inside start itself is
        // not lost.
        QSignalSpy spy(&filler, &FormFiller::fillFinished);
        const FormFillResult r = start();
        // Any result other than Started is already final (ended, queued or skipped), so there is
        // no signal to wait for.
        if (r != FormFillResult::Started)
            return r;
        // If the signal came during start, the spy already holds it. Otherwise the spy waits up to
        // 20 s, and Started is returned to show that no end came.
        if (spy.isEmpty() && !spy.wait(20000))
            return FormFillResult::Started;
        // The result is the first argument of the first fillFinished emission.
        return spy.first().first().value<FormFillResult>();
    }
    FormFillResult fill()
    {
        // The toolbar fill, which takes the next description in the turn.
        return finished(*m_filler, [this] { return m_filler->tbFeelClick(); });
    }
    FormFillResult fillWith(QAction *item)
    {
        // A fill with the menu item the user picked, passed to FillMenuItemClick as given.
        return finished(*m_filler, [&] { return m_filler->FillMenuItemClick(item); });
    }

    // Runs the script through the page helper and turns its result into a QString.
    QString js(const QString &script) { return qv::test::evaluateJs(m_web.get(), script).toString(); }
    QString value(const char *id)
    {
        // The id is pasted into the script without escaping, so only plain ids like those in kPage
        // are passed.
        return js(QStringLiteral("document.getElementById('%1').value").arg(QString::fromLatin1(id)));
    }

    void load(const QString &file, const char *html)
    {
        // The page is written into the temporary directory and loaded from disk, so the browser
        // engine works on a real file URL.
        QFile f(m_dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(html);
        f.close();
        // The spy is made before setUrl, so a load that ends quickly is still seen.
        QSignalSpy done(m_web.get(), &QWebEngineView::loadFinished);
        m_web->setUrl(QUrl::fromLocalFile(m_dir.filePath(file)));
        QVERIFY(done.wait(20000));
    }

private Q_SLOTS:
    // Qt Test runs init before every test slot, so each test starts on a newly seeded database and
    // at the start of the description turn.
    void init()
    {
        m_db = std::make_unique<TestDb>(TestDb::WithSeed);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        // Project p carries a default login. Its id is read right after the insert, before the
        // second project exists.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects SET project_name='p', project_url='http://p.example', "
                                          "project_config_deflogin='deflogin'")));
        m_project = m_db->scalar(QStringLiteral("SELECT project_id FROM projects")).toInt();
        // A second project holds description X, so the tests can check that another project's
        // material is never taken.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects SET project_name='other'")));
        const int other = m_db->scalar(QStringLiteral("SELECT project_id FROM projects WHERE project_name='other'")).toInt();
        // A, B and C differ only in name, email and the end of the description, so the email field
        // shows which one filled the page. Quotes in the title and a <br> and backslash in the
        // description test escaping into the page.
        for (const char *name : {"A", "B", "C"}) {
            QVERIFY(m_db->exec(QStringLiteral("INSERT INTO cmaterials SET cmaterial_name='%1', cmaterial_project_id=%2, "
                                              "cmaterial_title='Заголовок %1 \"в кавычках\"', cmaterial_email='%1@p.example', "
                                              "cmaterial_description='Строка 1<br>Строка 2 \\\\ %1', cmaterial_city='Москва', "
                                              "cmaterial_categories='бизнес'")
                                   .arg(QString::fromLatin1(name))
                                   .arg(m_project)));
        }
        // Another project's description of the same name.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO cmaterials SET cmaterial_name='X', cmaterial_project_id=%1, "
                                          "cmaterial_title='чужой'")
                               .arg(other)));
        // The catalog's mapping lists two field names for the title, separated by a comma, plus
        // email, descr, and the login and password fields. kPage has no field called name, and
        // nothing maps pwd2.
        QVERIFY(m_db->exec(
            QStringLiteral("INSERT INTO catalogs SET catalog_name='cat.example', catalog_title_site='title, name', "
                           "catalog_email_site='email', catalog_description_site='descr', CATALOG_LOGIN_PROGRAM='login', "
                           "CATALOG_PASSWORD_PROGRAM='pwd'")));
        m_resource = m_db->scalar(QStringLiteral("SELECT catalog_id FROM catalogs WHERE catalog_name='cat.example'")).toInt();

        // AppDir ends with a slash so file names can be appended to it. User, project, kind
        // Catalogs and resource cat.example make up what a catalog fill needs.
        m_ctx = std::make_unique<core::AppContext>();
        m_ctx->AppDir = m_dir.path() + QLatin1Char('/');
        m_ctx->setCurrentUserId(0);
        m_ctx->setCurrentProjectId(m_project);
        m_ctx->setCurrentKind(core::Kind::Catalogs);
        m_ctx->setSelectedResource(m_resource, QStringLiteral("cat.example"));
        m_web = std::make_unique<QWebEngineView>();
        m_fill = std::make_unique<QMenu>();
        // The menu layout the filler walks: a new-description item and a separator, then one item
        // per description, each carrying its name as data.
        m_fill->addAction(QStringLiteral("Новое описание..."));
        m_fill->addSeparator();
        for (const char *name : {"A", "B", "C"})
            m_fill->addAction(QString::fromLatin1(name))->setData(QString::fromLatin1(name));
        m_auth = std::make_unique<TfrmAuth>(*m_ctx);
        // The filler holds the context, view, menu and password manager, so all of them must
        // outlive it.
        m_filler = std::make_unique<FormFiller>(*m_ctx, m_web.get(), m_fill.get(), m_auth.get());
        // Every test starts with kPage shown as form.html.
        load(QStringLiteral("form.html"), kPage);
    }
    void cleanup()
    {
        // The filler is reset first, since it refers to the objects reset after it; the database
        // goes last.
        m_filler.reset();
        m_auth.reset();
        m_fill.reset();
        m_web.reset();
        m_db.reset();
    }

    // With a stored entry for this project and catalog, one fill needs no dialog.
    void fillsByMappingWithStoredLogin()
    {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO cauth SET cauth_login='ivan', cauth_password='p\"w\\\\', "
                                          "cauth_project_id=%1, cauth_catalog_id=%2")
                               .arg(m_project)
                               .arg(m_resource)));
        ScriptedPrompt p;
        QCOMPARE(fill(), FormFillResult::Filled);
        // The turn starts with the second description after start-up.
        QCOMPARE(value("title"), QStringLiteral("Заголовок B \"в кавычках\""));
        QCOMPARE(value("email"), QStringLiteral("B@p.example"));
        // Only the visible text field named title takes the title; the hidden input and the
        // checkbox with the same name keep their values.
        QCOMPARE(value("hiddenTitle"), QStringLiteral("keep"));
        QCOMPARE(value("check"), QStringLiteral("on"));
        QCOMPARE(value("login"), QStringLiteral("ivan"));
        QCOMPARE(value("pwd"), QStringLiteral("p\"w\\"));
        // A password field that nothing maps still gets the stored password.
        QCOMPARE(value("pwd2"), QStringLiteral("p\"w\\"));
        // Line breaks arrive as line breaks (the browser keeps LF in a text area's value).
        QCOMPARE(value("descr"), QStringLiteral("Строка 1\nСтрока 2 \\ B"));
        // A text area with no name matches nothing and stays empty.
        QCOMPARE(value("nameless"), QString());
        // Index 2 is the option whose text equals the description's city, although no mapping
        // names region.
        QCOMPARE(js(QStringLiteral("String(document.getElementById('region').selectedIndex)")), QStringLiteral("2"));
        QVERIFY(p.dialogsShown.isEmpty());
        QVERIFY(m_ctx->CurrentMaterialName().isEmpty());
        // FillMenuIndex holds the item just used: 3 is B, because items 0 and 1 are the
        // new-description entry and the separator.
        QCOMPARE(m_ctx->FillMenuIndex, 3);

        // The next fills continue the turn: C, then A.
        QCOMPARE(fill(), FormFillResult::Filled);
        // After B at index 3 comes C at 4, then A at 2: the turn wraps past the end and skips the
        // first two items.
        QCOMPARE(value("email"), QStringLiteral("C@p.example"));
        QCOMPARE(fill(), FormFillResult::Filled);
        QCOMPARE(value("email"), QStringLiteral("A@p.example"));
    }

    void menuChoiceServesOneFill()
    {
        m_db->exec(QStringLiteral("INSERT INTO cauth SET cauth_login='l', cauth_password='p', cauth_project_id=%1, "
                                  "cauth_catalog_id=%2")
                       .arg(m_project)
                       .arg(m_resource));
        ScriptedPrompt p;
        // actions()[4] is C. The toolbar fill after it still gets B, so a menu choice serves only
        // its own fill and does not move the turn.
        QCOMPARE(fillWith(m_fill->actions()[4]), FormFillResult::Filled);
        QCOMPARE(value("email"), QStringLiteral("C@p.example"));
        QCOMPARE(fill(), FormFillResult::Filled);
        QCOMPARE(value("email"), QStringLiteral("B@p.example"));
    }

    void missingEntryOpensThePasswordManagerOnce()
    {
        ScriptedPrompt p;
        // No entry is stored for this catalog, so the fill opens frmAuth. The handler types a
        // login and password, clicks Button1 and returns 1 as the dialog's result.
        p.dialogs = {[this](QDialog *) {
            typeText(m_auth.get(), "edtLogin", QStringLiteral("new-login"));
            typeText(m_auth.get(), "edtPassword", QStringLiteral("s3cret"));
            clickButton(m_auth.get(), "Button1");
            return 1;
        }};
        QCOMPARE(fill(), FormFillResult::Filled);
        // The dialog opened once, although both login and pwd need the entry.
        QCOMPARE(p.dialogsShown, QStringList{QStringLiteral("frmAuth")});
        // The entry just saved fills the login field that opened the manager and the later fields.
        QCOMPARE(value("login"), QStringLiteral("new-login"));
        QCOMPARE(value("pwd"), QStringLiteral("s3cret"));
        QCOMPARE(value("pwd2"), QStringLiteral("s3cret"));
        // The new entry is the only cauth row, shown here as login|password.
        QCOMPARE(m_db->rows(QStringLiteral("SELECT cauth_login, cauth_password FROM cauth")),
                 QStringList{QStringLiteral("new-login|s3cret")});
    }

    // The time the user spends in the password manager is not the page's.
    void slowPasswordManagerIsNotAPageThatNeverAnswers()
    {
        ScriptedPrompt p;
        // The answer timeout is set well below the handler's 1200 ms wait, so the fill would fail
        // if time spent in the dialog counted.
        m_filler->setAnswerTimeout(300);
        p.dialogs = {[this](QDialog *) {
            QTest::qWait(1200);
            typeText(m_auth.get(), "edtLogin", QStringLiteral("slow"));
            typeText(m_auth.get(), "edtPassword", QStringLiteral("pw"));
            clickButton(m_auth.get(), "Button1");
            return 1;
        }};
        QSignalSpy spy(m_filler.get(), &FormFiller::fillFinished);
        // Called directly rather than through finished, so the spy can still be checked for a
        // second emission afterwards.
        QCOMPARE(m_filler->tbFeelClick(), FormFillResult::Started);
        QVERIFY(spy.wait(20000));
        QCOMPARE(spy.first().first().value<FormFillResult>(), FormFillResult::Filled);
        // No timeout message may appear; any that did are printed joined.
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(QLatin1Char('|'))));
        QCOMPARE(value("login"), QStringLiteral("slow"));
        QCOMPARE(value("pwd"), QStringLiteral("pw"));
        // One end only.
        QTest::qWait(500);
        // After 500 ms more there is still one fillFinished, so no late timeout ended the fill a
        // second time.
        QCOMPARE(spy.size(), 1);
    }

    // A page that never answers still ends the fill, with the message.
    void pageThatNeverAnswersEndsTheFill()
    {
        ScriptedPrompt p;
        // With a timeout of 1, the read cannot answer while the page's script is busy.
        m_filler->setAnswerTimeout(1);
        QSignalSpy spy(m_filler.get(), &FormFiller::fillFinished);
        // The page's script is stuck for a while: the read cannot answer in time.
        m_web->page()->runJavaScript(QStringLiteral("var t = Date.now(); while (Date.now() - t < 800) {}"));
        QCOMPARE(m_filler->tbFeelClick(), FormFillResult::Started);
        QVERIFY(spy.wait(20000));
        // The fill ends with NoDocument and shows the message below exactly once.
        QCOMPARE(spy.first().first().value<FormFillResult>(), FormFillResult::NoDocument);
        QCOMPARE(p.messages, QStringList{QStringLiteral(" !!!??? Nothing dowloaded ... ")});
        // Once the busy loop is over, a late answer must still not fill the page.
        QTest::qWait(1000);
        QCOMPARE(value("title"), QString());
    }

    // A page that finished loading while the password manager was open asks
    // for a fill then; it runs once the manager's fill has ended.
    void fillAskedForDuringThePasswordManagerRunsAfter()
    {
        ScriptedPrompt p;
        QSignalSpy spy(m_filler.get(), &FormFiller::fillFinished);
        FormFillResult asked = FormFillResult::Started;
        p.dialogs = {[&](QDialog *) {
            // Asked while frmAuth is open and the first fill is still running, this request is
            // queued. The handler then goes on to save the entry.
            asked = m_filler->tbFeelClick();
            typeText(m_auth.get(), "edtLogin", QStringLiteral("later"));
            typeText(m_auth.get(), "edtPassword", QStringLiteral("pw"));
            clickButton(m_auth.get(), "Button1");
            return 1;
        }};
        QCOMPARE(m_filler->tbFeelClick(), FormFillResult::Started);
        // Waits for both ends: the first fill's and the queued one's.
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
        QCOMPARE(asked, FormFillResult::Queued);
        QCOMPARE(spy.at(0).first().value<FormFillResult>(), FormFillResult::Filled);
        QCOMPARE(spy.at(1).first().value<FormFillResult>(), FormFillResult::Filled);
        // The second fill took the turn's next description and the saved login.
        QCOMPARE(value("email"), QStringLiteral("C@p.example"));
        // The queued fill took C, the description after the first fill's B, and read the login the
        // dialog had just saved.
        QCOMPARE(value("login"), QStringLiteral("later"));
        // The queued fill found the saved entry, so it opened no dialog of its own.
        QCOMPARE(p.dialogsShown.size(), 1);
    }

    // The page loaded while the password manager was open is filled when the manager closes.
    void pageLoadedDuringThePasswordManagerIsFilledAfter()
    {
        ScriptedPrompt p;
        QSignalSpy spy(m_filler.get(), &FormFiller::fillFinished);
        p.dialogs = {[this](QDialog *) {
            // A different file with the same markup is loaded while the dialog is open.
            load(QStringLiteral("second.html"), kPage);
            // The end of the load asks for a fill.
            m_filler->tbFeelClick();
            typeText(m_auth.get(), "edtLogin", QStringLiteral("later"));
            typeText(m_auth.get(), "edtPassword", QStringLiteral("pw"));
            clickButton(m_auth.get(), "Button1");
            return 1;
        }};
        QCOMPARE(m_filler->tbFeelClick(), FormFillResult::Started);
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
        // The first fill sees that its page was replaced, ends with PageChanged and writes
        // nothing. The queued fill then fills second.html.
        QCOMPARE(spy.at(0).first().value<FormFillResult>(), FormFillResult::PageChanged);
        QCOMPARE(spy.at(1).first().value<FormFillResult>(), FormFillResult::Filled);
        QVERIFY(m_web->url().toString().endsWith(QStringLiteral("second.html")));
        QCOMPARE(value("login"), QStringLiteral("later"));
        QCOMPARE(value("email"), QStringLiteral("C@p.example"));
    }

    // A fill asked for while one runs follows it, with the latest choice.
    void requestDuringAFillRunsAfterIt()
    {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO cauth SET cauth_login='l', cauth_password='p', cauth_project_id=%1, "
                                          "cauth_catalog_id=%2")
                               .arg(m_project)
                               .arg(m_resource)));
        ScriptedPrompt p;
        QSignalSpy spy(m_filler.get(), &FormFiller::fillFinished);
        QCOMPARE(m_filler->tbFeelClick(), FormFillResult::Started);
        // Both menu choices arrive while the toolbar fill runs. A at index 2 is replaced by C at
        // index 4, so only one queued fill runs, with the latest choice.
        QCOMPARE(m_filler->FillMenuItemClick(m_fill->actions()[2]), FormFillResult::Queued);
        QCOMPARE(m_filler->FillMenuItemClick(m_fill->actions()[4]), FormFillResult::Queued);
        // Two ends in all: the running fill and a single queued one.
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
        QCOMPARE(spy.at(1).first().value<FormFillResult>(), FormFillResult::Filled);
        QCOMPARE(value("email"), QStringLiteral("C@p.example"));
        // Waiting a little longer shows no third end, and the filler is idle.
        QTest::qWait(300);
        QCOMPARE(spy.size(), 2);
        QVERIFY(!m_filler->isBusy());
    }

    // The forums are filled with the active press release, whatever an editor load left behind.
    void forumsUseTheActivePressRelease()
    {
        // The forum's mapping has title, email, login and password, but no description.
        QVERIFY(
            m_db->exec(QStringLiteral("INSERT INTO forums SET forum_name='forum.example', forum_title_site='title', "
                                      "forum_email_site='email', FORUM_LOGIN_PROGRAM='login', FORUM_PASSWORD_PROGRAM='pwd'")));
        const int forum = m_db->scalar(QStringLiteral("SELECT forum_id FROM forums")).toInt();
        // A stored forum entry, so no dialog is needed.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO fauth SET fauth_login='fl', fauth_password='fp', fauth_project_id=%1, "
                                          "fauth_forum_id=%2")
                               .arg(m_project)
                               .arg(forum)));
        for (const char *name : {"R1", "R2"}) {
            QVERIFY(m_db->exec(QStringLiteral("INSERT INTO fmaterials SET fmaterial_name='%1', fmaterial_project_id=%2, "
                                              "fmaterial_title='Релиз %1', fmaterial_email='%1@p.example'")
                                   .arg(QString::fromLatin1(name))
                                   .arg(m_project)));
        }
        const int r1 = m_db->scalar(QStringLiteral("SELECT fmaterial_id FROM fmaterials WHERE fmaterial_name='R1'")).toInt();
        const int r2 = m_db->scalar(QStringLiteral("SELECT fmaterial_id FROM fmaterials WHERE fmaterial_name='R2'")).toInt();
        // Switches the context to forums; from here the filler reads its material from
        // activePressRelease.
        m_ctx->setCurrentKind(core::Kind::Forums);
        m_ctx->setSelectedResource(forum, QStringLiteral("forum.example"));
        ScriptedPrompt p;
        // No active press release: nothing is filled, whatever CurrentMaterialId says.
        m_ctx->setCurrentMaterialId(r1);
        m_filler->activePressRelease = [] { return std::optional<int>(); };
        QCOMPARE(fill(), FormFillResult::Skipped);
        QCOMPARE(value("title"), QString());
        // The active one is used even when an editor load moved CurrentMaterialId elsewhere,
        // and when nothing set CurrentMaterialId at all.
        m_filler->activePressRelease = [r2] { return std::optional<int>(r2); };
        // R2 is used although CurrentMaterialId still holds R1.
        QCOMPARE(fill(), FormFillResult::Filled);
        QCOMPARE(value("title"), QStringLiteral("Релиз R2"));
        QCOMPARE(value("login"), QStringLiteral("fl"));
        // With CurrentMaterialId cleared, R1 from activePressRelease still fills the page.
        m_ctx->setCurrentMaterialId(0);
        m_filler->activePressRelease = [r1] { return std::optional<int>(r1); };
        QCOMPARE(fill(), FormFillResult::Filled);
        QCOMPARE(value("email"), QStringLiteral("R1@p.example"));
        // Only one message: the two fills that succeed say nothing.
        QCOMPARE(p.messages,
                 QStringList{QStringLiteral("Форма не заполнена: в проекте не выбран активный пресс-релиз для форумов.")});
    }

    void pageChangedDuringTheFillGetsNothing()
    {
        ScriptedPrompt p;
        // No stored entry, so the dialog opens. While it is open the view loads second.html, then
        // Button1 is clicked and 0 returned.
        p.dialogs = {[this](QDialog *) {
            load(QStringLiteral("second.html"), kPage);
            clickButton(m_auth.get(), "Button1");
            return 0;
        }};
        // The fill sees that the page it read is gone and writes nothing into the new one.
        QCOMPARE(fill(), FormFillResult::PageChanged);
        QVERIFY(m_web->url().toString().endsWith(QStringLiteral("second.html")));
        QCOMPARE(value("title"), QString());
        QCOMPARE(value("email"), QString());
    }

    void stopsWithoutAUsableMaterial()
    {
        ScriptedPrompt p;
        // A description of another project is never used.
        QCOMPARE(fillWith(m_fill->addAction(QStringLiteral("X"))), FormFillResult::Stopped);
        QCOMPARE(value("title"), QString());
        // No resource selected.
        m_ctx->setSelectedResource(m_ctx->SelectedResourceId(), QString());
        m_ctx->setCurrentKind(core::Kind::Forums);
        m_filler->activePressRelease = [] { return std::optional<int>(1); };
        QCOMPARE(fill(), FormFillResult::Skipped);
        // A fill menu without descriptions: there is nothing to fill with.
        m_ctx->setCurrentKind(core::Kind::Catalogs);
        m_ctx->setSelectedResource(m_ctx->SelectedResourceId(), QStringLiteral("cat.example"));
        QMenu empty;
        empty.addAction(QStringLiteral("Новое описание..."));
        empty.addSeparator();
        // A second filler on a menu holding only the new-description item and the separator has no
        // description to take.
        FormFiller filler(*m_ctx, m_web.get(), &empty, m_auth.get());
        QCOMPARE(finished(filler, [&] { return filler.tbFeelClick(); }), FormFillResult::Skipped);
        // Three messages, one per case, in the order the cases ran.
        QCOMPARE(p.messages,
                 (QStringList{QStringLiteral("Форма не заполнена: описание сайта \"X\" не найдено в текущем проекте."),
                              QStringLiteral("Форма не заполнена: не выбран ресурс в списке."),
                              QStringLiteral("Форма не заполнена: в текущем проекте нет описания сайта.")}));
        // The fill after a page load says nothing.
        p.messages.clear();
        // fillLoadedPage meets the same empty menu but ends Skipped with no message and no dialog.
        QCOMPARE(finished(filler, [&] { return filler.fillLoadedPage(); }), FormFillResult::Skipped);
        QVERIFY(p.messages.isEmpty());
        QVERIFY(p.dialogsShown.isEmpty());
    }

    void startPageIsNeverFilled()
    {
        // Set beforehand so the test can see that the skip leaves it unchanged.
        m_ctx->LinkEditUnsaved = true;
        QFile cfg(m_dir.filePath(QStringLiteral("config.ini")));
        QVERIFY(cfg.open(QIODevice::WriteOnly));
        // config.ini points the maker host at a local address. readConfig runs after the file is
        // written, so makerUrl uses that host.
        cfg.write("[Hosts]\nmaker=127.0.0.1:9\n");
        cfg.close();
        m_ctx->readConfig();
        QSignalSpy done(m_web.get(), &QWebEngineView::loadFinished);
        m_web->setUrl(m_ctx->makerUrl(QStringLiteral("/program3_start.php")));
        QVERIFY(done.wait(20000));
        QCOMPARE(m_web->url(), QUrl(QStringLiteral("http://127.0.0.1:9/program3_start.php")));
        ScriptedPrompt p;
        // The start page is skipped without asking any question.
        QCOMPARE(fill(), FormFillResult::Skipped);
        QVERIFY(p.questions.isEmpty());
        QVERIFY(m_ctx->LinkEditUnsaved);
    }

    // Right after start: the project, "Софт каталоги", a rubric, a resource.
    // The archive's material is the project's software description, so the
    // page is filled on load, and "Заполнить" fills it again.
    void softwareArchiveIsFilledFromTheStart()
    {
        qv::test::Road r;
        QVERIFY2(r.w.db.ok(), qPrintable(r.w.db.error()));
        QVERIFY(
            r.w.db.exec(QStringLiteral("INSERT INTO smaterials SET smaterial_name='Основная версия', smaterial_project_id=%1, "
                                       "smaterial_softname='Прога \"Ёж\" \\\\', smaterial_version='1.2', "
                                       "smaterial_AEmail='dev@p.example', smaterial_Changes='Правки<br>ещё'")
                            .arg(r.w.projectId)));
        // The software resource maps progname, ver, mail and changes to the description's columns.
        r.addResource(QStringLiteral("soft"), QStringLiteral("soft.example"), 7, kSoftPage,
                      QStringLiteral("soft_softname_site='progname', soft_version_site='ver', soft_AEmail_site='mail', "
                                     "soft_Changes_site='changes'"));
        QVERIFY(qv::test::showMain(r.w));
        QVERIFY(qv::test::chooseProject(r.w));
        QVERIFY(r.openRubric(TopSoft, {QStringLiteral("Интернет и сеть"), QStringLiteral("Браузеры и дополнения")}));
        // Opening the resource fills the page on load, with no message.
        QVERIFY(r.openResource(QStringLiteral("soft.example")));
        QCOMPARE(r.value("progname"), QStringLiteral("Прога \"Ёж\" \\"));
        QCOMPARE(r.value("ver"), QStringLiteral("1.2"));
        QCOMPARE(r.value("mail"), QStringLiteral("dev@p.example"));
        QCOMPARE(r.value("changes"), QStringLiteral("Правки\nещё"));
        QVERIFY2(r.p.messages.isEmpty(), qPrintable(r.p.messages.join(QLatin1Char('|'))));

        // The page is cleared, so the values below can only come from pressFill, which must show
        // no message.
        r.clearPage();
        QCOMPARE(r.value("ver"), QString());
        QCOMPARE(r.pressFill(), QStringList());
        QCOMPARE(r.value("progname"), QStringLiteral("Прога \"Ёж\" \\"));
        QCOMPARE(r.value("ver"), QStringLiteral("1.2"));
        // No dialog opened anywhere on this path.
        QVERIFY(r.p.dialogsShown.isEmpty());
    }

    // A fill the user asks for says why it cannot run; the fill after a page
    // load stays silent.
    void fillThatCannotRunSaysWhy()
    {
        qv::test::Road r;
        QVERIFY2(r.w.db.ok(), qPrintable(r.w.db.error()));
        // Three resources, one per kind, all on the same small page, each with one mapped field.
        r.addResource(QStringLiteral("soft"), QStringLiteral("soft.example"), 7, kSoftPage,
                      QStringLiteral("soft_softname_site='progname'"));
        r.addResource(QStringLiteral("catalogs"), QStringLiteral("cat.example"), 10, kSoftPage,
                      QStringLiteral("catalog_title_site='progname'"));
        r.addResource(QStringLiteral("forums"), QStringLiteral("forum.example"), 1, kSoftPage,
                      QStringLiteral("forum_title_site='progname'"));
        QVERIFY(qv::test::showMain(r.w));
        QVERIFY(qv::test::chooseProject(r.w));

        // No resource chosen yet: the rubric shows the start page.
        QVERIFY(r.openRubric(TopSoft, {QStringLiteral("Интернет и сеть"), QStringLiteral("Браузеры и дополнения")}));
        // Before any resource is picked, the user's fill says no resource is selected.
        QCOMPARE(r.pressFill(), QStringList{QStringLiteral("Форма не заполнена: не выбран ресурс в списке.")});
        // The project has no software description.
        QVERIFY(r.openResource(QStringLiteral("soft.example")));
        // Opening the resource runs the silent fill after load, so no message yet; pressFill then
        // reports that there is no software description.
        QVERIFY(r.p.messages.isEmpty());
        QCOMPARE(r.pressFill(), QStringList{QStringLiteral("Форма не заполнена: в текущем проекте нет софт описания.")});
        QCOMPARE(r.value("progname"), QString());

        // No site description in the project.
        QVERIFY(r.openRubric(TopCatalogs, {QStringLiteral("Интернет и компьютеры"), QStringLiteral("Веб-дизайн и хостинг")}));
        QVERIFY(r.openResource(QStringLiteral("cat.example")));
        // Again the fill on load is silent, and only pressFill reports the missing site
        // description.
        QVERIFY(r.p.messages.isEmpty());
        QCOMPARE(r.pressFill(), QStringList{QStringLiteral("Форма не заполнена: в текущем проекте нет описания сайта.")});

        // A description chosen in the fill menu that is gone from the base meanwhile.
        QVERIFY(r.w.db.exec(
            QStringLiteral("INSERT INTO cmaterials SET cmaterial_name='Описание', cmaterial_project_id=%1").arg(r.w.projectId)));
        QVERIFY(qv::test::chooseProject(r.w));
        QVERIFY(r.openRubric(TopCatalogs, {QStringLiteral("Интернет и компьютеры"), QStringLiteral("Веб-дизайн и хостинг")}));
        QVERIFY(r.openResource(QStringLiteral("cat.example")));
        // The description has no title, so the mapped field stays empty after the fill on load.
        QCOMPARE(r.value("progname"), QString());
        // Deleting the description leaves a menu item whose material is gone.
        QVERIFY(r.w.db.exec(QStringLiteral("DELETE FROM cmaterials")));
        r.p.messages.clear();
        // value(2) yields null if the menu has fewer items, and QVERIFY catches that.
        QAction *item = r.w.main->pmFill->actions().value(2);
        QVERIFY(item);
        // Triggering the item acts as the user's menu choice, and the message names the missing
        // description.
        item->trigger();
        QCOMPARE(r.p.messages,
                 QStringList{QStringLiteral("Форма не заполнена: описание сайта \"Описание\" не найдено в текущем проекте.")});

        // No active press release for the forums.
        QVERIFY(r.openRubric(TopForums, {QStringLiteral("Компьютеры и интернет")}));
        QVERIFY(r.openResource(QStringLiteral("forum.example")));
        QVERIFY(r.p.messages.isEmpty());
        // The project has no active press release for forums, so the user's fill reports it.
        QCOMPARE(r.pressFill(),
                 QStringList{QStringLiteral("Форма не заполнена: в проекте не выбран активный пресс-релиз для форумов.")});
        // None of these cases opened the password manager.
        QVERIFY(r.p.dialogsShown.isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs each private slot of TestFormFiller, with
// init and cleanup around each one.
QTEST_MAIN(TestFormFiller)
#include "tst_formfiller.moc"
