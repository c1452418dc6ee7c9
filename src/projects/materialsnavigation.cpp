/*
 * Ties the main window's material lists, tool buttons and forums popup to the app context and the
 * materials editor. The constructor adds its buttons and menu items and wires the signals.
 * activeOf resolves a list's choice to a row of the current project. makeActive stores the chosen
 * name and id in the context and refreshes the resource list. The open commands put the editor on
 * a tab and reload it. Rename and delete change the base first, then the list, the editor and the
 * context. Until attachEditor is called, every editor command returns at once.
 */
#include "projects/materialsnavigation.h"
#include "controls/textbutton.h"
#include "projects/materialsql.h"
#include "projects/tfrmprojectmaterials.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "core/check.h"
#include "mainview/mainview.h"
#include "db/columnlimits.h"
#include "db/query.h"
#include "workbench/browserpane.h"
#include "workbench/formfiller.h"
#include "workbench/navigator.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace qv::projects {

using core::prompt;

namespace {

QToolButton *contactsButton(QToolBar *bar, const char *name, const QString &caption)
{
    // The button goes to the end of the bar, so the call order here is the order on screen.
    QToolButton *b = controls::textButton(bar, QLatin1String(name), caption);
    bar->addWidget(b);
    return b;
}

// Puts `b` on `bar` right before `next`, on screen and in the tab order.
void insertBefore(QToolBar *bar, QToolButton *b, QWidget *next)
{
    const QList<QAction *> items = bar->actions();
    QAction *at = nullptr;
    // The last action whose widget is `next` wins. When none is found, `at` stays null and
    // insertWidget appends at the end.
    for (QAction *item : items) {
        if (bar->widgetForAction(item) == next)
            at = item;
    }
    bar->insertWidget(at, b);
    // The tab order has no "before": after the last widget ahead of `next`
    // that takes the focus.
    QWidget *ahead = next->previousInFocusChain();
    // Walks back past widgets that never take focus. If the walk returns to `next`, no widget
    // ahead takes focus and the tab order is left alone.
    while (ahead != next && ahead->focusPolicy() == Qt::NoFocus)
        ahead = ahead->previousInFocusChain();
    if (ahead != next)
        QWidget::setTabOrder(ahead, b);
}
} // namespace

// Parented to the main window, so it lives as long as the window.
MaterialsNavigation::MaterialsNavigation(mainview::MainView &main, core::AppContext &ctx, QToolBar *bar)
    : QObject(main.frmMain), m_main(main), m_ctx(ctx)
{
    tbMaterialEdit = controls::textButton(bar, QStringLiteral("tbMaterialEdit"), QStringLiteral("<< Редактировать"));
    insertBefore(bar, tbMaterialEdit, m_main.tbMaterialNew);
    // activated() fires on a user's choice only, not on setCurrentIndex; code that changes the
    // choice calls the handler itself.
    connect(m_main.cbFMaterials, &QComboBox::activated, this, [this] { cbFMaterialsChange(); });
    connect(m_main.cbOMaterials, &QComboBox::activated, this, [this] { cbOMaterialsChange(); });
    connect(tbMaterialEdit, &QToolButton::clicked, this, [this] { tbMaterialEditClick(); });
    connect(m_main.tbMaterialNew, &QToolButton::clicked, this, [this] { tbMaterialNewClick(); });

    ToolButton1 = contactsButton(m_main.tbContacts, "ToolButton1", QStringLiteral("<<Редактировать письмо"));
    ToolButton19 = contactsButton(m_main.tbContacts, "ToolButton19", QStringLiteral("Новое письмо"));
    connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    connect(ToolButton19, &QToolButton::clicked, this, [this] { ToolButton19Click(); });

    MenuItem1 = m_main.pmForums->addAction(QStringLiteral("Переименовать название пресс-релиза для форума..."));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem3 = m_main.pmForums->addAction(QStringLiteral("Удалить выделенный пресс-релиз для форума..."));
    MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
    connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
    connect(MenuItem3, &QAction::triggered, this, [this] { MenuItem3Click(); });

    // The lists hold the current project's materials: those of the project
    // left go with it.
    connect(&m_ctx, &core::AppContext::currentProjectChanged, this, [this] {
        m_main.cbFMaterials->clear();
        m_main.cbOMaterials->clear();
    });
    // The list's choice becomes active when its branch is entered.
    QV_CHECK(m_main.navigator, return);
    connect(m_main.navigator, &workbench::Navigator::forumsTopChosen, this, &MaterialsNavigation::cbFMaterialsChange);
    connect(m_main.navigator, &workbench::Navigator::contactsTopChosen, this, &MaterialsNavigation::cbOMaterialsChange);
    // The fill menu's "Новое описание...".
    QV_CHECK(m_main.browser && m_main.browser->filler(), return);
    connect(m_main.browser->filler(), &workbench::FormFiller::newSiteDescriptionWanted, this,
            &MaterialsNavigation::openNewSiteDescription);
}

