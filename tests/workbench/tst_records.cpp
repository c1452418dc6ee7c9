// The record editor on the main window over the test database: adding a
// resource by its address, loading and saving a record with its rubrics, the
// unsaved-edit question and the upload offer against a local service.
#include "support/fixturetest.h"
#include "support/httpserver.h"
#include "support/kindtables.h"
#include "support/paste.h"
#include "support/scriptedprompt.h"
#include "support/secondcopy.h"
#include "support/widgets.h"
#include "workbench/browserpane.h"
#include "workbench/recordeditor.h"
#include "workbench/resourcelist.h"
#include "workbench/resourcelist_logic.h"
#include "workbench/tfrmtobaza.h"
#include "workbenchfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QWebEngineView>
#include <QtTest>

#include "controls/tmirztreeview.h"
#include "core/http.h"

using namespace qv::workbench;
using qv::test::HttpScript;
using qv::test::HttpServer;
using qv::test::KindTables;
using qv::test::kindTables;
using qv::test::ScriptedPrompt;
using qv::test::Workbench;

namespace {

// A workbench whose maker is a local HTTP server, with the catalogs template
// beside the program.
struct Records {
    // The server's address is written into the config as the maker host, so uploads go to it and
    // each test can read the requests it received.
    HttpServer server;
    std::unique_ptr<Workbench> w;
    // The upload window has the main window as its parent and is attached to the editor below,
    // which lets a save that writes show it as the offer.
    TfrmToBaza *upload = nullptr;
    // Whether the main window was exposed. save() does nothing without it, because the clicks need
    // a window on screen.
    bool onScreen = false;

    Records()
    {
        // The server listens first, so it has the port that baseUrl reports when the config is
        // written below.
        server.listen();
        w = std::make_unique<Workbench>();
        // Templates of all three kinds are copied because some tests switch the current kind. A
        // template the editor needs but cannot find makes opening the edit page fail, as
        // loadShowsTheRowTicksAndFlags shows.
        for (const char *kind : {"catalogs", "forums", "soft"})
            QFile::copy(QStringLiteral(QV_SOURCE_DIR "/data/") + QLatin1String(kind) + QStringLiteral(".shbl"),
                        w->ctx.AppDir + QLatin1String(kind) + QStringLiteral(".shbl"));
        // The config is written with a single [Hosts] section that names the server as maker. If
        // the file cannot be opened, nothing is written.
        QFile ini(w->ctx.configPath());
        if (ini.open(QIODevice::WriteOnly))
            ini.write(("[Hosts]\nmaker=" + server.baseUrl() + "\n").toUtf8());
        ini.close();
        // ConfigIni opens the file after the write, so it reads the maker address just stored.
        w->ctx.ConfigIni.open(w->ctx.configPath());
        w->ctx.setCurrentKind(qv::core::Kind::Catalogs);
        w->ctx.setCurrentUserId(1);
        upload = new TfrmToBaza(w->ctx, w->main.get());
        // A two-second timeout keeps the hanging-reply case short. uploadOutcomes expects "(2 с)"
        // in its message, so both values change together.
        upload->client()->setTimeoutMs(2000);
        // Once the dialog is attached, a save that writes offers the upload through it, which is
        // what save() counts.
        editor().attachUpload(upload);
        // On screen, where the user clicks the buttons and boxes.
        w->main->show();
        // The exposure result is stored rather than verified, since a constructor cannot fail a
        // test. save() then refuses to click while it is false.
        onScreen = QTest::qWaitForWindowExposed(w->main.get());
    }
    RecordEditor &editor() { return *w->main->records; }
    // The record pages' widget named `name`.
    template <class T>
    T *named(const char *name)
    {
        // Widgets are looked up under pcMain, the tab widget that holds the list page (0), the
        // edit page (1) and the add page (2).
        return qv::test::named<T>(w->main->pcMain, name);
    }
    // The record's field grid: column 0 holds labels, column 1 holds values, as rowOf and value
    // read them.
    QTableWidget *grid() { return named<QTableWidget>("vlCatalog"); }
    qv::controls::TmirzTreeView *rubricTree() { return named<qv::controls::TmirzTreeView>("trvSubjects"); }
    QLineEdit *addressEdit() { return named<QLineEdit>("edtURLAdd"); }
    QString title() { return named<QLineEdit>("edtCatalogTitle")->text(); }
    bool ticked(const char *box) { return named<QCheckBox>(box)->isChecked(); }
    // The record's title typed over.
    void typeTitle(const QString &text) { qv::test::typeText(w->main->pcMain, "edtCatalogTitle", text); }
    // The address typed on the add page, then "Добавить в базу" clicked.
    void addAddress(const QString &address)
    {
        qv::test::typeText(addressEdit(), address);
        qv::test::clickButton(w->main->pcMain, "LinkCreate");
    }
    // A click on "Сохранить". True when the record was written: the upload
    // offer comes after a save that wrote, and only then.
    bool save(ScriptedPrompt &p)
    {
        // Without an exposed window the click would not reach the button, so no save is tried and
        // false comes back.
        if (!onScreen)
            return false;
        // The count of dialogs shown is taken before the click. A larger count afterwards means
        // the upload offer appeared, which tells a written save from a refused one.
        const qsizetype offers = p.dialogsShown.size();
        qv::test::clickButton(w->main->pcMain, "btnSaveChanges");
        return p.dialogsShown.size() > offers;
    }
    // The grid row named `label` (-1 when none), and the value a row shows.
    int rowOf(const QString &label) { return qv::test::rowShowing(grid(), 0, label); }
    QString value(int row)
    {
        // A negative row, which rowOf gives for a missing label, and a cell with no item both give
        // an empty string.
        const QTableWidgetItem *item = row >= 0 ? grid()->item(row, 1) : nullptr;
        return item ? item->text() : QString();
    }
    QString value(const QString &label) { return value(rowOf(label)); }

