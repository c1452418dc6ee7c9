// Choosing, creating, editing and deleting projects against a real database.
#include "bench.h"
#include "projects/tfrmprojectinfo.h"
#include "projects/tfrmprojectmaterials.h"
#include "projects/tfrmprojectmaterials_fields.h"
#include "support/paste.h"
#include "support/scriptedprompt.h"
#include "support/secondcopy.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "workbench/navigator.h"
#include "workbench/resourcelist.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace qv;
using qv::test::Bench;
using qv::test::chooseAction;
using qv::test::chooseInDropDown;
using qv::test::clickButton;
using qv::test::comboItems;
using qv::test::menuKeys;
using qv::test::named;
using qv::test::paste;
using qv::test::ScriptedPrompt;
using qv::test::TestDb;

namespace {
// Message texts are compared in full, so any change to the program's wording must be made here
// too.
const QString kChooseProject = QStringLiteral("Для работы с программой нужно выбрать проект");
const QString kRequired = QStringLiteral("Вы не заполнили обязательные поля: URL сайта и/или название проекта");
const QString kNameExists = QStringLiteral("Проект с таким именем уже есть в базе! Выберите другое имя!");

// The project data window's ten fields, each one's text replaced by a paste.
void typeFields(QWidget *w, const projects::ProjectData &p)
{
    // Pairs of the window's line-edit object names and the values to type. All ten are pasted, so
    // empty fields in p clear whatever the window held.
    const QList<std::pair<const char *, QString>> fields{
        {"edtProjectName", p.name},     {"edtURL", p.url},        {"edtFIO", p.fio}, {"edtEMail", p.email},
        {"edtOrganization", p.company}, {"edtTel", p.tel},        {"edtFAX", p.fax}, {"edtCity", p.city},
        {"edtCountry", p.country},      {"edtAddress", p.address}};
    // Each paste replaces the field's whole text.
    for (const auto &[name, text] : fields)
        paste(named<QLineEdit>(w, name), text);
}

// A project data window answer: types the fields and presses "Сохранить".
std::function<int(QDialog *)> typeProject(const projects::ProjectData &p, int *result = nullptr)
{
    // The lambda captures p by copy, so the data stays valid after the caller's variable goes
    // away. The result pointer, if given, must still be alive when the dialog opens.
    return [=](QDialog *d) {
        auto *w = qobject_cast<projects::TfrmProjectInfo *>(d);
        // Any other dialog is answered with 0, which is the same answer a refused save gives.
        if (!w)
            return 0;
        w->show();
        typeFields(w, p);
        // The result is reset to 0 first, so a save refused by validation leaves 0 and cannot be
        // confused with a leftover Accepted.
        w->setResult(0);
        clickButton(w, "btnProjectInfoSave");
        // The caller's variable gets the result as it stood right after the click, before the
        // window is hidden.
        if (result)
            *result = w->result();
        w->hide();
        return w->result();
    };
}

// Values are joined with '|', the same separator db().rows uses between a row's columns. For
// example {"a","","b"} gives "a||b".
QString joined(const QStringList &values) { return values.join(QLatin1Char('|')); }

// Returns the first child whose column 0 text equals text, or null. A null node gives null too, so
// lookups can be chained without checks.
QTreeWidgetItem *childNamed(QTreeWidgetItem *node, const QString &text)
{
    for (int i = 0; node && i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == text)
            return node->child(i);
    }
    return nullptr;
}

// The project list's entry chosen with the mouse: the list opened by a
// click, the entry clicked in it.
void chooseByMouse(QComboBox *cb, int index)
{
    // The first click only opens the popup list.
    QTest::mouseClick(cb, Qt::LeftButton);
    QAbstractItemView *view = cb->view();
    // The popup appears asynchronously, so the test waits for its view to show.
    QVERIFY(QTest::qWaitFor([view] { return view->isVisible(); }));
    // The release that follows the opening click too closely is not taken
    // for a choice.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // Clicks at the centre of the entry's rectangle in the popup view, which chooses the entry at
    // that index.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(index, 0)).center());
}

// The values mix double and single quotes, single and doubled backslashes, '&' and Cyrillic text.
// Any escaping lost or added on the way to the base or back shows up as a mismatch.
projects::ProjectData tricky()
{
    projects::ProjectData p;
    p.name = QStringLiteral("Проект \"Ёлка\" \\ 'один'");
    p.url = QStringLiteral("http://ёлка.рф/?a=\"1\"&b='2'\\");
    p.fio = QStringLiteral("Петров Пётр \\Петрович\"");
    p.email = QStringLiteral("o'neil@пример.рф");
    p.company = QStringLiteral("ООО \"Рога & Копыта\"");
    p.tel = QStringLiteral("+7 (495) 123-45-67\\");
    p.fax = QStringLiteral("'факс'");
    p.city = QStringLiteral("Санкт-Петербург \\\\");
    p.country = QStringLiteral("Россия\"");
    p.address = QStringLiteral("ул. \"Ленина\", д. 1\\2");
    return p;
}
} // namespace

class TestProjects : public QObject {
    Q_OBJECT
private:
    // Recreated by init for each test. Benches made inside the tests use this base.
    std::unique_ptr<TestDb> m_db;

    TestDb &db() { return *m_db; }
    // Runs a query and returns its first value as text. An empty string means no row.
    QString one(const QString &sql) { return db().scalar(sql); }

private Q_SLOTS:
    void init()
    {
        // Every test starts from a freshly seeded base; cleanup drops it again.
        m_db = std::make_unique<TestDb>(TestDb::WithSeed);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    }
    void cleanup() { m_db.reset(); }

    void sampleProjectIsReadyToChoose()
    {
        // The sample base brings a project with one material of every kind.
        QVERIFY(db().execFile(test::sourcePath(QStringLiteral("sql/sample.sql")), QStringLiteral("/tmp/quorvantile-sample")));
        // The bench is created before the sample's rows are used, so its project list does not yet
        // include them.
        Bench b;
        // The project list is refilled so that the sample's project, added to the base above, can
        // be chosen.
        b.main->fillProjects();
        // The sample project is found by its name; an empty id would mean the sample did not load.
        const QString id =
            db().scalar(QStringLiteral("SELECT project_id FROM projects WHERE project_name='Пример: Чайная лавка'"));
        QVERIFY(!id.isEmpty());
        QVERIFY(b.choose(id.toInt()));
        // The fill menu holds "new description", a separator, then one item per description, so
        // here there is one description.
        QCOMPARE(menuKeys(b.main->pmFill),
                 (QStringList{QStringLiteral("Новое описание..."), QStringLiteral("-"), QStringLiteral("Основное описание")}));
        QCOMPARE(comboItems(b.main->cbFMaterials), QStringList{QStringLiteral("Основной пресс-релиз")});
        QCOMPARE(comboItems(b.main->cbOMaterials), QStringList{QStringLiteral("Основное письмо")});
        QCOMPARE(db().scalar(QStringLiteral("SELECT smaterial_softname FROM smaterials WHERE smaterial_project_id=") + id),
                 QStringLiteral("Чайный таймер"));
        // A non-empty short description shows that the sample fills material fields, not just
        // their names.
        QVERIFY(!db().scalar(QStringLiteral("SELECT cmaterial_description250 FROM cmaterials WHERE cmaterial_project_id=") + id)
                     .isEmpty());
    }