// ---- the active press release and letter ----

std::optional<MaterialsNavigation::ActiveMaterial> MaterialsNavigation::activeOf(MaterialKind kind, QComboBox *list,
                                                                                 bool *failed) const
{
    // Cleared first, so "no project" or "no entry" comes back as nothing, not as a failure.
    if (failed)
        *failed = false;
    // Project ids below 1 and an empty list give nothing, without a query.
    if (m_ctx.CurrentProjectId() <= 0 || list->currentIndex() < 0)
        return std::nullopt;
    const int id = list->currentData().toInt();
    // An entry whose data is not a positive number (toInt gives 0) is looked up by its text
    // instead. Both lookups are limited to the current project.
    const QString sql = id > 0 ? MaterialByIdSql(kind, id, m_ctx.CurrentProjectId())
                               : MaterialByNameSql(kind, list->currentText(), m_ctx.CurrentProjectId());
    const auto row = db::FirstRow(sql, failed);
    if (!row)
        return std::nullopt;
    // Column 0 is the id and column 1 the name; an id that does not parse becomes 0.
    return ActiveMaterial{static_cast<int>(db::ParseInt(row->value(0)).value_or(0)), row->value(1)};
}

std::optional<MaterialsNavigation::ActiveMaterial> MaterialsNavigation::activePressRelease(bool *failed) const
{
    return activeOf(MaterialKind::Forum, m_main.cbFMaterials, failed);
}

std::optional<MaterialsNavigation::ActiveMaterial> MaterialsNavigation::activeLetter(bool *failed) const
{
    return activeOf(MaterialKind::Letter, m_main.cbOMaterials, failed);
}

void MaterialsNavigation::makeActive(MaterialKind kind, QComboBox *list)
{
    // The name is stored even when empty; an empty name then leaves the context's id as it was.
    m_ctx.setCurrentMaterialName(list->currentText());
    if (m_ctx.CurrentMaterialName().isEmpty())
        return;
    const int id = list->currentData().toInt();
    const QString sql = id > 0 ? MaterialByIdSql(kind, id, m_ctx.CurrentProjectId())
                               : MaterialByNameSql(kind, m_ctx.CurrentMaterialName(), m_ctx.CurrentProjectId());
    bool failed = false;
    const auto row = db::FirstRow(sql, &failed);
    // A failed read keeps the old id but the new name.
    if (failed)
        return;
    if (row)
        m_ctx.setCurrentMaterialId(static_cast<int>(db::ParseInt(row->value(0)).value_or(m_ctx.CurrentMaterialId())));
    // The list is refilled only when a node below a top node is selected.
    if (nestedNodeSelected())
        refreshList();
}

void MaterialsNavigation::cbFMaterialsChange() { makeActive(MaterialKind::Forum, m_main.cbFMaterials); }

void MaterialsNavigation::cbOMaterialsChange() { makeActive(MaterialKind::Letter, m_main.cbOMaterials); }

// ---- the navigator ----

bool MaterialsNavigation::nestedNodeSelected() const
{
    const QTreeWidgetItem *node = m_main.trvFilters->currentItem();
    // Any depth below the top counts here, while levelOneNodeSelected takes only the direct
    // children of a top node.
    return node && node->parent();
}

bool MaterialsNavigation::levelOneNodeSelected() const
{
    const QTreeWidgetItem *node = m_main.trvFilters->currentItem();
    return node && node->parent() && !node->parent()->parent();
}

void MaterialsNavigation::refreshList()
{
    // A refresh never runs the subsection dialog of the contacts branch.
    if (workbench::Navigator::nodeKind(m_main.trvFilters->currentItem()) == workbench::Navigator::AddContactSectionNode)
        return;
    QV_CHECK(m_main.navigator, return);
    m_main.navigator->trvFiltersClick();
}

