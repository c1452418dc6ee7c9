/*
 * Builds the navigator's filter popup items and sends each to an action on the tree's selected
 * filter node. The edit item loads that filter into the attached editor window and shows it
 * through the prompt's exec. Rename and delete hand the node to the navigator with statements
 * built for the current kind. A filter the navigator has just added goes to the same editor. Until
 * an editor is attached, both editor paths return without doing anything.
 */
#include "workbench/filtercommands.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "core/check.h"
#include "mainview/mainview.h"
#include "db/query.h"
#include "workbench/filters_logic.h"
#include "workbench/kindfacts.h"
#include "workbench/navigator.h"
#include "workbench/navigator_names.h"
#include "workbench/tfrmfilter.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace qv::workbench {

void RemoveNavigatorNode(mainview::MainView &main, QTreeWidgetItem *node)
{
    QTreeWidget *tree = main.trvFilters;
    const QSignalBlocker block(tree);
    // Deleting a QTreeWidgetItem also takes it and its children out of the tree, so no separate
    // removal call is needed.
    delete node;
    tree->setCurrentItem(nullptr);
}

FilterCommands::FilterCommands(mainview::MainView &main, core::AppContext &ctx) : QObject(main.frmMain), m_main(main), m_ctx(ctx)
{
    QMenu *menu = m_main.pmFilter;
    miFilterEdit = menu->addAction(QStringLiteral("Редактировать параметры фильтра..."));
    miFilterEdit->setObjectName(QStringLiteral("miFilterEdit"));
    N33 = menu->addAction(QStringLiteral("Переименовать фильтр..."));
    N33->setObjectName(QStringLiteral("N33"));
    menu->addSeparator();
    N35 = menu->addAction(QStringLiteral("Удалить фильтр..."));
    N35->setObjectName(QStringLiteral("N35"));
    connect(miFilterEdit, &QAction::triggered, this, [this] { miFilterEditClick(); });
    connect(N33, &QAction::triggered, this, [this] { N33Click(); });
    connect(N35, &QAction::triggered, this, [this] { N35Click(); });
    // The items are created before this check, so the menu is built even without a navigator;
    // rename and delete check for it again and then do nothing.
    QV_CHECK(m_main.navigator, return);
    connect(m_main.navigator, &Navigator::filterAdded, this, &FilterCommands::editAddedFilter);
}

void FilterCommands::editAddedFilter(const QString &name)
{
    if (!m_editor)
        return;
    m_editor->prepareAdd(name);
    core::prompt().exec(m_editor);
}

QTreeWidgetItem *FilterCommands::selectedFilter() const
{
    // "Добавить фильтр" sits among the filters but is none.
    QTreeWidgetItem *node = m_main.trvFilters->currentItem();
    // Null for any other node, including the add node, so each command returns at once when the
    // right-clicked node is not a real filter.
    return Navigator::isFilterNode(node) && Navigator::nodeKind(node) != Navigator::AddFilterNode ? node : nullptr;
}

void FilterCommands::miFilterEditClick()
{
    QTreeWidgetItem *node = selectedFilter();
    if (!node || !m_editor)
        return;
    // A filter that fails to load leaves the editor closed.
    if (!m_editor->loadFilter(node->text(0)))
        return;
    core::prompt().exec(m_editor);
}

void FilterCommands::N33Click()
{
    QTreeWidgetItem *node = selectedFilter();
    const auto k = kindFacts(m_ctx.CurrentKind());
    QV_CHECK(m_main.navigator, return);
    // Both a real filter node and facts for the current kind are needed; missing either, nothing
    // changes.
    if (!node || !k)
        return;
    const QString oldName = node->text(0);
    // An empty name could not be told apart from "no filter": it is refused.
    NodeNaming naming = FilterNaming(*k);
    naming.caption = QStringLiteral("Переименование фильтра");
    naming.label = QStringLiteral("Введите новое имя фильтра:");
    naming.taken = QStringLiteral("Фильтр с таким названием уже существует! Придумайте другое название фильтра!");
    // The lambda holds oldName and k by reference, and both live only until this method returns.
    naming.writeSql = [&](const QString &newName) { return FilterRenameSql(*k, oldName, newName); };
    m_main.navigator->renameNode(node, naming);
}

void FilterCommands::N35Click()
{
    QTreeWidgetItem *node = selectedFilter();
    const auto k = kindFacts(m_ctx.CurrentKind());
    QV_CHECK(m_main.navigator, return);
    if (!node || !k)
        return;
    const QString name = node->text(0);
    // Nothing is deleted unless the user confirms the question.
    if (!core::prompt().deleteQuestion(QStringLiteral("Вы действительно хотите удалить фильтр:\"") + name
                                       + QStringLiteral("\"?")))
        return;
    // The navigator gets the node, a caption for its messages and the delete statement for this
    // kind and name.
    m_main.navigator->deleteNode(node, QStringLiteral("Фильтр"), FilterDeleteSql(*k, name));
}

} // namespace qv::workbench