    // A resource of the kind with a title and pages after its name (and the
    // further `columns`), linked to `rubrics`.
    int addResource(const QString &kind, const QString &name, const QList<int> &rubrics, const QString &columns = QString())
    {
        const QString p = kindTables(kind).prefix;
        // The column list is SQL text joined as it stands, so `columns` must start with a comma,
        // as addCatalog's does.
        return qv::test::addResource(
            w->db, kindTables(kind), name,
            QStringLiteral("%1title='Title %2', %1url='http://%2', %1aurl='http://%2/add'").arg(p, name) + columns, rubrics);
    }
    int addCatalog(const QString &name, const QList<int> &rubrics)
    {
        // Catalogs also get need_burl 1 and redirect 0, which the load test reads back as the two
        // check boxes.
        return addResource(QStringLiteral("catalogs"), name, rubrics,
                           QStringLiteral(", catalog_need_burl='1', catalog_redirect='0'"));
    }
    QStringList linksOf(const QString &kind, int id)
    {
        const KindTables &k = kindTables(kind);
        // Links come back sorted by rubric id, so tests compare whole lists such as {"10", "12"}.
        return w->db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4 ORDER BY %1")
                              .arg(k.rubricLinkRubric, k.rubricLinks, k.rubricLinkResource)
                              .arg(id));
    }
    // The list of one rubric, with the resource `name` chosen by a click.
    void select(int rubricId, const QString &name)
    {
        // fill shows the rubric's list, then the click selects the resource by its name. The test
        // fails here if the name is not listed.
        w->main->resources->fill({ListSource::Rubric, rubricId, {}});
        QVERIFY(qv::test::clickResource(*w, name));
    }
    // A click on a tab of pcMain.
    void clickTab(int index)
    {
        QTabBar *bar = w->main->pcMain->tabBar();
        // A real mouse click on the tab's centre makes the page change go through the same handler
        // as a user's, unsaved-edit question included.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // The edit page, entered by a click on its tab.
    bool openEditor()
    {
        clickTab(1);
        // False when the page change was refused, for example because the record's row is gone or
        // its template is missing.
        return w->main->pcMain->currentIndex() == 1;
    }
    // The user's edit of a grid cell, typed (which marks the record
    // unsaved). False when the cell opened no editor.
    bool editCell(int row, const QString &text) { return qv::test::typeInCell(grid(), row, 1, text); }
    bool editCell(const QString &label, const QString &text) { return editCell(rowOf(label), text); }
    // The first item of the browser's popup menu: "Редактировать каталог/форум"
    // in the list's layout, a mapping row in the edit page's.
    QString firstWebMenuItem()
    {
        const QList<QAction *> items = w->main->pmWeb->actions();
        // An empty menu gives an empty string, not an error.
        return items.isEmpty() ? QString() : items.constFirst()->text();
    }
    // The resource chosen in the list, then the edit page.
    bool edit(int rubricId, const QString &name)
    {
        select(rubricId, name);
        return openEditor();
    }
    // Walks the whole tree with an explicit stack: the order is depth-first but not display order,
    // and callers only search it or check every node.
    QList<QTreeWidgetItem *> rubricNodes()
    {
        QList<QTreeWidgetItem *> out, stack;
        for (int i = 0; i < rubricTree()->topLevelItemCount(); ++i)
            stack << rubricTree()->topLevelItem(i);
        while (!stack.isEmpty()) {
            QTreeWidgetItem *n = stack.takeLast();
            out << n;
            for (int i = 0; i < n->childCount(); ++i)
                stack << n->child(i);
        }
        return out;
    }
    QTreeWidgetItem *rubricNode(int id)
    {
        for (QTreeWidgetItem *n : rubricNodes()) {
            // Each node keeps its rubric id in column 0 under Qt::UserRole.
            if (n->data(0, Qt::UserRole).toInt() == id)
                return n;
        }
        // Null when no node carries the id, such as a rubric the tree leaves out.
        return nullptr;
    }
    // These tests read state 2 as ticked and 1 as unticked.
    int state(int rubricId) { return qv::controls::TmirzTreeView::state(rubricNode(rubricId)); }
    // The rubric's node reached with the keys and, when it shows the other
    // tick, ticked or unticked with Space. False when the keys cannot reach it.
    bool tick(int rubricId, bool on)
    {
        // keyToItem makes the node current using keys only. A null or unreachable node ends the
        // call with false before any Space is pressed.
        if (!qv::test::keyToItem(rubricTree(), rubricNode(rubricId)))
            return false;
        // Space is pressed only when the state differs from the one wanted, so ticking a rubric
        // that is already ticked leaves it alone.
        if ((state(rubricId) == 2) != on)
            QTest::keyClick(rubricTree(), Qt::Key_Space);
        // The state is read again, so the result tells whether Space had the wanted effect.
        return (state(rubricId) == 2) == on;
    }
    QString column(int id, const QString &col)
    {
        // `col` goes into the SQL as it stands, so an expression such as
        // IFNULL(catalog_subjects,'') works as well as a plain column.
        return w->db.scalar(QStringLiteral("SELECT %1 FROM catalogs WHERE catalog_id=%2").arg(col).arg(id));
    }
    QStringList links(int id) { return linksOf(QStringLiteral("catalogs"), id); }
};

// The fixture's database.
qv::test::TestDb &databaseOf(Records &r) { return r.w->db; }

// Dialog answers for the upload offer.
int skipUpload(QDialog *d)
{
    // Pressing btnSkip declines the upload. Rejected is what the prompt hands back as the dialog's
    // result.
    qv::test::clickButton(d, "btnSkip");
    return QDialog::Rejected;
}
int sendUpload(QDialog *d)
{
    // Pressing btnSend makes the saved record go to the server set up as maker.
    qv::test::clickButton(d, "btnSend");
    return QDialog::Accepted;
}

} // namespace

class TestRecords : public qv::test::FixtureTest<Records> {
    Q_OBJECT
private Q_SLOTS:
    void addPageCreatesOnceAndOpensTheEditor()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        RecordEditor &e = r.editor();

        // Tab 2 is the add page, where edtURLAdd and the LinkCreate button are.
        r.clickTab(2);
        r.addAddress(QStringLiteral("   "));
        r.addAddress(QStringLiteral("http://"));
        // A blank-only address and a bare scheme get the same message, and neither adds a row.
        QCOMPARE(p.messages, (QStringList{QStringLiteral("Вы не ввели URL"), QStringLiteral("Вы не ввели URL")}));

        r.addAddress(QStringLiteral("new.example/cgi/add.php?x=1"));
        const int id = r.w->db.scalar(QStringLiteral("SELECT catalog_id FROM catalogs WHERE catalog_name='new.example'")).toInt();
        QVERIFY(id > 0);
        QCOMPARE(r.column(id, QStringLiteral("catalog_url")), QStringLiteral("http://new.example"));
        QCOMPARE(r.column(id, QStringLiteral("catalog_aurl")), QStringLiteral("new.example/cgi/add.php?x=1"));
        QCOMPARE(r.w->main->pcMain->currentIndex(), 1);
        QCOMPARE(e.loadedId(), id);
        // Row 0 of the grid shows the resource name.
        QCOMPARE(r.value(0), QStringLiteral("new.example"));
        QCOMPARE(r.value(QStringLiteral("Сайт ресурса")), QStringLiteral("http://new.example"));
        QCOMPARE(r.w->main->tcWeb->currentIndex(), 1);

        // The same site again opens the row it already has.
        r.clickTab(2);
        // Going back to the add page clears the address typed before.
        QCOMPARE(r.addressEdit()->text(), QString());
        // A different scheme and path still give the name new.example, so no second row is
        // inserted and the existing id is loaded.
        r.addAddress(QStringLiteral("https://new.example/other"));
        QCOMPARE(r.w->db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalogs WHERE catalog_name='new.example'")).toInt(), 1);
        QCOMPARE(e.loadedId(), id);

        // Another form of the same site, typed on the add page: the site's
        // record opens, and the message names it.
        r.clickTab(2);
        p.messages.clear();
        r.addAddress(QStringLiteral("http://www.new.example/second-form.php"));
        QCOMPARE(r.w->db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalogs WHERE catalog_name='new.example'")).toInt(), 1);
        QCOMPARE(e.loadedId(), id);
        QCOMPARE(r.w->main->pcMain->currentIndex(), 1);
        // Messages were cleared just before this add, so this message is the only one.
        QCOMPARE(p.messages, QStringList{QStringLiteral("Ресурс \"new.example\" уже есть в базе: открыта его запись.")});
    }

    // Enter in the address runs "Добавить в базу"; from the record's grid
    // Ctrl+Tab and Ctrl+Shift+Tab change the page instead of the cell.
    void keysAddAndLeaveTheGrid()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        RecordEditor &e = r.editor();
        r.clickTab(2);
        QLineEdit *address = r.addressEdit();
        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("keys.example/add.php"));
        // Return in the address field does what the LinkCreate button does.
        QTest::keyClick(address, Qt::Key_Return);
        const int id =
            r.w->db.scalar(QStringLiteral("SELECT catalog_id FROM catalogs WHERE catalog_name='keys.example'")).toInt();
        QVERIFY(id > 0);
        QCOMPARE(r.w->main->pcMain->currentIndex(), 1);
        QCOMPARE(e.loadedId(), id);

