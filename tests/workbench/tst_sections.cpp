// User sections against a real database: the resource list's section menu
// with its header and ticks, putting a resource in and taking it out for every
// kind, renaming and deleting a section from the navigator's section menu, and
// names that hold quotes, backslashes, "=" and "&".
#include "contacts/contactsview.h"
#include "contacts/tfrmosubjectadd.h"
#include "db/query.h"
#include "workbench/navigator.h"
#include "workbench/resourcelist.h"
#include "workbench/sections.h"
#include "workbench/sections_logic.h"
#include "support/fixturetest.h"
#include "support/kindtables.h"
#include "support/scriptedprompt.h"
#include "support/secondcopy.h"
#include "support/widgets.h"
#include "workbenchfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using namespace qv;
using namespace qv::workbench;
using qv::test::addResource;
using qv::test::childNamed;
using qv::test::childTexts;
using qv::test::chooseAction;
using qv::test::click;
using qv::test::KindTables;
using qv::test::kindTables;
using qv::test::openSectionMenu;
using qv::test::ScriptedPrompt;
using qv::test::sectionItems;
using qv::test::tooLongName;
using qv::test::Workbench;

namespace {

// Builds, word for word, the message the program shows when a rename or delete by name finds no
// row because another connection changed or removed the section first. Tests compare whole message
// lists against it, so the wording here must match the program's exactly.
QString elsewhere(const QString &name)
{
    return QStringLiteral("Раздел \"%1\" изменён или удалён в другой копии программы: ничего не записано. Ветка "
                          "навигатора построена заново по базе.")
        .arg(name);
}

// Writes a user section of the given kind straight into its table, with no UI involved, and
// returns its id. The template has no quotes around %3, so the statement depends on qv::db::Sql
// producing a quoted, escaped literal. For catalogs, later checks read these rows back as
// cgroups.cgroup_name and cgroup_project_id.
int addSection(Workbench &w, const KindTables &k, const QString &name, int projectId)
{
    // The project id goes through a second arg() call because the first call fills only the three
    // string placeholders.
    w.db.exec(QStringLiteral("INSERT INTO %1 SET %2name=%3, %2project_id=%4")
                  .arg(k.sections, k.sectionPrefix, qv::db::Sql(name))
                  .arg(projectId));
    // LAST_INSERT_ID() is kept per connection, so this reads the id of the row w.db just inserted,
    // even while a second copy is connected.
    return w.db.scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
}

// Inserts one section–resource link row directly. The chained arg() calls each fill the lowest
// remaining placeholder: %1 and %2 are the table and section column, then %3 is the section id, %4
// the resource column and %5 the resource id.
void link(Workbench &w, const KindTables &k, int section, int resource)
{
    w.db.exec(QStringLiteral("INSERT INTO %1 SET %2=%3, %4=%5")
                  .arg(k.sectionLinks, k.sectionLinkSection)
                  .arg(section)
                  .arg(k.sectionLinkResource)
                  .arg(resource));
}

// Returns every link row as "section|resource", because rows() joins columns with '|'. The rows
// are ordered numerically by section and then by resource, so expected lists such as {ax, ao}
// follow the insertion order of the ids.
QStringList links(Workbench &w, const KindTables &k)
{
    return w.db.rows(
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1, %2").arg(k.sectionLinkSection, k.sectionLinkResource, k.sectionLinks));
}

// Lists every resource of the kind (but the reserved row) through a filter and
// selects the named one.
void listAndSelect(Workbench &w, const KindTables &k, const QString &name)
{
    // Checks before inserting, so repeated calls in one test never create a second filter with
    // this name. scalar() returns text, which is why the count is compared with "0".
    if (w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2name='Все'").arg(k.filters, k.filterPrefix)) == "0")
        w.db.exec(QStringLiteral("INSERT INTO %1 SET %2name='Все'").arg(k.filters, k.filterPrefix));
    // The top navigator node for this kind's branch, under which the user filters hang.
    QTreeWidgetItem *top = w.main->navigator->top(k.top);
    // The node is searched for again on each call rather than stored, because rebuilding the
    // branch can replace its child items.
    auto filterNode = [&] { return childNamed(childNamed(top, QStringLiteral("Фильтры пользователя")), QStringLiteral("Все")); };
    if (!filterNode()) {
        // The branch is built again with the filter in it.
        top->setExpanded(false);
        w.main->trvFilters->setCurrentItem(nullptr);
        click(w, top);
    }
    // Clicking the filter node fills the resource list with the rows the filter matches.
    click(w, filterNode());
    ResourceList *list = w.main->resources;
    // Matching is by the name column only. If no row matches, nothing is selected and no failure
    // is reported. If several rows match, each one is passed to selectRow in turn.
    for (int i = 0; i < list->count(); ++i) {
        if (list->subItem(i, SubName) == name)
            list->selectRow(i);
    }
}

// Returns the raw action texts, so any '&' in a name appears doubled here, exactly as the menu
// holds it.
QStringList captions(const QList<QAction *> &items)
{
    QStringList out;
    for (QAction *a : items)
        out << a->text();
    return out;
}

// The checked state of each item, in menu order. Callers use it to see which sections already hold
// the selected resource.
QList<bool> ticks(const QList<QAction *> &items)
{
    QList<bool> out;
    for (QAction *a : items)
        out << a->isChecked();
    return out;
}

// Searches only the section items, never the header, and compares raw text, so the caller must
// pass the caption with its '&' doubled. Returns nullptr when no item has that caption.
QAction *itemNamed(const QMenu *menu, const QString &caption)
{
    for (QAction *a : sectionItems(menu)) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

// The session's count of SELECT statements so far (-1 when the server tells none).
int selectCount(Workbench &w)
{
    // Com_select counts this session's SELECT statements. The row comes back as "name|value", so
    // field 1 is the number.
    const QStringList rows = w.db.rows(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_select'"));
    // If the server reports no such row, every call returns -1. The differences taken in
    // ticksComeFromOneStatement then become 0, and its final check fails.
    return rows.isEmpty() ? -1 : rows.first().section(QLatin1Char('|'), 1).toInt();
}

} // namespace

// Each test slot takes a fresh fixture() and a ScriptedPrompt. The prompt's queued inputs, answers
// and dialog callbacks supply the user's replies. It also records the message texts, input
// captions and questions the program shows, which the tests then compare.
class TestSections : public qv::test::FixtureTest<Workbench> {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every slot, so all text the program formats through the default locale
    // follows Russian rules.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Checks the SQL builders and caption helpers without opening any window. The statements are
    // compared down to their spacing, including the " , " in the insert.
    void pureStatements()
    {
        const auto c = kindFacts(core::Kind::Catalogs);
        const auto f = kindFacts(core::Kind::Forums);
        const auto s = kindFacts(core::Kind::Soft);
        QVERIFY(c && f && s);
        // Each kind maps to its own link table and columns. The tests below rely on this mapping
        // when they read links back.
        QCOMPARE(sectionLinks(*c).table, QStringLiteral("cgroups2catalogs"));
        QCOMPARE(sectionLinks(*f).sectionColumn, QStringLiteral("fg2f_fgroup_id"));
        QCOMPARE(sectionLinks(*s).resourceColumn, QStringLiteral("sg2s_soft_id"));
        QCOMPARE(LinkInsertSql(*c, 3, 7),
                 QStringLiteral("INSERT INTO cgroups2catalogs SET cg2c_cgroup_id=3 , cg2c_catalog_id=7"));
        QCOMPARE(LinkDeleteSql(*f, 3, 7),
                 QStringLiteral("DELETE FROM fgroups2forums WHERE fg2f_fgroup_id=3 AND fg2f_forum_id=7"));
        QCOMPARE(ProjectSectionsSql(*s, 5), QStringLiteral("SELECT * FROM sgroups WHERE sgroup_project_id=5"));
        // The header puts the resource name inside double quotes.
        QCOMPARE(SectionMenuHeader(QStringLiteral("a.example")), QStringLiteral("Внести \"a.example\" в разделы пользователя:"));
        // Every '&' is doubled, so "&&" becomes "&&&&". Qt then shows each ampersand literally
        // instead of taking it as a mnemonic marker.
        QCOMPARE(MenuCaption(QStringLiteral("A & B && C")), QStringLiteral("A && B &&&& C"));
    }

    // The setup also adds sections that must not appear: one in another project and one of another
    // kind. It links x to the first and third sections and y to the second.
    void popupHeaderSectionsAndTicks()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        const int x = addResource(w.db, k, QStringLiteral("x&y.example"));
        const int y = addResource(w.db, k, QStringLiteral("y.example"));
        const int first = addSection(w, k, QStringLiteral("Первый"), w.projectId);
        addSection(w, k, QStringLiteral("Чужой"), w.projectId + 1);
        const int second = addSection(w, k, QStringLiteral("Второй & третий"), w.projectId);
        const int third = addSection(w, k, QStringLiteral("Третий"), w.projectId);
        addSection(w, kindTables(QStringLiteral("forums")), QStringLiteral("Форумный"), w.projectId);
        link(w, k, first, x);
        link(w, k, third, x);
        link(w, k, second, y);

        listAndSelect(w, k, QStringLiteral("x&y.example"));
        QMenu *menu = openSectionMenu(w);
        const QList<QAction *> all = menu->actions();
        // The menu has four actions: the header plus this project's three catalog sections.
        // "Чужой" and the forum section are left out.
        QCOMPARE(all.size(), 4);
        // The resource name's '&' is doubled in the header too.
        QCOMPARE(all[0]->text(), QStringLiteral("Внести \"x&&y.example\" в разделы пользователя:"));
        QVERIFY(!all[0]->isCheckable());
        // The header has no section id in its data, unlike the section items.
        QVERIFY(!all[0]->data().isValid());
        // The items appear in the order the sections were inserted, which is also the order of
        // their ids.
        QCOMPARE(captions(sectionItems(menu)), (QStringList{"Первый", "Второй && третий", "Третий"}));
        // Each item carries its section id. A toggle writes links using this id.
        QCOMPARE(sectionItems(menu)[0]->data().toInt(), first);
        QCOMPARE(sectionItems(menu)[1]->data().toInt(), second);
        QCOMPARE(sectionItems(menu)[2]->data().toInt(), third);
        QCOMPARE(ticks(sectionItems(menu)), (QList<bool>{true, false, true}));
        for (QAction *a : sectionItems(menu))
            QVERIFY(a->isCheckable());
        QTest::keyClick(menu, Qt::Key_Escape);

        // Another resource: the menu is rebuilt with its own ticks.
        listAndSelect(w, k, QStringLiteral("y.example"));
        // The same QMenu object is reused. Opening it again clears it and refills it with the
        // items and ticks for the newly selected resource.
        openSectionMenu(w);
        QCOMPARE(menu->actions().size(), 4);
        QCOMPARE(menu->actions()[0]->text(), QStringLiteral("Внести \"y.example\" в разделы пользователя:"));
        QCOMPARE(ticks(sectionItems(menu)), (QList<bool>{false, true, false}));
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(p.messages.isEmpty());
    }

    // Shows that building the menu costs a fixed number of SELECT statements, no matter how many
    // sections exist.
    void ticksComeFromOneStatement()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        const int x = addResource(w.db, k, QStringLiteral("x.example"));
        link(w, k, addSection(w, k, QStringLiteral("Р1"), w.projectId), x);
        addSection(w, k, QStringLiteral("Р2"), w.projectId);
        listAndSelect(w, k, QStringLiteral("x.example"));
        // What counting itself costs, taken off below.
        const int counted = selectCount(w);
        // idle is the cost of one selectCount call, measured as the difference between two calls
        // in a row. For example, if each SHOW adds 1, then idle is 1.
        const int idle = selectCount(w) - counted;
        const int before2 = selectCount(w);
        QMenu *menu = openSectionMenu(w);
        // with2 covers the menu's statements plus one counting call. With two menu SELECTs and
        // idle 1, with2 is 3.
        const int with2 = selectCount(w) - before2;
        QTest::keyClick(menu, Qt::Key_Escape);
        // Adds sections Р3 to Р20, each linked to x. Only Р2 stays unlinked, so there are 20 items
        // and 19 ticks.
        for (int i = 3; i <= 20; ++i)
            link(w, k, addSection(w, k, QStringLiteral("Р%1").arg(i), w.projectId), x);
        const int before20 = selectCount(w);
        openSectionMenu(w);
        const int with20 = selectCount(w) - before20;
        QTest::keyClick(menu, Qt::Key_Escape);
        QCOMPARE(sectionItems(menu).size(), 20);
        QCOMPARE(ticks(sectionItems(menu)).count(true), 19);
        // The sections and the ticks: two statements however many sections there are.
        QCOMPARE(with20, with2);
        // Subtracting the cost of counting leaves exactly the menu's own statements.
        QCOMPARE(with2 - idle, 2);
    }

    // The same toggle scenario runs once for each of the three resource kinds.
    void toggleInAndOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("soft") << QStringLiteral("soft");
        QTest::newRow("catalogs") << QStringLiteral("catalogs");
        QTest::newRow("forums") << QStringLiteral("forums");
    }

    void toggleInAndOut()
    {
        QFETCH(QString, kind);
        Workbench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(kind);
        const int x = addResource(w.db, k, QStringLiteral("x.example"));
        // A second resource in section А shows that a toggle removes only the selected resource's
        // link, not every link of that section.
        const int other = addResource(w.db, k, QStringLiteral("other.example"));
        const int a = addSection(w, k, QStringLiteral("А"), w.projectId);
        const int b = addSection(w, k, QStringLiteral("Б"), w.projectId);
        link(w, k, a, x);
        link(w, k, a, other);
        listAndSelect(w, k, QStringLiteral("x.example"));
        // The expected rows use the same "section|resource" form that links() returns.
        const QString ax = QStringLiteral("%1|%2").arg(a).arg(x), ao = QStringLiteral("%1|%2").arg(a).arg(other),
                      bx = QStringLiteral("%1|%2").arg(b).arg(x);

        QMenu *menu = openSectionMenu(w);
        QCOMPARE(ticks(sectionItems(menu)), (QList<bool>{true, false}));
        // A click on a ticked section takes the resource out.
        QVERIFY(test::chooseInMenu(menu, QStringLiteral("А")));
        // ao survives, so the delete is keyed on both the section id and the resource id.
        QCOMPARE(links(w, k), QStringList{ao});
        // The menu is opened again because ticks are read only when the menu is built.
        openSectionMenu(w);
        QCOMPARE(ticks(sectionItems(menu)), (QList<bool>{false, false}));
        // Clicking it again puts it back.
        QVERIFY(test::chooseInMenu(menu, QStringLiteral("А")));
        QCOMPARE(links(w, k), (QStringList{ax, ao}));
        openSectionMenu(w);
        QCOMPARE(ticks(sectionItems(menu)), (QList<bool>{true, false}));
        QVERIFY(test::chooseInMenu(menu, QStringLiteral("Б")));
        QCOMPARE(links(w, k), (QStringList{ax, ao, bx}));
        openSectionMenu(w);
        QCOMPARE(ticks(sectionItems(menu)), (QList<bool>{true, true}));
        QTest::keyClick(menu, Qt::Key_Escape);
        // The list is not refilled by a toggle.
        QCOMPARE(w.main->resources->count(), 2);
        QVERIFY(p.messages.isEmpty());
    }

    // The only section here belongs to another project.
    void projectWithoutSectionsShowsTheHeaderOnly()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        addResource(w.db, k, QStringLiteral("x.example"));
        addSection(w, k, QStringLiteral("Чужой"), w.projectId + 1);
        listAndSelect(w, k, QStringLiteral("x.example"));
        QMenu *menu = openSectionMenu(w);
        // Only the header is left in the menu.
        QCOMPARE(menu->actions().size(), 1);
        QVERIFY(sectionItems(menu).isEmpty());
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(p.messages.isEmpty());
    }