    void newProjectGetsItsSeeds()
    {
        Bench b;
        ScriptedPrompt p;
        projects::ProjectData data;
        data.name = QStringLiteral("Мой сайт");
        data.url = QStringLiteral("http://");
        int result = -1;
        // One scripted answer for the single project data window that the button opens.
        p.dialogs = {typeProject(data, &result)};
        clickButton(b.main.get(), "tbnProjectNew");
        // Only the project data window must have been shown, with no message.
        QCOMPARE(p.dialogsShown, QStringList{QStringLiteral("frmProjectInfo")});
        QCOMPARE(result, static_cast<int>(QDialog::Accepted));
        QVERIFY(p.messages.isEmpty());

        // The new project is found by name, since its id is assigned by the base.
        const QString id = one(QStringLiteral("SELECT project_id FROM projects WHERE project_name='Мой сайт'"));
        QVERIFY(!id.isEmpty());
        QCOMPARE(QString::number(b.ctx.CurrentProjectId()), id);
        QCOMPARE(b.ctx.ProjectUrl(), QStringLiteral("http://"));
        QCOMPARE(b.main->cbProjects->currentText(), QStringLiteral("Мой сайт"));
        // A WHERE clause with a column-prefix placeholder. For example, w.arg("smaterial") gives "
        // WHERE smaterial_project_id=<id>".
        const QString w = QStringLiteral(" WHERE %1_project_id=") + id;
        // Each kind gets one default row. The trailing '|' is the empty e-mail column, so the seed
        // copies the URL but leaves the e-mail empty.
        QCOMPARE(db().rows(QStringLiteral("SELECT smaterial_name, smaterial_urlsite, smaterial_gemail FROM smaterials")
                           + w.arg(QStringLiteral("smaterial"))),
                 QStringList{QStringLiteral("Основная версия|http://|")});
        QCOMPARE(db().rows(QStringLiteral("SELECT cmaterial_name, cmaterial_url, cmaterial_fio FROM cmaterials")
                           + w.arg(QStringLiteral("cmaterial"))),
                 QStringList{QStringLiteral("Основное описание|http://|")});
        QCOMPARE(db().rows(QStringLiteral("SELECT fmaterial_name, fmaterial_url FROM fmaterials")
                           + w.arg(QStringLiteral("fmaterial"))),
                 QStringList{QStringLiteral("Основной пресс-релиз|http://")});
        QCOMPARE(db().rows(QStringLiteral("SELECT omaterial_name FROM omaterials") + w.arg(QStringLiteral("omaterial"))),
                 QStringList{QStringLiteral("Основное письмо")});
        // Two top-level subjects (pid 0), checked in insertion order by id.
        QCOMPARE(db().rows(QStringLiteral("SELECT osubject_name, osubject_pid FROM osubjects") + w.arg(QStringLiteral("osubject"))
                           + QStringLiteral(" ORDER BY osubject_id")),
                 (QStringList{QStringLiteral("Тестовый раздел 1|0"), QStringLiteral("Тестовый раздел 2|0")}));
        // For s, c and f, t is sgroup, cgroup and fgroup; the query then reads, for example,
        // sgroup_name FROM sgroups WHERE sgroup_project_id=<id> ORDER BY sgroup_id.
        for (const char *kind : {"s", "c", "f"}) {
            const QString t = QLatin1String(kind) + QStringLiteral("group");
            QCOMPARE(
                db().rows(QStringLiteral("SELECT %1_name FROM %1s").arg(t) + w.arg(t) + QStringLiteral(" ORDER BY %1_id").arg(t)),
                (QStringList{QStringLiteral("Тестовый раздел пользователя 1"),
                             QStringLiteral("Тестовый раздел пользователя 2")}));
        }
        // Nothing seeded for any other project (no project 0 rows).
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM cmaterials WHERE cmaterial_project_id<>") + id), QStringLiteral("0"));

        // The lists show the seeds; the editor shows the description.
        QCOMPARE(menuKeys(b.main->pmFill),
                 (QStringList{QStringLiteral("Новое описание..."), QStringLiteral("-"), QStringLiteral("Основное описание")}));
        // The main window's lists are refilled for the new project without a separate choice.
        QCOMPARE(comboItems(b.main->cbFMaterials), QStringList{QStringLiteral("Основной пресс-релиз")});
        QCOMPARE(comboItems(b.main->cbOMaterials), QStringList{QStringLiteral("Основное письмо")});
        // The editor's description list is filled as well.
        QCOMPARE(comboItems(named<QComboBox>(b.editor, "cbCMaterials")), QStringList{QStringLiteral("Основное описание")});
        // The editor opens on tab 1, the site description tab, which is the tab SiteTab refers to
        // in the check below.
        QCOMPARE(named<QTabWidget>(b.editor, "pcMaterials")->currentIndex(), 1);
        QVERIFY(b.editor->isVisible());
        QCOMPARE(named<QLineEdit>(b.editor, "edtURL_2")->text(), QStringLiteral("http://"));
        QCOMPARE(b.editor->windowTitle(), QStringLiteral("Материалы проекта:\"Мой сайт\""));
        // The site tab must have loaded a material of the new project, not of the project chosen
        // before.
        QCOMPARE(QString::number(b.editor->loaded(projects::TfrmProjectMaterials::SiteTab).projectId), id);
    }

