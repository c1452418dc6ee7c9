// Filters against a real database: the editor's controls and value maps, every
// condition saved and loaded back per kind, the list after a save, adding a
// filter through the navigator, renaming and deleting from the filter menu,
// and names that hold quotes, backslashes, "=" and "&".
#include "app/program.h"
#include "db/query.h"
#include "workbench/filtercommands.h"
#include "workbench/filters_logic.h"
#include "workbench/navigator.h"
#include "workbench/resourcelist.h"
#include "workbench/tfrmfilter.h"
#include "support/fixturetest.h"
#include "support/kindtables.h"
#include "support/scriptedprompt.h"
#include "support/secondcopy.h"
#include "support/widgets.h"
#include "workbenchfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

// Drives the filter editor and the filter menu against a live database through the FilterBench
// returned by fixture(). In that bench a TfrmFilter is attached to the main window's filter
// handling. Each test seeds rows with plain SQL, selects a navigator node with click, then
// triggers menu actions or navigator nodes. A ScriptedPrompt holds the callbacks run when a dialog
// is shown and the answers and inputs for boxes, and records what was shown, asked and reported.
// Outcomes are read from the editor's controls through shown, from the stored row through
// FilterBench::stored, and from the resource list through listedNames.
Q_DECLARE_METATYPE(qv::workbench::FilterEditorValues)

using namespace qv;
using namespace qv::workbench;
using qv::test::childNamed;
using qv::test::childTexts;
using qv::test::chooseAction;
using qv::test::chooseItem;
using qv::test::click;
using qv::test::clickButton;
using qv::test::KindTables;
using qv::test::kindTables;
using qv::test::named;
using qv::test::ScriptedPrompt;
using qv::test::tooLongName;
using qv::test::typeText;
using qv::test::Workbench;

namespace {

// Collects every entry's text in index order, so a list's contents and order can be compared as
// one QStringList; an empty combo gives an empty list.
QStringList comboItems(const QComboBox *cb)
{
    QStringList out;
    for (int i = 0; i < cb->count(); ++i)
        out << cb->itemText(i);
    return out;
}

// What the filter editor's controls show.
FilterEditorValues shown(const QObject *editor)
{
    // Spin boxes are read by value and lists by current index, so the result lines up field for
    // field with what enter takes; index 0 on every list is its first entry, "Любое значение".
    FilterEditorValues v;
    v.tic = named<QSpinBox>(editor, "seTIC")->value();
    v.pr = named<QSpinBox>(editor, "sePR")->value();
    v.burl = named<QComboBox>(editor, "cbBURL")->currentIndex();
    v.redirect = named<QComboBox>(editor, "cbRedirect")->currentIndex();
    v.autoCheck = named<QComboBox>(editor, "cbAutoCheck")->currentIndex();
    v.regStatus = named<QComboBox>(editor, "cbRegStatus")->currentIndex();
    return v;
}

// Enters the values into the filter editor as a user does: TIC and PR typed,
// each list's entry chosen with the keys.
void enter(const QObject *editor, const FilterEditorValues &v)
{
    typeText(editor, "seTIC", QString::number(v.tic));
    typeText(editor, "sePR", QString::number(v.pr));
    // These are list positions, the same numbers shown reads back, not the stored text; the
    // position-to-text mapping is checked separately in valueMaps.
    chooseItem(editor, "cbBURL", v.burl);
    chooseItem(editor, "cbRedirect", v.redirect);
    chooseItem(editor, "cbAutoCheck", v.autoCheck);
    chooseItem(editor, "cbRegStatus", v.regStatus);
}

// The names the resource list shows, sorted.
QStringList listedNames(Workbench &w)
{
    QStringList out;
    // Reads the SubName column of each row; sorting afterwards makes comparisons independent of
    // the order the list uses.
    for (int i = 0; i < w.main->resources->count(); ++i)
        out << w.main->resources->subItem(i, SubName);
    out.sort();
    return out;
}

// A main window with a filter editor attached the way the program attaches it.
struct FilterBench : Workbench {
    // Holds the editor the constructor creates; programCreatesTheEditor detaches it, deletes it
    // and sets this back to null.
    TfrmFilter *editor = nullptr;
    FilterBench()
    {
        editor = new TfrmFilter(ctx, main.get(), main.get());
        // Attaching here is what lets the filter menu's edit command open this editor, which the
        // tests then inspect through editor after the command returns.
        main->filters->attachEditor(editor);
    }

    // Returns the "Фильтры пользователя" child of the given top node; when it is absent the top
    // node is clicked first, which fills its branch, and the lookup is repeated, so the result is
    // still null if clicking did not add it.
    QTreeWidgetItem *filtersHeader(int topIndex)
    {
        QTreeWidgetItem *top = main->navigator->top(topIndex);
        if (!childNamed(top, QStringLiteral("Фильтры пользователя")))
            click(*this, top);
        return childNamed(top, QStringLiteral("Фильтры пользователя"));
    }
    // Finds a filter node by its exact text under the header, expanding the top node first when
    // needed.
    QTreeWidgetItem *filterNode(int topIndex, const QString &name) { return childNamed(filtersHeader(topIndex), name); }
    // Reads the named filter's six condition columns joined with '|' in the order tic, pr,
    // need_burl, redirect, autocheck, regstatus; for example a row with tic -1, pr 5 and empty
    // lists reads "-1|5||||". Column names come from the kind's filterPrefix and the table from
    // k.filters, so one call serves every kind. CONCAT_WS skips NULL arguments, so the positions
    // only line up while each column holds a string.
    QString stored(const KindTables &k, const QString &name)
    {
        const QString fp = k.filterPrefix;
        return db.scalar(QStringLiteral("SELECT CONCAT_WS('|', %1tic, %1pr, %1need_burl, %1redirect, %1autocheck, "
                                        "%1regstatus) FROM %2 WHERE %1name=%3")
                             .arg(fp, k.filters, qv::db::Sql(name)));
    }
};

// One catalog resource for addCatalog: the numbers and link flags go into the catalog row, while
// status, yandex and google decide which log rows are added as well.
struct Catalog {
    QString name;
    int pr;
    int tic;
    // Written as text into the catalog columns, for example "0" or "1".
    QString burl;
    QString redirect;
    QString status; // "" none
    QString yandex; // "" no check row
    QString google;
};

void addCatalog(Workbench &w, const Catalog &c)
{
    // Every catalog is inserted with catalog_moderate='1'; the returned id ties the log rows below
    // to it.
    const int id = qv::test::addResource(w.db, kindTables(core::Kind::Catalogs), c.name,
                                         QStringLiteral("catalog_pr='%1', catalog_tic='%2', catalog_need_burl='%3', "
                                                        "catalog_redirect='%4', catalog_moderate='1'")
                                             .arg(c.pr)
                                             .arg(c.tic)
                                             .arg(c.burl, c.redirect));
    // An empty status writes no creglog row, so the catalog has no registration status at all; "0"
    // still writes a row.
    if (!c.status.isEmpty())
        w.db.exec(QStringLiteral("INSERT INTO creglog SET crl_catalog_id=%1, crl_project_id=%2, crl_user_id=0, "
                                 "crl_datetime='2024-05-06 07:08:09', crl_status='%3'")
                      .arg(id)
                      .arg(w.projectId)
                      .arg(c.status));
    // The check row depends on yandex alone: an empty yandex skips gcreglog whatever google holds.
    if (!c.yandex.isEmpty()) {
        // gcrl_status is 1 when either engine's flag is "1"; for example yandex "1" and google "0"
        // give 1, while "0" and "0" give 0.
        const bool found = c.yandex == QLatin1String("1") || c.google == QLatin1String("1");
        w.db.exec(QStringLiteral("INSERT INTO gcreglog SET gcrl_catalog_id=%1, gcrl_project_id=%2, gcrl_yandex='%3', "
                                 "gcrl_google='%4', gcrl_status='%5', gcrl_DateTime='2024-05-06 07:08:09'")
                      .arg(id)
                      .arg(w.projectId)
                      .arg(c.yandex, c.google, found ? QStringLiteral("1") : QStringLiteral("0")));
    }
}

} // namespace

