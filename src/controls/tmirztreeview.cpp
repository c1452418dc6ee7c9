/*
 * Tree widget that keeps each node's check state in item data and draws it as a box before the
 * text. It gives CheckStateTree node access over QTreeWidgetItem, so the shared logic walks and
 * writes the items through these methods. writeState and itemChanged both end in nodeUpdated;
 * m_assigning stops a state write from being reported twice. Clicks and Space toggle only while
 * StateRecursion is on.
 */
#include "controls/tmirztreeview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace qv::controls {

namespace {

// The box is at most 16 pixels square, one pixel in from the left and centred vertically. A
// 20-pixel row gets its box 2 pixels down.
QRect imageArea(const QRect &itemRect)
{
    const int side = qMin(16, itemRect.height());
    return QRect(itemRect.left() + 1, itemRect.top() + (itemRect.height() - side) / 2, side, side);
}

// Draws the state image (unticked, ticked, grey) in front of the node's text.
class StateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QVariant v = index.data(TmirzTreeView::StateRole);
        // Only StateUnticked through StateGrey draw a box. The text is shifted right for every
        // state, so all column-0 texts line up.
        const int state = v.isValid() ? v.toInt() : StateUnset;
        if (state >= StateUnticked && state <= StateGrey) {
            QStyleOptionViewItem check(option);
            check.rect = imageArea(option.rect);
            // The copied option may carry the row's own check flags; they are cleared so only the
            // node's state sets the look.
            check.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
            check.state |= state == StateTicked ? QStyle::State_On
                           : state == StateGrey ? QStyle::State_NoChange
                                                : QStyle::State_Off;
            check.state |= QStyle::State_Enabled;
            const QWidget *w = option.widget;
            QStyle *style = w ? w->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, w);
        }
        QStyleOptionViewItem rest(option);
        // Shifted by the same StateImageWidth that sizeHint adds, so the text fits the hinted
        // width.
        rest.rect.setLeft(option.rect.left() + TmirzTreeView::StateImageWidth);
        QStyledItemDelegate::paint(painter, rest, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (index.column() == 0)
            s.rwidth() += TmirzTreeView::StateImageWidth;
        return s;
    }
};

// Each Node this class hands out is a QTreeWidgetItem pointer or null, so the cast just recovers
// the item.
QTreeWidgetItem *item(CheckStateTree::Node node) { return static_cast<QTreeWidgetItem *>(node); }

} // namespace

TmirzTreeView::TmirzTreeView(QWidget *parent) : QTreeWidget(parent)
{
    m_help << QStringLiteral("Дерево с флажками: отметка узла переносится на все его подузлы.")
           << QStringLiteral("Ветки в состоянии StateIgnore не затрагиваются.");
    setHeaderHidden(true);
    setItemDelegate(new StateDelegate(this));
    connect(this, &QTreeWidget::itemChanged, this, &TmirzTreeView::onItemChanged);
}

TmirzTreeView::~TmirzTreeView() = default;

QString TmirzTreeView::OtherStuff() const
{
    return QStringLiteral("Состояния узлов: -1 не задано, 0 без флажка, 1 снят, 2 отмечен, 3 серый.");
}

int TmirzTreeView::state(const QTreeWidgetItem *item)
{
    if (!item)
        return StateUnset;
    const QVariant v = item->data(0, StateRole);
    return v.isValid() ? v.toInt() : StateUnset;
}

void TmirzTreeView::setState(QTreeWidgetItem *item, int state)
{
    if (!item)
        return;
    writeState(item, state);
}

void TmirzTreeView::writeState(Node node, int state)
{
    QTreeWidgetItem *it = item(node);
    // The item reports its own changes through itemChanged; an assignment of the
    // same value reports nothing, yet it is an update of the node all the same.
    m_assigning = true;
    it->setData(0, StateRole, state);
    m_assigning = false;
    nodeUpdated(node);
}

void TmirzTreeView::onItemChanged(QTreeWidgetItem *item, int)
{
    // Other updates of a node (its text, its data) re-propagate its state too.
    if (!m_assigning)
        nodeUpdated(item);
}

// Cleared before Loaded, so isLoading is already false when the normalising pass runs.
void TmirzTreeView::endLoad()
{
    m_loading = false;
    Loaded();
}

int TmirzTreeView::nodeState(Node node) const { return state(item(node)); }

CheckStateTree::Node TmirzTreeView::firstTopNode() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }

CheckStateTree::Node TmirzTreeView::firstChild(Node node) const
{
    QTreeWidgetItem *it = item(node);
    // Null for a leaf, which ends a downward walk.
    return it->childCount() ? it->child(0) : nullptr;
}

CheckStateTree::Node TmirzTreeView::nextSibling(Node node) const
{
    QTreeWidgetItem *it = item(node);
    // Top-level items have no parent item, so their siblings come from the widget's top-level
    // list.
    if (QTreeWidgetItem *parent = it->parent()) {
        const int next = parent->indexOfChild(it) + 1;
        return next < parent->childCount() ? parent->child(next) : nullptr;
    }
    const int next = indexOfTopLevelItem(it) + 1;
    return next < topLevelItemCount() ? topLevelItem(next) : nullptr;
}

CheckStateTree::Node TmirzTreeView::parentNode(Node node) const { return item(node)->parent(); }

QRect TmirzTreeView::stateImageRect(const QTreeWidgetItem *it) const
{
    const int s = state(it);
    // No box for unset or 0 states, matching the delegate, so a click there toggles nothing.
    if (s <= StateNone)
        return {};
    const QRect r = visualItemRect(it);
    if (!r.isValid())
        return {};
    return imageArea(r);
}

void TmirzTreeView::mousePressEvent(QMouseEvent *event)
{
    // The base handler runs first, so the press has already updated the current item before
    // toggling.
    QTreeWidget::mousePressEvent(event);
    if (!StateRecursion())
        return;
    QTreeWidgetItem *selected = currentItem();
    if (!selected)
        return;
    // Any mouse button on a state image toggles the selected node.
    const QPoint pos = event->position().toPoint();
    const QTreeWidgetItem *hit = itemAt(pos);
    // The hit item is only tested for its box; the toggle goes to currentItem.
    if (hit && stateImageRect(hit).contains(pos))
        stateIconClicked(selected);
}

void TmirzTreeView::keyPressEvent(QKeyEvent *event)
{
    // The keyboard's click on the box: the current node, reached with the
    // arrows, steps its state as under the mouse; a node without a state
    // image has no box to toggle.
    QTreeWidgetItem *current = currentItem();
    // Any modifier other than the keypad flag lets Space fall through to the base handler.
    if (event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && StateRecursion()
        && current && state(current) > StateNone) {
        stateIconClicked(current);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace qv::controls
