/*
 * Builds the modal editor of one filter and writes it back to the current kind's filter table. The
 * six controls sit in a grid: two spin boxes for the minimum TIC and PR, and four lists filled
 * from the choice descriptions, each with a bold caption from kCaptions. prepareAdd and loadFilter
 * set the mode, name and kind, then fill the controls through setValues; values() reads them back
 * as indexes and numbers. A save turns those values into stored conditions and checks that they
 * fit their columns. It then writes either by the loaded row's id or by the filter name through
 * db::SaveRow, and only a Saved outcome closes the dialog.
 */
#include "workbench/tfrmfilter.h"
#include "controls/boldlabel.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "mainview/mainview.h"
#include "db/columnlimits.h"
#include "db/database.h"
#include "db/query.h"
#include "workbench/kindfacts.h"
#include "workbench/navigator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>

namespace qv::workbench {

namespace {

// A non-editable list that starts on item 0, so values() reports index 0 until setValues picks
// another item.
QComboBox *choiceList(const char *name, const FilterChoice &choice, QWidget *parent)
{
    auto *cb = new QComboBox(parent);
    cb->setObjectName(QString::fromLatin1(name));
    cb->setEditable(false);
    cb->addItems(choice.items);
    cb->setCurrentIndex(0);
    return cb;
}

// The captions of the controls, top to bottom.
const char *const kCaptions[] = {"ТИЦ больше/равно:",   "PR  больше/равно:",    "Обратная ссылка....",
                                 "Прямая ссылка......", "Авто проверка.......", "Статус регистр......"};

// The range starts at -1 so the reset value -1 can be held; QSpinBox clamps any value outside the
// range, so a stored TIC or PR larger than the maximum would come back lowered to it.
QSpinBox *spinEdit(const char *name, int maximum, QWidget *parent)
{
    auto *se = new QSpinBox(parent);
    se->setObjectName(QString::fromLatin1(name));
    se->setRange(-1, maximum);
    se->setValue(-1);
    return se;
}

} // namespace

// The fixed-size hint together with the grid's SetFixedSize constraint keeps the window at the
// size of its contents.
TfrmFilter::TfrmFilter(core::AppContext &ctx, mainview::MainView *main, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint),
      m_ctx(ctx), m_main(main)
{
    setObjectName(QStringLiteral("frmFilter"));
    setWindowTitle(QStringLiteral("Фильтр пользователя"));
    setModal(true);

    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    seTIC = spinEdit("seTIC", 999999, this);
    sePR = spinEdit("sePR", 11, this);
    cbBURL = choiceList("cbBURL", burlChoice(), this);
    cbRedirect = choiceList("cbRedirect", redirectChoice(), this);
    cbAutoCheck = choiceList("cbAutoCheck", autoCheckChoice(), this);
    cbRegStatus = choiceList("cbRegStatus", regStatusChoice(), this);
    // This order must match kCaptions and the columns array in fields(): the row index r picks the
    // caption, and fields() pairs the same index with a column.
    QWidget *const rows[] = {seTIC, sePR, cbBURL, cbRedirect, cbAutoCheck, cbRegStatus};
    int r = 0;
    for (QWidget *control : rows) {
        QLabel *label = controls::BoldLabel(QString::fromUtf8(kCaptions[r]), this);
        // The buddy ties the caption to its control, so the label hands keyboard focus to that
        // control.
        label->setBuddy(control);
        grid->addWidget(label, r, 0);
        grid->addWidget(control, r, 1);
        ++r;
    }
    btnFilterSave = new QPushButton(QStringLiteral("Сохранить"), this);
    btnFilterSave->setObjectName(QStringLiteral("btnFilterSave"));
    QFont bold = btnFilterSave->font();
    bold.setBold(true);
    btnFilterSave->setFont(bold);
    // Enter in any control saves, as a click on the button does.
    btnFilterSave->setDefault(true);
    // The button sits on row 6, right below the six control rows, and spans both columns.
    grid->addWidget(btnFilterSave, r, 0, 1, 2, Qt::AlignHCenter);
    connect(btnFilterSave, &QPushButton::clicked, this, [this] { btnFilterSaveClick(); });
}

// A default-constructed FilterEditorValues is the reset state; setValues puts it into every
// control.
void TfrmFilter::resetControls() { setValues(FilterEditorValues{}); }

// The lists report indexes, not texts, so what a number means depends on the item order of its
// choice description.
FilterEditorValues TfrmFilter::values() const
{
    FilterEditorValues v;
    v.tic = seTIC->value();
    v.pr = sePR->value();
    v.burl = cbBURL->currentIndex();
    v.redirect = cbRedirect->currentIndex();
    v.autoCheck = cbAutoCheck->currentIndex();
    v.regStatus = cbRegStatus->currentIndex();
    return v;
}

void TfrmFilter::setValues(const FilterEditorValues &v)
{
    seTIC->setValue(v.tic);
    sePR->setValue(v.pr);
    cbBURL->setCurrentIndex(v.burl);
    cbRedirect->setCurrentIndex(v.redirect);
    cbAutoCheck->setCurrentIndex(v.autoCheck);
    cbRegStatus->setCurrentIndex(v.regStatus);
}

// The column names, captions and stored values are three parallel arrays of six entries in caption
// order. Each column gets the kind's filterPrefix: a prefix P turns "tic" into P + "tic".
QList<db::FieldValue> TfrmFilter::fields(const KindFacts &k) const
{
    const FilterConditions c = ConditionsFromEditor(values());
    const QString columns[] = {QStringLiteral("tic"),
                               QStringLiteral("pr"),
                               QLatin1String(burlChoice().column),
                               QLatin1String(redirectChoice().column),
                               QLatin1String(autoCheckChoice().column),
                               QLatin1String(regStatusChoice().column)};
    const QString stored[] = {c.tic, c.pr, c.needBurl, c.redirect, c.autocheck, c.regstatus};
    QList<db::FieldValue> out;
    // The count 6 must stay equal to the length of kCaptions, columns and stored.
    for (int i = 0; i < 6; ++i)
        out.append({k.filterPrefix + columns[i], QString::fromUtf8(kCaptions[i]), stored[i]});
    return out;
}

void TfrmFilter::prepareAdd(const QString &name)
{
    // Clearing the loaded row keeps a row from an earlier "edit" session from being used by this
    // "add" session.
    m_loaded = db::LoadedRow();
    EditMode = QStringLiteral("add");
    FilterName = name;
    Kind = m_ctx.CurrentKind();
    resetControls();
}

// The controls are reset and m_loaded is cleared before the query. A failed statement or a kind
// without facts therefore leaves the defaults and no loaded row.
bool TfrmFilter::loadFilter(const QString &name)
{
    FilterName = name;
    EditMode = QStringLiteral("edit");
    Kind = m_ctx.CurrentKind();
    resetControls();
    m_loaded = db::LoadedRow();
    const auto k = kindFacts(Kind);
    if (!k)
        return false;
    // ExecQuery returns 0 on success here; any other value ends the load with false.
    if (db::ExecQuery(FilterRowSql(*k, FilterName)) != 0)
        return false;
    db::QueryResult result(db::DbConnection());
    // A row that has gone leaves the reset values.
    if (const auto row = result.FetchRow()) {
        setValues(EditorValuesFromRow(FilterConditionsFromRow(result, *row, k->filterPrefix)));
        const QString idColumn = k->filterPrefix + QStringLiteral("id");
        // An id that does not parse becomes -1 in the loaded row.
        m_loaded = db::LoadedRow::fromResult(k->filters, idColumn, db::ParseInt(result.field(*row, idColumn)).value_or(-1),
                                             result, *row);
    }
    return true;
}

void TfrmFilter::btnFilterSaveClick()
{
    // The kind is read again at save time, so the table that is written follows the kind that is
    // current now.
    Kind = m_ctx.CurrentKind();
    const auto k = kindFacts(Kind);
    if (!k)
        return;
    const QList<db::FieldValue> written = fields(*k);
    // A value too long for its column stops the save; the dialog stays open with the user's
    // values.
    if (!db::FieldsFit(k->filters, written))
        return;
    // The row loaded, by its id, while it still holds what was loaded (a
    // rename by another copy meanwhile changes nothing the editor writes);
    // otherwise the row of the name. The spin boxes hold integers only: TIC
    // and PR always make a valid statement.
    const bool loaded = EditMode == QLatin1String("edit") && m_loaded.isValid() && m_loaded.table() == k->filters;
    db::LoadedRow unchecked;
    // In "add" mode, or when the loaded row belongs to another table, an empty LoadedRow goes to
    // SaveRow in place of m_loaded.
    db::LoadedRow &row = loaded ? m_loaded : unchecked;
    const QString sql = loaded ? FilterSaveByIdSql(*k, m_loaded.id(), values()) : FilterSaveSql(*k, FilterName, values());
    // SaveRow runs the lambda to execute the statement; its outcome decides what happens next.
    const db::SaveOutcome saved = db::SaveRow(row, written, [&sql] { return db::ExecQuery(sql) == 0; });
    if (saved == db::SaveOutcome::Gone)
        core::prompt().message(db::RowGoneMessage());
    // Every outcome but Saved (gone, declined or failed) keeps the dialog open.
    if (saved != db::SaveOutcome::Saved)
        return;
    accept();
    // Only "edit" mode refills the list through the navigator, and only when the main view and its
    // navigator exist.
    if (EditMode == QLatin1String("edit") && m_main && m_main->navigator)
        m_main->navigator->trvFiltersClick();
}

} // namespace qv::workbench