    void seedsCarryTheStoredDataExactly()
    {
        Bench b;
        ScriptedPrompt p;
        // Every field gets quoting and backslashes, so the seed inserts must escape each value
        // they copy.
        const projects::ProjectData data = tricky();
        p.dialogs = {typeProject(data)};
        clickButton(b.main.get(), "tbnProjectNew");
        QVERIFY(p.messages.isEmpty());
        const QString id = QString::number(b.ctx.CurrentProjectId());
        // A positive id shows the new project became current.
        QVERIFY(b.ctx.CurrentProjectId() > 0);
        const QStringList project = db().rows(
            QStringLiteral("SELECT project_name, project_url, project_fio, project_email, project_company, project_tel, "
                           "project_fax, project_city, project_country, project_address FROM projects WHERE project_id=")
            + id);
        // Same order as the SELECT above, so the joined row compares column by column.
        const QString projectRow = joined(
            {data.name, data.url, data.fio, data.email, data.company, data.tel, data.fax, data.city, data.country, data.address});
        QCOMPARE(project, QStringList{projectRow});
        // The software seed spreads nineteen values over its columns: the address twice, the
        // owner's name into both name fields of two contacts, the e-mail four times, the phone
        // three times and the fax once.
        const QString softRow =
            joined({data.url, data.company, data.country, data.city, data.address, data.address, data.fio, data.fio, data.email,
                    data.fio, data.fio, data.email, data.email, data.email, data.email, data.tel, data.tel, data.tel, data.fax});
        QCOMPARE(
            db().rows(QStringLiteral(
                          "SELECT smaterial_URLSite, smaterial_company, smaterial_Country, smaterial_City, smaterial_Address1, "
                          "smaterial_Address2, smaterial_AFirstName, smaterial_ALastName, smaterial_AEmail, "
                          "smaterial_CFirstName, smaterial_CLastName, smaterial_CEmail, smaterial_GEmail, smaterial_SEmail, "
                          "smaterial_SaEmail, smaterial_GPhone, smaterial_SPhone, smaterial_SaPhone, smaterial_GFAX "
                          "FROM smaterials WHERE smaterial_project_id=")
                      + id),
            QStringList{softRow});
        // The site description takes nine of the project's fields, without the name.
        const QString siteRow =
            joined({data.url, data.address, data.fio, data.email, data.company, data.tel, data.fax, data.city, data.country});
        QCOMPARE(db().rows(QStringLiteral("SELECT cmaterial_url, cmaterial_address, cmaterial_fio, cmaterial_email, "
                                          "cmaterial_company, cmaterial_tel, cmaterial_fax, cmaterial_city, "
                                          "cmaterial_country FROM cmaterials WHERE cmaterial_project_id=")
                           + id),
                 QStringList{siteRow});
        // The press release takes eight fields, without the name and the address.
        const QString forumRow =
            joined({data.url, data.fio, data.email, data.company, data.tel, data.fax, data.city, data.country});
        QCOMPARE(db().rows(QStringLiteral("SELECT fmaterial_url, fmaterial_fio, fmaterial_email, fmaterial_company, "
                                          "fmaterial_tel, fmaterial_fax, fmaterial_city, fmaterial_country "
                                          "FROM fmaterials WHERE fmaterial_project_id=")
                           + id),
                 QStringList{forumRow});
        // The name with quotes is chosen like any other.
        QCOMPARE(b.main->cbProjects->currentText(), data.name);
        // The title puts the name between double quotes, so a name that itself contains quotes
        // must still appear unchanged.
        QCOMPARE(b.editor->windowTitle(), QStringLiteral("Материалы проекта:\"") + data.name + QLatin1Char('"'));

        // Editing shows every field as stored and writes it back unchanged.
        projects::ProjectData seen;
        // The window's mode is captured to show that the edit command, not the new command, opened
        // it.
        QString mode;
        // Captured by reference: the window's fields are read before Save is pressed, so seen
        // holds what was loaded from the base.
        p.dialogs = {[&](QDialog *d) {
            auto *w = static_cast<projects::TfrmProjectInfo *>(d);
            seen = w->fields();
            mode = w->EditMode;
            clickButton(w, "btnProjectInfoSave");
            return w->result();
        }};
        // The action named N13 opens the project data window for the current project.
        chooseAction(b.main.get(), "N13");
        QCOMPARE(mode, QStringLiteral("Edit"));
        QCOMPARE(seen.name, data.name);
        QCOMPARE(seen.url, data.url);
        QCOMPARE(seen.fio, data.fio);
        QCOMPARE(seen.company, data.company);
        QCOMPARE(seen.address, data.address);
        // Saving without changes must write back the very same values.
        QCOMPARE(db().rows(QStringLiteral("SELECT project_name, project_city FROM projects WHERE project_id=") + id),
                 QStringList{data.name + QLatin1Char('|') + data.city});
        QVERIFY(p.messages.isEmpty());
    }

    // Enter in a field saves as "Сохранить" does.
    void enterSaves()
    {
        Bench b;
        ScriptedPrompt p;
        int result = -1;
        p.dialogs = {[&](QDialog *d) {
            auto *w = qobject_cast<projects::TfrmProjectInfo *>(d);
            // -1 is neither Accepted nor Rejected, so a result still at -1 shows that Enter did
            // nothing.
            w->setResult(-1);
            w->show();
            // Key events go to the focus widget of the active window, so the window must be
            // active. -2 ends the run with a value that fails the comparison below.
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                return -2;
            named<QLineEdit>(w, "edtProjectName")->setFocus();
            // Each key goes to the current focus widget. Tab must therefore move from the name
            // field to the URL field, which makes the tab order part of what is checked.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Keys"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("http://keys.example"));
            // Return in a field must trigger the same save as the button.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            result = w->result();
            w->hide();
            return result;
        }};
        clickButton(b.main.get(), "tbnProjectNew");
        QCOMPARE(result, int(QDialog::Accepted));
        // The URL typed after the Tab is stored under the name typed before it.
        QCOMPARE(db().rows(QStringLiteral("SELECT project_url FROM projects WHERE project_name='Keys'")),
                 QStringList{QStringLiteral("http://keys.example")});
        QVERIFY(p.messages.isEmpty());
    }

