// The navigator tree against a real database: the fixed nodes, the branch
// build and tear-down, the click with its window set-up, popup menus, help
// pane and list fill, the link nodes, and adding sections and filters.
#include "workbench/navigator.h"
#include "workbench/recordeditor.h"
#include "workbench/resourcelist.h"
#include "workbench/filtercommands.h"
#include "workbench/tfrmfilter.h"
#include "app/program.h"
#include "controls/tmirztreeview.h"
#include "support/fixturetest.h"
#include "support/kindtables.h"
#include "support/scriptedprompt.h"
#include "support/widgets.h"
#include "userroad.h"
#include "workbenchfixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>

using namespace qv;
using namespace qv::workbench;
using qv::test::childNamed;
using qv::test::childTexts;
using qv::test::click;
using qv::test::named;
using qv::test::ScriptedPrompt;
using qv::test::Workbench;

namespace {

// Whether the named widget of the list's tool bar shows (by its item of the bar).
bool toolbarWidgetShown(Workbench &w, const char *name)
{
    // Widgets put on a QToolBar with addWidget are shown and hidden through the QAction the bar
    // made for them, so the widget's own flag can differ from what the bar shows. The loop finds
    // that action and reports its visibility.
    auto *bar = named<QToolBar>(w.main.get(), "tbLinks");
    QWidget *widget = named<QWidget>(bar, name);
    for (QAction *a : bar->actions()) {
        if (bar->widgetForAction(a) == widget)
            return a->isVisible();
    }
    // Reached only when no action of the bar maps to the widget; then the widget's own visibility
    // relative to the bar decides.
    return widget->isVisibleTo(bar);
}

// Puts a catalog into the database through the shared helper for the catalogs kind's tables, with
// catalog_pr set to pr and a link to the one rubric id given. The int returned is used later as
// the catalog's id: keyboardMovesRunTheClick links a section to it by that number.
int addCatalog(Workbench &w, const QString &name, const QString &pr, int rubric)
{
    return qv::test::addResource(w.db, qv::test::kindTables(core::Kind::Catalogs), name,
                                 QStringLiteral("catalog_pr='%1'").arg(pr), {rubric});
}

} // namespace