    // The section items act on the selection at the moment they are triggered, not on the
    // selection when the menu opened.
    void withoutSelectionNothingActs()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        addResource(w.db, k, QStringLiteral("x.example"));
        addSection(w, k, QStringLiteral("А"), w.projectId);
        listAndSelect(w, k, QStringLiteral("x.example"));
        QMenu *menu = openSectionMenu(w);
        QVERIFY(itemNamed(menu, QStringLiteral("А")));
        // The selection goes while the menu is open: the item acts on nothing.
        w.main->resources->selectRow(-1);
        QVERIFY(test::chooseInMenu(menu, QStringLiteral("А")));
        // Nothing was selected, so no link was written.
        QCOMPARE(links(w, k), QStringList{});
        // The header is no section item either.
        w.main->resources->selectRow(0);
        openSectionMenu(w);
        // Choosing the header, even with a row selected, writes no link.
        QVERIFY(test::chooseInMenu(menu, menu->actions().first()->text()));
        QCOMPARE(links(w, k), QStringList{});
        // Opening the menu without a selection leaves nothing in it.
        w.main->resources->selectRow(-1);
        openSectionMenu(w);
        // Even the header is left out when nothing is selected.
        QVERIFY(menu->actions().isEmpty());
        QVERIFY(p.messages.isEmpty());
    }

    // The list must use a custom context-menu policy for the section menu to open from a right
    // click.
    void rightClickOpensTheMenu()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        addResource(w.db, k, QStringLiteral("x.example"));
        addSection(w, k, QStringLiteral("А"), w.projectId);
        listAndSelect(w, k, QStringLiteral("x.example"));
        QTableView *lv = w.main->lvLinks;
        QCOMPARE(lv->contextMenuPolicy(), Qt::CustomContextMenu);
        QMenu *menu = openSectionMenu(w);
        QVERIFY(menu->isVisible());
        QCOMPARE(captions(sectionItems(menu)), QStringList{"А"});
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(!menu->isVisible());
        // Without a selection nothing pops up.
        w.main->resources->selectRow(-1);
        openSectionMenu(w);
        // With no selection, the menu stays hidden.
        QVERIFY(!menu->isVisible());
    }

    void groupsMenuOrder()
    {
        Workbench &w = fixture();
        QStringList texts;
        for (QAction *a : w.main->pmGroups->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{"Переименовать раздел...", "-", "Удалить раздел..."}));
    }

    // The setup adds a neighbour section in the same project, one in another project, and a soft
    // section. Together they show which names the rename refuses and which it allows.
    void renameSection()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        const int mine = addSection(w, k, QStringLiteral("Мой"), w.projectId);
        addSection(w, k, QStringLiteral("Соседний"), w.projectId);
        addSection(w, k, QStringLiteral("Чужой"), w.projectId + 1);
        addSection(w, kindTables(QStringLiteral("soft")), QStringLiteral("Софтовый"), w.projectId);
        QTreeWidgetItem *top = w.main->navigator->top(TopCatalogs);
        click(w, top);
        QTreeWidgetItem *node = childNamed(childNamed(top, QStringLiteral("Разделы пользователя")), QStringLiteral("Мой"));
        click(w, node);
        // A section node being current switches the navigator's popup to the section menu.
        QCOMPARE(w.main->navigator->popupMenu(), w.main->pmGroups);
        const QString taken = QStringLiteral("Раздел с таким названием уже существует! Придумайте другое название раздела!");
        auto names = [&] {
            return w.db.rows(QStringLiteral("SELECT cgroup_name, cgroup_project_id FROM cgroups ORDER BY cgroup_id"));
        };
        const QStringList before = names();

        // The same project's name, the node's own name (a cancelled box) and an empty name are refused.
        const QList<std::optional<QString>> refused = {QStringLiteral("Соседний"), std::nullopt, QString()};
        for (const auto &answer : refused) {
            p.inputs = {answer};
            // This action is the rename: it asks for input under the rename caption.
            chooseAction(w.main->pmGroups, "MenuItem5");
        }
        QCOMPARE(p.inputCaptions, QStringList(3, QStringLiteral("Переименование раздела")));
        // The cancelled box gives back the node's own name, which counts as taken. An empty name
        // gets its own message.
        QCOMPARE(p.messages, (QStringList{taken, taken, QStringLiteral("Название раздела не может быть пустым!")}));
        // The database must be unchanged by the refused attempts.
        QCOMPARE(names(), before);
        QCOMPARE(node->text(0), QStringLiteral("Мой"));

        // Another project's name, and another kind's, are free.
        p.messages.clear();
        // Uniqueness is checked only among this project's sections of the same kind.
        p.inputs = {QStringLiteral("Чужой")};
        chooseAction(w.main->pmGroups, "MenuItem5");
        QCOMPARE(node->text(0), QStringLiteral("Чужой"));
        p.inputs = {QStringLiteral("Софтовый")};
        chooseAction(w.main->pmGroups, "MenuItem5");
        QCOMPARE(node->text(0), QStringLiteral("Софтовый"));
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT cgroup_name FROM cgroups WHERE cgroup_id=%1").arg(mine)),
                 QStringLiteral("Софтовый"));
        // The other project's "Чужой" row is untouched, and the renamed row no longer holds that
        // name.
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cgroups WHERE cgroup_name='Чужой'")), QStringLiteral("1"));
        // The soft section keeps its name.
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT sgroup_name FROM sgroups WHERE sgroup_project_id=%1").arg(w.projectId)),
                 QStringLiteral("Софтовый"));
    }

    // The add nodes sit among the sections and filters; the commands pass
    // them by, whatever the user answers.
    void commandsPassTheAddNodesBy()
    {
        // Inputs and answers are queued so that any command acting on an add node would use them
        // and leave a trace. The checks at the end require that nothing was asked.
        Workbench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        addSection(w, k, QStringLiteral("Мой"), w.projectId);
        QVERIFY(w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Фильтр'")));
        QTreeWidgetItem *top = w.main->navigator->top(TopCatalogs);
        click(w, top);
        const QString sectionsBefore = w.db.rows(QStringLiteral("SELECT cgroup_name FROM cgroups")).join(QLatin1Char(';'));
        // The same checks run for the add node under the sections header and for the one under the
        // filters header.
        for (const auto &[header, add] :
             {std::pair{"Разделы пользователя", "Добавить раздел"}, std::pair{"Фильтры пользователя", "Добавить фильтр"}}) {
            QTreeWidgetItem *addNode = childNamed(childNamed(top, QString::fromUtf8(header)), QString::fromUtf8(add));
            QVERIFY(addNode);
            {
                // Made current without its click (which would run the add).
                const QSignalBlocker block(w.main->trvFilters);
                // With the tree's signals blocked, the add node becomes current without running
                // the add.
                w.main->trvFilters->setCurrentItem(addNode);
            }
            p.inputs = {QStringLiteral("Новое"), QStringLiteral("Новое")};
            p.answers = {true, true};
            // These are the two section commands (rename, then delete), followed by two commands
            // from the filter menu.
            chooseAction(w.main->pmGroups, "MenuItem5");
            chooseAction(w.main->pmGroups, "N39");
            chooseAction(w.main->pmFilter, "N33");
            chooseAction(w.main->pmFilter, "N35");
            // The add node keeps its own caption.
            QCOMPARE(addNode->text(0), QString::fromUtf8(add));
        }
        QVERIFY(p.inputCaptions.isEmpty());
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cgroup_name FROM cgroups")).join(QLatin1Char(';')), sectionsBefore);
        // The filter table still holds only the one filter.
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cfilter_name FROM cfilters")), QStringList{"Фильтр"});
    }

    void deleteSectionKeepsItsLinks()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        const int x = addResource(w.db, k, QStringLiteral("x.example"));
        const int sec = addSection(w, k, QStringLiteral("Удаляемый"), w.projectId);
        // A section with the same name in another project checks that the delete is limited to
        // this project.
        addSection(w, k, QStringLiteral("Удаляемый"), w.projectId + 1);
        link(w, k, sec, x);
        QTreeWidgetItem *top = w.main->navigator->top(TopCatalogs);
        click(w, top);
        QTreeWidgetItem *header = childNamed(top, QStringLiteral("Разделы пользователя"));
        click(w, childNamed(header, QStringLiteral("Удаляемый")));
        // Clicking the section lists the resource linked to it.
        QCOMPARE(w.main->resources->count(), 1);

        p.answers = {false};
        // This action is the delete. A "no" answer records the question and deletes nothing.
        chooseAction(w.main->pmGroups, "N39");
        QCOMPARE(p.questions, QStringList{"Вы действительно хотите удалить раздел:\"Удаляемый\"?"});
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cgroups")), QStringLiteral("2"));

        p.answers = {true};
        chooseAction(w.main->pmGroups, "N39");
        // Only this project's section goes; its links and the list stay.
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cgroup_project_id FROM cgroups")),
                 QStringList{QString::number(w.projectId + 1)});
        // The link row stays after its section is gone.
        QCOMPARE(links(w, k), QStringList{QStringLiteral("%1|%2").arg(sec).arg(x)});
        QVERIFY(!childNamed(header, QStringLiteral("Удаляемый")));
        // Its list leaves the screen with it.
        QCOMPARE(w.main->resources->count(), 0);
        // The deleted section's node leaves the tree, and no item is current any more.
        QCOMPARE(w.main->trvFilters->currentItem(), nullptr);
        // With nothing current, the delete asks no question, so only the two earlier questions are
        // on record.
        chooseAction(w.main->pmGroups, "N39");
        QCOMPARE(p.questions.size(), 2);
        QVERIFY(p.messages.isEmpty());
    }

    // Another copy renamed or deleted the section first: the rename or delete
    // by name finds no row, says so and builds the branch again from the base.
    // A name longer than its column is refused, for the add and the rename.
    void renameAndDeleteAfterAnotherCopy()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        addSection(w, k, QStringLiteral("Мой"), w.projectId);
        // A second connection that changes rows behind the back of w.db.
        test::SecondCopy other(w.db);
        QVERIFY2(other.ok(), qPrintable(other.error()));
        QTreeWidgetItem *top = w.main->navigator->top(TopCatalogs);
        click(w, top);
        auto section = [&](const QString &name) {
            return childNamed(childNamed(top, QStringLiteral("Разделы пользователя")), name);
        };
        // 256 copies of one character, longer than the name column.
        const QString name(256, QChar(0x44F));
        p.inputs = {name};
        // Clicking the add node runs the add with the queued name, and the add refuses it.
        click(w, section(QStringLiteral("Добавить раздел")));
        click(w, section(QStringLiteral("Мой")));
        p.inputs = {name};
        chooseAction(w.main->pmGroups, "MenuItem5");
        // tooLongName builds the refusal from the caption of each input box, so the messages
        // differ for the add and the rename.
        QCOMPARE(p.messages, (QStringList{tooLongName(QStringLiteral("Введите название нового раздела")),
                                          tooLongName(QStringLiteral("Введите новое имя раздела"))}));
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cgroup_name FROM cgroups")), QStringList{"Мой"});

        p.messages.clear();
        QVERIFY2(other.exec(QStringLiteral("UPDATE cgroups SET cgroup_name='Его' WHERE cgroup_name='Мой'")),
                 qPrintable(other.error()));
        p.inputs = {QStringLiteral("Новый")};
        chooseAction(w.main->pmGroups, "MenuItem5");
        // The rename still searches by the old name "Мой", finds no row, and reports it.
        QCOMPARE(p.messages, QStringList{elsewhere(QStringLiteral("Мой"))});
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cgroup_name FROM cgroups")), QStringList{"Его"});
        // After the branch is rebuilt, it shows the other copy's "Его".
        QCOMPARE(childTexts(childNamed(top, QStringLiteral("Разделы пользователя"))), (QStringList{"Добавить раздел", "Его"}));
        // The rebuild leaves the branch's top node current.
        QCOMPARE(w.main->trvFilters->currentItem(), top);

        p.messages.clear();
        click(w, section(QStringLiteral("Его")));
        // All sections are deleted only after "Его" was made current, so the delete runs against a
        // row that is already gone.
        QVERIFY2(other.exec(QStringLiteral("DELETE FROM cgroups")), qPrintable(other.error()));
        p.answers = {true};
        chooseAction(w.main->pmGroups, "N39");
        QCOMPARE(p.messages, QStringList{elsewhere(QStringLiteral("Его"))});
        QCOMPARE(childTexts(childNamed(top, QStringLiteral("Разделы пользователя"))), QStringList{"Добавить раздел"});
    }

    // Contact sections: a rename refuses a name taken in the project as the
    // add does; a name longer than its column is refused (a pasted one is not
    // cut by the subsection dialog); a rename of a section another copy
    // deleted says so and builds the branch again.
    void contactSectionNames()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        auto *subjectAdd = new contacts::TfrmOSubjectAdd(w.main.get());
        w.main->contacts->attachWindows(subjectAdd, nullptr);
        // Adds a contact section under the given parent id (0 for top level) and returns its new
        // id.
        auto section = [&](const QString &name, int parent, int project) {
            w.db.exec(QStringLiteral("INSERT INTO osubjects SET osubject_name=%1, osubject_pid=%2, osubject_project_id=%3")
                          .arg(qv::db::Sql(name))
                          .arg(parent)
                          .arg(project));
            return w.db.scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        };
        const int a = section(QStringLiteral("A"), 0, w.projectId);
        // B has a subsection B1, so the name check has to cover nested sections.
        section(QStringLiteral("B1"), section(QStringLiteral("B"), 0, w.projectId), w.projectId);
        section(QStringLiteral("Чужой"), 0, w.projectId + 1);
        auto names = [&] { return w.db.rows(QStringLiteral("SELECT osubject_name FROM osubjects ORDER BY osubject_id")); };
        const QStringList before = names();
        test::SecondCopy other(w.db);
        QVERIFY2(other.ok(), qPrintable(other.error()));
        QTreeWidgetItem *top = w.main->navigator->top(TopContacts);
        click(w, top);
        QTreeWidgetItem *node = childNamed(top, QStringLiteral("A"));
        click(w, node);
        // A contact section being current switches the popup to the contacts menu.
        QCOMPARE(w.main->navigator->popupMenu(), w.main->pmContacts);

        // Another section's name, a subsection's in another case, and an
        // over-long name are refused; a cancelled box says nothing.
        const QString taken = QStringLiteral("Раздел с таким названием уже существует!");
        const QString longName(256, QChar(0x44F));
        for (const auto &answer :
             QList<std::optional<QString>>{QStringLiteral("B"), QStringLiteral("b1"), std::nullopt, longName}) {
            p.inputs = {answer};
            // This action renames the current contact section.
            test::chooseAction(w.main->pmContacts, "N18");
        }
        QCOMPARE(p.messages, (QStringList{taken, taken, tooLongName(QStringLiteral("Введите новое название раздела"))}));
        QCOMPARE(names(), before);
        QCOMPARE(node->text(0), QStringLiteral("A"));
        // Another project's name is free.
        p.messages.clear();
        // A name used only in another project is accepted.
        p.inputs = {QStringLiteral("Чужой")};
        test::chooseAction(w.main->pmContacts, "N18");
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT osubject_name FROM osubjects WHERE osubject_id=%1").arg(a)),
                 QStringLiteral("Чужой"));

        // A pasted name of 40,000 characters in the subsection dialog.
        qsizetype pasted = 0;
        // The dialog callback pastes 40,000 characters and records how many the field kept. It
        // then picks the root section in the tree and accepts the dialog.
        p.dialogs = {[&](QDialog *d) {
            QLineEdit *name = test::named<QLineEdit>(d, "edtOsubjectName");
            QApplication::clipboard()->setText(QString(40000, QChar(0x44F)));
            QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
            pasted = name->text().size();
            test::keyDownTo(d, "trvOSubjects", QStringLiteral("Корневой раздел"));
            test::clickButton(d, "Button1");
            return int(QDialog::Accepted);
        }};
        click(w, childNamed(top, QStringLiteral("Добавить подраздел")));
        // The field kept the whole pasted text, so the length check that follows is what refuses
        // it.
        QCOMPARE(pasted, 40000);
        QCOMPARE(p.messages, QStringList{tooLongName(QStringLiteral("Введите название нового подраздела"))});
        // The count is still four, so no subsection was added.
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM osubjects")), QStringLiteral("4"));

        // The section deleted by the other copy.
        p.messages.clear();
        // "Чужой" is now section A, after the earlier rename.
        click(w, childNamed(top, QStringLiteral("Чужой")));
        QVERIFY2(other.exec(QStringLiteral("DELETE FROM osubjects WHERE osubject_id=%1").arg(a)), qPrintable(other.error()));
        p.inputs = {QStringLiteral("Новый")};
        test::chooseAction(w.main->pmContacts, "N18");
        QCOMPARE(p.messages, QStringList{elsewhere(QStringLiteral("Чужой"))});
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM osubjects WHERE osubject_name='Новый'")), QStringLiteral("0"));
        // After the rebuild, the top shows the add node and B, with B1 nested under B.
        QCOMPARE(childTexts(top), (QStringList{"Добавить подраздел", "B"}));
        QCOMPARE(w.main->trvFilters->currentItem(), top);
    }

    void namesWithQuotesBackslashesEqualsAndAmpersand()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        const int x = addResource(w.db, k, QStringLiteral("x.example"));
        // The name holds double and single quotes, backslashes (one of them at the end), '=' and
        // '&'. twin is the same name cut before " & c'd\".
        const QString name = QStringLiteral("Раз \"дел\" \\ a=b & c'd\\");
        const QString twin = QStringLiteral("Раз \"дел\" \\ a=b");
        const QString renamed = QStringLiteral("=&\\\"'");
        QTreeWidgetItem *top = w.main->navigator->top(TopCatalogs);
        click(w, top);
        QTreeWidgetItem *header = childNamed(top, QStringLiteral("Разделы пользователя"));
        // Added through the navigator, as typed.
        for (const QString &n : {name, twin}) {
            p.inputs = {n};
            click(w, childNamed(header, QStringLiteral("Добавить раздел")));
        }
        // Both names are stored exactly as typed and stay distinct.
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cgroup_name FROM cgroups ORDER BY cgroup_id")), (QStringList{name, twin}));
        const int id =
            w.db.scalar(QStringLiteral("SELECT cgroup_id FROM cgroups WHERE cgroup_name=%1").arg(qv::db::Sql(name))).toInt();

        listAndSelect(w, k, QStringLiteral("x.example"));
        QMenu *menu = openSectionMenu(w);
        // Only the '&' is doubled in the caption. Quotes and backslashes appear as they are.
        QCOMPARE(captions(sectionItems(menu)), (QStringList{"Раз \"дел\" \\ a=b && c'd\\", twin}));
        QCOMPARE(sectionItems(menu)[0]->data().toInt(), id);
        // The raw caption, with its doubled '&', is what chooseInMenu matches.
        QVERIFY(test::chooseInMenu(menu, sectionItems(menu)[0]->text()));
        QCOMPARE(links(w, k), QStringList{QStringLiteral("%1|%2").arg(id).arg(x)});
        openSectionMenu(w);
        QCOMPARE(ticks(sectionItems(menu)), (QList<bool>{true, false}));
        QTest::keyClick(menu, Qt::Key_Escape);

        // Rename and delete through the section menu (the branch was built again).
        header = childNamed(top, QStringLiteral("Разделы пользователя"));
        QVERIFY(header);
        // The node carries the section's id. -1 means it carries no id.
        QCOMPARE(Navigator::nodeId(childNamed(header, name)).value_or(-1), id);
        click(w, childNamed(header, name));
        QCOMPARE(w.main->navigator->popupMenu(), w.main->pmGroups);
        // Renaming to twin is refused as taken, which adds one message.
        p.inputs = {twin};
        chooseAction(w.main->pmGroups, "MenuItem5");
        QCOMPARE(p.messages.size(), 1);
        p.inputs = {renamed};
        chooseAction(w.main->pmGroups, "MenuItem5");
        // The rename to only special characters is accepted, so no new message is added.
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT cgroup_name FROM cgroups WHERE cgroup_id=%1").arg(id)), renamed);
        QVERIFY(childNamed(header, renamed));
        p.answers = {true};
        chooseAction(w.main->pmGroups, "N39");
        // The question embeds the name verbatim between quotes.
        QCOMPARE(p.questions, QStringList{"Вы действительно хотите удалить раздел:\"" + renamed + "\"?"});
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cgroup_name FROM cgroups")), QStringList{twin});
        QCOMPARE(p.messages.size(), 1);
    }
};

// Creates the application object that the widgets need and runs every slot of TestSections.
QTEST_MAIN(TestSections)
#include "tst_sections.moc"