// ---- opening the editor ----

bool MaterialsNavigation::projectChosen() const
{
    // Entry 0 is the placeholder, so only an index of 1 or more counts as a chosen project.
    if (m_main.cbProjects->currentIndex() > 0)
        return true;
    prompt().message(QStringLiteral("Для работы с программой нужно выбрать проект"));
    return false;
}

void MaterialsNavigation::openOn(int tab)
{
    if (!projectChosen() || !m_editor)
        return;
    m_editor->setTab(tab);
    // For the soft, site and forum tabs, the editor reloads from that tab's own list. Any other
    // tab shows what its list names.
    switch (tab) {
    case TfrmProjectMaterials::SoftTab: m_editor->cbSMaterialsChange(); break;
    case TfrmProjectMaterials::SiteTab: m_editor->cbCMaterialsChange(); break;
    case TfrmProjectMaterials::ForumTab: m_editor->cbFMaterialsChange(); break;
    default:
        // The letters are shown as stored; the active letter stays the one
        // chosen in the main window.
        m_editor->showListedMaterial();
        break;
    }
    m_editor->showEditor();
}

void MaterialsNavigation::N4Click() { openOn(TfrmProjectMaterials::SoftTab); }
void MaterialsNavigation::N2Click() { openOn(TfrmProjectMaterials::SiteTab); }
void MaterialsNavigation::N40Click() { openOn(TfrmProjectMaterials::SiteTab); }
void MaterialsNavigation::N17Click() { openOn(TfrmProjectMaterials::ForumTab); }
void MaterialsNavigation::N20Click() { openOn(TfrmProjectMaterials::LetterTab); }

void MaterialsNavigation::tbMaterialEditClick()
{
    // Needs an active material; the context's kind chooses the tab.
    if (m_ctx.CurrentMaterialName().isEmpty() || !m_editor)
        return;
    const core::Kind kind = m_ctx.CurrentKind();
    const QString &name = m_ctx.CurrentMaterialName();
    if (kind == core::Kind::Soft) {
        m_editor->setTab(TfrmProjectMaterials::SoftTab);
        m_editor->selectSMaterial(name);
        m_editor->cbSMaterialsChange();
    } else if (kind == core::Kind::Catalogs) {
        m_editor->setTab(TfrmProjectMaterials::SiteTab);
        m_editor->selectMaterial(TfrmProjectMaterials::SiteTab, 0, name);
        m_editor->cbCMaterialsChange();
    } else if (kind == core::Kind::Forums) {
        // The active press release, by its id where the main window has one.
        m_editor->setTab(TfrmProjectMaterials::ForumTab);
        const auto active = activePressRelease();
        // With no active press release, the id passed is 0 and only the name is given.
        m_editor->selectMaterial(TfrmProjectMaterials::ForumTab, active ? active->id : 0, name);
        m_editor->cbFMaterialsChange();
    } else {
        // The tab it showed last, with what its list names.
        m_editor->showListedMaterial();
    }
    // The editor is scrolled and shown before the page takes focus.
    m_editor->scrollToTop();
    m_editor->showEditor();
    m_editor->focusPage();
}

void MaterialsNavigation::tbMaterialNewClick()
{
    if (!m_editor)
        return;
    // Kinds other than the three below do nothing, and the editor is not even shown.
    const core::Kind kind = m_ctx.CurrentKind();
    // Edits the tab keeps (a save refused) stop the new material.
    if (kind == core::Kind::Soft) {
        m_editor->showEditor();
        m_editor->setTab(TfrmProjectMaterials::SoftTab);
        m_editor->cbSMaterialsChange();
        // The tab is reloaded first; if it still holds edits after that, no new material is
        // started.
        if (!m_editor->hasEdits(TfrmProjectMaterials::SoftTab))
            m_editor->btnSMaterialNewClick();
    } else if (kind == core::Kind::Catalogs) {
        m_editor->showEditor();
        m_editor->setTab(TfrmProjectMaterials::SiteTab);
        m_editor->cbCMaterialsChange();
        if (!m_editor->hasEdits(TfrmProjectMaterials::SiteTab))
            m_editor->btnCMaterialNewClick();
    } else if (kind == core::Kind::Forums) {
        m_editor->showEditor();
        m_editor->setTab(TfrmProjectMaterials::ForumTab);
        m_editor->cbFMaterialsChange();
        if (!m_editor->hasEdits(TfrmProjectMaterials::ForumTab))
            m_editor->btnFMaterialNewClick();
    }
}