// Each slot takes the workbench from fixture() and makes its own ScriptedPrompt. The prompt
// collects messages, questions, input-box captions, dialogs and opened URLs, and answers from the
// lists the test fills in.
class TestNavigator : public qv::test::FixtureTest<Workbench> {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls initTestCase once before the first test slot, so every slot runs under the
    // Russian default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // The tree before any click: seven top nodes in a fixed order. The branches built on demand
    // hold one child each, the recommend node holds its four link nodes from the start, and the
    // subscribe and help nodes hold none.
    void fixedNodesAtStart()
    {
        Workbench &w = fixture();
        QTreeWidget *t = w.main->trvFilters;
        // The order matters beyond this test: the keyboard tests walk the tree with Down and Home
        // and rely on it.
        QCOMPARE(t->topLevelItemCount(), 7);
        const QStringList tops = {"Софт каталоги",
                                  "Каталоги, поисковики, доски объявлений",
                                  "Форумы",
                                  "Рассылки по контактам (email + бумажные)",
                                  "Рекомендуем владельцам сайтов",
                                  "Подписка на бесплатное обновление",
                                  "СПРАВКА"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(t->topLevelItem(i)->text(0), tops[i]);
        // Before the first expansion each branch built on demand holds a single child. The
        // catalogs' one is the placeholder that comes back on collapse in branchBuildOrder.
        QCOMPARE(childTexts(t->topLevelItem(0)), QStringList{"Версия 1.2"});
        QCOMPARE(childTexts(t->topLevelItem(1)), QStringList{"Добавить описание сайта"});
        QCOMPARE(childTexts(t->topLevelItem(2)), QStringList{"Добавить описание сайта"});
        QCOMPARE(childTexts(t->topLevelItem(3)), QStringList{"Добавить письмо"});
        // These four link nodes are fixed; branchBuildOrder still finds four after a project
        // change.
        QCOMPARE(childTexts(t->topLevelItem(4)),
                 (QStringList{"Выбор хостинга - лучшие хостинг компании", "Сервисы и программы для раскрутки сайтов",
                              "Заработак для владельцев сайтов (партнерки)", "Студии раскрутки и продвижения сайтов"}));
        // Subscribe and help are leaves: a click on them opens a page (see linkNodes).
        QCOMPARE(t->topLevelItem(5)->childCount(), 0);
        QCOMPARE(t->topLevelItem(6)->childCount(), 0);
        // No edit trigger, so a double click or F2 cannot rename a node in place.
        QVERIFY(t->editTriggers() == QAbstractItemView::NoEditTriggers);
    }

    // With no project chosen, a click is turned away before it does anything. Only the message is
    // shown; the help node opens no URL, though it opens the forum page otherwise (see linkNodes).
    // The kind stays None.
    void noProjectShowsTheMessageOnly()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        // By what the test expects next, index 0 of the project box is the entry with no project.
        w.main->cbProjects->setCurrentIndex(0);
        QTreeWidgetItem *help = w.main->navigator->top(TopHelp);
        click(w, help);
        QCOMPARE(p.messages, QStringList{"Для работы с программой нужно выбрать проект"});
        QVERIFY(p.openedUrls.isEmpty());
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::None);
    }

    // The catalogs branch is built from the rubric rows in the order the query returns them, then
    // the filters node, the sections node and the trash. A row whose parent has not been met yet
    // is dropped, and so are rows under it. Sections of other projects are left out. A number may
    // be both a rubric id and a section id, since a node also carries its type.
    void branchBuildOrder()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        // Two filters: the filters node lists them after its add node, in the order they were
        // inserted.
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Ф1'"));
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Ф2'"));
        // A section whose id equals a rubric id, and another project's section.
        w.db.exec(QStringLiteral("INSERT INTO cgroups SET cgroup_id=2, cgroup_name='Мой раздел', cgroup_project_id=%1")
                      .arg(w.projectId));
        // projectId + 1 is not the chosen project, so this section must not appear.
        w.db.exec(QStringLiteral("INSERT INTO cgroups SET cgroup_name='Чужой', cgroup_project_id=%1").arg(w.projectId + 1));
        // A child that arrives before its parent is left out, with its own child.
        w.db.exec(QStringLiteral("INSERT INTO csubjects SET csubject_id=100, csubject_pid=101, csubject_name='Рано'"));
        // Row 100 (pid 101) came before its parent 101, so 100 is dropped. 102 hangs under the
        // dropped 100 and goes too. 101 itself, with pid 0, becomes a root.
        w.db.exec(QStringLiteral("INSERT INTO csubjects SET csubject_id=101, csubject_pid=0, csubject_name='Поздний корень'"));
        w.db.exec(QStringLiteral("INSERT INTO csubjects SET csubject_id=102, csubject_pid=100, csubject_name='Под ранним'"));
        // pid 2 is the id of the seeded rubric "Интернет и компьютеры" (checked below), so 103
        // lands last among that rubric's children.
        w.db.exec(QStringLiteral("INSERT INTO csubjects SET csubject_id=103, csubject_pid=2, csubject_name='Под вторым'"));

        QTreeWidgetItem *catalogs = w.main->navigator->top(TopCatalogs);
        // Expanding is what builds the branch; the children checked below exist only after this
        // line.
        catalogs->setExpanded(true);
        // "Поздний корень" is the only extra root and comes first; its lost child is not there.
        QCOMPARE(childTexts(catalogs), (QStringList{"Поздний корень", "Доски объявлений", "Образование и наука",
                                                    "Культура и развлечения", "Интернет и компьютеры", "Бизнес и экономика",
                                                    "Фильтры пользователя", "Разделы пользователя", "Корзина"}));
        QTreeWidgetItem *filters = childNamed(catalogs, QStringLiteral("Фильтры пользователя"));
        QCOMPARE(childTexts(filters), (QStringList{"Добавить фильтр", "Ф1", "Ф2"}));
        // Filter nodes carry no id, so nodeId gives an empty optional for them.
        QVERIFY(!Navigator::nodeId(filters->child(1)));
        QTreeWidgetItem *sections = childNamed(catalogs, QStringLiteral("Разделы пользователя"));
        QCOMPARE(childTexts(sections), (QStringList{"Добавить раздел", "Мой раздел"}));
        // The section keeps the id 2 it was inserted with, the same number as the rubric below;
        // the type checks further down tell the two apart.
        QCOMPARE(Navigator::nodeId(sections->child(1)).value_or(-1), 2);
        QTreeWidgetItem *internet = childNamed(catalogs, QStringLiteral("Интернет и компьютеры"));
        QCOMPARE(Navigator::nodeId(internet).value_or(-1), 2);
        QCOMPARE(childTexts(internet),
                 (QStringList{"Веб-дизайн и хостинг", "Каталоги и поисковые системы", "Программное обеспечение", "Под вторым"}));
        // No children: 100 was dropped, and 102 went with it.
        QCOMPARE(childNamed(catalogs, QStringLiteral("Поздний корень"))->childCount(), 0);
        QVERIFY(Navigator::isFilterNode(filters->child(1)));
        QVERIFY(Navigator::isSectionNode(sections->child(1)));
        QVERIFY(!Navigator::isFilterNode(internet));

        // Collapsing puts the placeholder back; the next expansion rebuilds.
        catalogs->setExpanded(false);
        // Collapsing drops the built nodes and leaves the single placeholder.
        QCOMPARE(childTexts(catalogs), QStringList{"Добавить описание сайта"});
        // A row added while the branch is closed is picked up by the next build, since each
        // expansion reads the tables again.
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Ф3'"));
        catalogs->setExpanded(true);
        // "Добавить фильтр", Ф1, Ф2 and the new Ф3 make four.
        QCOMPARE(childTexts(childNamed(catalogs, QStringLiteral("Фильтры пользователя"))).size(), 4);

        // The project choice collapses the first six top nodes.
        QTreeWidgetItem *forums = w.main->navigator->top(TopForums);
        // Two more branches are opened so the project change has something to close.
        forums->setExpanded(true);
        w.main->navigator->top(TopRecommend)->setExpanded(true);
        // The switch must succeed, or the checks that follow would test nothing.
        QVERIFY(test::chooseAnotherProject(w));
        // The built branches go back to their placeholder.
        QCOMPARE(childTexts(catalogs), QStringList{"Добавить описание сайта"});
        QCOMPARE(childTexts(forums), QStringList{"Добавить пресс-релиз для форумов"});
        // The recommend node is closed but keeps its four fixed children, unlike the built
        // branches.
        QVERIFY(!w.main->navigator->top(TopRecommend)->isExpanded());
        QCOMPARE(w.main->navigator->top(TopRecommend)->childCount(), 4);
        // Neither the builds nor the project change showed a message.
        QVERIFY(p.messages.isEmpty());
    }

    // Dropping sgroups makes one query of the soft branch's build fail. The error is shown once,
    // with the query text at its start, and the nodes made before the failure stay in the tree.
    void failingBuildKeepsWhatWasAdded()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        w.db.exec(QStringLiteral("DROP TABLE sgroups"));
        QTreeWidgetItem *soft = w.main->navigator->top(TopSoft);
        soft->setExpanded(true);
        QCOMPARE(childTexts(soft), (QStringList{"Фильтры пользователя", "Разделы пользователя"}));
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Ошибка в запросе:SELECT * FROM sgroups")));
    }

    // A kind whose rubric table is empty still gets its filters and sections nodes. The top click
    // fills an empty list and shows no message.
    void kindWithoutRubrics()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        w.db.exec(QStringLiteral("DELETE FROM fsubjects"));
        QTreeWidgetItem *forums = w.main->navigator->top(TopForums);
        // The forums top click also emits forumsTopChosen, which the program's press-release
        // handler listens to. Cutting it off keeps this test to the navigator's own work.
        QObject::disconnect(w.main->navigator, &Navigator::forumsTopChosen, nullptr, nullptr);
        click(w, forums);
        QCOMPARE(childTexts(forums), (QStringList{"Фильтры пользователя", "Разделы пользователя"}));
        QCOMPARE(w.main->resources->count(), 0);
        QVERIFY(p.messages.isEmpty());
    }

    // A top node only opens its branch and shows the kind's help page; a rubric fills the list.
    // The rubric click then resets the window for the kind: tab and tool captions are set, the
    // selected resource and material are cleared, the help pane is hidden and there is no popup
    // menu. It also sorts the list on PR and sends the browser to the maker's start page.
    void rubricClickSetsUpTheWindowAndFillsTheList()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        // Both catalogs go into rubric 10; the PR values 1 and 6 make the sort visible.
        addCatalog(w, QStringLiteral("low.example"), QStringLiteral("1"), 10);
        addCatalog(w, QStringLiteral("high.example"), QStringLiteral("6"), 10);
        // State set beforehand so the clicks below can be seen resetting it: a selected resource,
        // a material name, the third page and a blank browser.
        w.ctx.setSelectedResource(77, QStringLiteral("old.example"));
        w.ctx.setCurrentMaterialName(QStringLiteral("Описание"));
        w.main->pcMain->setCurrentIndex(2);
        w.main->Web->setUrl(QUrl(QStringLiteral("about:blank")));

        QTreeWidgetItem *catalogs = w.main->navigator->top(TopCatalogs);
        click(w, catalogs);
        QVERIFY(catalogs->isExpanded());
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Catalogs);
        QCOMPARE(w.main->pcMain->currentIndex(), 0);
        QVERIFY(named<QWidget>(w.main.get(), "pnlHelp")->isVisibleTo(w.main.get()));
        // The help page is a local file named after the kind, in the program folder.
        QCOMPARE(w.main->wbHelp->url(), QUrl::fromLocalFile(w.ctx.AppDir + QStringLiteral("catalogs.htm")));
        // A top node is not a rubric, so the list stays empty.
        QCOMPARE(w.main->resources->count(), 0);

        QTreeWidgetItem *internet = childNamed(catalogs, QStringLiteral("Интернет и компьютеры"));
        QTreeWidgetItem *design = childNamed(internet, QStringLiteral("Веб-дизайн и хостинг"));
        // Back on page 2, so the rubric click's return to page 0 can be seen.
        w.main->pcMain->setCurrentIndex(2);
        // This rubric holds the two catalogs, both put in rubric 10 above.
        click(w, design);
        QCOMPARE(w.main->pcMain->currentIndex(), 0);
        QCOMPARE(w.main->pcMain->tabText(0), QStringLiteral("Каталоги, поисковики, доски"));
        QCOMPARE(w.main->pcMain->tabText(2), QStringLiteral("Добавить каталог, поисковик, доску"));
        QCOMPARE(w.main->tcWeb->tabText(1), QStringLiteral("Добавить сайт/объявление"));
        QCOMPARE(w.main->tcWeb->tabText(2), QStringLiteral("Проверить регистр."));
        QCOMPARE(w.main->tcWeb->tabText(3), QStringLiteral("Анализ сайта"));
        QCOMPARE(w.main->tbMaterialNew->text(), QStringLiteral("Новое описание"));
        QCOMPARE(named<QLabel>(w.main.get(), "pnlMaterialName")->text(), QStringLiteral(" Активное описание сайта:"));
        // These three bar items are hidden for catalogs; the forums click below shows two of them.
        QVERIFY(!toolbarWidgetShown(w, "pnlMaterialName"));
        QVERIFY(!toolbarWidgetShown(w, "pnlSP"));
        QVERIFY(!toolbarWidgetShown(w, "tbItems"));
        QVERIFY(w.ctx.SelectedResourceName().isEmpty());
        QCOMPARE(w.ctx.SelectedResourceId(), 0);
        QVERIFY(w.ctx.CurrentMaterialName().isEmpty());
        QVERIFY(!named<QWidget>(w.main.get(), "pnlHelp")->isVisibleTo(w.main.get()));
        // A rubric node has no popup menu; filter, section and forums nodes do.
        QCOMPARE(w.main->navigator->popupMenu(), nullptr);
        // The list, re-sorted on PR, and the start page.
        QCOMPARE(w.main->resources->count(), 2);
        // high.example (PR 6) comes before low.example (PR 1), so the sort is descending on PR.
        QCOMPARE(w.main->resources->subItem(0, 1), QStringLiteral("high.example"));
        QCOMPARE(w.main->lvLinks->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("*PR"));
        // The browser went from about:blank to the maker's start page.
        QCOMPARE(w.main->Web->url().toString(), w.makerStart());
        QVERIFY(p.messages.isEmpty());

        // The forums branch: the press-release list shows, its change handler runs
        // on the top node, and the popup menu is the forums one.
        int pressReleaseChanges = 0;
        // The program's own handler is removed and a counter put in its place, to see how often
        // the clicks emit the signal.
        QObject::disconnect(w.main->navigator, &Navigator::forumsTopChosen, nullptr, nullptr);
        QObject::connect(w.main->navigator, &Navigator::forumsTopChosen, w.main.get(), [&] { ++pressReleaseChanges; });
        QTreeWidgetItem *forums = w.main->navigator->top(TopForums);
        click(w, forums);
        QCOMPARE(pressReleaseChanges, 1);
        QVERIFY(!catalogs->isExpanded()); // single expand
        // Closing the other branch also throws its built nodes away.
        QCOMPARE(childTexts(catalogs), QStringList{"Добавить описание сайта"});
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Forums);
        // Forums show the bar items that catalogs hid.
        QVERIFY(toolbarWidgetShown(w, "pnlSP"));
        QVERIFY(toolbarWidgetShown(w, "pnlMaterialName"));
        QCOMPARE(w.main->tbMaterialNew->text(), QStringLiteral(" Новое объявление"));
        QCOMPARE(w.main->tcWeb->tabText(0), QStringLiteral("Разместить объявление"));
        // The forums top node already carries the forums popup menu.
        QCOMPARE(w.main->navigator->popupMenu(), w.main->pmForums);
        QCOMPARE(w.main->wbHelp->url(), QUrl::fromLocalFile(w.ctx.AppDir + QStringLiteral("forums.htm")));
        // A rubric under forums does not emit the signal again (the count stays 1), and the menu
        // stays the forums one.
        click(w, childNamed(forums, QStringLiteral("Компьютеры и интернет")));
        QCOMPARE(pressReleaseChanges, 1);
        QCOMPARE(w.main->navigator->popupMenu(), w.main->pmForums);
    }

    // Which popup menu the tree offers depends on the node last clicked: pmFilter for a filter,
    // none for a rubric, pmGroups for a section. Expanding any node clears it.
    void popupMenusByNode()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        w.db.exec(QStringLiteral("INSERT INTO sfilters SET sfilter_name='Все'"));
        w.db.exec(QStringLiteral("INSERT INTO sgroups SET sgroup_name='Мой', sgroup_project_id=%1").arg(w.projectId));
        QTreeWidgetItem *soft = w.main->navigator->top(TopSoft);
        click(w, soft);
        QTreeWidgetItem *filterNode = childNamed(childNamed(soft, QStringLiteral("Фильтры пользователя")), QStringLiteral("Все"));
        click(w, filterNode);
        QCOMPARE(w.main->navigator->popupMenu(), w.main->pmFilter);
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Soft);
        QCOMPARE(w.main->resources->count(), 0); // only the reserved row, which a filter leaves out
        click(w, childNamed(soft, QStringLiteral("Мультимедиа")));
        QCOMPARE(w.main->navigator->popupMenu(), nullptr);
        click(w, childNamed(childNamed(soft, QStringLiteral("Разделы пользователя")), QStringLiteral("Мой")));
        QCOMPARE(w.main->navigator->popupMenu(), w.main->pmGroups);
        // Expanding any node removes the popup menu.
        childNamed(soft, QStringLiteral("Мультимедиа"))->setExpanded(true);
        QCOMPARE(w.main->navigator->popupMenu(), nullptr);
        // A rubric in the soft branch shows the reserved row when it is linked.
        click(w, childNamed(soft, QStringLiteral("Корзина")));
        QCOMPARE(w.main->resources->count(), 1);
        QVERIFY(p.messages.isEmpty());
    }

    // The recommend node's children, subscribe and help open pages and do not switch the kind; it
    // stays the Soft set by the first click. The recommend top itself opens nothing.
    void linkNodes()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        Navigator &nav = *w.main->navigator;
        click(w, nav.top(TopSoft));
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Soft);
        // The recommend top opens no page; only its children do.
        click(w, nav.top(TopRecommend));
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Soft);
        QVERIFY(p.openedUrls.isEmpty());
        click(w, childNamed(nav.top(TopRecommend), QStringLiteral("Выбор хостинга - лучшие хостинг компании")));
        // Subscribe shows its notice first, then opens the registration page.
        click(w, nav.top(TopSubscribe));
        click(w, nav.top(TopHelp));
        // One URL per link click, in click order: hosting, registration, forum.
        QCOMPARE(p.openedUrls.size(), 3);
        QCOMPARE(p.openedUrls[0], w.ctx.makerUrl(QStringLiteral("/pad/Hosting.php")));
        QCOMPARE(p.openedUrls[1], w.ctx.makerUrl(QStringLiteral("/index.php?action=register")));
        QCOMPARE(p.openedUrls[2], w.ctx.makerUrl(QStringLiteral("/index.php?action=forum")));
        QCOMPARE(p.messages,
                 QStringList{"Для подписки на бесплатные обновления необходимо зарегистрироваться на форуме программы!\r"
                             "Нажмите на OK и перейдете на страницу регистрации на форуме..."});
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Soft);
    }

    // The contacts branch hands its work to whatever is connected to the navigator's signals:
    // contactsExpanded builds the branch, contactsClicked handles the click, and contactsTopChosen
    // runs on the top node. With counters connected, the click swaps the main pages for the
    // contacts view and renames tabs.
    void contactsBranchCallsItsView()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        // A three-page tab widget under the main window, hidden and set as pcContacts. The click
        // must show it and rename its first tab.
        auto *contacts = new QTabWidget(w.main.get());
        contacts->setObjectName(QStringLiteral("pcContacts"));
        w.main->pcContacts = contacts;
        for (int i = 0; i < 3; ++i)
            contacts->addTab(new QWidget, QString());
        contacts->hide();
        int built = 0, clicked = 0, letterChanges = 0;
        Navigator &nav = *w.main->navigator;
        // The program's handlers are removed first, so only the counters run.
        for (const auto signal : {&Navigator::contactsExpanded, &Navigator::contactsClicked})
            QObject::disconnect(&nav, signal, nullptr, nullptr);
        QObject::disconnect(&nav, &Navigator::contactsTopChosen, nullptr, nullptr);
        // The build handler takes the top's single child out with takeChild and deletes it, since
        // a taken child no longer belongs to the tree, then adds one node of its own.
        QObject::connect(&nav, &Navigator::contactsExpanded, &nav, [&](QTreeWidgetItem *top) {
            ++built;
            delete top->takeChild(0);
            top->addChild(Navigator::makeNode(QStringLiteral("Раздел"), 0, Navigator::PlainNode, 5));
        });
        QObject::connect(&nav, &Navigator::contactsClicked, &nav, [&](QTreeWidgetItem *) { ++clicked; });
        QObject::connect(&nav, &Navigator::contactsTopChosen, &nav, [&] { ++letterChanges; });
        // One click expands the node, which runs the build handler, then runs the click handler
        // and the top handler, each once.
        click(w, nav.top(TopContacts));
        QCOMPARE(built, 1);
        QCOMPARE(clicked, 1);
        QCOMPARE(letterChanges, 1);
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Contacts);
        // Contacts hide the main pages and show their own view.
        QVERIFY(!w.main->pcMain->isVisibleTo(w.main.get()));
        QVERIFY(contacts->isVisibleTo(w.main.get()));
        QCOMPARE(contacts->tabText(0), QStringLiteral("Контакты для рассылки"));
        QCOMPARE(w.main->tcWeb->tabText(0), QStringLiteral("Главная"));
        QCOMPARE(nav.popupMenu(), w.main->pmContacts);

        // Back to a resource kind after the contacts view hid the bottom panel:
        // the panel gets its height back once a list is filled.
        w.ctx.SavedBrowserHeight = 240;
        // The catalogs top swaps the views back: pcMain shows again and the contacts view hides.
        click(w, nav.top(TopCatalogs));
        QVERIFY(w.main->pcMain->isVisibleTo(w.main.get()));
        QVERIFY(!contacts->isVisibleTo(w.main.get()));
        QCOMPARE(w.ctx.SavedBrowserHeight, 240); // no list yet
        // A rubric fills a list, and the saved height is then set to -1.
        click(w, childNamed(nav.top(TopCatalogs), QStringLiteral("Бизнес и экономика")));
        QCOMPARE(w.ctx.SavedBrowserHeight, -1);
        // Leaving contacts closed that branch: the node the build handler added is gone, and the
        // placeholder is back.
        QCOMPARE(childTexts(nav.top(TopContacts)), QStringList{"Добавить раздел"});
        QVERIFY(p.messages.isEmpty());
    }

    // A section is added through an input box on the "Добавить раздел" node. The name must not be
    // blank or repeat a section of the project. The new node is appended, made current and run,
    // and it holds the new row's id.
    void addSection()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        Navigator &nav = *w.main->navigator;
        QTreeWidgetItem *catalogs = nav.top(TopCatalogs);
        click(w, catalogs);
        QTreeWidgetItem *sections = childNamed(catalogs, QStringLiteral("Разделы пользователя"));
        QTreeWidgetItem *add = childNamed(sections, QStringLiteral("Добавить раздел"));

        // Cancel and an empty name add nothing; blanks only are refused.
        p.inputs = {std::nullopt, QString(), QStringLiteral("   ")};
        // The three clicks use the three answers in turn: cancel, an empty name, blanks. Only the
        // blanks bring a message; cancel and the empty name end quietly.
        click(w, add);
        click(w, add);
        click(w, add);
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cgroups")), QStringLiteral("0"));
        // Each click opened the box, whatever it returned.
        QCOMPARE(p.inputCaptions,
                 (QStringList{"Добавление нового раздела", "Добавление нового раздела", "Добавление нового раздела"}));
        QCOMPARE(p.messages, QStringList{"Название раздела не может быть пустым!"});
        p.messages.clear();

        // Quotes in the name reach the table as typed, and the row is tied to the chosen project.
        p.inputs = {QStringLiteral("Новый \"раздел\"")};
        click(w, add);
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cgroup_name, cgroup_project_id FROM cgroups")),
                 QStringList{QStringLiteral("Новый \"раздел\"|%1").arg(w.projectId)});
        // The new node is the last child of the sections node.
        QTreeWidgetItem *added = sections->child(sections->childCount() - 1);
        QCOMPARE(added->text(0), QStringLiteral("Новый \"раздел\""));
        QCOMPARE(w.main->trvFilters->currentItem(), added);
        // The node carries the new row's id at once.
        const int id = w.db.scalar(QStringLiteral("SELECT cgroup_id FROM cgroups")).toInt();
        QCOMPARE(Navigator::nodeId(added).value_or(-1), id);
        // A new section has no resources yet.
        QCOMPARE(w.main->resources->count(), 0);
        QCOMPARE(nav.popupMenu(), w.main->pmGroups);

        // The same name again in this project is refused.
        p.inputs = {QStringLiteral("Новый \"раздел\"")};
        // The duplicate check compares with this project's sections, so the row count stays 1.
        click(w, add);
        QCOMPARE(p.messages, QStringList{"Раздел с таким названием уже существует! Придумайте другое название раздела!"});
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cgroups")), QStringLiteral("1"));

        // A resource ticked into it from the list's menu is listed by it,
        // with no rebuild of the branch.
        addCatalog(w, QStringLiteral("member.example"), QStringLiteral("1"), 7);
        // "Финансы и банки" is the rubric with id 7, where member.example was put; it is row 0 of
        // the list.
        click(w, childNamed(childNamed(catalogs, QStringLiteral("Бизнес и экономика")), QStringLiteral("Финансы и банки")));
        w.main->resources->selectRow(0);
        // The list's section menu holds an item for each section of the project, here only the one
        // added above.
        QMenu *menu = test::openSectionMenu(w);
        QCOMPARE(test::sectionItems(menu).size(), 1);
        QVERIFY(test::chooseInMenu(menu, test::sectionItems(menu).first()->text()));
        // The section now lists the resource without its branch being rebuilt.
        click(w, added);
        QCOMPARE(w.main->resources->count(), 1);
        QCOMPARE(w.main->resources->subItem(0, SubName), QStringLiteral("member.example"));
    }

    // The name for a new filter comes from an input box, a row with default values is written, and
    // the filter editor opens in add mode. The editor is answered with Rejected, yet the row and
    // node stay. A handler on filterAdded can take the editor's place, and a filter whose row is
    // gone lists nothing.
    void addFilter()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        addCatalog(w, QStringLiteral("one.example"), QStringLiteral("3"), 7);
        addCatalog(w, QStringLiteral("two.example"), QStringLiteral("5"), 8);
        // The filter editor window as the program creates it.
        w.main->filters->attachEditor(new TfrmFilter(w.ctx, w.main.get(), w.main.get()));
        QString modeSeen, nameSeen;
        core::Kind kindSeen = core::Kind::None;
        // The dialog script reads what the editor was given through its properties, then closes it
        // with Rejected.
        p.dialogs = {[&](QDialog *d) {
            modeSeen = d->property("EditMode").toString();
            nameSeen = d->property("FilterName").toString();
            kindSeen = d->property("Kind").value<core::Kind>();
            return int(QDialog::Rejected);
        }};

        Navigator &nav = *w.main->navigator;
        QTreeWidgetItem *catalogs = nav.top(TopCatalogs);
        click(w, catalogs);
        QTreeWidgetItem *filters = childNamed(catalogs, QStringLiteral("Фильтры пользователя"));
        p.inputs = {QStringLiteral("Хорошие")};
        click(w, childNamed(filters, QStringLiteral("Добавить фильтр")));
        // The editor opened once, named frmFilter, in add mode for the catalogs kind, with the
        // name from the box.
        QCOMPARE(p.dialogsShown, QStringList{"frmFilter"});
        QCOMPARE(modeSeen, QStringLiteral("add"));
        QCOMPARE(nameSeen, QStringLiteral("Хорошие"));
        QCOMPARE(kindSeen, core::Kind::Catalogs);
        // Cancelled editor: the filter stays, with defaults that select everything.
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cfilter_name, cfilter_tic, cfilter_pr FROM cfilters")),
                 QStringList{"Хорошие|-1|-1"});
        QTreeWidgetItem *added = filters->child(filters->childCount() - 1);
        QCOMPARE(added->text(0), QStringLiteral("Хорошие"));
        QCOMPARE(w.main->trvFilters->currentItem(), added);
        QCOMPARE(nav.popupMenu(), w.main->pmFilter);
        // With -1 for TIC and PR both catalogs are listed: two.example (PR 5) ahead of one.example
        // (PR 3).
        QCOMPARE(w.main->resources->count(), 2);
        QCOMPARE(w.main->resources->subItem(0, 1), QStringLiteral("two.example"));

        // Blanks only are refused; a name already in the table is refused.
        p.inputs = {QStringLiteral(" \t ")};
        // Blanks with a tab in them count as empty too.
        click(w, childNamed(filters, QStringLiteral("Добавить фильтр")));
        QCOMPARE(p.messages, QStringList{"Название фильтра не может быть пустым!"});
        p.messages.clear();
        p.inputs = {QStringLiteral("Хорошие")};
        click(w, childNamed(filters, QStringLiteral("Добавить фильтр")));
        QCOMPARE(p.messages, QStringList{"Такой фильтр уже существует, нужно придумать другое название фильтра!"});
        // Both names were refused before the editor, so dialogsShown stays at one.
        QCOMPARE(p.dialogsShown.size(), 1);

        // A filter editor of its own takes over the "add" call.
        QString hooked;
        // Every earlier connection of filterAdded goes, so only this lambda runs for the new name.
        QObject::disconnect(&nav, &Navigator::filterAdded, nullptr, nullptr);
        QObject::connect(&nav, &Navigator::filterAdded, &nav, [&](const QString &name) {
            hooked = name;
            w.db.exec(QStringLiteral("UPDATE cfilters SET cfilter_pr='4' WHERE cfilter_name='Лучшие'"));
        });
        p.inputs = {QStringLiteral("Лучшие")};
        click(w, childNamed(filters, QStringLiteral("Добавить фильтр")));
        QCOMPARE(hooked, QStringLiteral("Лучшие"));
        // The list is filled after the handler, from the row as the handler left it: with
        // cfilter_pr at 4, only one of the two catalogs (PR 3 and PR 5) is left.
        QCOMPARE(w.main->resources->count(), 1);

        // A filter whose row was removed meanwhile: an empty list, no message.
        w.db.exec(QStringLiteral("DELETE FROM cfilters WHERE cfilter_name='Хорошие'"));
        // The node is still in the tree though its row is gone. The click lists nothing, and the
        // message count stays at the one from the duplicate name.
        click(w, childNamed(filters, QStringLiteral("Хорошие")));
        QCOMPARE(w.main->resources->count(), 0);
        QCOMPARE(p.messages.size(), 1);
    }

    // Real mouse events on the shown window. A left click selects and runs a node; a right click
    // changes nothing. A left click below an open branch still reaches the node under the mouse
    // after that branch closes.
    void mouseClicks()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        QTreeWidget *t = w.main->trvFilters;
        Navigator &nav = *w.main->navigator;
        w.main->show();
        // Mouse positions need a window on screen, so the test waits until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w.main.get()));
        // The node is scrolled into view first, so the centre of its rectangle lies inside the
        // viewport.
        auto centre = [&](QTreeWidgetItem *n) {
            t->scrollToItem(n);
            return t->visualItemRect(n).center();
        };
        // A left click selects, opens the branch and runs the handler.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, centre(nav.top(TopSoft)));
        QCOMPARE(t->currentItem(), nav.top(TopSoft));
        QVERIFY(nav.top(TopSoft)->isExpanded());
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Soft);
        // More than two children shows the real branch replaced the single child it had before.
        QVERIFY(nav.top(TopSoft)->childCount() > 2);

        // A right click on another node leaves the selection as it was.
        QTest::mouseClick(t->viewport(), Qt::RightButton, {}, centre(nav.top(TopHelp)));
        // Right button: the selection does not change, and the help node opens no URL.
        QCOMPARE(t->currentItem(), nav.top(TopSoft));
        QVERIFY(p.openedUrls.isEmpty());

        // A node below the open branch: the branch closes after the click, and
        // the click lands on the node that was under the mouse.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, centre(nav.top(TopHelp)));
        QCOMPARE(t->currentItem(), nav.top(TopHelp));
        QVERIFY(!nav.top(TopSoft)->isExpanded());
        QCOMPARE(childTexts(nav.top(TopSoft)), QStringList{"Добавить описание сайта"});
        // Only the help node's forum page was opened, once.
        QCOMPARE(p.openedUrls, QList<QUrl>{w.ctx.makerUrl(QStringLiteral("/index.php?action=forum"))});
        w.main->hide();
    }

    // A move by the keys runs the node's click as the mouse does: the list,
    // the kind, the popup menu, the add nodes.
    void keyboardMovesRunTheClick()
    {
        // board.example sits in rubric 17 ("Общероссийские доски") and is also linked into the
        // section "Мой"; other.example sits in rubric 7. So the rubric lists one catalog, the
        // filter "Все" lists both, and the section lists one.
        Workbench &w = fixture();
        ScriptedPrompt p;
        const int board = addCatalog(w, QStringLiteral("board.example"), QStringLiteral("1"), 17);
        addCatalog(w, QStringLiteral("other.example"), QStringLiteral("2"), 7);
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Все'"));
        w.db.exec(QStringLiteral("INSERT INTO cgroups SET cgroup_name='Мой', cgroup_project_id=%1").arg(w.projectId));
        // LAST_INSERT_ID() is the id of the cgroups row just inserted on the same connection,
        // which links board.example to "Мой".
        w.db.exec(
            QStringLiteral("INSERT INTO cgroups2catalogs SET cg2c_cgroup_id=LAST_INSERT_ID(), cg2c_catalog_id=%1").arg(board));
        QVERIFY(test::showMain(w));
        QTreeWidget *t = w.main->trvFilters;
        Navigator &nav = *w.main->navigator;
        test::clickNode(w, nav.top(TopSoft));
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Soft);
        t->setFocus();
        // The names are sorted, so the list's own order does not matter in these checks.
        auto listed = [&] {
            QStringList names;
            for (int i = 0; i < w.main->resources->count(); ++i)
                names << w.main->resources->subItem(i, SubName);
            names.sort();
            return names;
        };
        // Presses Down until the named node is current, at most 60 times so a missing node cannot
        // hang the test. The result tells whether it got there.
        auto downTo = [&](const QString &text) {
            for (int i = 0; i < 60 && (!t->currentItem() || t->currentItem()->text(0) != text); ++i)
                QTest::keyClick(t, Qt::Key_Down);
            return t->currentItem() && t->currentItem()->text(0) == text;
        };

        // The soft branch closed by the Left key, then Down to the catalogs
        // and on to a rubric.
        QTest::keyClick(t, Qt::Key_Left);
        QVERIFY(!nav.top(TopSoft)->isExpanded());
        // Down onto a top node runs its click. That opens the catalogs branch, so the Downs that
        // follow walk into it.
        QVERIFY(downTo(QStringLiteral("Каталоги, поисковики, доски объявлений")));
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Catalogs);
        QCOMPARE(w.main->pcMain->tabText(0), QStringLiteral("Каталоги, поисковики, доски"));
        QVERIFY(downTo(QStringLiteral("Общероссийские доски")));
        QCOMPARE(listed(), QStringList{"board.example"});
        QCOMPARE(w.main->Web->url().toString(), w.makerStart());
        // A filter, passing "Добавить фильтр", which opens no box on the way.
        p.inputs = {std::nullopt, std::nullopt};
        // The two empty answers are there only for boxes that must not open; inputCaptions is
        // checked empty below.
        QVERIFY(downTo(QStringLiteral("Все")));
        QCOMPARE(nav.popupMenu(), w.main->pmFilter);
        // A filter with only a name lists both catalogs.
        QCOMPARE(listed(), (QStringList{"board.example", "other.example"}));
        // A section, passing "Добавить раздел".
        QVERIFY(downTo(QStringLiteral("Мой")));
        QCOMPARE(nav.popupMenu(), w.main->pmGroups);
        QCOMPARE(listed(), QStringList{"board.example"});
        QVERIFY(p.inputCaptions.isEmpty());
        // Home: the soft branch's top node; the catalogs' list goes.
        QTest::keyClick(t, Qt::Key_Home);
        // Home goes to the first top node and runs it: the kind becomes Soft, catalogs close and
        // their list is cleared.
        QCOMPARE(t->currentItem(), nav.top(TopSoft));
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Soft);
        QCOMPARE(w.main->resources->count(), 0);
        QVERIFY(!nav.top(TopCatalogs)->isExpanded());
        QVERIFY(p.messages.isEmpty());
    }

    // The navigator moves only when the user moves it. The focus arriving by
    // Tab chooses nothing. An add node reached by the arrow keys is only
    // current; Enter or Space opens its box, and the node the box adds is
    // current and highlighted, the next Down going on from it.
    void keysOpenAnAddNodeOnlyByEnterOrSpace()
    {
        // any.example in rubric 7 and a filter "Все" give the catalogs branch a list and a filter
        // node. filterAdded goes to a recorder, so a new filter opens no editor.
        Workbench &w = fixture();
        ScriptedPrompt p;
        addCatalog(w, QStringLiteral("any.example"), QStringLiteral("1"), 7);
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Все'"));
        QVERIFY(test::showMain(w));
        QTreeWidget *t = w.main->trvFilters;
        Navigator &nav = *w.main->navigator;
        QStringList edited;
        QObject::disconnect(&nav, &Navigator::filterAdded, nullptr, nullptr);
        QObject::connect(&nav, &Navigator::filterAdded, &nav, [&](const QString &name) { edited << name; });

        // Tab from the widget before the tree.
        QWidget *before = t->previousInFocusChain();
        // Walks back along the focus chain to the nearest widget that would take Tab focus:
        // visible, enabled, with TabFocus in its policy and no focus proxy. Coming back round to
        // the tree means there is none.
        while (
            before != t
            && !(before->isVisible() && before->isEnabled() && (before->focusPolicy() & Qt::TabFocus) && !before->focusProxy()))
            before = before->previousInFocusChain();
        QVERIFY(before != t);
        // The window is made active and waited for before the Tab, so the focus change is a real
        // one.
        QApplication::setActiveWindow(w.main.get());
        QVERIFY(QTest::qWaitForWindowActive(w.main.get()));
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        // Tab gave the tree focus but chose nothing: no kind, no open branch, no selection and no
        // list.
        QCOMPARE(QApplication::focusWidget(), t);
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::None);
        QVERIFY(!nav.top(TopSoft)->isExpanded());
        QVERIFY(t->selectedItems().isEmpty());
        QCOMPARE(w.main->resources->count(), 0);

        auto downTo = [&](const QString &text) {
            for (int i = 0; i < 60 && (!t->currentItem() || t->currentItem()->text(0) != text); ++i)
                QTest::keyClick(t, Qt::Key_Down);
            return t->currentItem() && t->currentItem()->text(0) == text;
        };
        auto current = [&] { return t->currentItem() ? t->currentItem()->text(0) : QString(); };
        auto highlighted = [&] {
            QStringList out;
            for (QTreeWidgetItem *n : t->selectedItems())
                out << n->text(0);
            return out;
        };
        // Down chooses the catalogs; the walk stops on "Добавить фильтр" and
        // opens nothing.
        p.inputs = {std::nullopt, std::nullopt, std::nullopt};
        // The first Down from this state lands on the catalogs top and runs it.
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Catalogs);
        // The walk stops on the add node, and none of the three empty answers is used.
        QVERIFY(downTo(QStringLiteral("Добавить фильтр")));
        QVERIFY(p.inputCaptions.isEmpty());
        QVERIFY(edited.isEmpty());
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cfilters")), QStringLiteral("1"));

        // Enter opens its box; the new filter is current and highlighted, with its list.
        p.inputs = {QStringLiteral("Новый")};
        // Return opens the add box. The name goes to the recorder, the new node becomes current
        // and selected, and its list holds the one catalog.
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(p.inputCaptions, QStringList{"Добавление нового фильтра"});
        QCOMPARE(edited, QStringList{"Новый"});
        QCOMPARE(current(), QStringLiteral("Новый"));
        QCOMPARE(highlighted(), QStringList{"Новый"});
        QCOMPARE(nav.popupMenu(), w.main->pmFilter);
        QCOMPARE(w.main->resources->count(), 1);
        // The new node is the last in the filters branch, so Down goes on to the sections node.
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("Разделы пользователя"));
        QCOMPARE(highlighted(), QStringList{"Разделы пользователя"});

        // "Добавить раздел": only current; Space opens its box.
        p.inputs = {std::nullopt};
        // Down onto the add node opens nothing; there is still one caption.
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("Добавить раздел"));
        QCOMPARE(p.inputCaptions.size(), 1);
        p.inputs = {QStringLiteral("Мой раздел")};
        // Space opens the box as Return does.
        QTest::keyClick(t, Qt::Key_Space);
        QCOMPARE(p.inputCaptions, (QStringList{"Добавление нового фильтра", "Добавление нового раздела"}));
        QCOMPARE(current(), QStringLiteral("Мой раздел"));
        QCOMPARE(highlighted(), QStringList{"Мой раздел"});
        QCOMPARE(nav.popupMenu(), w.main->pmGroups);
        QTest::keyClick(t, Qt::Key_Down);
        // The new section is the last under the sections node, so Down reaches the trash.
        QCOMPARE(current(), QStringLiteral("Корзина"));
        // Up onto the add node again leaves it shut; Enter on any node runs
        // it as a click on it does.
        QTest::keyClick(t, Qt::Key_Up);
        // Up from the trash gives the sections node, not the section inside it, so that branch was
        // closed. The next Down goes back into it, to its add node, which again stays shut.
        QCOMPARE(current(), QStringLiteral("Разделы пользователя"));
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("Добавить раздел"));
        QCOMPARE(p.inputCaptions.size(), 2);
        // Passing the add node on the way opens nothing.
        QVERIFY(downTo(QStringLiteral("Корзина")));
        // Return on a plain node runs it and keeps it current and selected.
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(current(), QStringLiteral("Корзина"));
        QCOMPARE(highlighted(), QStringList{"Корзина"});
        QVERIFY(p.messages.isEmpty());
        // Only the section added with Space exists.
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cgroups")), QStringLiteral("1"));
    }

    // The record editor asks about its unsaved edits when a move by the keys
    // leaves it; when it keeps its page, the node that was current stays.
    void keyboardMoveTheEditorRefusesGoesBack()
    {
        // a.example goes into rubric 7 ("Финансы и банки") and b.example into rubric 8 ("Торговля
        // и магазины", the node after it). a.example is opened in the record editor on page 1 and
        // given an unsaved edit with no rubric left.
        Workbench &w = fixture();
        ScriptedPrompt p;
        QVERIFY(QFile::copy(QStringLiteral(QV_SOURCE_DIR "/data/catalogs.shbl"), w.ctx.AppDir + QStringLiteral("catalogs.shbl")));
        w.ctx.setCurrentUserId(1);
        addCatalog(w, QStringLiteral("a.example"), QStringLiteral("1"), 7);
        addCatalog(w, QStringLiteral("b.example"), QStringLiteral("1"), 8);
        QVERIFY(test::showMain(w));
        QTreeWidget *t = w.main->trvFilters;
        Navigator &nav = *w.main->navigator;
        test::clickNode(w, nav.top(TopCatalogs));
        QTreeWidgetItem *business = childNamed(nav.top(TopCatalogs), QStringLiteral("Бизнес и экономика"));
        test::clickNode(w, business);
        QTreeWidgetItem *finance = childNamed(business, QStringLiteral("Финансы и банки"));
        test::clickNode(w, finance);
        QVERIFY(test::clickResource(w, QStringLiteral("a.example")));
        QTabBar *tabs = w.main->pcMain->tabBar();
        // Page 1 opens by a click on its tab; the editor then holds a loaded record.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QVERIFY(w.main->records->loadedId() > 0);
        // An edit, and no rubric left: the save is refused.
        auto *grid = test::named<QTableWidget>(w.main->pcMain, "vlCatalog");
        // The cell in column 1 of the row showing "Описание сайта" gets new text.
        QVERIFY(test::typeInCell(grid, test::rowShowing(grid, 0, QStringLiteral("Описание сайта")), 1, QStringLiteral("EDITED")));
        auto *rubrics = test::named<controls::TmirzTreeView>(w.main->pcMain, "trvSubjects");
        // Space toggles each "Финансы и банки" node of the rubric tree. a.example was linked to
        // that rubric only, so afterwards it has none.
        for (QTreeWidgetItem *n : rubrics->findItems(QStringLiteral("Финансы и банки"), Qt::MatchExactly | Qt::MatchRecursive)) {
            QVERIFY(test::keyToItem(rubrics, n));
            QTest::keyClick(rubrics, Qt::Key_Space);
        }
        QVERIFY(w.ctx.LinkEditUnsaved);

        t->setFocus();
        // Yes to the unsaved-edits question asks for a save. The save fails for want of a rubric,
        // so the move is undone: the finance node stays current, page 1 stays, and the list still
        // shows a.example.
        p.answers = {true};
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(p.questions.size(), 1);
        QCOMPARE(p.messages, QStringList{"Не выбран раздел ссылки!"});
        QCOMPARE(t->currentItem(), finance);
        QCOMPARE(w.main->pcMain->currentIndex(), 1);
        QCOMPARE(w.main->resources->count(), 1);
        QCOMPARE(w.main->resources->subItem(0, SubName), QStringLiteral("a.example"));

        // "Нет": the edits are dropped and the move goes ahead.
        p.answers = {false};
        // No drops the edits. Down then reaches rubric 8, lists b.example and goes back to page 0.
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(t->currentItem()->text(0), QStringLiteral("Торговля и магазины"));
        QCOMPARE(w.main->pcMain->currentIndex(), 0);
        QCOMPARE(w.main->resources->subItem(0, SubName), QStringLiteral("b.example"));
    }

    // A click that starts a second click from inside its own handler: the inner trvFiltersClick is
    // ignored, and the outer click completes with the kind set to Forums.
    void reentrantClickIsDropped()
    {
        Workbench &w = fixture();
        ScriptedPrompt p;
        Navigator &nav = *w.main->navigator;
        int nested = 0;
        QObject::disconnect(&nav, &Navigator::forumsTopChosen, nullptr, nullptr);
        QObject::connect(&nav, &Navigator::forumsTopChosen, &nav, [&] {
            ++nested;
            nav.trvFiltersClick(); // what the press-release list does; dropped here
        });
        // The counter staying at 1 shows the inner call did not emit the signal again.
        click(w, nav.top(TopForums));
        QCOMPARE(nested, 1);
        QCOMPARE(w.ctx.CurrentKind(), core::Kind::Forums);
    }
};

// QTEST_MAIN makes the application object and runs the private slots in the order declared,
// initTestCase first.
QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
