#pragma once
// Reaching a window's widgets as a user does: by the object name the window
// gives them, then with the mouse and the keys.
#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QObject>
#include <QTest>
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

// Triggers the named menu or tool-bar item, as choosing it does.
inline void chooseAction(const QObject *root, const char *name) { named<QAction>(root, name)->trigger(); }

} // namespace qv::test