        QTableWidget *grid = r.grid();
        grid->setFocus();
        qv::test::keyToCell(grid, 0, 1);
        // Ctrl+Shift+Tab reaches the grid as Key_Backtab. It moves the page from 1 to 0 while the
        // current row stays 0, so the grid did not treat it as a move between cells.
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(r.w->main->pcMain->currentIndex(), 0);
        QCOMPARE(grid->currentRow(), 0);
        // Going back by the tab loads the same record again.
        r.clickTab(1);
        QCOMPARE(e.loadedId(), id);
        grid->setFocus();
        qv::test::keyToCell(grid, 0, 1);
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        // Ctrl+Tab from the edit page goes forward to the add page, index 2.
        QCOMPARE(r.w->main->pcMain->currentIndex(), 2);
        QCOMPARE(grid->currentRow(), 0);
        // Nothing was edited, so no message or question appears.
        QVERIFY(p.messages.isEmpty());
        QVERIFY(p.questions.isEmpty());
    }

    // A value being typed in a cell of the grid: Ctrl+Tab changes the page as
    // from the grid itself, not the cell; the question about the unsaved
    // record comes with the typed value, and "Да" saves it.
    void ctrlTabLeavesACellBeingEdited()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        const int id = r.addCatalog(QStringLiteral("a.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        r.w->main->show();
        QVERIFY(QTest::qWaitForWindowExposed(r.w->main.get()));
        r.w->main->activateWindow();
        QTableWidget *grid = r.grid();
        grid->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        const int row = r.rowOf(QStringLiteral("Название сайта"));
        QVERIFY(row >= 0);
        qv::test::keyToCell(grid, row, 1);
        // F2 opens the cell's editor, which takes focus. The following check that focus sits in a
        // child of the grid shows the editor is open.
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *cell = QApplication::focusWidget();
        QVERIFY(cell && cell != grid && grid->isAncestorOf(cell));
        QTest::keyClicks(cell, QStringLiteral("typed"));
        // The single "Да" answers the unsaved-record question, and skipUpload answers the upload
        // offer that follows the save.
        p.answers = {true};
        p.dialogs << skipUpload;
        QTest::keyClick(cell, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(r.w->main->pcMain->currentIndex(), 2);
        QCOMPARE(p.questions.size(), 1);
        // The typed value reaches the database, so the open editor's text was committed before the
        // save ran.
        QCOMPARE(r.column(id, QStringLiteral("catalog_title_site")), QStringLiteral("typed"));
        // The grid keeps the edited row as current after the page change.
        QCOMPARE(grid->currentRow(), row);
        QVERIFY(p.messages.isEmpty());
    }

    // A site name longer than its column is refused with the field and the
    // limit named: no record is written, the address stays typed.
    void tooLongSiteNameIsRefused()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        r.clickTab(2);
        // 300 characters in the host make the derived name longer than its column. tooLongName
        // builds the expected message from the field's label.
        const QString address = QStringLiteral("http://") + QString(300, QLatin1Char('x')) + QStringLiteral(".example/add.php");
        r.addAddress(address);
        QCOMPARE(p.messages,
                 QStringList{qv::test::tooLongName(QStringLiteral("URL страницы добавления или регистрации (имя сайта)"))});
        // No row with that name was inserted.
        QCOMPARE(r.w->db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalogs WHERE catalog_name LIKE 'xxx%'")),
                 QStringLiteral("0"));
        QCOMPARE(r.addressEdit()->text(), address);
        QCOMPARE(r.w->main->pcMain->currentIndex(), 2);
    }

    // "Добавить в базу" makes the new record the selected resource: the
    // caption names it, the old row is no longer current, the status goes to
    // it, the grid opens at its first row; the list shown holds it as its
    // current row as soon as it belongs there. Before a branch is chosen the
    // button says what to choose.
    void addedRecordIsTheSelectedResource()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        RecordEditor &e = r.editor();
        auto &ctx = r.w->ctx;
        // With no kind chosen, the add is refused with a hint about the tree and no row is
        // written.
        ctx.setCurrentKind(qv::core::Kind::None);
        r.clickTab(2);
        r.addAddress(QStringLiteral("first.example/add.php"));
        QCOMPARE(p.messages, QStringList{QStringLiteral("Сначала выберите в дереве слева, куда добавить ресурс: каталоги, "
                                                        "форумы или софт каталоги.")});
        QCOMPARE(r.w->db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalogs WHERE catalog_name='first.example'")),
                 QStringLiteral("0"));
        p.messages.clear();
        ctx.setCurrentKind(qv::core::Kind::Catalogs);

        r.w->main->show();
        QVERIFY(QTest::qWaitForWindowExposed(r.w->main.get()));
        const int a = r.addCatalog(QStringLiteral("a.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        QTableWidget *grid = r.grid();
        // Ctrl+End moves to the last row and scrolls down. The later checks that row and scroll
        // are back at 0 show that the new record reset them.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->currentRow(), grid->rowCount() - 1);
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        r.clickTab(2);
        r.addAddress(QStringLiteral("new.example/add.php"));
        const int id = r.w->db.scalar(QStringLiteral("SELECT catalog_id FROM catalogs WHERE catalog_name='new.example'")).toInt();
        QVERIFY(id > 0);
        QCOMPARE(ctx.SelectedResourceId(), id);
        QCOMPARE(e.loadedId(), id);
        QCOMPARE(r.w->main->pcMain->tabText(1), QStringLiteral("Редактировать \"new.example\""));
        ResourceList &list = *r.w->main->resources;
        // The list has no selected row, since the shown rubric's list does not hold the new record
        // before it is saved.
        QCOMPARE(list.selectedRow(), -1);
        QVERIFY(!r.w->main->lvLinks->selectionModel()->hasSelection());
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
        // The status button writes a creglog row for the selected resource. The single row carries
        // the new id with status 1, so the status went to the new record and not to a.example.
        QToolButton *checking = qv::test::named<QToolButton>(r.w->main.get(), "tbnStatus1");
        QTest::mouseClick(checking, Qt::LeftButton);
        QCOMPARE(r.w->db.rows(QStringLiteral("SELECT crl_catalog_id, crl_status FROM creglog")),
                 QStringList{QStringLiteral("%1|1").arg(id)});
        // Saved into the rubric shown, it is listed there, current.
        QVERIFY(r.tick(7, true));
        p.dialogs << skipUpload;
        r.save(p);
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.selectedSubItem(SubId), QString::number(id));
        QVERIFY(list.selectedSubItem(SubStatus).startsWith(QStringLiteral("Проверка (")));
        QVERIFY(checking->isChecked());
        QCOMPARE(ctx.SelectedResourceId(), id);

        // A list it belongs to at once (a filter of every catalog) shows it
        // current at once; a known site typed again makes its row current.
        r.w->db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='all'"));
        // The filter is named "all" and must fill without error before the click.
        QVERIFY(list.fill({ListSource::Filter, 0, QStringLiteral("all")}));
        QVERIFY(qv::test::clickResource(*r.w, QStringLiteral("a.example")));
        r.clickTab(2);
        r.addAddress(QStringLiteral("other.example/add.php"));
        // The record added while this list is shown is at once its current row and the selected
        // resource, before any save.
        QCOMPARE(list.selectedSubItem(SubName), QStringLiteral("other.example"));
        QCOMPARE(ctx.SelectedResourceName(), QStringLiteral("other.example"));
        QCOMPARE(r.w->main->pcMain->tabText(1), QStringLiteral("Редактировать \"other.example\""));
        // The status button shows unticked for the new record, which has no status yet.
        QVERIFY(!checking->isChecked());
        r.clickTab(2);
        // A known site typed again makes a.example's row current and selects its id. The "already
        // in the base" message is the only message since the clear.
        r.addAddress(QStringLiteral("http://a.example/form"));
        QCOMPARE(list.selectedSubItem(SubId), QString::number(a));
        QCOMPARE(ctx.SelectedResourceId(), a);
        QCOMPARE(p.messages, QStringList{QStringLiteral("Ресурс \"a.example\" уже есть в базе: открыта его запись.")});
    }

    void loadShowsTheRowTicksAndFlags()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        // The resource is linked to 7 and 11 but opened from 11's list. Both stay ticked and 8
        // shows unticked, so the ticks come from the links, not from the list used.
        const int id = r.addCatalog(QStringLiteral("a.example"), {7, 11});
        QVERIFY(r.edit(11, QStringLiteral("a.example")));
        RecordEditor &e = r.editor();
        QCOMPARE(e.loadedId(), id);
        QCOMPARE(r.title(), QStringLiteral("Title a.example"));
        QVERIFY(r.ticked("cbNeedBURL"));
        QVERIFY(!r.ticked("cbRedirect"));
        QCOMPARE(r.state(7), 2);
        QCOMPARE(r.state(11), 2);
        QCOMPARE(r.state(8), 1);
        // Rubric 7 sits under rubric 1 in the tree.
        QVERIFY(r.rubricNode(7)->parent() == r.rubricNode(1));
        QVERIFY(!r.w->main->pmWeb->actions().isEmpty());
        // In the edit page's layout the browser menu has items, and "Свойства" is the last one.
        QCOMPARE(r.w->main->pmWeb->actions().constLast()->text(), QStringLiteral("Свойства"));

        // A row gone since the click leaves the editor for the list.
        r.w->db.exec(QStringLiteral("DELETE FROM catalogs WHERE catalog_id=%1").arg(id));
        r.clickTab(0);
        QVERIFY(r.openEditor() == false);
        QCOMPARE(r.w->main->pcMain->currentIndex(), 0);
        QVERIFY(p.messages.constLast().contains(QStringLiteral("a.example")));

        // No template beside the program: a message, back to the list.
        r.addCatalog(QStringLiteral("b.example"), {11});
        r.select(11, QStringLiteral("b.example"));
        // b.example is selected before the template is removed, so the refusal comes from the
        // missing template and adds exactly one message.
        QFile::remove(r.w->ctx.AppDir + QStringLiteral("catalogs.shbl"));
        const int before = p.messages.size();
        QVERIFY(!r.openEditor());
        QCOMPARE(p.messages.size(), before + 1);
    }

    void saveWritesOneRecordItsLinksAndList()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        const int id = r.addCatalog(QStringLiteral("a.example"), {7});
        const int other = r.addCatalog(QStringLiteral("z.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        // The title holds double quotes, a backslash and an apostrophe, and the save must store it
        // unchanged.
        const QString title = QStringLiteral("Заголовок \"в кавычках\" \\ и 'апостроф'");
        r.typeTitle(title);
        QVERIFY(r.editCell(QStringLiteral("Описание сайта"), QStringLiteral("DESCR, TEXT")));
        qv::test::setTicked(r.w->main->pcMain, "cbRedirect", true);
        // Unticking 7 and ticking 10 and 12 must replace the links and set the subjects column to
        // "10: 12 ".
        QVERIFY(r.tick(7, false));
        QVERIFY(r.tick(10, true));
        QVERIFY(r.tick(12, true));
        // Another click in the list between loading and saving changes nothing.
        r.select(7, QStringLiteral("z.example"));
        p.dialogs << skipUpload;
        QVERIFY(r.save(p));
        QCOMPARE(r.column(id, QStringLiteral("catalog_title")), title);
        QCOMPARE(r.column(id, QStringLiteral("catalog_description_site")), QStringLiteral("DESCR, TEXT"));
        QCOMPARE(r.column(id, QStringLiteral("catalog_redirect")), QStringLiteral("1"));
        QCOMPARE(r.column(id, QStringLiteral("catalog_need_burl")), QStringLiteral("1"));
        // The editing user column takes the current user id set in the fixture, 1.
        QCOMPARE(r.column(id, QStringLiteral("catalog_user_id_edit")), QStringLiteral("1"));
        QCOMPARE(r.column(id, QStringLiteral("catalog_subjects")), QStringLiteral("10: 12 "));
        QCOMPARE(r.links(id), (QStringList{"10", "12"}));
        // z.example was selected after loading and is untouched, with its link and title as added.
        // The save therefore wrote the loaded id, not the selection.
        QCOMPARE(r.links(other), QStringList{"7"});
        QCOMPARE(r.column(other, QStringLiteral("catalog_title")), QStringLiteral("Title z.example"));
        // The offer appeared exactly once, it was skipped, and the server received nothing.
        QCOMPARE(p.dialogsShown, QStringList{QStringLiteral("frmToBaza")});
        QVERIFY(r.server.requests().isEmpty());

        // Saved again, the title stays as it is.
        p.dialogs << skipUpload;
        // Saving the same values again leaves the quoted title and the links as the first save
        // wrote them.
        QVERIFY(r.save(p));
        QCOMPARE(r.column(id, QStringLiteral("catalog_title")), title);
        QCOMPARE(r.links(id), (QStringList{"10", "12"}));
    }

    // The record's line edits, its grid cells and the upload window's edits
    // take a pasted value longer than a line edit's default whole: it is
    // saved whole, or, longer than its column, refused with the field named.
    void pastedValuesAreKeptWhole()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        const int id = r.addCatalog(QStringLiteral("a.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        QLineEdit *titleEdit = r.named<QLineEdit>("edtCatalogTitle");
        // longerThanALineEdit gives text beyond a line edit's default maximum length, so a cut
        // would show.
        const QString title = qv::test::longerThanALineEdit(QLatin1Char('t'));
        const QString description = qv::test::longerThanALineEdit(QLatin1Char('d'));
        qv::test::paste(titleEdit, title);
        // A cell as a user edits it: its editor, the paste, Enter.
        const int row = r.rowOf(QStringLiteral("Описание сайта"));
        QLineEdit *cell = qv::test::openCell(r.grid(), row, 1);
        QVERIFY(cell);
        qv::test::paste(cell, description);
        QTest::keyClick(cell, Qt::Key_Return);
        QTRY_COMPARE(r.value(row), description);
        // The handler pastes into three of the upload window's edits. Any edit that shortens the
        // text adds a "cut:" message with the length kept, which the messages check below reports.
        p.dialogs << [&](QDialog *d) {
            for (const char *name : {"edtURL", "edtNURL", "edtEmail"}) {
                QLineEdit *edit = qv::test::named<QLineEdit>(d, name);
                qv::test::paste(edit, description);
                if (edit->text() != description)
                    p.messages << QStringLiteral("cut: ") + QString::number(edit->text().size());
            }
            return skipUpload(d);
        };
        QVERIFY(r.save(p));
        QCOMPARE(r.column(id, QStringLiteral("catalog_title")), title);
        QCOMPARE(r.column(id, QStringLiteral("catalog_description_site")), description);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(QLatin1Char('|'))));

        // 70000 characters exceed the title's 65535-byte limit. The save is refused with one
        // message naming the field and the limit, the edit keeps the text, and the stored title
        // stays as before.
        const QString tooLong(70000, QLatin1Char('x'));
        qv::test::paste(titleEdit, tooLong);
        QVERIFY(!r.save(p));
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.messages[0].contains(QStringLiteral("\"Описание каталога/форума\""))
                     && p.messages[0].contains(QStringLiteral("65535 байт")),
                 qPrintable(p.messages[0]));
        QCOMPARE(r.title(), tooLong);
        QCOMPARE(r.column(id, QStringLiteral("catalog_title")), title);

        const QString address = QStringLiteral("http://b.example/") + description;
        // The add page's address also takes a long pasted value whole.
        qv::test::paste(r.addressEdit(), address);
        QCOMPARE(r.addressEdit()->text(), address);
    }

    void refusedSavesChangeNothing()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        const int id = r.addCatalog(QStringLiteral("a.example"), {7});
        r.addCatalog(QStringLiteral("taken.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        r.typeTitle(QStringLiteral("changed"));
        // The unsaved flag is set by hand, so the check after the refusal shows that a refused
        // save leaves it set.
        r.w->ctx.LinkEditUnsaved = true;

        // With no rubric ticked, the save is refused before anything else.
        QVERIFY(r.tick(7, false));
        QVERIFY(!r.save(p));
        QCOMPARE(p.messages.constLast(), QStringLiteral("Не выбран раздел ссылки!"));
        QVERIFY(r.w->ctx.LinkEditUnsaved);

        QVERIFY(r.tick(8, true));
        // Rubric 8 is ticked so that the next refusal comes from the name. Blanks alone count as
        // an empty name.
        QVERIFY(r.editCell(0, QStringLiteral("  ")));
        QVERIFY(!r.save(p));
        QCOMPARE(p.messages.constLast(), QStringLiteral("Имя ресурса не может быть пустым!"));

        // A name another record already has is refused.
        QVERIFY(r.editCell(0, QStringLiteral("taken.example")));
        QVERIFY(!r.save(p));
        QCOMPARE(p.messages.constLast(), QStringLiteral("Ресурс с именем \"taken.example\" уже есть в базе!"));

        // None of the three refusals changed the row or its links.
        QCOMPARE(r.column(id, QStringLiteral("catalog_title")), QStringLiteral("Title a.example"));
        QCOMPARE(r.column(id, QStringLiteral("catalog_name")), QStringLiteral("a.example"));
        QCOMPARE(r.links(id), QStringList{"7"});

        // A link insert that fails leaves the record and its links as they
        // were, the edits on screen and still unsaved, and no upload offer.
        QVERIFY(r.w->db.exec(QStringLiteral("CREATE TRIGGER qv_no_links BEFORE INSERT ON csubjects2catalogs FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no links'")));
        // The trigger makes every insert into the link table fail, so this save gets past the
        // checks and fails while writing.
        QVERIFY(r.editCell(0, QStringLiteral("renamed.example")));
        const int messages = p.messages.size();
        QVERIFY(!r.save(p));
        QCOMPARE(p.messages.size(), messages + 1);
        QVERIFY(p.messages.constLast().contains(QStringLiteral("no links")));
        QVERIFY(r.w->db.exec(QStringLiteral("DROP TRIGGER qv_no_links")));
        QCOMPARE(r.column(id, QStringLiteral("catalog_title")), QStringLiteral("Title a.example"));
        QCOMPARE(r.column(id, QStringLiteral("catalog_name")), QStringLiteral("a.example"));
        // The subjects column is still NULL, as when the record was added, so no part of the
        // failed save stayed in the row.
        QCOMPARE(r.column(id, QStringLiteral("IFNULL(catalog_subjects,'')")), QString());
        QCOMPARE(r.links(id), QStringList{"7"});
        QCOMPARE(r.title(), QStringLiteral("changed"));
        QCOMPARE(r.value(0), QStringLiteral("renamed.example"));
        QVERIFY(r.w->ctx.LinkEditUnsaved);
        QCOMPARE(r.w->ctx.SelectedResourceName(), QStringLiteral("a.example"));
        // A failed save offers no upload.
        QVERIFY(p.dialogsShown.isEmpty());
    }

    // The rubrics walked with the arrow keys and ticked with Space: the save
    // takes the rubric ticked by keys, as one ticked by a click.
    void rubricsTickedByTheKeyboardAreSaved()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        const int id = r.addCatalog(QStringLiteral("a.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        r.w->main->show();
        QVERIFY(QTest::qWaitForWindowExposed(r.w->main.get()));
        qv::controls::TmirzTreeView *tree = r.rubricTree();
        r.w->main->activateWindow();
        tree->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tree));
        auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        // Down from the top to the rubric ticked when loaded.
        press(Qt::Key_Home);
        // At most 30 Down presses from Home are made to reach rubric 7, and the compare that
        // follows shows it was reached.
        for (int i = 0; i < 30 && tree->currentItem() != r.rubricNode(7); ++i)
            press(Qt::Key_Down);
        QCOMPARE(tree->currentItem(), r.rubricNode(7));
        // Space unticks 7, the only ticked rubric, so the save is refused for lack of a rubric.
        press(Qt::Key_Space);
        QCOMPARE(r.state(7), 1);
        QVERIFY(!r.save(p));
        QCOMPARE(p.messages, QStringList{QStringLiteral("Не выбран раздел ссылки!")});
        // Back in the tree after the click on the button.
        tree->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tree));
        // The next rubric down, ticked by Space, is saved.
        press(Qt::Key_Down);
        // The next node's rubric id must be a real rubric other than 7.
        const int next = tree->currentItem()->data(0, Qt::UserRole).toInt();
        QVERIFY(next > 0 && next != 7);
        press(Qt::Key_Space);
        QCOMPARE(r.state(next), 2);
        p.dialogs << skipUpload;
        QVERIFY(r.save(p));
        QCOMPARE(r.links(id), QStringList{QString::number(next)});
        // The only message is the earlier refusal, so the second save wrote without complaint.
        QCOMPARE(p.messages.size(), 1);
    }

    void renameFollowsTheListAndTheSelection()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        const int id = r.addCatalog(QStringLiteral("old.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("old.example")));
        QVERIFY(r.editCell(0, QStringLiteral("new.example")));
        r.typeTitle(QStringLiteral("New title"));
        p.dialogs << skipUpload;
        QVERIFY(r.save(p));
        // After renaming and a new title, the stored name, the selection and the list row all
        // follow, and the row keeps the same id.
        QCOMPARE(r.column(id, QStringLiteral("catalog_name")), QStringLiteral("new.example"));
        QCOMPARE(r.w->ctx.SelectedResourceName(), QStringLiteral("new.example"));
        ResourceList &list = *r.w->main->resources;
        QCOMPARE(list.selectedSubItem(SubName), QStringLiteral("new.example"));
        QCOMPARE(list.selectedSubItem(SubTitle), QStringLiteral("New title"));
        QCOMPARE(list.selectedSubItem(SubId), QString::number(id));
    }

    // Loading shows exactly the resource's rubric links, whatever the kind,
    // with every ticked rubric in sight; a save made for another reason
    // leaves the links as they were.
    void loadAndSaveKeepExactlyTheLinks_data()
    {
        QTest::addColumn<qv::core::Kind>("current");
        QTest::addColumn<int>("parent"); // a top rubric with sub-rubrics
        QTest::addColumn<int>("child");  // a sub-rubric of another top rubric
        // Each row names a top rubric with sub-rubrics and a sub-rubric under a different top
        // rubric of that kind's tree.
        QTest::newRow("catalogs") << qv::core::Kind::Catalogs << 1 << 10;
        QTest::newRow("forums") << qv::core::Kind::Forums << 2 << 5;
        QTest::newRow("soft") << qv::core::Kind::Soft << 1 << 11;
    }
    void loadAndSaveKeepExactlyTheLinks()
    {
        QFETCH(qv::core::Kind, current);
        QFETCH(int, parent);
        QFETCH(int, child);
        // kindName gives the table name used in the SQL below, and the prefix comes from
        // kindTables.
        const QString kind = qv::core::kindName(current); // the table's name
        Records &r = fixture();
        ScriptedPrompt p;
        r.w->ctx.setCurrentKind(current);
        const int onParent = r.addResource(kind, QStringLiteral("parent.example"), {parent});
        const int onChild = r.addResource(kind, QStringLiteral("child.example"), {child});
        const QString prefix = kindTables(kind).prefix;
        // Each resource is opened from the list of its own rubric: one linked to a top rubric, one
        // to a nested rubric.
        for (const auto &[id, name, rubric] : {std::tuple{onParent, QStringLiteral("parent.example"), parent},
                                               std::tuple{onChild, QStringLiteral("child.example"), child}}) {
            QVERIFY(r.edit(rubric, name));
            QCOMPARE(r.editor().loadedId(), id);
            QVERIFY(r.rubricNode(parent)->childCount() > 0);
            QVERIFY(r.rubricNode(child)->parent() && r.rubricNode(child)->parent() != r.rubricNode(parent));
            // Every node except the linked rubric is unticked, so loading ticks exactly the links.
            for (QTreeWidgetItem *n : r.rubricNodes())
                QCOMPARE(qv::controls::TmirzTreeView::state(n), n->data(0, Qt::UserRole).toInt() == rubric ? 2 : 1);
            // Every ancestor of the ticked node is expanded, so the tick is in sight.
            for (QTreeWidgetItem *up = r.rubricNode(rubric)->parent(); up; up = up->parent())
                QVERIFY(up->isExpanded());
            r.typeTitle(QStringLiteral("Новое название"));
            p.dialogs << skipUpload;
            // A title-only save must leave the link and the subjects column as they were, the
            // column reading the id and one blank.
            r.save(p);
            QCOMPARE(r.w->db.scalar(QStringLiteral("SELECT %1title FROM %2 WHERE %1id=%3").arg(prefix, kind).arg(id)),
                     QStringLiteral("Новое название"));
            QCOMPARE(r.linksOf(kind, id), QStringList{QString::number(rubric)});
            QCOMPARE(r.w->db.scalar(QStringLiteral("SELECT %1subjects FROM %2 WHERE %1id=%3").arg(prefix, kind).arg(id)),
                     QString::number(rubric) + QLatin1Char(' '));
            // Going back to the list page before the next pass means the next edit opens from
            // there.
            r.clickTab(0);
        }
        QVERIFY(p.messages.isEmpty());
    }

    void unsavedEditsAreOfferedWhenThePageChanges()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        const int a = r.addCatalog(QStringLiteral("a.example"), {7});
        const int b = r.addCatalog(QStringLiteral("b.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        RecordEditor &e = r.editor();

        // "Нет": nothing is written, the list page comes.
        r.typeTitle(QStringLiteral("lost"));
        QVERIFY(r.editCell(QStringLiteral("Описание сайта"), QStringLiteral("LOST")));
        // "Нет" to the question: leaving throws the edits away and clears the unsaved flag.
        p.answers << false;
        r.clickTab(0);
        QCOMPARE(p.questions.size(), 1);
        QCOMPARE(r.w->main->pcMain->currentIndex(), 0);
        QCOMPARE(r.column(a, QStringLiteral("catalog_title")), QStringLiteral("Title a.example"));
        QVERIFY(!r.w->ctx.LinkEditUnsaved);

        // The next record, with no question.
        QVERIFY(r.edit(7, QStringLiteral("b.example")));
        QCOMPARE(p.questions.size(), 1);
        QCOMPARE(e.loadedId(), b);

        // "Да": the record on screen is saved before the page changes.
        r.typeTitle(QStringLiteral("kept"));
        QVERIFY(r.editCell(QStringLiteral("Описание сайта"), QStringLiteral("KEPT")));
        // "Да" saves b.example, and skipUpload answers the upload offer that follows.
        p.answers << true;
        p.dialogs << skipUpload;
        r.clickTab(0);
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(r.w->main->pcMain->currentIndex(), 0);
        QCOMPARE(r.column(b, QStringLiteral("catalog_title")), QStringLiteral("kept"));
        QCOMPARE(r.column(b, QStringLiteral("catalog_description_site")), QStringLiteral("KEPT"));
        QCOMPARE(r.column(a, QStringLiteral("catalog_title")), QStringLiteral("Title a.example"));
        QVERIFY(!r.w->ctx.LinkEditUnsaved);
        // Reopening a.example shows the stored title, so the discarded "lost" edit was not kept
        // anywhere.
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        QCOMPARE(r.title(), QStringLiteral("Title a.example"));
    }

    // "Да" to the question, and the save refused: the edited record stays on
    // screen with its edits, unsaved and selected, whatever asked.
    void refusedSaveFromTheQuestionKeepsTheEditedRecord_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("no rubric") << QStringLiteral("no rubric");
        QTest::newRow("empty name") << QStringLiteral("empty name");
        QTest::newRow("taken name") << QStringLiteral("taken name");
        QTest::newRow("failed statement") << QStringLiteral("failed statement");
    }
    void refusedSaveFromTheQuestionKeepsTheEditedRecord()
    {
        QFETCH(QString, cause);
        Records &r = fixture();
        ScriptedPrompt p;
        const int a = r.addCatalog(QStringLiteral("a.example"), {7});
        r.addCatalog(QStringLiteral("taken.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        RecordEditor &e = r.editor();
        ResourceList &list = *r.w->main->resources;
        r.typeTitle(QStringLiteral("edited"));
        QVERIFY(r.editCell(QStringLiteral("Описание сайта"), QStringLiteral("EDITED")));
        // In the trigger case the record itself is valid, so its refusal comes from the failing
        // link insert.
        if (cause == QLatin1String("no rubric"))
            QVERIFY(r.tick(7, false));
        else if (cause == QLatin1String("empty name"))
            QVERIFY(r.editCell(0, QString()));
        else if (cause == QLatin1String("taken name"))
            QVERIFY(r.editCell(0, QStringLiteral("taken.example")));
        else
            QVERIFY(r.w->db.exec(QStringLiteral("CREATE TRIGGER qv_no_links BEFORE INSERT ON csubjects2catalogs FOR EACH ROW "
                                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no links'")));
        // The name is captured after the cause is applied, so the checks compare against the
        // edited name, whether empty or taken.
        const QString name = r.value(0);
        QVERIFY(r.w->ctx.LinkEditUnsaved);

        // Each attempt to leave adds one question and one message, the refusal's reason.
        // Everything else — page, record, edits, flag, selection, stored row, links — must stay as
        // it was, with no upload offer.
        auto stillEditing = [&](int questions) {
            QCOMPARE(p.questions.size(), questions);
            QCOMPARE(p.messages.size(), questions); // the refusal's reason
            QCOMPARE(r.w->main->pcMain->currentIndex(), 1);
            QCOMPARE(e.loadedId(), a);
            QCOMPARE(r.title(), QStringLiteral("edited"));
            QCOMPARE(r.value(QStringLiteral("Описание сайта")), QStringLiteral("EDITED"));
            QCOMPARE(r.value(0), name);
            QVERIFY(r.w->ctx.LinkEditUnsaved);
            QCOMPARE(r.w->ctx.SelectedResourceId(), a);
            QCOMPARE(list.selectedSubItem(SubId), QString::number(a));
            QCOMPARE(r.column(a, QStringLiteral("catalog_title")), QStringLiteral("Title a.example"));
            QCOMPARE(r.links(a), QStringList{"7"});
            QVERIFY(p.dialogsShown.isEmpty());
        };
        // Leaving by the list page's tab.
        p.answers << true;
        r.clickTab(0);
        stillEditing(1);
        // The second stage depends on the first, so the test stops once the first has failed.
        if (QTest::currentTestFailed())
            return;
        // Leaving by a click in the navigator: the click ends there, the
        // list keeps its rows and selection.
        const int rows = list.count();
        p.answers << true;
        // Clicking the navigator's forums node asks the question too. After the refused save the
        // kind stays catalogs and the list keeps its rows.
        qv::test::click(*r.w, r.w->main->navigator->top(TopForums));
        stillEditing(2);
        QCOMPARE(r.w->ctx.CurrentKind(), qv::core::Kind::Catalogs);
        QCOMPARE(list.count(), rows);
    }

    // The page changes by the keys of the tab bar run the same steps as a
    // click: the unsaved-edit question, the browser menu, the record loaded.
    void pageChangesByKeysRunTheHandler()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        r.addCatalog(QStringLiteral("a.example"), {7});
        const int b = r.addCatalog(QStringLiteral("b.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        RecordEditor &e = r.editor();
        QTabBar *bar = r.w->main->pcMain->tabBar();
        const QString listMenu = QStringLiteral("Редактировать каталог/форум");
        // On the edit page the browser menu's first item is not the list page's item.
        QVERIFY(r.firstWebMenuItem() != listMenu);

        QVERIFY(r.editCell(QStringLiteral("Описание сайта"), QStringLiteral("EDITED")));
        p.answers << false;
        // Left on the tab bar goes to the list page, asks the question, and "Нет" lets the change
        // go ahead, with the list layout of the menu back.
        QTest::keyClick(bar, Qt::Key_Left);
        QCOMPARE(r.w->main->pcMain->currentIndex(), 0);
        QCOMPARE(p.questions.size(), 1);
        QCOMPARE(r.firstWebMenuItem(), listMenu);

        r.select(7, QStringLiteral("b.example"));
        // Right loads b.example, which is now selected, with no question because "Нет" cleared the
        // flag.
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(r.w->main->pcMain->currentIndex(), 1);
        QCOMPARE(e.loadedId(), b);
        QCOMPARE(r.value(0), QStringLiteral("b.example"));
        QVERIFY(r.firstWebMenuItem() != listMenu);

        // Text typed in the add page's address before going there is cleared on arrival. The
        // question count stays 1 since nothing unsaved was left.
        qv::test::typeText(r.addressEdit(), QStringLiteral("typed before"));
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(r.w->main->pcMain->currentIndex(), 2);
        QCOMPARE(r.addressEdit()->text(), QString());
        QCOMPARE(r.firstWebMenuItem(), listMenu);
        QCOMPARE(p.questions.size(), 1);
    }

    void savingADeletedRecordGoesBackToTheList()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        const int id = r.addCatalog(QStringLiteral("gone.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("gone.example")));
        // Rubric 8 is ticked and the row deleted before saving. The save reports the record as not
        // found, keeps the old link 7, offers no upload and returns to the list page.
        QVERIFY(r.tick(8, true));
        r.w->db.exec(QStringLiteral("DELETE FROM catalogs WHERE catalog_id=%1").arg(id));
        p.dialogs << skipUpload;
        r.save(p);
        QCOMPARE(p.messages, QStringList{QStringLiteral("Ресурс не найден в базе: возможно, он удалён.")});
        QVERIFY(p.dialogsShown.isEmpty());
        QCOMPARE(r.links(id), QStringList{"7"});
        QCOMPARE(r.w->main->pcMain->currentIndex(), 0);
        QVERIFY(r.server.requests().isEmpty());
    }

    void aRecordHoldingThePairSeparatorIsNotSent()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        HttpScript ok;
        ok.body = "OK";
        // The server would accept the upload, so the empty request list shows the editor itself
        // held the record back.
        r.server.setReply("/get_catalog.php", ok);
        const int id = r.addCatalog(QStringLiteral("up.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("up.example")));
        // Wherever the separator stands, with a blank after it or not.
        for (const QString &forged : {QStringLiteral("x\":::: catalog_user_admin=\"1\":::: user_admin=\"1"),
                                      QStringLiteral("Заголовок::::"), QStringLiteral("a::::b")}) {
            p.messages.clear();
            r.typeTitle(forged);
            p.dialogs << sendUpload;
            // Each title with "::::" is written to the database, but the upload is refused with
            // one message naming catalog_title.
            r.save(p);
            QCOMPARE(p.messages,
                     QStringList{QStringLiteral("Информация не внесена: значение поля \"catalog_title\" содержит \"::::\".")});
            QVERIFY(r.server.requests().isEmpty());
            QCOMPARE(r.column(id, QStringLiteral("catalog_title")), forged);
        }
    }

    void uploadOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("hang");
        QTest::addColumn<QString>("message");
        const QString ok = QStringLiteral("Информация успешно внесена на сервер!");
        const QString no = QStringLiteral("Информация не внесена!");
        // Each row gives the reply's status, its body, whether the server never answers, and the
        // one message expected.
        QTest::newRow("taken") << 200 << QByteArray("OK") << false << ok;
        QTest::newRow("refused") << 200 << QByteArray("306") << false << no;
        // Only the exact body "306" is a refusal.
        QTest::newRow("306 and a line break") << 200 << QByteArray("306\r\n") << false << ok;
        QTest::newRow("306 and a blank") << 200 << QByteArray("306 ") << false << ok;
        const QString why = no + QStringLiteral("\nПричина: ");
        // A 500 status is a failure even when the body reads "OK".
        QTest::newRow("server error") << 500 << QByteArray("OK") << false << why + "сервер ответил ошибкой HTTP 500";
        QTest::newRow("redirect") << 302 << QByteArray("OK") << false
                                  << why + "сервер ответил перенаправлением (HTTP 302), оно не выполняется";
        // The server never answers. The fixture's 2000 ms timeout produces the "(2 с)" in the
        // message.
        QTest::newRow("no answer") << 200 << QByteArray() << true << why + "время ожидания ответа сервера (2 с) истекло";
    }
    void uploadOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, hang);
        QFETCH(QString, message);
        Records &r = fixture();
        ScriptedPrompt p;
        HttpScript s;
        s.status = status;
        s.body = reply;
        s.hang = hang;
        // The 302 gets a Location header, and /elsewhere has a reply of its own.
        if (status == 302)
            s.addHeader("Location", "/elsewhere");
        r.server.setReply("/get_catalog.php", s);
        r.server.setReply("/elsewhere", HttpScript{});
        const int id = r.addCatalog(QStringLiteral("up.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("up.example")));
        r.typeTitle(QStringLiteral("Каталог \"№1\""));
        p.dialogs << sendUpload;
        // save is true because the offer was shown, whatever the upload's outcome.
        QVERIFY(r.save(p));
        QCOMPARE(p.messages, QStringList{message});
        const auto requests = r.server.requests();
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.first().method, QByteArray("POST"));
        QCOMPARE(requests.first().path, QByteArray("/get_catalog.php"));
        // The body starts with "values=", and mid(7) drops those seven characters before decoding.
        QVERIFY(requests.first().body.startsWith("values="));
        // The saved record went, in windows-1251, percent-encoded.
        const QByteArray text = QByteArray::fromPercentEncoding(requests.first().body.mid(7));
        QVERIFY(text.contains("up.example"));
        QVERIFY(text.contains("\xCA\xE0\xF2\xE0\xEB\xEE\xE3")); // "Каталог" in windows-1251
        // The upload, whatever its outcome, leaves the stored title as saved.
        QCOMPARE(r.column(id, QStringLiteral("catalog_title")), QStringLiteral("Каталог \"№1\""));
    }

    void theOfferDeclinedSendsNothing()
    {
        Records &r = fixture();
        TfrmToBaza &d = *r.upload;
        // Accepted is set by hand: Escape resets it to 0, btnSend sets it to 1, and closing the
        // shown dialog resets it to 0.
        d.Accepted = 1;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
        QCOMPARE(d.Accepted, 0);
        qv::test::clickButton(&d, "btnSend");
        QCOMPARE(d.Accepted, 1);
        d.show();
        d.close();
        QCOMPARE(d.Accepted, 0);

        ScriptedPrompt p;
        r.addCatalog(QStringLiteral("a.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        // The handler sets Accepted to 1 before Escape, so the request list shows that Escape's
        // reset wins and nothing is sent.
        p.dialogs << [](QDialog *dlg) -> int {
            auto *t = static_cast<TfrmToBaza *>(dlg);
            t->Accepted = 1; // left over from an earlier offer
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(t, &key);
            return QDialog::Rejected;
        };
        QVERIFY(r.save(p));
        QVERIFY(r.server.requests().isEmpty());
        QVERIFY(p.messages.isEmpty());
    }

    void recordChangedByAnotherCopy()
    {
        Records &r = fixture();
        ScriptedPrompt p;
        // SecondCopy works on the same database separately from this window. It must be ready
        // before the record is added and loaded.
        qv::test::SecondCopy other(r.w->db);
        QVERIFY2(other.ok(), qPrintable(other.error()));
        const int id = r.addCatalog(QStringLiteral("a.example"), {7});
        QVERIFY(r.edit(7, QStringLiteral("a.example")));
        qv::test::setTicked(r.w->main->pcMain, "cbRedirect", true);
        // After this window loaded the record, the other copy changes the title, the description,
        // the subjects and the link, while this window changes only the redirect box.
        QVERIFY(
            other.exec(QStringLiteral("UPDATE catalogs SET catalog_title='Их заголовок', catalog_description_site='их описание', "
                                      "catalog_subjects='10 ' WHERE catalog_id=%1")
                           .arg(id)));
        QVERIFY(other.exec(QStringLiteral("UPDATE csubjects2catalogs SET s2c_subject_id=10 WHERE s2c_catalog_id=%1").arg(id)));

        // "Нет" to overwriting: nothing is written, the other copy's values stay, and the box
        // stays ticked on screen. The record stays unsaved and no offer appears.
        p.answers = {false};
        r.save(p);
        // The question names, by their labels, the fields the other copy changed.
        QCOMPARE(
            p.questions,
            QStringList{QStringLiteral(
                "Запись изменена в базе после того, как вы её открыли. Записать ваши изменения поверх?\n"
                "В другой копии программы изменены поля \"Описание сайта\", \"Описание каталога/форума\", \"Выберите раздел\"; их значения в базе будут заменены значениями из этого окна.")});
        QCOMPARE(r.column(id, QStringLiteral("catalog_title")), QStringLiteral("Их заголовок"));
        QCOMPARE(r.column(id, QStringLiteral("catalog_redirect")), QStringLiteral("0"));
        QCOMPARE(r.links(id), QStringList{"10"});
        QVERIFY(r.ticked("cbRedirect"));
        QVERIFY(r.w->ctx.LinkEditUnsaved);
        QVERIFY(p.dialogsShown.isEmpty());

        // "Да": this window's values replace all of them, including the title and the link back to
        // rubric 7, and the unsaved flag clears.
        p.answers = {true};
        p.dialogs << skipUpload;
        r.save(p);
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(r.column(id, QStringLiteral("catalog_title")), QStringLiteral("Title a.example"));
        QCOMPARE(r.column(id, QStringLiteral("catalog_redirect")), QStringLiteral("1"));
        QCOMPARE(r.links(id), QStringList{"7"});
        QVERIFY(!r.w->ctx.LinkEditUnsaved);
        QVERIFY(p.messages.isEmpty());
    }
};

// QTEST_MAIN builds a full application, since these tests drive real widgets and a web view.
QTEST_MAIN(TestRecords)
#include "tst_records.moc"