    void badInputKeepsTheWindowOpen()
    {
        Bench b;
        // One project already exists, so the counts below must stay at 1.
        b.addProject(QStringLiteral("Альфа"));
        ScriptedPrompt p;
        // The URL and a name of a person are given, but no project name.
        projects::ProjectData noName;
        noName.url = QStringLiteral("http://a.ru");
        noName.fio = QStringLiteral("Кто-то");
        int result = -1;
        QString keptFio;
        p.dialogs = {[&](QDialog *d) {
            auto *w = static_cast<projects::TfrmProjectInfo *>(d);
            typeFields(w, noName);
            // Reset to 0 so a refused save is seen as 0.
            w->setResult(0);
            clickButton(w, "btnProjectInfoSave");
            result = w->result();
            // After the refused save the window still holds the typed fields, so the user does not
            // lose them.
            keptFio = named<QLineEdit>(w, "edtFIO")->text();
            return result;
        }};
        clickButton(b.main.get(), "tbnProjectNew");
        QCOMPARE(p.messages, QStringList{kRequired});
        QCOMPARE(result, 0);
        QCOMPARE(keptFio, QStringLiteral("Кто-то"));
        // Nothing was written for the refused project.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM projects")), QStringLiteral("1"));
        // The editor is not shown for a window closed without a name.
        QVERIFY(!b.editor->isVisible());

        // An empty address.
        p.messages.clear();
        // Name only, with the URL left empty.
        projects::ProjectData noUrl;
        noUrl.name = QStringLiteral("Бета");
        p.dialogs = {typeProject(noUrl, &result)};
        clickButton(b.main.get(), "tbnProjectNew");
        QCOMPARE(p.messages, QStringList{kRequired});

        // An existing name (in any letter case) is refused; nothing written.
        p.messages.clear();
        projects::ProjectData dup;
        // The existing name in a different letter case.
        dup.name = QStringLiteral("альфа");
        dup.url = QStringLiteral("http://");
        p.dialogs = {typeProject(dup, &result)};
        clickButton(b.main.get(), "tbnProjectNew");
        QCOMPARE(p.messages, QStringList{kNameExists});
        QCOMPARE(result, 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM projects")), QStringLiteral("1"));
        // A refused project also gets no seed rows.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM cmaterials")), QStringLiteral("0"));
    }

    void failedSeedIsNotReportedAsDone()
    {
        Bench b;
        // With cgroups gone, seeding fails at its INSERT into that table. The counts below show
        // that sgroups is written before cgroups and fgroups after it.
        QVERIFY(db().exec(QStringLiteral("DROP TABLE cgroups")));
        ScriptedPrompt p;
        projects::ProjectData data;
        data.name = QStringLiteral("Гамма");
        data.url = QStringLiteral("http://g.ru");
        int result = -1;
        p.dialogs = {typeProject(data, &result)};
        clickButton(b.main.get(), "tbnProjectNew");
        QCOMPARE(p.messages.size(), 1);
        // The error message starts with the failed query, so the table it names can be checked.
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Ошибка в запросе:INSERT INTO cgroups")));
        // The window is not accepted when seeding fails.
        QCOMPARE(result, 0);
        // The rows before the failure stay; the ones after it are not written.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM sgroups")), QStringLiteral("2"));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM fgroups")), QStringLiteral("0"));
        // Saving again reports the existing name.
        p.messages.clear();
        // The projects row from the failed attempt remains, so saving the same name again is
        // refused as existing.
        p.dialogs = {typeProject(data, &result)};
        clickButton(b.main.get(), "tbnProjectNew");
        QCOMPARE(p.messages, QStringList{kNameExists});
    }

    void choiceRefreshesTheLists()
    {
        Bench b;
        // Project а has a URL and all kinds of materials. The other project gets only one letter,
        // "Чужое".
        const int a = b.addProject(QStringLiteral("А"), QStringLiteral("http://a.ru"));
        const int c = b.addProject(QStringLiteral("Без материалов"));
        b.addMaterial(QStringLiteral("cmaterials"), QStringLiteral("Раз & два"), a);
        b.addMaterial(QStringLiteral("cmaterials"), QStringLiteral("Второе"), a);
        const int f1 = b.addMaterial(QStringLiteral("fmaterials"), QStringLiteral("Пресс 1"), a);
        b.addMaterial(QStringLiteral("fmaterials"), QStringLiteral("Пресс 2"), a);
        const int o1 = b.addMaterial(QStringLiteral("omaterials"), QStringLiteral("Письмо 1"), a);
        b.addMaterial(QStringLiteral("omaterials"), QStringLiteral("Чужое"), c);

        ScriptedPrompt p;
        // The current kind and the marker id 777 are set before the choice. In the catalogs kind,
        // the choice must leave the material id as it is.
        b.ctx.setCurrentKind(core::Kind::Catalogs);
        b.ctx.setCurrentMaterialId(777);
        // Texts typed on the software page before any project: asked about,
        // and dropped by "Нет".
        b.ctx.DescriptionsChanged = true;
        p.answers = {false};
        QVERIFY(b.choose(a));
        QCOMPARE(b.ctx.CurrentProjectId(), a);
        QCOMPARE(b.ctx.ProjectUrl(), QStringLiteral("http://a.ru"));
        QVERIFY(!b.ctx.DescriptionsChanged);
        // The marker id survives the choice in the catalogs kind.
        QCOMPARE(b.ctx.CurrentMaterialId(), 777);
        QCOMPARE(menuKeys(b.main->pmFill), (QStringList{QStringLiteral("Новое описание..."), QStringLiteral("-"),
                                                        QStringLiteral("Раз & два"), QStringLiteral("Второе")}));
        // The action text doubles the '&' so it is not taken as a mnemonic; menuKeys gives the
        // name as stored.
        QCOMPARE(b.main->pmFill->actions().at(2)->text(), QStringLiteral("Раз && два"));
        QCOMPARE(comboItems(named<QComboBox>(b.editor, "cbCMaterials")),
                 (QStringList{QStringLiteral("Раз & два"), QStringLiteral("Второе")}));
        // The editor's list selects its first entry.
        QCOMPARE(named<QComboBox>(b.editor, "cbCMaterials")->currentIndex(), 0);
        QCOMPARE(comboItems(b.main->cbFMaterials), (QStringList{QStringLiteral("Пресс 1"), QStringLiteral("Пресс 2")}));
        QCOMPARE(comboItems(named<QComboBox>(b.editor, "cbFMaterials")), comboItems(b.main->cbFMaterials));
        QCOMPARE(comboItems(b.main->cbOMaterials), QStringList{QStringLiteral("Письмо 1")});
        // The browser menu has fixed items that do not depend on the project.
        QCOMPARE(menuKeys(b.main->pmWeb), (QStringList{QStringLiteral("Редактировать каталог/форум"), QStringLiteral("-"),
                                                       QStringLiteral("Копировать в буфер обмена"),
                                                       QStringLiteral("Копировать ссылку"), QStringLiteral("Свойства")}));
        // Nothing was loaded into the editor by the choice.
        QVERIFY(!b.editor->loaded(projects::TfrmProjectMaterials::SiteTab).isLoaded());

        // The fill menu's and browser menu's items reach their handlers (here
        // in place of the form filler's and the field capture's).
        QAction *clicked = nullptr;
        for (QMenu *menu : {b.main->pmFill, b.main->pmWeb}) {
            // All triggered handlers are disconnected and replaced by one that records the item.
            // This shows which action fires and what data it carries, without running the real
            // handlers.
            QObject::disconnect(menu, &QMenu::triggered, nullptr, nullptr);
            QObject::connect(menu, &QMenu::triggered, menu, [&](QAction *item) { clicked = item; });
        }
        // Index 3 is the second description, after "new", the separator and the first one. The
        // action's data holds the description's name.
        b.main->pmFill->actions().at(3)->trigger();
        QCOMPARE(clicked ? clicked->data().toString() : QString(), QStringLiteral("Второе"));
        // Index 4 of the browser menu is "Свойства"; its data holds its text.
        b.main->pmWeb->actions().at(4)->trigger();
        QCOMPARE(clicked->data().toString(), QStringLiteral("Свойства"));

        // In the forums branch the first press release becomes active, in the
        // contacts branch the first letter.
        b.ctx.setCurrentKind(core::Kind::Forums);
        QVERIFY(b.choose(a));
        QCOMPARE(b.ctx.CurrentMaterialId(), f1);
        QCOMPARE(b.ctx.CurrentMaterialName(), QStringLiteral("Пресс 1"));
        // In the contacts kind, the first letter becomes current.
        b.ctx.setCurrentKind(core::Kind::Contacts);
        QVERIFY(b.choose(a));
        QCOMPARE(b.ctx.CurrentMaterialId(), o1);

        // A project without materials: empty lists, two fill menu items.
        b.ctx.setCurrentKind(core::Kind::Soft);
        QVERIFY(b.choose(c));
        QCOMPARE(b.ctx.CurrentProjectId(), c);
        QVERIFY(comboItems(named<QComboBox>(b.editor, "cbCMaterials")).isEmpty());
        QVERIFY(comboItems(b.main->cbFMaterials).isEmpty());
        QVERIFY(comboItems(named<QComboBox>(b.editor, "cbFMaterials")).isEmpty());
        // The letter list shows the other project's own letter.
        QCOMPARE(comboItems(b.main->cbOMaterials), QStringList{QStringLiteral("Чужое")});
        // Only "new" and the separator remain.
        QCOMPARE(menuKeys(b.main->pmFill), (QStringList{QStringLiteral("Новое описание..."), QStringLiteral("-")}));
        QCOMPARE(b.editor->windowTitle(), QStringLiteral("Материалы проекта:\"Без материалов\""));
        QVERIFY(p.messages.isEmpty());
    }

    // After any change of the project the resource list shows nothing of the
    // project left: the project list moved by the keys or the mouse, a new
    // project, a project edited, a project deleted. Moving the list onto the
    // placeholder keeps the project, and the list shows it again.
    void resourceListLeavesWithTheProject()
    {
        Bench b;
        const int a = b.addProject(QStringLiteral("А"));
        const int c = b.addProject(QStringLiteral("Б"));
        // A catalog, a link of it to a subject and a log row for project а give one resource whose
        // status is shown only while а is current.
        QVERIFY(
            db().exec(QStringLiteral("INSERT INTO catalogs SET catalog_name='cat.example', catalog_url='http://cat.example'")));
        const QString cat = one(QStringLiteral("SELECT MAX(catalog_id) FROM catalogs"));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO csubjects2catalogs SET s2c_subject_id=11, s2c_catalog_id=") + cat));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO creglog SET crl_status='2', crl_datetime='2024-01-01 00:00:00', "
                                         "crl_catalog_id=")
                          + cat + QStringLiteral(", crl_project_id=") + QString::number(a)));
        ScriptedPrompt p;
        // The real window is shown because the combo and the tree are driven by keys and mouse
        // clicks.
        b.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.main.get()));
        QComboBox *cb = b.main->cbProjects;
        QTreeWidget *tree = b.main->trvFilters;
        workbench::ResourceList *list = b.main->resources;
        // Combo rows and projectIds share indexes, with 0 for the placeholder. rowA is therefore
        // А's combo row and must be at least 1.
        const int rowA = static_cast<int>(b.main->projectIds.indexOf(a));
        // Project А chosen by the keys, its rubric clicked: its status shows.
        auto showProjectA = [&] {
            cb->setFocus();
            {
                // The combo is moved to the row above А with signals blocked, so the Down key then
                // changes the project through the real handler.
                const QSignalBlocker block(cb);
                cb->setCurrentIndex(rowA - 1);
            }
            QTest::keyClick(cb, Qt::Key_Down);
            // top(1) is the catalogs branch. Branches are expanded so the rubric has a visible
            // rectangle to click.
            QTreeWidgetItem *catalogs = b.main->navigator->top(1);
            catalogs->setExpanded(true);
            QTreeWidgetItem *internet = childNamed(catalogs, QStringLiteral("Интернет и компьютеры"));
            if (internet)
                internet->setExpanded(true);
            QTreeWidgetItem *rubric = childNamed(internet, QStringLiteral("Каталоги и поисковые системы"));
            // A readable value instead of a crash if the rubric is missing, so the comparison
            // fails with it.
            if (!rubric)
                return QStringLiteral("no rubric");
            tree->scrollToItem(rubric);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(rubric).center());
            // The single resource's subitem (0,0) when there is exactly one, otherwise the count.
            return QString::number(b.ctx.CurrentProjectId() == a) + QLatin1Char('|')
                   + (list->count() == 1 ? list->subItem(0, 0) : QString::number(list->count()));
        };
        const QString shownA = QStringLiteral("1|Добавлен (2024-01-01 00:00:00)");
        // "1|0|0" means another project is current, the list is empty and no resource is selected.
        auto leftA = [&] {
            return QString::number(b.ctx.CurrentProjectId() != a) + QLatin1Char('|') + QString::number(list->count())
                   + QLatin1Char('|') + QString::number(b.ctx.SelectedResourceId());
        };

        QCOMPARE(showProjectA(), shownA);
        // Down from А lands on the project added after it.
        QTest::keyClick(cb, Qt::Key_Down);
        QCOMPARE(b.ctx.CurrentProjectId(), c);
        QCOMPARE(leftA(), QStringLiteral("1|0|0"));

        QCOMPARE(showProjectA(), shownA);
        // A mouse choice must clear the list the same way the keys do.
        chooseByMouse(cb, static_cast<int>(b.main->projectIds.indexOf(c)));
        QCOMPARE(b.ctx.CurrentProjectId(), c);
        QCOMPARE(leftA(), QStringLiteral("1|0|0"));

        QCOMPARE(showProjectA(), shownA);
        projects::ProjectData data;
        data.name = QStringLiteral("Новый");
        data.url = QStringLiteral("http://new.example");
        p.dialogs = {typeProject(data)};
        // Creating a project also clears the list.
        clickButton(b.main.get(), "tbnProjectNew");
        QCOMPARE(b.main->cbProjects->currentText(), QStringLiteral("Новый"));
        QCOMPARE(leftA(), QStringLiteral("1|0|0"));
        // The new project opens the editor; it is hidden again before the next round.
        b.editor->hide();

        // Project А edited: the project is the same, its list refilled by a click.
        QCOMPARE(showProjectA(), shownA);
        // Only the city changes, so the current project stays the same.
        p.dialogs = {[](QDialog *d) {
            auto *w = static_cast<projects::TfrmProjectInfo *>(d);
            paste(named<QLineEdit>(w, "edtCity"), QStringLiteral("Тверь"));
            clickButton(w, "btnProjectInfoSave");
            return w->result();
        }};
        b.main->findChild<QAction *>(QStringLiteral("N13"))->trigger();
        QCOMPARE(one(QStringLiteral("SELECT project_city FROM projects WHERE project_id=") + QString::number(a)),
                 QStringLiteral("Тверь"));
        QCOMPARE(b.ctx.CurrentProjectId(), a);
        // Editing the project empties the list even though the project is unchanged.
        QCOMPARE(list->count(), 0);

        // The placeholder keeps the project: the list shows it again.
        QCOMPARE(showProjectA(), shownA);
        {
            const QSignalBlocker block(cb);
            // Signals are blocked while the combo moves to row 1, so that Up alone decides what
            // happens.
            cb->setCurrentIndex(1);
        }
        // Up lands on the placeholder. The project stays, the combo returns to А's row and the
        // list is filled again.
        QTest::keyClick(cb, Qt::Key_Up);
        QCOMPARE(b.ctx.CurrentProjectId(), a);
        QCOMPARE(cb->currentIndex(), rowA);
        QCOMPARE(list->count(), 1);

        // The delete question is answered "yes".
        p.answers = {true};
        // The action named N23 deletes the current project, А. The combo goes to the placeholder,
        // the current id becomes 0 and the list empties.
        b.main->findChild<QAction *>(QStringLiteral("N23"))->trigger();
        QCOMPARE(cb->currentIndex(), 0);
        QCOMPARE(QString::number(b.ctx.CurrentProjectId()) + QLatin1Char('|') + QString::number(list->count()),
                 QStringLiteral("0|0"));
        QVERIFY(p.messages.isEmpty());
    }

    // The materials editor shows, after every project change and whatever
    // command opened it, the material its list names, loaded: its edits go
    // into that row.
    void editorShowsTheListedMaterial()
    {
        Bench b;
        const int a = b.addProject(QStringLiteral("А"));
        const int c = b.addProject(QStringLiteral("Б"));
        // Both projects have a letter with the same name, so only the subject tells which row is
        // loaded.
        b.addMaterial(QStringLiteral("omaterials"), QStringLiteral("Письмо"), a, QStringLiteral("omaterial_subject='Тема А'"));
        const int letterB = b.addMaterial(QStringLiteral("omaterials"), QStringLiteral("Письмо"), c,
                                          QStringLiteral("omaterial_subject='Тема Б'"));
        b.addMaterial(QStringLiteral("cmaterials"), QStringLiteral("Описание"), c,
                      QStringLiteral("cmaterial_url='http://b.example'"));
        ScriptedPrompt p;
        b.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.main.get()));
        QComboBox *cb = b.main->cbProjects;
        // The action named N20 opens the editor on the letters.
        QAction *letters = b.main->findChild<QAction *>(QStringLiteral("N20"));
        QVERIFY(letters);
        projects::TfrmProjectMaterials *ed = b.editor;

        QVERIFY(b.choose(a));
        // A marker id; opening the letters must leave it unchanged.
        b.ctx.setCurrentMaterialId(4711);
        letters->trigger();
        QVERIFY(ed->isVisible());
        // Tab 3 is the letters tab.
        QCOMPARE(named<QTabWidget>(ed, "pcMaterials")->currentIndex(), 3);
        QCOMPARE(named<QLineEdit>(ed, "edtSubject")->text(), QStringLiteral("Тема А"));
        // Opening the letters changes no active material.
        QCOMPARE(b.ctx.CurrentMaterialId(), 4711);

        // Another project by the keys, the editor open: its letter is shown.
        cb->setFocus();
        // Down from а lands on the other project while the editor is open; the editor then reloads
        // that project's letter.
        QTest::keyClick(cb, Qt::Key_Down);
        QCOMPARE(b.ctx.CurrentProjectId(), c);
        QCOMPARE(named<QLineEdit>(ed, "edtSubject")->text(), QStringLiteral("Тема Б"));
        auto *body = named<QPlainTextEdit>(ed, "memBody");
        body->setFocus();
        QTest::keyClicks(body, QStringLiteral("Body"));
        clickButton(ed, "btnMessageSave");
        // The typed body goes into the other project's letter row, showing that the save targets
        // the shown row.
        QCOMPARE(one(QStringLiteral("SELECT omaterial_body_text FROM omaterials WHERE omaterial_id=") + QString::number(letterB)),
                 QStringLiteral("Body"));
        QCOMPARE(p.messages, QStringList());
        // The tab clicked shows its material too.
        QTabBar *tabs = named<QTabWidget>(ed, "pcMaterials")->tabBar();
        // Clicking tab 1 loads that project's site description.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(named<QLineEdit>(ed, "edtURL_2")->text(), QStringLiteral("http://b.example"));

        // The editor hidden, the project changed back: the menu's command
        // opens the letter loaded.
        ed->hide();
        // The project is changed while the editor is hidden. The next command must still open the
        // letter of the project now current.
        QTest::keyClick(cb, Qt::Key_Up);
        QCOMPARE(b.ctx.CurrentProjectId(), a);
        letters->trigger();
        QCOMPARE(named<QLineEdit>(ed, "edtSubject")->text(), QStringLiteral("Тема А"));
        // The letters tab's loaded material belongs to project а.
        QCOMPARE(ed->loaded(projects::TfrmProjectMaterials::LetterTab).projectId, a);
        QCOMPARE(p.messages, QStringList());
    }

    // While the materials editor, which stays on top, is shown, a box or a
    // dialog asked from the main window opens above it, not behind it: the
    // editor's own input box is its dialog, the project data window stays
    // on top while it is open. The program's own boxes, not scripted ones.
    void dialogsOpenAboveTheMaterialsEditor()
    {
        Bench b;
        const int a = b.addProject(QStringLiteral("А"));
        b.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.main.get()));
        QVERIFY(b.choose(a));
        b.ctx.setCurrentKind(core::Kind::Catalogs);
        // The editor must stay on top, or the dialog checks below would prove nothing.
        QVERIFY(b.editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QStringList seen;
        // Queued with a zero timer, this runs inside the modal loop that the next click opens. It
        // waits for a visible dialog, records "class|parent is the editor|stays on top", then
        // rejects the dialog so the click returns.
        auto look = [&] {
            QTimer::singleShot(0, [&] {
                QDialog *box = nullptr;
                QVERIFY(QTest::qWaitFor([&] {
                    // The last visible dialog among the top-level widgets is taken.
                    for (QWidget *w : QApplication::topLevelWidgets()) {
                        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                            box = d;
                    }
                    return box != nullptr;
                }));
                const QWindow *handle = box->windowHandle();
                seen << QStringLiteral("%1|%2|%3")
                            .arg(box->metaObject()->className())
                            .arg(handle && handle->transientParent() == b.editor->windowHandle())
                            .arg(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                box->reject();
            });
        };
        look();
        // In the catalogs kind, the new-material button opens the editor and asks for a name in an
        // input box.
        QTest::mouseClick(b.main->tbMaterialNew, Qt::LeftButton);
        QVERIFY(b.editor->isVisible());
        look();
        clickButton(b.main.get(), "tbnProjectNew");
        // The input box is owned by the editor and is not on top. The project data window has no
        // editor parent but stays on top instead.
        QCOMPARE(seen, (QStringList{QStringLiteral("QInputDialog|1|0"), QStringLiteral("qv::projects::TfrmProjectInfo|0|1")}));
        // Closed, the project data window is an ordinary window again.
        QVERIFY(!b.info->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void placeholderAndMissingRow()
    {
        Bench b;
        const int a = b.addProject(QStringLiteral("А"));
        const int gone = b.addProject(QStringLiteral("Пропавший"));
        b.addMaterial(QStringLiteral("cmaterials"), QStringLiteral("Описание А"), a);
        ScriptedPrompt p;
        QVERIFY(b.choose(a));
        // The fill menu before choosing the placeholder, for comparison.
        const QStringList fill = menuKeys(b.main->pmFill);

        // The placeholder changes nothing at all.
        QVERIFY(chooseInDropDown(b.main->cbProjects, 0));
        QCOMPARE(b.ctx.CurrentProjectId(), a);
        QCOMPARE(menuKeys(b.main->pmFill), fill);
        QCOMPARE(b.editor->windowTitle(), QStringLiteral("Материалы проекта:\"А\""));

        // A project whose row went away: no project, and no lists of project 0.
        QVERIFY(db().exec(QStringLiteral("DELETE FROM projects WHERE project_id=") + QString::number(gone)));
        // A material of project 0, to show that no project does not mean project 0's lists.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO cmaterials SET cmaterial_name='Ничей', cmaterial_project_id=0")));
        QVERIFY(b.choose(gone));
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Проект не найден")));
        p.messages.clear();
        // The current id drops to 0.
        QCOMPARE(b.ctx.CurrentProjectId(), 0);
        QVERIFY(!menuKeys(b.main->pmFill).contains(QStringLiteral("Ничей")));
        QVERIFY(!comboItems(named<QComboBox>(b.editor, "cbCMaterials")).contains(QStringLiteral("Ничей")));
        // With no project the editor writes nothing.
        p.inputs = {QStringLiteral("Новое")};
        // Given a name, the editor refuses to create a material. The count stays at 2, "Описание
        // А" and "Ничей".
        clickButton(b.editor, "btnCMaterialNew");
        QCOMPARE(p.messages, QStringList{kChooseProject});
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM cmaterials")), QStringLiteral("2"));
        // The user's choice in the combo runs the same handler.
        QVERIFY(chooseInDropDown(b.main->cbProjects, static_cast<int>(b.main->projectIds.indexOf(a))));
        QCOMPARE(b.ctx.CurrentProjectId(), a);
    }

    void projectsAreKeptApartById()
    {
        Bench b;
        const int a = b.addProject(QStringLiteral("Первый"), QStringLiteral("http://first.ru"));
        const int c = b.addProject(QStringLiteral("Второй"), QStringLiteral("http://second.ru"));
        ScriptedPrompt p;
        // Renaming the second project to the first one's name is accepted.
        QVERIFY(b.choose(c));
        p.dialogs = {[&](QDialog *d) {
            auto *w = static_cast<projects::TfrmProjectInfo *>(d);
            // Project names need not be unique across rows; only a new project's name is checked,
            // as the earlier test showed.
            paste(named<QLineEdit>(w, "edtProjectName"), QStringLiteral("Первый"));
            clickButton(w, "btnProjectInfoSave");
            return w->result();
        }};
        chooseAction(b.main.get(), "N13");
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM projects WHERE project_name='Первый'")), QStringLiteral("2"));
        QCOMPARE(b.ctx.CurrentProjectId(), c);
        // The combo stays on the edited project's row, found by id, not by name.
        QCOMPARE(b.main->cbProjects->currentIndex(), static_cast<int>(b.main->projectIds.indexOf(c)));
        // Both entries stay reachable.
        QVERIFY(b.choose(a));
        QCOMPARE(b.ctx.ProjectUrl(), QStringLiteral("http://first.ru"));
        QVERIFY(b.choose(c));
        QCOMPARE(b.ctx.ProjectUrl(), QStringLiteral("http://second.ru"));

        // Edit needs a chosen project.
        b.main->cbProjects->setCurrentIndex(0);
        chooseAction(b.main.get(), "N13");
        QCOMPARE(p.messages, QStringList{kChooseProject});
    }

    void deleteActsOnTheShownProject()
    {
        Bench b;
        // Two projects with the same name, told apart only by id.
        const int a = b.addProject(QStringLiteral("Двойник"), QStringLiteral("http://a.ru"));
        const int c = b.addProject(QStringLiteral("Двойник"), QStringLiteral("http://c.ru"));
        b.addMaterial(QStringLiteral("cmaterials"), QStringLiteral("Описание"), c);
        b.addMaterial(QStringLiteral("fmaterials"), QStringLiteral("Пресс"), c);
        ScriptedPrompt p;

        // Delete with the placeholder shown is refused with its own message.
        b.main->cbProjects->setCurrentIndex(0);
        chooseAction(b.main.get(), "N23");
        QCOMPARE(p.messages, QStringList{QStringLiteral("Вы не выбрали проект для удаления!")});

        QVERIFY(b.choose(c));
        // "No" keeps it.
        p.answers = {false};
        chooseAction(b.main.get(), "N23");
        // The question names the project by its name.
        QCOMPARE(p.questions, QStringList{QStringLiteral("Вы действительно хотите удалить проект:\"Двойник\"?")});
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM projects")), QStringLiteral("2"));

        p.answers = {true};
        chooseAction(b.main.get(), "N23");
        // Only the shown project, the second one, was deleted; its twin with the same name
        // remains.
        QCOMPARE(db().rows(QStringLiteral("SELECT project_id FROM projects")), QStringList{QString::number(a)});
        QCOMPARE(comboItems(b.main->cbProjects), (QStringList{QStringLiteral("--Выберите проект--"), QStringLiteral("Двойник")}));
        // projectIds follows the combo rows, with 0 for the placeholder.
        QCOMPARE(b.main->projectIds, (QList<int>{0, a}));
        QCOMPARE(b.main->cbProjects->currentIndex(), 0);
        // The deleted project's materials stay in their tables, but nothing
        // of it is current any more.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM cmaterials")), QStringLiteral("1"));
        QCOMPARE(b.ctx.CurrentProjectId(), 0);
        QVERIFY(comboItems(b.main->cbFMaterials).isEmpty());
        QVERIFY(comboItems(named<QComboBox>(b.editor, "cbCMaterials")).isEmpty());
        // With no project the fill menu is empty, not even holding its "new" item.
        QVERIFY(b.main->pmFill->actions().isEmpty());
        p.messages.clear();
        // Save and New in the editor each give the same message, and nothing is written.
        clickButton(b.editor, "btnCMaterialSave");
        p.inputs = {QStringLiteral("После удаления")};
        clickButton(b.editor, "btnFMaterialNew");
        QCOMPARE(p.messages, (QStringList{kChooseProject, kChooseProject}));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM fmaterials")), QStringLiteral("1"));

        // The last project cannot be deleted.
        p.messages.clear();
        // Once a single project is left, it cannot be deleted.
        QVERIFY(b.choose(a));
        chooseAction(b.main.get(), "N23");
        QCOMPARE(p.messages, QStringList{QStringLiteral("Нельзя удалять последний проект")});
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM projects")), QStringLiteral("1"));
    }

    void projectMenuItems()
    {
        Bench b;
        QStringList texts;
        // The project menu is found by object name.
        QMenu *menu = named<QMenu>(b.main.get(), "pmProject");
        for (const QAction *a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        const QStringList expected{QStringLiteral("Софт описание..."),
                                   QStringLiteral("Описания сайта..."),
                                   QStringLiteral("Объявления для досок объявления..."),
                                   QStringLiteral("Объявления для форумов..."),
                                   QStringLiteral("Письма для рассылки..."),
                                   QStringLiteral("-"),
                                   QStringLiteral("Редактировать общие данные проекта..."),
                                   QStringLiteral("-"),
                                   QStringLiteral("Удалить проект...")};
        // Only the leading items are compared, so items after them do not fail the test.
        QCOMPARE(texts.mid(0, expected.size()), expected);
        // The items reach their handlers: without a project they say so.
        ScriptedPrompt p;
        // Only N2 and N13 are triggered. Without a project each gives the same message.
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QLatin1String("N2") || a->objectName() == QLatin1String("N13"))
                a->trigger();
        }
        QCOMPARE(p.messages, (QStringList{kChooseProject, kChooseProject}));
    }

    // The project data window writes over a row another copy changed only
    // when the user says so; a name longer than its column is refused with
    // the field named before anything is sent.
    void projectChangedByAnotherCopy()
    {
        Bench b;
        const int id = b.addProject(QStringLiteral("Проект"), QStringLiteral("http://p.ru"));
        const QString where = QStringLiteral(" FROM projects WHERE project_id=") + QString::number(id);
        ScriptedPrompt p;
        // A second connection to the same base, acting as another running copy.
        qv::test::SecondCopy other(db());
        QVERIFY2(other.ok(), qPrintable(other.error()));
        QVERIFY(b.choose(id));
        QStringList seen;
        p.dialogs = {[&](QDialog *d) {
            auto *w = static_cast<projects::TfrmProjectInfo *>(d);
            // 256 copies of one character, one more than the 255 the message names.
            paste(named<QLineEdit>(w, "edtProjectName"), QString(256, QChar(0x044F)));
            paste(named<QLineEdit>(w, "edtCity"), QStringLiteral("Наш город"));
            // The other copy changes the owner's name while the window is open.
            other.exec(QStringLiteral("UPDATE projects SET project_fio='Их ФИО' WHERE project_id=") + QString::number(id));
            // The first save is refused for the name's length before anything is sent: no question
            // is asked and the city stays empty.
            clickButton(w, "btnProjectInfoSave");
            seen << QString::number(p.questions.size()) + QLatin1Char('|') + one(QStringLiteral("SELECT project_city") + where);
            paste(named<QLineEdit>(w, "edtProjectName"), QStringLiteral("Проект"));
            // The overwrite question is answered "no".
            p.answers = {false};
            clickButton(w, "btnProjectInfoSave");
            // A declined overwrite keeps the window open, leaves the base's city empty and keeps
            // the typed city in the field.
            seen << QString::number(w->result()) + QLatin1Char('|') + one(QStringLiteral("SELECT project_city") + where)
                        + QLatin1Char('|') + named<QLineEdit>(w, "edtCity")->text();
            // "Yes" writes the window's values over the other copy's change.
            p.answers = {true};
            clickButton(w, "btnProjectInfoSave");
            return w->result();
        }};
        chooseAction(b.main.get(), "N13");
        QCOMPARE(p.messages.size(), 1);
        // The length message names the field by its caption and gives the limit.
        QVERIFY2(p.messages[0].contains(QStringLiteral("\"Введите название проекта\""))
                     && p.messages[0].contains(QStringLiteral("255 символов")),
                 qPrintable(p.messages[0]));
        QCOMPARE(seen.value(0), QStringLiteral("0|"));
        QCOMPARE(seen.value(1), QStringLiteral("0||Наш город"));
        // One identical question per save that met the other copy's change: the declined one and
        // the accepted one.
        QCOMPARE(
            p.questions,
            QStringList(
                2,
                QStringLiteral(
                    "Запись изменена в базе после того, как вы её открыли. Записать ваши изменения поверх?\n"
                    "В другой копии программы изменено поле \"ФИО владельца сайта\"; его значение в базе будет заменено значением из этого окна.")));
        // The window's empty owner name replaced the other copy's value, as the question warned.
        QCOMPARE(db().rows(QStringLiteral("SELECT project_name, project_city, project_fio") + where),
                 QStringList{QStringLiteral("Проект|Наш город|")});
    }
};

QTEST_MAIN(TestProjects)
#include "tst_projects.moc"