void MaterialsNavigation::ToolButton1Click()
{
    if (!m_editor)
        return;
    bool failed = false;
    const auto active = activeLetter(&failed);
    // A failed read stops here. No active letter still opens the letter tab, with id 0.
    if (failed)
        return;
    m_editor->setTab(TfrmProjectMaterials::LetterTab);
    m_editor->selectMaterial(TfrmProjectMaterials::LetterTab, active ? active->id : 0);
    m_editor->cbOMaterialsChange();
    m_editor->showEditor();
}

void MaterialsNavigation::ToolButton19Click()
{
    if (!m_editor)
        return;
    m_editor->setTab(TfrmProjectMaterials::LetterTab);
    // Should the new letter be cancelled, the tab shows the listed one.
    m_editor->showListedMaterial();
    m_editor->showEditor();
    // The new letter starts only after the editor is shown on the letter tab.
    m_editor->btnOMaterialNewClick();
}

void MaterialsNavigation::openNewSiteDescription()
{
    if (!m_editor)
        return;
    m_editor->showEditor();
    m_editor->setTab(TfrmProjectMaterials::SiteTab);
    m_editor->cbCMaterialsChange();
    if (!m_editor->hasEdits(TfrmProjectMaterials::SiteTab))
        m_editor->btnCMaterialNewClick();
}

// ---- rename and delete of the active press release ----

void MaterialsNavigation::MenuItem1Click()
{
    // Rename and delete work only from a direct child of a top node in the navigator.
    if (!levelOneNodeSelected())
        return;
    const auto active = activePressRelease();
    if (!active)
        return;
    const QString label = QStringLiteral("Введите новое название пресс-релиза для форумов:");
    const auto answer = prompt().input(QStringLiteral("Переименование названия пресс-релиза для форумов"), label, active->name);
    // No answer means the user cancelled; an empty answer is refused with a message.
    if (!answer)
        return;
    if (answer->isEmpty()) {
        prompt().message(QStringLiteral("Название пресс-релиза для форумов не должно быть пустым!"));
        return;
    }
    // The new name's length is checked against the column before any statement; the label goes
    // along for the message.
    if (!db::FieldsFit(MaterialTable(MaterialKind::Forum), {{QStringLiteral("fmaterial_name"), label, *answer}}))
        return;
    if (db::ExecQuery(PressReleaseRenameSql(active->id, m_ctx.CurrentProjectId(), *answer)) != 0)
        return;
    // Only an entry carrying this id as its data is renamed in the list.
    const int index = m_main.cbFMaterials->findData(active->id);
    if (index >= 0)
        m_main.cbFMaterials->setItemText(index, *answer);
    if (m_editor)
        m_editor->pressReleaseRenamed(active->id, *answer);
    // The context's name follows only when it was the renamed material's old name.
    if (m_ctx.CurrentMaterialName() == active->name)
        m_ctx.setCurrentMaterialName(*answer);
}

void MaterialsNavigation::MenuItem3Click()
{
    if (!levelOneNodeSelected())
        return;
    const auto active = activePressRelease();
    if (!active)
        return;
    if (!prompt().deleteQuestion(QStringLiteral("Вы действительно хотите удалить пресс-релиз для форумов:\"") + active->name
                                 + QStringLiteral("\"?")))
        return;
    if (db::ExecQuery(PressReleaseDeleteSql(active->id, m_ctx.CurrentProjectId())) != 0)
        return;
    const int index = m_main.cbFMaterials->findData(active->id);
    if (index >= 0)
        m_main.cbFMaterials->removeItem(index);
    if (m_editor)
        m_editor->pressReleaseDeleted(active->id);
    // The context's id is cleared only when it pointed at the deleted press release.
    if (m_ctx.CurrentMaterialId() == active->id)
        m_ctx.setCurrentMaterialId(0);
    // The first remaining press release becomes the active one; the list
    // follows either way.
    if (m_main.cbFMaterials->count() > 0) {
        m_main.cbFMaterials->setCurrentIndex(0);
        cbFMaterialsChange();
    } else {
        m_ctx.setCurrentMaterialName(QString());
        refreshList();
    }
}

} // namespace qv::projects