// Every slot takes its FilterBench from fixture(); ScriptedPrompt objects are local to each slot.
class TestFilters : public qv::test::FixtureTest<FilterBench> {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every slot; widgets created later, such as the spin boxes that parse typed
    // numbers, take this default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Builds a separate TfrmFilter, not the bench's, and checks its fresh state: both spin boxes
    // start at their minimum -1, every list starts at index 0 and cannot be typed into, and the
    // save button and every label are bold. Labels are compared in findChildren order.
    void editorControls()
    {
        Workbench &w = fixture();
        TfrmFilter f(w.ctx, w.main.get());
        QCOMPARE(f.objectName(), QStringLiteral("frmFilter"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Фильтр пользователя"));
        const QSpinBox *tic = named<QSpinBox>(&f, "seTIC");
        const QSpinBox *pr = named<QSpinBox>(&f, "sePR");
        // -1 is both the lowest value and the starting value; rows saved with an untouched box
        // store "-1" for that condition.
        QCOMPARE(tic->minimum(), -1);
        QCOMPARE(tic->maximum(), 999999);
        QCOMPARE(tic->value(), -1);
        QCOMPARE(pr->minimum(), -1);
        QCOMPARE(pr->maximum(), 11);
        QCOMPARE(pr->value(), -1);
        QCOMPARE(comboItems(named<QComboBox>(&f, "cbBURL")),
                 (QStringList{"Любое значение", "Не требуют обратную ссылку", "Требуют обратную ссылку"}));
        QCOMPARE(comboItems(named<QComboBox>(&f, "cbRedirect")), (QStringList{"Любое значение", "Прямая", "Редирект"}));
        QCOMPARE(comboItems(named<QComboBox>(&f, "cbAutoCheck")),
                 (QStringList{"Любое значение", "Не найдено ни кем", "Только Яндексом", "Только Гуглом", "Яндексом и Гуглом"}));
        QCOMPARE(comboItems(named<QComboBox>(&f, "cbRegStatus")),
                 (QStringList{"Любое значение", "Проверка", "Добавлен", "Отказано"}));
        for (const char *name : {"cbBURL", "cbRedirect", "cbAutoCheck", "cbRegStatus"}) {
            const QComboBox *cb = named<QComboBox>(&f, name);
            QCOMPARE(cb->currentIndex(), 0);
            QVERIFY(!cb->isEditable());
        }
        const QPushButton *save = named<QPushButton>(&f, "btnFilterSave");
        QCOMPARE(save->text(), QStringLiteral("Сохранить"));
        QVERIFY(save->font().bold());
        QStringList labels;
        for (QLabel *l : f.findChildren<QLabel *>()) {
            QVERIFY(l->font().bold());
            labels << l->text();
        }
        QCOMPARE(labels, (QStringList{"ТИЦ больше/равно:", "PR  больше/равно:", "Обратная ссылка....", "Прямая ссылка......",
                                      "Авто проверка.......", "Статус регистр......"}));
    }

    // Checks the mapping between list positions and stored text without the database: index 0 maps
    // to the empty string, and each position round-trips through IndexOfStored and StoredAt.
    void valueMaps()
    {
        QCOMPARE(burlChoice().values, (QStringList{"", "0", "1"}));
        QCOMPARE(redirectChoice().values, (QStringList{"", "0", "1"}));
        QCOMPARE(autoCheckChoice().values, (QStringList{"", "0", "1", "2", "3"}));
        QCOMPARE(regStatusChoice().values, (QStringList{"", "1", "2", "3"}));
        for (const FilterChoice *c : {&burlChoice(), &redirectChoice(), &autoCheckChoice(), &regStatusChoice()}) {
            QCOMPARE(c->items.size(), c->values.size());
            for (int i = 0; i < c->values.size(); ++i) {
                QCOMPARE(IndexOfStored(*c, c->values[i]), i);
                QCOMPARE(StoredAt(*c, i), c->values[i]);
            }
            // Text that matches no value, including a value with a leading space, falls back to
            // index 0, and indexes outside the list give an empty string.
            QCOMPARE(IndexOfStored(*c, QStringLiteral("5")), 0);
            QCOMPARE(IndexOfStored(*c, QStringLiteral(" 1")), 0);
            QCOMPARE(StoredAt(*c, -1), QString());
            QCOMPARE(StoredAt(*c, static_cast<int>(c->values.size())), QString());
        }
        // Worked row: tic "abc" cannot be parsed and gives -1, pr "7" gives 7, regstatus "0" is
        // not in its map so it gives index 0, and autocheck "3" sits at index 4. Converting back
        // writes tic as "-1" and an empty regstatus, so a stored "0" does not survive the round
        // trip.
        FilterConditions row;
        row.tic = QStringLiteral("abc");
        row.pr = QStringLiteral("7");
        row.regstatus = QStringLiteral("0");
        row.autocheck = QStringLiteral("3");
        const FilterEditorValues v = EditorValuesFromRow(row);
        QCOMPARE(v.tic, -1);
        QCOMPARE(v.pr, 7);
        QCOMPARE(v.regStatus, 0);
        QCOMPARE(v.autoCheck, 4);
        const FilterConditions back = ConditionsFromEditor(v);
        QCOMPARE(back.tic, QStringLiteral("-1"));
        QCOMPARE(back.autocheck, QStringLiteral("3"));
        QCOMPARE(back.regstatus, QString());
    }

    // One run per kind, each using that kind's filter table, prefix and top node from kindTables.
    void saveAndLoadEveryValue_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("soft") << QStringLiteral("soft");
        QTest::newRow("catalogs") << QStringLiteral("catalogs");
        QTest::newRow("forums") << QStringLiteral("forums");
    }

    // For each entry of each list, saves the filter with only that entry chosen and the others at
    // index 0, checks the stored row, then reopens the editor and checks the controls show what
    // was saved.
    void saveAndLoadEveryValue()
    {
        QFETCH(QString, kind);
        FilterBench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(kind);
        // Only the name is set, so the other columns start with their table defaults.
        w.db.exec(QStringLiteral("INSERT INTO %1 SET %2name='Проба'").arg(k.filters, k.filterPrefix));
        QTreeWidgetItem *node = w.filterNode(k.top, QStringLiteral("Проба"));
        QVERIFY(node);
        click(w, node);
        // Selecting the node makes its kind current and gives the navigator the filter menu, which
        // the menu commands below rely on.
        QCOMPARE(w.ctx.CurrentKind(), k.kind);
        QCOMPARE(w.main->navigator->popupMenu(), w.main->pmFilter);

        // column is the position in the six-part string stored() returns: 2 for need_burl through
        // 5 for regstatus.
        const struct {
            const char *cb;
            const FilterChoice *choice;
            int column; // position in stored()
        } lists[] = {{"cbBURL", &burlChoice(), 2},
                     {"cbRedirect", &redirectChoice(), 3},
                     {"cbAutoCheck", &autoCheckChoice(), 4},
                     {"cbRegStatus", &regStatusChoice(), 5}};
        int round = 0;
        for (const auto &l : lists) {
            for (int i = 0; i < named<QComboBox>(w.editor, l.cb)->count(); ++i, ++round) {
                // round counts saves over all four lists, 3+3+5+4 = 15, so tic runs 0, 37 and so
                // on up to 518, and pr cycles 0 to 11 then 0, 1, 2, which stays inside the box's
                // range.
                const int tic = round * 37, pr = round % 12;
                // Save through the editor opened from the menu.
                p.dialogs = {[&](QDialog *d) {
                    auto *f = qobject_cast<TfrmFilter *>(d);
                    typeText(f, "seTIC", QString::number(tic));
                    typeText(f, "sePR", QString::number(pr));
                    for (const auto &other : lists)
                        chooseItem(f, other.cb, 0);
                    chooseItem(f, l.cb, i);
                    clickButton(f, "btnFilterSave");
                    return f->result();
                }};
                chooseAction(w.main->pmFilter, "miFilterEdit");
                QCOMPARE(w.editor->result(), int(QDialog::Accepted));
                // Every list but the current one stores empty; for example round 1 picks cbBURL
                // index 1, whose value is "0", giving "37|1|0|||".
                QStringList expected = {QString::number(tic), QString::number(pr), "", "", "", ""};
                expected[l.column] = l.choice->values[i];
                QCOMPARE(w.stored(k, QStringLiteral("Проба")), expected.join(QLatin1Char('|')));

                // Load it back into an editor that shows something else.
                enter(w.editor, {5, 5, 1, 1, 1, 1});
                FilterEditorValues seen;
                QString mode, name;
                core::Kind seenKind = core::Kind::None;
                // Rejecting ends this open without saving, so the next round starts from the row
                // just checked.
                p.dialogs = {[&](QDialog *d) {
                    auto *f = qobject_cast<TfrmFilter *>(d);
                    seen = shown(f);
                    mode = f->EditMode;
                    name = f->FilterName;
                    seenKind = f->Kind;
                    return int(QDialog::Rejected);
                }};
                chooseAction(w.main->pmFilter, "miFilterEdit");
                QCOMPARE(mode, QStringLiteral("edit"));
                QCOMPARE(name, QStringLiteral("Проба"));
                QCOMPARE(seenKind, k.kind);
                QCOMPARE(seen.tic, tic);
                QCOMPARE(seen.pr, pr);
                // Only the list under test shows its chosen index; the other three must be back at
                // 0.
                const int indexes[] = {seen.burl, seen.redirect, seen.autoCheck, seen.regStatus};
                for (int c = 0; c < 4; ++c)
                    QCOMPARE(indexes[c], &lists[c] == &l ? i : 0);
            }
        }
        // Every round opens the editor twice, once to save and once to load.
        QCOMPARE(p.dialogsShown.size(), round * 2);
        QVERIFY(p.messages.isEmpty());
    }

    void storedValueOutsideTheMap()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        // Text outside every map: tic "много" cannot be parsed, and need_burl "5", redirect "x",
        // autocheck "9" and regstatus "0" match no stored value.
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Странный', cfilter_tic='много', "
                                 "cfilter_pr='3', cfilter_need_burl='5', cfilter_redirect='x', cfilter_autocheck='9', "
                                 "cfilter_regstatus='0'"));
        click(w, w.filterNode(TopCatalogs, QStringLiteral("Странный")));
        // Starts with values shown cannot produce for the lists, so a callback that never ran
        // fails the checks.
        FilterEditorValues seen{9, 9, 2, 2, 2, 2};
        p.dialogs = {[&](QDialog *d) {
            auto *f = qobject_cast<TfrmFilter *>(d);
            seen = shown(f);
            clickButton(f, "btnFilterSave");
            return f->result();
        }};
        // Values entered beforehand must be replaced by what the load produces, -1 and 3 and index
        // 0 everywhere.
        enter(w.editor, {4, 4, 2, 2, 2, 2});
        chooseAction(w.main->pmFilter, "miFilterEdit");
        QCOMPARE(seen.tic, -1);
        QCOMPARE(seen.pr, 3);
        QCOMPARE(seen.burl, 0);
        QCOMPARE(seen.redirect, 0);
        QCOMPARE(seen.autoCheck, 0);
        QCOMPARE(seen.regStatus, 0);
        // Saving writes "any" for every list.
        QCOMPARE(w.stored(k, QStringLiteral("Странный")), QStringLiteral("-1|3||||"));
        QVERIFY(p.messages.isEmpty());
    }

    void vanishedRowOpensResetValues()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        // The node is selected while the row exists; the row is then deleted before the editor
        // opens.
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Ушедший', cfilter_pr='4'"));
        click(w, w.filterNode(TopCatalogs, QStringLiteral("Ушедший")));
        w.db.exec(QStringLiteral("DELETE FROM cfilters"));
        // Leftover values that a reset must clear.
        enter(w.editor, {100, 5, 2, 2, 4, 3});
        FilterEditorValues seen{9, 9, 2, 2, 2, 2};
        p.dialogs = {[&](QDialog *d) {
            auto *f = qobject_cast<TfrmFilter *>(d);
            seen = shown(f);
            clickButton(f, "btnFilterSave");
            return f->result();
        }};
        chooseAction(w.main->pmFilter, "miFilterEdit");
        QCOMPARE(p.dialogsShown, QStringList{"frmFilter"});
        QCOMPARE(seen.tic, -1);
        QCOMPARE(seen.pr, -1);
        // The four indexes sum to 0 only when every list is back at index 0.
        QCOMPARE(seen.burl + seen.redirect + seen.autoCheck + seen.regStatus, 0);
        // The save updates nothing, writes no row and still closes the window.
        QCOMPARE(w.editor->result(), int(QDialog::Accepted));
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cfilters")), QStringLiteral("0"));
        QVERIFY(p.messages.isEmpty());
    }

    void failingSaveKeepsTheWindowOpen()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Ф'"));
        click(w, w.filterNode(TopCatalogs, QStringLiteral("Ф")));
        // The trigger makes every UPDATE on cfilters fail, so the save's query reports an error.
        QVERIFY(w.db.exec(QStringLiteral("CREATE TRIGGER qv_no_update BEFORE UPDATE ON cfilters FOR EACH ROW "
                                         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'")));
        int resultAfterSave = -1;
        p.dialogs = {[&](QDialog *d) {
            auto *f = qobject_cast<TfrmFilter *>(d);
            // Clearing the result first means an unchanged -1 afterwards shows the save did not
            // accept the dialog.
            f->setResult(-1);
            typeText(f, "sePR", QStringLiteral("6"));
            clickButton(f, "btnFilterSave");
            resultAfterSave = f->result();
            return int(QDialog::Rejected);
        }};
        chooseAction(w.main->pmFilter, "miFilterEdit");
        QCOMPARE(resultAfterSave, -1);
        QCOMPARE(p.messages.size(), 1);
        // The single message starts with the error prefix and the text of the failed UPDATE.
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Ошибка в запросе:UPDATE cfilters SET")));
        QCOMPARE(named<QSpinBox>(w.editor, "sePR")->value(), 6);
        // The row keeps the pr it was inserted with, and the editor keeps the typed 6.
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT cfilter_pr FROM cfilters")), QStringLiteral("-1"));
    }

    // Enter in a control saves as the button does: typed in the TIC box, or
    // pressed on a list after choosing its value with the arrows.
    void enterSaves()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Клавиши', cfilter_tic='10', cfilter_pr='3'"));
        // Shows the editor for real and waits for it to become active, because key events go to
        // the focus widget; -2 reports a window that never became active. The result is reset to
        // -1 first so an accept is visible.
        auto edit = [&](const std::function<void(TfrmFilter *)> &keys) {
            click(w, w.filterNode(TopCatalogs, QStringLiteral("Клавиши")));
            p.dialogs = {[&](QDialog *d) {
                auto *f = qobject_cast<TfrmFilter *>(d);
                f->setResult(-1);
                f->show();
                f->activateWindow();
                if (!QTest::qWaitForWindowActive(f))
                    return -2;
                keys(f);
                const int result = f->result();
                f->hide();
                return result;
            }};
            chooseAction(w.main->pmFilter, "miFilterEdit");
        };
        int seen = 0;
        edit([&](TfrmFilter *f) {
            named<QSpinBox>(f, "seTIC")->setFocus();
            // Ctrl+A selects the loaded 10 so the typed digits replace it and the box reads 25.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            seen = f->result();
        });
        QCOMPARE(seen, int(QDialog::Accepted));
        QCOMPARE(w.stored(k, QStringLiteral("Клавиши")), QStringLiteral("25|3||||"));

        edit([&](TfrmFilter *f) {
            named<QComboBox>(f, "cbBURL")->setFocus();
            // Down moves cbBURL from index 0 to 1, whose stored value is "0", so only the third
            // field changes while 25 and 3 remain.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
            seen = f->result();
        });
        QCOMPARE(seen, int(QDialog::Accepted));
        QVERIFY(w.stored(k, QStringLiteral("Клавиши")) != QStringLiteral("25|3||||"));
        QVERIFY(w.stored(k, QStringLiteral("Клавиши")).startsWith(QStringLiteral("25|3|")));
        QVERIFY(p.messages.isEmpty());
    }

    // The editor saves the row it loaded, by its id, while that row still
    // holds what was loaded: a change of a condition by another copy is
    // written over only when the user says so, and the question names it; a
    // rename by the other copy changes nothing the editor writes. A value too
    // long for its column is refused with the field named; the window stays.
    void editorGuardsTheRowItLoaded()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        // other runs SQL outside the editor's own queries, standing for another copy of the
        // program; the test stops if it could not start.
        qv::test::SecondCopy other(w.db);
        QVERIFY2(other.ok(), qPrintable(other.error()));
        const KindTables &k = kindTables(QStringLiteral("catalogs"));
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Мой', cfilter_tic='10', cfilter_pr='3'"));
        QStringList seen;
        // Types tic, lets other run meanwhile after the load, then clicks save once per queued
        // answer and records "result|stored row" after each click.
        auto edit = [&](int tic, const QString &meanwhile, const QList<bool> &answers) {
            click(w, w.filterNode(TopCatalogs, QStringLiteral("Мой")));
            p.dialogs = {[&, tic, meanwhile, answers](QDialog *d) {
                auto *f = qobject_cast<TfrmFilter *>(d);
                typeText(f, "seTIC", QString::number(tic));
                if (!meanwhile.isEmpty() && !other.exec(meanwhile))
                    seen << other.error();
                for (bool answer : answers) {
                    f->setResult(-1);
                    p.answers = {answer};
                    clickButton(f, "btnFilterSave");
                    seen << QString::number(f->result()) + QLatin1Char('|') + w.stored(k, QStringLiteral("Мой"));
                }
                return f->result();
            }};
            chooseAction(w.main->pmFilter, "miFilterEdit");
        };
        // First click: other set pr to 5 after the load and the question is answered no, so the
        // result stays -1 and the row reads 10|5. Second click: answered yes, the editor's tic 20
        // and its loaded pr 3 are written and the result is 1.
        edit(20, QStringLiteral("UPDATE cfilters SET cfilter_pr='5'"), {false, true});
        QCOMPARE(seen, (QStringList{QStringLiteral("-1|10|5||||"), QStringLiteral("1|20|3||||")}));
        // The same question is asked at both clicks, naming the PR field that other changed.
        QCOMPARE(p.questions,
                 QStringList(
                     2, QStringLiteral("Запись изменена в базе после того, как вы её открыли. Записать ваши изменения поверх?\n"
                                       "В другой копии программы изменено поле \"PR больше/равно\"; его значение в базе "
                                       "будет заменено значением из этого окна.")));

        seen.clear();
        p.answers.clear();
        click(w, w.filterNode(TopCatalogs, QStringLiteral("Мой")));
        // Here other only renames the row: the save asks nothing and writes tic 30 into the row
        // now named "Новое имя".
        p.dialogs = {[&](QDialog *d) {
            auto *f = qobject_cast<TfrmFilter *>(d);
            typeText(f, "seTIC", QStringLiteral("30"));
            if (!other.exec(QStringLiteral("UPDATE cfilters SET cfilter_name='Новое имя'")))
                seen << other.error();
            clickButton(f, "btnFilterSave");
            return f->result();
        }};
        chooseAction(w.main->pmFilter, "miFilterEdit");
        QCOMPARE(w.stored(k, QStringLiteral("Новое имя")), QStringLiteral("30|3||||"));
        QCOMPARE(p.questions.size(), 2);
        QVERIFY(seen.isEmpty());

        // Restores the name, then narrows cfilter_tic to three characters so the next save cannot
        // fit.
        QVERIFY(w.db.exec(QStringLiteral("UPDATE cfilters SET cfilter_name='Мой'")));
        QVERIFY(w.db.exec(QStringLiteral("ALTER TABLE cfilters MODIFY cfilter_tic VARCHAR(3) NOT NULL DEFAULT '-1'")));
        // 999999 has six characters; the queued yes is never used, since no question is asked, the
        // result stays -1 and the row keeps 30|3.
        edit(999999, QString(), {true});
        QCOMPARE(seen, QStringList{QStringLiteral("-1|30|3||||")});
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.messages[0].contains(QStringLiteral("\"ТИЦ больше/равно\""))
                     && p.messages[0].contains(QStringLiteral("3 символов")),
                 qPrintable(p.messages[0]));
        QCOMPARE(p.questions.size(), 2);
    }

    void onlyEditModeRefillsTheList()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        addCatalog(w, {"low.example", 1, 10, "0", "0", "", "", ""});
        addCatalog(w, {"high.example", 6, 10, "0", "0", "", "", ""});
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Мой'"));
        // With every condition at its default, the filter lists both catalogs.
        click(w, w.filterNode(TopCatalogs, QStringLiteral("Мой")));
        QCOMPARE(w.main->resources->count(), 2);
        // In add mode a save writes pr 5 into the row but the resource list stays as it was.
        w.editor->prepareAdd(QStringLiteral("Мой"));
        typeText(w.editor, "sePR", QStringLiteral("5"));
        clickButton(w.editor, "btnFilterSave");
        QCOMPARE(w.stored(kindTables(QStringLiteral("catalogs")), QStringLiteral("Мой")), QStringLiteral("-1|5||||"));
        QCOMPARE(w.main->resources->count(), 2);
        // In edit mode the same save refreshes the list, leaving only high.example, whose pr 6 is
        // at least 5; low.example has pr 1.
        w.editor->EditMode = QStringLiteral("edit");
        clickButton(w.editor, "btnFilterSave");
        QCOMPARE(listedNames(w), QStringList{"high.example"});
        QVERIFY(p.messages.isEmpty());
    }

    // Each row sets conditions by editor position and names the catalogs expected among a to d;
    // e.example is added by the test where it passes.
    void listFollowsTheSavedConditions_data()
    {
        QTest::addColumn<FilterEditorValues>("values");
        QTest::addColumn<QStringList>("listed");
        const QStringList all = {"a.example", "b.example", "c.example", "d.example"};
        QTest::newRow("any") << FilterEditorValues{} << all;
        // Worked case: tic 50 keeps b (100) and c (50) and drops a (10) and d (0); the combined
        // row with tic 11, pr 1 and a direct link keeps only b.
        QTest::newRow("tic") << FilterEditorValues{50, -1, 0, 0, 0, 0} << QStringList{"b.example", "c.example"};
        QTest::newRow("pr") << FilterEditorValues{-1, 3, 0, 0, 0, 0} << QStringList{"b.example", "c.example"};
        QTest::newRow("no back link") << FilterEditorValues{-1, -1, 1, 0, 0, 0} << QStringList{"a.example", "c.example"};
        QTest::newRow("back link") << FilterEditorValues{-1, -1, 2, 0, 0, 0} << QStringList{"b.example", "d.example"};
        QTest::newRow("direct") << FilterEditorValues{-1, -1, 0, 1, 0, 0} << QStringList{"a.example", "b.example"};
        QTest::newRow("redirect") << FilterEditorValues{-1, -1, 0, 2, 0, 0} << QStringList{"c.example", "d.example"};
        QTest::newRow("found by none") << FilterEditorValues{-1, -1, 0, 0, 1, 0} << QStringList{"d.example"};
        QTest::newRow("Yandex only") << FilterEditorValues{-1, -1, 0, 0, 2, 0} << QStringList{"a.example"};
        QTest::newRow("Google only") << FilterEditorValues{-1, -1, 0, 0, 3, 0} << QStringList{"b.example"};
        QTest::newRow("both") << FilterEditorValues{-1, -1, 0, 0, 4, 0} << QStringList{"c.example"};
        QTest::newRow("checking") << FilterEditorValues{-1, -1, 0, 0, 0, 1} << QStringList{"a.example"};
        QTest::newRow("added") << FilterEditorValues{-1, -1, 0, 0, 0, 2} << QStringList{"b.example"};
        QTest::newRow("refused") << FilterEditorValues{-1, -1, 0, 0, 0, 3} << QStringList{"c.example"};
        QTest::newRow("combined") << FilterEditorValues{11, 1, 0, 1, 0, 0} << QStringList{"b.example"};
    }

    void listFollowsTheSavedConditions()
    {
        QFETCH(FilterEditorValues, values);
        QFETCH(QStringList, listed);
        FilterBench &w = fixture();
        ScriptedPrompt p;
        // a: pr 1, tic 10, no back link, direct, status 1, found by Yandex only. b: pr 5, tic 100,
        // back link, direct, status 2, Google only. c: pr 3, tic 50, no back link, redirect,
        // status 3, both. d: pr 0, tic 0, back link, redirect, no status and no check row.
        addCatalog(w, {"a.example", 1, 10, "0", "0", "1", "1", "0"});
        addCatalog(w, {"b.example", 5, 100, "1", "0", "2", "0", "1"});
        addCatalog(w, {"c.example", 3, 50, "0", "1", "3", "1", "1"});
        addCatalog(w, {"d.example", 0, 0, "1", "1", "", "", ""});
        // A status reset and a check that found nothing count as none.
        addCatalog(w, {"e.example", 0, 0, "1", "1", "0", "0", "0"});
        listed.sort();
        // Before the edit the filter lists everything but the reserved row.
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Мой'"));
        click(w, w.filterNode(TopCatalogs, QStringLiteral("Мой")));
        QCOMPARE(w.main->resources->count(), 5);
        p.dialogs = {[&](QDialog *d) {
            auto *f = qobject_cast<TfrmFilter *>(d);
            enter(f, values);
            clickButton(f, "btnFilterSave");
            return f->result();
        }};
        chooseAction(w.main->pmFilter, "miFilterEdit");
        QStringList expected = listed;
        // e.example: no status and no engine found it.
        if (values.regStatus == 0 && values.autoCheck <= 1 && values.tic <= 0 && values.pr <= 0 && values.burl != 1
            && values.redirect != 1)
            expected << QStringLiteral("e.example");
        expected.sort();
        QCOMPARE(listedNames(w), expected);
        QVERIFY(p.messages.isEmpty());
    }

    void addOpensTheEditorInAddMode()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        addCatalog(w, {"low.example", 1, 10, "0", "0", "", "", ""});
        addCatalog(w, {"high.example", 6, 10, "0", "0", "", "", ""});
        QTreeWidgetItem *header = w.filtersHeader(TopCatalogs);
        // What the last use left in the editor.
        enter(w.editor, {77, 7, 2, 2, 4, 3});
        w.editor->EditMode = QStringLiteral("edit");
        FilterEditorValues seen{9, 9, 9, 9, 9, 9};
        QString mode, name;
        // Queued as the name typed into the box that asks for the new filter's name.
        p.inputs = {QStringLiteral("Хорошие")};
        p.dialogs = {[&](QDialog *d) {
            auto *f = qobject_cast<TfrmFilter *>(d);
            seen = shown(f);
            mode = f->EditMode;
            name = f->FilterName;
            typeText(f, "sePR", QStringLiteral("5"));
            clickButton(f, "btnFilterSave");
            return f->result();
        }};
        // Clicking "Добавить фильтр" asks for the name, then opens the editor in add mode with
        // every control reset.
        click(w, childNamed(header, QStringLiteral("Добавить фильтр")));
        QCOMPARE(p.dialogsShown, QStringList{"frmFilter"});
        QCOMPARE(mode, QStringLiteral("add"));
        QCOMPARE(name, QStringLiteral("Хорошие"));
        QCOMPARE(seen.tic, -1);
        QCOMPARE(seen.pr, -1);
        QCOMPARE(seen.burl + seen.redirect + seen.autoCheck + seen.regStatus, 0);
        QCOMPARE(w.editor->Kind, core::Kind::Catalogs);
        QCOMPARE(w.stored(kindTables(QStringLiteral("catalogs")), QStringLiteral("Хорошие")), QStringLiteral("-1|5||||"));
        // The new node is appended as the last child, becomes current, and the list is already
        // filtered by pr 5.
        QTreeWidgetItem *added = header->child(header->childCount() - 1);
        QCOMPARE(added->text(0), QStringLiteral("Хорошие"));
        QCOMPARE(w.main->trvFilters->currentItem(), added);
        QCOMPARE(listedNames(w), QStringList{"high.example"});
        QVERIFY(p.messages.isEmpty());
    }

    void menuOrderAndHandlers()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        QStringList texts;
        // Separators are recorded as "-" so the menu's layout compares as one list.
        for (QAction *a : w.main->pmFilter->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{"Редактировать параметры фильтра...", "Переименовать фильтр...", "-", "Удалить фильтр..."}));
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Ф'"));
        // With no selected node the three commands do nothing (nothing is asked).
        w.main->trvFilters->setCurrentItem(nullptr);
        chooseAction(w.main->pmFilter, "miFilterEdit");
        chooseAction(w.main->pmFilter, "N33");
        chooseAction(w.main->pmFilter, "N35");
        // Nor on a node that is not a filter.
        click(w, w.main->navigator->top(TopCatalogs));
        chooseAction(w.main->pmFilter, "N33");
        chooseAction(w.main->pmFilter, "N35");
        QVERIFY(p.dialogsShown.isEmpty());
        QVERIFY(p.inputCaptions.isEmpty());
        QVERIFY(p.questions.isEmpty());
        // The items run their handlers.
        click(w, w.filterNode(TopCatalogs, QStringLiteral("Ф")));
        // Rejecting keeps the row as it is; only the editor being shown matters here.
        p.dialogs = {[](QDialog *) { return int(QDialog::Rejected); }};
        chooseAction(w.main->pmFilter, "miFilterEdit");
        QCOMPARE(p.dialogsShown, QStringList{"frmFilter"});
        p.inputs = {QStringLiteral("Ф2")};
        chooseAction(w.main->pmFilter, "N33");
        QCOMPARE(p.inputCaptions, QStringList{"Переименование фильтра"});
        // Answering no keeps the filter; the question already quotes the name Ф2, which shows the
        // rename reached the node.
        p.answers = {false};
        chooseAction(w.main->pmFilter, "N35");
        QCOMPARE(p.questions, QStringList{"Вы действительно хотите удалить фильтр:\"Ф2\"?"});
    }

    void renameFilter()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Альфа', cfilter_pr='2'"));
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Бета'"));
        w.db.exec(QStringLiteral("INSERT INTO sfilters SET sfilter_name='Гамма'"));
        QTreeWidgetItem *node = w.filterNode(TopCatalogs, QStringLiteral("Альфа"));
        click(w, node);
        const QString taken = QStringLiteral("Фильтр с таким названием уже существует! Придумайте другое название фильтра!");
        // Snapshot of the names in id order, compared after the refused attempts.
        const QString before = w.db.rows(QStringLiteral("SELECT cfilter_name FROM cfilters ORDER BY cfilter_id")).join(',');

        // Another filter's name, the same name in another case, a cancelled
        // box (which gives back the old name) and an empty name are refused.
        const QList<std::optional<QString>> refused = {QStringLiteral("Бета"), QStringLiteral("бета"), std::nullopt, QString(),
                                                       QStringLiteral("  ")};
        for (const auto &answer : refused) {
            p.inputs = {answer};
            chooseAction(w.main->pmFilter, "N33");
        }
        const QString empty = QStringLiteral("Название фильтра не может быть пустым!");
        QCOMPARE(p.messages, (QStringList{taken, taken, taken, empty, empty}));
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cfilter_name FROM cfilters ORDER BY cfilter_id")).join(','), before);
        QCOMPARE(node->text(0), QStringLiteral("Альфа"));

        // A name used by another kind's filter is free here.
        p.messages.clear();
        // Гамма exists only in sfilters, so the catalog filter may take it; pr 2 stays on the
        // renamed row and the sfilters row is untouched.
        p.inputs = {QStringLiteral("Гамма")};
        chooseAction(w.main->pmFilter, "N33");
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(node->text(0), QStringLiteral("Гамма"));
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cfilter_name, cfilter_pr FROM cfilters ORDER BY cfilter_id")),
                 (QStringList{"Гамма|2", "Бета|-1"}));
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM sfilters WHERE sfilter_name='Гамма'")), QStringLiteral("1"));
        // The renamed node still lists through its filter.
        click(w, node);
        QCOMPARE(w.main->navigator->popupMenu(), w.main->pmFilter);
        QVERIFY(p.messages.isEmpty());
    }

    void deleteFilterKeepsTheResources()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        addCatalog(w, {"a.example", 1, 10, "0", "0", "", "", ""});
        addCatalog(w, {"b.example", 2, 10, "0", "0", "", "", ""});
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Удаляемый'"));
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Остаётся'"));
        QTreeWidgetItem *header = w.filtersHeader(TopCatalogs);
        click(w, childNamed(header, QStringLiteral("Удаляемый")));
        QCOMPARE(w.main->resources->count(), 2);
        const int nodes = header->childCount();

        // Answering no leaves both the row and the node in place.
        p.answers = {false};
        chooseAction(w.main->pmFilter, "N35");
        QCOMPARE(p.questions, QStringList{"Вы действительно хотите удалить фильтр:\"Удаляемый\"?"});
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cfilters")), QStringLiteral("2"));
        QCOMPARE(header->childCount(), nodes);

        p.answers = {true};
        chooseAction(w.main->pmFilter, "N35");
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cfilter_name FROM cfilters")), QStringList{"Остаётся"});
        QCOMPARE(header->childCount(), nodes - 1);
        QVERIFY(!childNamed(header, QStringLiteral("Удаляемый")));
        QVERIFY(childNamed(header, QStringLiteral("Остаётся")));
        // The resources stay; the filter's list leaves the screen.
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM catalogs WHERE catalog_name LIKE '%.example'")),
                 QStringLiteral("2"));
        // Deleting the shown filter empties the resource list but not the catalogs table.
        QCOMPARE(w.main->resources->count(), 0);
        // Nothing is selected afterwards: the commands act on nothing.
        QCOMPARE(w.main->trvFilters->currentItem(), nullptr);
        // With nothing selected the delete command asks nothing, so the question count stays at 2.
        chooseAction(w.main->pmFilter, "N35");
        QCOMPARE(p.questions.size(), 2);
        QVERIFY(p.messages.isEmpty());
    }

    // A name longer than its column is refused with one message naming the
    // field and its limit, and nothing is written; the limit itself fits.
    void overLongNamesAreRefused()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Альфа'"));
        QTreeWidgetItem *header = w.filtersHeader(TopCatalogs);
        // 256 characters, one more than the 255 that the last step shows fit.
        const QString name(256, QChar(0x44F));
        p.inputs = {name};
        click(w, childNamed(header, QStringLiteral("Добавить фильтр")));
        QCOMPARE(p.messages, QStringList{tooLongName(QStringLiteral("Введите название нового фильтра"))});
        // A refused name never opens the editor.
        QVERIFY(p.dialogsShown.isEmpty());

        p.messages.clear();
        QTreeWidgetItem *node = childNamed(header, QStringLiteral("Альфа"));
        click(w, node);
        p.inputs = {name};
        chooseAction(w.main->pmFilter, "N33");
        QCOMPARE(p.messages, QStringList{tooLongName(QStringLiteral("Введите новое имя фильтра"))});
        QCOMPARE(node->text(0), QStringLiteral("Альфа"));
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cfilter_name FROM cfilters")), QStringList{"Альфа"});

        p.messages.clear();
        // Exactly 255 characters are accepted and stored unchanged.
        p.inputs = {name.left(255)};
        chooseAction(w.main->pmFilter, "N33");
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cfilter_name FROM cfilters")), QStringList{name.left(255)});
    }

    // Another copy renamed the filter first: the rename or delete by the old
    // name finds no row, says so and builds the branch again from the base.
    void renameAndDeleteAfterAnotherCopy()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        addCatalog(w, {"a.example", 1, 10, "0", "0", "", "", ""});
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Альфа'"));
        test::SecondCopy other(w.db);
        QVERIFY2(other.ok(), qPrintable(other.error()));
        QTreeWidgetItem *top = w.main->navigator->top(TopCatalogs);
        click(w, w.filterNode(TopCatalogs, QStringLiteral("Альфа")));
        QCOMPARE(w.main->resources->count(), 1);
        // %1 takes the name the command was started with.
        const QString elsewhere = QStringLiteral("Фильтр \"%1\" изменён или удалён в другой копии программы: ничего не "
                                                 "записано. Ветка навигатора построена заново по базе.");

        // other renames the filter before the rename command runs, so the command's old name
        // matches no row; the branch is rebuilt from the base, the top node becomes current and
        // the list is emptied.
        QVERIFY2(other.exec(QStringLiteral("UPDATE cfilters SET cfilter_name='Бета' WHERE cfilter_name='Альфа'")),
                 qPrintable(other.error()));
        p.inputs = {QStringLiteral("Гамма")};
        chooseAction(w.main->pmFilter, "N33");
        QCOMPARE(p.messages, QStringList{elsewhere.arg(QStringLiteral("Альфа"))});
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cfilter_name FROM cfilters")), QStringList{"Бета"});
        QCOMPARE(childTexts(childNamed(top, QStringLiteral("Фильтры пользователя"))), (QStringList{"Добавить фильтр", "Бета"}));
        QCOMPARE(w.main->trvFilters->currentItem(), top);
        QCOMPARE(w.main->resources->count(), 0);

        p.messages.clear();
        // Same check for delete: other renames Бета to Дельта, and the confirmed delete finds no
        // row and removes nothing.
        click(w, w.filterNode(TopCatalogs, QStringLiteral("Бета")));
        QVERIFY2(other.exec(QStringLiteral("UPDATE cfilters SET cfilter_name='Дельта' WHERE cfilter_name='Бета'")),
                 qPrintable(other.error()));
        p.answers = {true};
        chooseAction(w.main->pmFilter, "N35");
        QCOMPARE(p.messages, QStringList{elsewhere.arg(QStringLiteral("Бета"))});
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cfilter_name FROM cfilters")), QStringList{"Дельта"});
        QCOMPARE(childTexts(childNamed(top, QStringLiteral("Фильтры пользователя"))), (QStringList{"Добавить фильтр", "Дельта"}));
    }

    void namesWithQuotesBackslashesEqualsAndAmpersand()
    {
        FilterBench &w = fixture();
        ScriptedPrompt p;
        addCatalog(w, {"low.example", 1, 10, "0", "0", "", "", ""});
        addCatalog(w, {"high.example", 6, 10, "0", "0", "", "", ""});
        // Holds double quotes, backslashes including a trailing one, "=", "&" and an apostrophe.
        const QString name = QStringLiteral("Мой \"фильтр\" \\ a=b & c'd\\");
        const QString renamed = QStringLiteral("=&\\\"'");
        QTreeWidgetItem *header = w.filtersHeader(TopCatalogs);
        p.inputs = {name};
        p.dialogs = {[&](QDialog *d) {
            auto *f = qobject_cast<TfrmFilter *>(d);
            typeText(f, "sePR", QStringLiteral("5"));
            clickButton(f, "btnFilterSave");
            return f->result();
        }};
        click(w, childNamed(header, QStringLiteral("Добавить фильтр")));
        // The row keeps the exact text typed, with pr 5.
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cfilter_name, cfilter_pr FROM cfilters")), QStringList{name + "|5"});
        QTreeWidgetItem *node = childNamed(header, name);
        QVERIFY(node);
        QCOMPARE(listedNames(w), QStringList{"high.example"});

        // Loaded back, edited, listed again.
        int prSeen = 0;
        p.dialogs = {[&](QDialog *d) {
            auto *f = qobject_cast<TfrmFilter *>(d);
            prSeen = named<QSpinBox>(f, "sePR")->value();
            // -1 clears the pr condition, so after saving both catalogs are listed again.
            typeText(f, "sePR", QStringLiteral("-1"));
            clickButton(f, "btnFilterSave");
            return f->result();
        }};
        chooseAction(w.main->pmFilter, "miFilterEdit");
        QCOMPARE(prSeen, 5);
        QCOMPARE(listedNames(w), (QStringList{"high.example", "low.example"}));

        p.inputs = {renamed};
        chooseAction(w.main->pmFilter, "N33");
        QCOMPARE(node->text(0), renamed);
        QCOMPARE(w.db.rows(QStringLiteral("SELECT cfilter_name FROM cfilters")), QStringList{renamed});
        // The rename refuses the same tricky name as a duplicate.
        p.inputs = {renamed};
        chooseAction(w.main->pmFilter, "N33");
        QCOMPARE(p.messages.size(), 1);

        p.answers = {true};
        chooseAction(w.main->pmFilter, "N35");
        // The question embeds the name verbatim, and the delete adds no message.
        QCOMPARE(p.questions, QStringList{"Вы действительно хотите удалить фильтр:\"" + renamed + "\"?"});
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cfilters")), QStringLiteral("0"));
        QCOMPARE(p.messages.size(), 1);
    }

    void programCreatesTheEditor()
    {
        // The editor as the program creates and attaches it, in place of the
        // bench's own.
        FilterBench &w = fixture();
        // Detaching and deleting the bench's editor leaves the program's windows as the only place
        // an editor can come from.
        w.main->filters->attachEditor(nullptr);
        delete std::exchange(w.editor, nullptr);
        ScriptedPrompt p;
        app::AppWindows windows;
        auto *editor = new TfrmFilter(w.ctx, w.main.get(), w.main.get());
        windows.frmFilter = editor;
        // The editor is handed over through AppWindows, as the program does it.
        w.main->attachWindows(&windows);
        QTreeWidgetItem *header = nullptr;
        // Clicking the soft top node fills its branch so its header can be found.
        click(w, w.main->navigator->top(TopSoft));
        header = childNamed(w.main->navigator->top(TopSoft), QStringLiteral("Фильтры пользователя"));
        p.inputs = {QStringLiteral("Софт")};
        QString mode;
        QDialog *shown = nullptr;
        p.dialogs = {[&](QDialog *d) {
            shown = d;
            mode = qobject_cast<TfrmFilter *>(d)->EditMode;
            return int(QDialog::Rejected);
        }};
        click(w, childNamed(header, QStringLiteral("Добавить фильтр")));
        QCOMPARE(shown, editor);
        QCOMPARE(mode, QStringLiteral("add"));
        // Although the editor is rejected, the add has already written an sfilters row with the
        // name and tic -1.
        QCOMPARE(w.db.rows(QStringLiteral("SELECT sfilter_name, sfilter_tic FROM sfilters")), QStringList{"Софт|-1"});
        // windows is a local, so the main window's pointer to it is cleared before it goes out of
        // scope.
        w.main->windows = nullptr;
    }
};

// Creates the QApplication the widgets need and runs each private slot in declaration order.
QTEST_MAIN(TestFilters)
#include "tst_filters.moc"
