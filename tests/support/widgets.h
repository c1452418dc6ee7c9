#pragma once
// Reaching a window's widgets as a user does: by the object name the window
// gives them, then with the mouse and the keys.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

namespace qv::test {

// The descendant of `root` of type T named `name`. A missing one ends the test
// run with its name, so a renamed or retyped widget never passes as "nothing
// happened".
template <class T>
T *named(const QObject *root, const char *name)
{
    T *found = root ? root->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!found)
        qFatal("no %s named \"%s\" under %s", T::staticMetaObject.className(), name,
               root ? root->metaObject()->className() : "nothing");
    return found;
}

// A left click in the middle of the named button (it must be enabled to act,
// as for a user).
inline void clickButton(const QObject *root, const char *name)
{
    QAbstractButton *b = named<QAbstractButton>(root, name);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
}

// A left click where the named check box or radio button shows its box and
// caption (a click on the empty rest of its row does nothing, as for a user).
inline void clickBox(const QObject *root, const char *name)
{
    QAbstractButton *b = named<QAbstractButton>(root, name);
    const QPoint at(qMin(b->width(), b->sizeHint().width()) / 2, b->height() / 2);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
}

// Replaces what a line edit or a spin box holds with `text`, as typing does:
// Ctrl+A, then a key per character (Delete for no text). A character beyond
// ASCII comes as a keyboard layout sends it: its own key with its text.
inline void typeText(QWidget *field, const QString &text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

inline void typeText(const QObject *root, const char *name, const QString &text) { typeText(named<QWidget>(root, name), text); }

// Chooses the entry at `index` of the named list with the keys: Home, then
// Down as often as needed.
inline void chooseItem(const QObject *root, const char *name, int index)
{
    QComboBox *list = named<QComboBox>(root, name);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

// Triggers the named menu or tool-bar item, as choosing it does.
inline void chooseAction(const QObject *root, const char *name) { named<QAction>(root, name)->trigger(); }

// Ticks (`on`) or unticks the named check box with a click on its box, as a
// user does; nothing when it already is so.
inline void setTicked(const QObject *root, const char *name, bool on)
{
    QCheckBox *box = named<QCheckBox>(root, name);
    if (box->isChecked() == on)
        return;
    QStyleOptionButton opt;
    opt.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

// Moves the named tree's current item down with the arrow key until it is
// one that shows `text`; false when the key reaches the last item first.
inline bool keyDownTo(const QObject *root, const char *name, const QString &text)
{
    QTreeWidget *tree = named<QTreeWidget>(root, name);
    for (;;) {
        const QTreeWidgetItem *was = tree->currentItem();
        if (was && was->text(0) == text)
            return true;
        QTest::keyClick(tree, Qt::Key_Down);
        if (tree->currentItem() == was)
            return false;
    }
}

// Moves the tree's current item to `item` with the keys: Home, then
// Down, and Right where a closed branch holds it. False when the keys cannot
// reach it.
inline bool keyToItem(QTreeWidget *tree, const QTreeWidgetItem *item)
{
    QTest::keyClick(tree, Qt::Key_Home);
    while (tree->currentItem() != item) {
        QTreeWidgetItem *was = tree->currentItem();
        if (!was)
            return false;
        bool holds = false;
        for (const QTreeWidgetItem *up = item->parent(); up && !holds; up = up->parent())
            holds = up == was;
        if (holds && !was->isExpanded()) {
            QTest::keyClick(tree, Qt::Key_Right);
            if (!was->isExpanded())
                return false;
            continue;
        }
        QTest::keyClick(tree, Qt::Key_Down);
        if (tree->currentItem() == was)
            return false;
    }
    return true;
}

// The row of the view whose cell in `column` shows `text`; -1 when none does.
inline int rowShowing(const QAbstractItemView *view, int column, const QString &text)
{
    const QAbstractItemModel *model = view->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, column).data().toString() == text)
            return row;
    }
    return -1;
}

// Moves the view's current cell to (row, column) with the keys: Ctrl+Home to
// the first cell, then Down and Right.
inline void keyToCell(QAbstractItemView *view, int row, int column)
{
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    for (int r = 0; r < row; ++r)
        QTest::keyClick(view, Qt::Key_Down);
    for (int c = 0; c < column; ++c)
        QTest::keyClick(view, Qt::Key_Right);
}

// Opens the editor of the view's cell at (row, column) as the keyboard does:
// the keys to the cell, then F2. The cell's line edit; null when it opened
// none.
inline QLineEdit *openCell(QAbstractItemView *view, int row, int column)
{
    keyToCell(view, row, column);
    QTest::keyClick(view, Qt::Key_F2);
    // An editor closed before is hidden until it goes.
    for (QLineEdit *edit : view->viewport()->findChildren<QLineEdit *>()) {
        if (!edit->isHidden())
            return edit;
    }
    return nullptr;
}

// Types `text` into the view's cell at (row, column): the cell opened with
// the keys, the text typed over its value, Enter, and the wait until the
// view has taken the value and closed the editor (it does so after the key).
// False when the cell opened no editor, or kept it open.
inline bool typeInCell(QAbstractItemView *view, int row, int column, const QString &text)
{
    const QPointer<QLineEdit> edit = openCell(view, row, column);
    if (!edit)
        return false;
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    return QTest::qWaitFor([&edit] { return !edit || edit->isHidden(); });
}

// Opens the list's drop-down with F4, as the keyboard does. False when the
// list stays shut (a list may refuse to open).
inline bool openDropDown(QComboBox *list)
{
    QTest::keyClick(list, Qt::Key_F4);
    return list->view()->isVisible();
}

// Opens the list's drop-down and shuts it again with Escape: nothing chosen.
// False when the list stayed shut.
inline bool openAndShutDropDown(QComboBox *list)
{
    if (!openDropDown(list))
        return false;
    QTest::keyClick(list->view(), Qt::Key_Escape);
    return true;
}

// Chooses the entry at `index` in the list's drop-down with the keys: F4,
// Home, Down as often as needed, Enter. The entry shown already is chosen
// again. False when the list stayed shut (nothing chosen then).
inline bool chooseInDropDown(QComboBox *list, int index)
{
    if (!openDropDown(list))
        return false;
    QAbstractItemView *view = list->view();
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    return true;
}

// Opens the context menu of `widget` as a right click at `pos` does: the
// context-menu event the window sends it. For a list or a tree, `widget` is
// its viewport.
inline void rightClickMenu(QWidget *widget, const QPoint &pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &event);
}

// Chooses the item of the open popup menu that shows `text` with the keys:
// Down until it is the active item, then Enter, which shuts the menu. False
// when the keys go round the menu without reaching it.
inline bool chooseInMenu(QMenu *menu, const QString &text)
{
    for (qsizetype i = 0; i <= menu->actions().size(); ++i) {
        if (menu->activeAction() && menu->activeAction()->text() == text) {
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        }
        QTest::keyClick(menu, Qt::Key_Down);
    }
    return false;
}

// A left click on the caption of tab `index` of the named tab widget or tab bar.
inline void clickTab(const QObject *root, const char *name, int index)
{
    const auto *pages = root ? root->findChild<QTabWidget *>(QLatin1String(name)) : nullptr;
    QTabBar *bar = pages ? pages->tabBar() : named<QTabBar>(root, name);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

} // namespace qv::test
