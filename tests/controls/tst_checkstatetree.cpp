// The check-state tree: propagation down the subtree, the ignore value, the
// state-image click, the resync when recursion is switched on, the stream, and
// the tree view control routing clicks and assignments.
#include "controls/checkstatetree.h"
#include "controls/tmirztreeview.h"

#include <QBuffer>
#include <QtTest>

using namespace qv::controls;

// Each slot builds its own tree or view, so no state carries from one test to the next; the widget
// tests need the QApplication that QTEST_MAIN creates.
class TestCheckStateTree : public QObject {
    Q_OBJECT
private:
    // root
    //   a        (children a1, a2)
    //   ignored  (state 0, child i1)
    //   b        (child b1 with child b11)
    struct Fixture {
        PlainStateTree t;
        // The add order makes these indices run 0 to 8 as listed, so they match positions in the
        // node list; the index loops in assigningInIndexOrderKeepsEachLastAssignment and
        // streamRoundTrip depend on this.
        int root, a, a1, a2, ignored, i1, b, b1, b11;
        Fixture()
        {
            // A parent of -1 adds a top-level node.
            root = t.add(-1, StateUnticked);
            a = t.add(root, StateUnticked);
            a1 = t.add(a, StateUnticked);
            a2 = t.add(a, StateUnticked);
            // The ignored node gets an unticked child, so the tests can show that propagation
            // stops at the ignored node and does not reach below it.
            ignored = t.add(root, StateNone);
            i1 = t.add(ignored, StateUnticked);
            b = t.add(root, StateUnticked);
            b1 = t.add(b, StateUnticked);
            b11 = t.add(b1, StateUnticked);
        }
    };

private Q_SLOTS:
    void tickingParentTicksSubtreeExceptIgnoredBranch()
    {
        Fixture f;
        // Propagation needs recursion on; recursionOffNeitherClicksNorPropagates shows that
        // nothing moves down while it is off.
        f.t.SetStateRecursion(true);
        f.t.setState(f.root, StateTicked);
        for (int n : {f.root, f.a, f.a1, f.a2, f.b, f.b1, f.b11})
            QCOMPARE(f.t.state(n), int(StateTicked));
        // The ignored value is not overwritten, and the walk does not enter its branch, so i1
        // stays as it was added.
        QCOMPARE(f.t.state(f.ignored), int(StateNone));
        QCOMPARE(f.t.state(f.i1), int(StateUnticked));
        // The getter reports the switch that was set just above.
        QVERIFY(f.t.StateRecursion());

        f.t.setState(f.root, StateUnticked);
        for (int n : {f.root, f.a, f.a1, f.a2, f.b, f.b1, f.b11})
            QCOMPARE(f.t.state(n), int(StateUnticked));
        QCOMPARE(f.t.state(f.ignored), int(StateNone));
    }

    // Ticking b1 ticks b11, then b11 is unticked alone. Ticking root changes b from unticked to
    // ticked, so the walk descends into b, but b1 already holds Ticked and is skipped, which
    // leaves b11 unticked.
    void childAlreadyInNewStateIsNotDescended()
    {
        Fixture f;
        f.t.SetStateRecursion(true);
        f.t.setState(f.b1, StateTicked);
        QCOMPARE(f.t.state(f.b11), int(StateTicked));
        f.t.setState(f.b11, StateUnticked);
        f.t.setState(f.root, StateTicked);
        QCOMPARE(f.t.state(f.b), int(StateTicked));
        // b1 already had the new state: b11 keeps its own.
        QCOMPARE(f.t.state(f.b1), int(StateTicked));
        QCOMPARE(f.t.state(f.b11), int(StateUnticked));
    }

    // Propagation only goes down: a child's change leaves its parent and its siblings as they
    // were.
    void untickingChildLeavesParentTicked()
    {
        Fixture f;
        f.t.SetStateRecursion(true);
        f.t.setState(f.root, StateTicked);
        f.t.setState(f.a1, StateUnticked);
        QCOMPARE(f.t.state(f.a1), int(StateUnticked));
        QCOMPARE(f.t.state(f.a), int(StateTicked));
        QCOMPARE(f.t.state(f.root), int(StateTicked));
        QCOMPARE(f.t.state(f.a2), int(StateTicked));
    }

    void recursionOffNeitherClicksNorPropagates()
    {
        Fixture f;
        // With recursion off a click does nothing at all, not even on the clicked node.
        f.t.click(f.a);
        QCOMPARE(f.t.state(f.a), int(StateUnticked));
        f.t.setState(f.a, StateTicked);
        QCOMPARE(f.t.state(f.a), int(StateTicked));
        QCOMPARE(f.t.state(f.a1), int(StateUnticked));
        // A count of zero shows that the direct assignment above moved nothing into the subtree.
        QCOMPARE(f.t.propagations, 0);
    }

    void switchingRecursionOnNormalisesTheTree()
    {
        PlainStateTree t;
        const int r = t.add(-1, StateUnset);
        const int c = t.add(r, StateUnset);
        const int ticked = t.add(-1, StateTicked);
        const int under = t.add(ticked, StateUnset);
        const int under2 = t.add(ticked, StateUnticked);
        const int ign = t.add(-1, StateNone);
        const int ignChild = t.add(ign, StateUnset);
        // Turning recursion on resyncs the whole tree: Unset becomes Unticked, a ticked parent
        // ticks its children even when they are explicitly unticked, and the ignored node keeps
        // StateNone.
        t.SetStateRecursion(true);
        QCOMPARE(t.state(r), int(StateUnticked));
        QCOMPARE(t.state(c), int(StateUnticked));
        QCOMPARE(t.state(under), int(StateTicked));
        QCOMPARE(t.state(under2), int(StateTicked));
        QCOMPARE(t.state(ign), int(StateNone));
        QCOMPARE(t.state(ignChild), int(StateUnset)); // an ignored branch is skipped
        // Switching on again when already on does nothing.
        t.setState(under2, StateUnticked);
        // This switch is already on, so no resync runs and under2 keeps the state it was given,
        // even though its parent is ticked.
        t.SetStateRecursion(true);
        QCOMPARE(t.state(under2), int(StateUnticked));
    }

    void clickSteps()
    {
        // The click cycle as numbers: 1 and 2 swap, 3 and 0 both step to 1, and -1 steps to 0.
        QCOMPARE(CheckStateTree::nextClickState(1), 2);
        QCOMPARE(CheckStateTree::nextClickState(2), 1);
        QCOMPARE(CheckStateTree::nextClickState(3), 1);
        QCOMPARE(CheckStateTree::nextClickState(0), 1);
        QCOMPARE(CheckStateTree::nextClickState(-1), 0);

        Fixture f;
        f.t.SetStateRecursion(true);
        // With recursion on, a click applies the next state to a and then pushes it down into a1
        // and a2.
        f.t.click(f.a);
        QCOMPARE(f.t.state(f.a), int(StateTicked));
        QCOMPARE(f.t.state(f.a1), int(StateTicked));
        f.t.click(f.a);
        QCOMPARE(f.t.state(f.a), int(StateUnticked));
        QCOMPARE(f.t.state(f.a2), int(StateUnticked));
        // No parent is ever recomputed or greyed.
        QCOMPARE(f.t.state(f.root), int(StateUnticked));
    }

    void assigningInIndexOrderKeepsEachLastAssignment()
    {
        Fixture f;
        f.t.SetStateRecursion(true);
        // Nodes are assigned in index order, so each parent comes before its children. Each
        // child's own assignment then overwrites what its parent pushed down. For example, root's
        // 2 ticks everything, then a's 1 unticks a1 and a2, and then a1's 2 ticks a1 alone.
        const QList<int> wanted = {2, 1, 2, 1, 0, 2, 2, 1, 2};
        for (int i = 0; i < f.t.count(); ++i)
            f.t.setState(i, wanted[i]);
        for (int i = 0; i < f.t.count(); ++i)
            QCOMPARE(f.t.state(i), wanted[i]);
    }

    // Assigning a node its current state still pushes down. In the earlier test only a child that
    // already holds the new state is skipped; the assigned node itself always descends.
    void assigningSameStateAgainPropagatesAgain()
    {
        Fixture f;
        f.t.SetStateRecursion(true);
        f.t.setState(f.a, StateTicked);
        f.t.setState(f.a1, StateUnticked);
        QCOMPARE(f.t.state(f.a1), int(StateUnticked));
        // a is already ticked, yet a1 becomes ticked again.
        f.t.setState(f.a, StateTicked);
        QCOMPARE(f.t.state(f.a1), int(StateTicked));
    }

    void streamRoundTrip()
    {
        Fixture f;
        f.t.SetStateRecursion(true);
        // After these two calls root stays unticked, a stays unticked, and a2 and b are ticked.
        f.t.setState(f.b, StateTicked);
        f.t.setState(f.a2, StateTicked);
        QList<int> before;
        for (int i = 0; i < f.t.count(); ++i)
            before << f.t.state(i);
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        f.t.StatesSaveToStream(buf);
        // root, a, a1, a2, ignored (ends its chain: b and the rest are not written)
        QCOMPARE(buf.data().size(), 5 * 4);
        // Each node is written as 4 bytes, low byte first; the first word is root's unticked
        // state, 1.
        QCOMPARE(buf.data().left(4), QByteArray("\x01\x00\x00\x00", 4));

        Fixture g;
        // g has recursion off, so these two calls set only a2 and a. The load must then overwrite
        // a with f's unticked value and keep a2 ticked.
        g.t.setState(g.a2, StateTicked);
        g.t.setState(g.a, StateTicked);
        // Closing and reopening read-only keeps the written bytes and sets the read position back
        // to 0.
        buf.close();
        buf.open(QIODevice::ReadOnly);
        g.t.StatesLoadFromStream(buf);
        QCOMPARE(g.t.state(g.a), before[f.a]);
        QCOMPARE(g.t.state(g.a2), before[f.a2]);
        QCOMPARE(g.t.state(g.root), before[f.root]);
    }

    void treeViewClickOnStateImage()
    {
        TmirzTreeView view;
        view.resize(300, 300);
        auto *root = new QTreeWidgetItem(QStringList{QStringLiteral("Корень")});
        auto *child = new QTreeWidgetItem(QStringList{QStringLiteral("Ветка")});
        root->addChild(child);
        view.addTopLevelItem(root);
        view.expandAll();
        // Both items are given unticked states before the view is shown.
        view.setState(root, StateUnticked);
        view.setState(child, StateUnticked);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // Off: a click on the image changes nothing.
        const QPoint onImage = view.stateImageRect(root).center();
        // A null center would mean the item has no image rectangle, and the clicks below would
        // miss it.
        QVERIFY(!onImage.isNull());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onImage);
        QCOMPARE(TmirzTreeView::state(root), int(StateUnticked));

        view.SetStateRecursion(true);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onImage);
        // A click on the image also makes the item current.
        QCOMPARE(view.currentItem(), root);
        QCOMPARE(TmirzTreeView::state(root), int(StateTicked));
        QCOMPARE(TmirzTreeView::state(child), int(StateTicked));

        // A right click toggles like a left one.
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, onImage);
        QCOMPARE(TmirzTreeView::state(root), int(StateUnticked));
        QCOMPARE(TmirzTreeView::state(child), int(StateUnticked));

        // A click on the text does not toggle.
        const QRect text = view.visualItemRect(root);
        // This point is 4 pixels inside the row's right edge, away from the state image.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(text.right() - 4, text.center().y()));
        QCOMPARE(TmirzTreeView::state(root), int(StateUnticked));
    }

    // A node reached with the arrow keys: Space steps its state as a click on
    // its box does, with the same propagation and the same change signals;
    // nothing without recursion or on a node that shows no box.
    void spaceTogglesTheCurrentNodeAsAClickDoes()
    {
        TmirzTreeView view;
        view.resize(300, 300);
        auto *root = new QTreeWidgetItem(QStringList{QStringLiteral("Корень")});
        auto *child = new QTreeWidgetItem(QStringList{QStringLiteral("Ветка")});
        auto *grand = new QTreeWidgetItem(QStringList{QStringLiteral("Лист")});
        auto *boxless = new QTreeWidgetItem(QStringList{QStringLiteral("Без флажка")});
        child->addChild(grand);
        root->addChild(child);
        view.addTopLevelItem(root);
        view.addTopLevelItem(boxless);
        view.expandAll();
        for (QTreeWidgetItem *n : {root, child, grand})
            view.setState(n, StateUnticked);
        // StateNone makes this item show no box.
        view.setState(boxless, StateNone);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        // The view needs focus and a current item, or the key events below would not reach any
        // node.
        view.setCurrentItem(root);

        // Off: Space changes nothing.
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(TmirzTreeView::state(root), int(StateUnticked));

        view.SetStateRecursion(true);
        // The spy starts after recursion is on, so it counts only the changes caused by Space and
        // the clicks.
        QSignalSpy changes(&view, &QTreeWidget::itemChanged);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.currentItem(), child);
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(view.currentItem(), child);
        QCOMPARE(TmirzTreeView::state(child), int(StateTicked));
        QCOMPARE(TmirzTreeView::state(grand), int(StateTicked));
        QCOMPARE(TmirzTreeView::state(root), int(StateUnticked));
        // Two signals are emitted, one for child and one for grand; root is untouched and emits
        // nothing.
        QCOMPARE(changes.size(), 2);

        // The same steps by a click on the box give the same states.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.stateImageRect(child).center());
        QCOMPARE(TmirzTreeView::state(child), int(StateUnticked));
        QCOMPARE(TmirzTreeView::state(grand), int(StateUnticked));
        // Up moves back to root, so the next two presses tick the whole chain and then untick it.
        QTest::keyClick(&view, Qt::Key_Up);
        QTest::keyClick(&view, Qt::Key_Space);
        for (QTreeWidgetItem *n : {root, child, grand})
            QCOMPARE(TmirzTreeView::state(n), int(StateTicked));
        QTest::keyClick(&view, Qt::Key_Space);
        for (QTreeWidgetItem *n : {root, child, grand})
            QCOMPARE(TmirzTreeView::state(n), int(StateUnticked));

        // A node without a box keeps its state.
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.currentItem(), boxless);
        changes.clear();
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(TmirzTreeView::state(boxless), int(StateNone));
        QCOMPARE(changes.size(), 0);
    }

    void treeViewUpdatesPropagate()
    {
        TmirzTreeView view;
        auto *root = new QTreeWidgetItem(QStringList{QStringLiteral("Корень")});
        auto *child = new QTreeWidgetItem(QStringList{QStringLiteral("Ветка")});
        auto *grand = new QTreeWidgetItem(QStringList{QStringLiteral("Лист")});
        child->addChild(grand);
        root->addChild(child);
        view.addTopLevelItem(root);
        // New items start as StateUnset until a state is assigned.
        QCOMPARE(TmirzTreeView::state(root), int(StateUnset));
        // With 0 set as the ignore value, the resync below still turns grand's Unset into
        // Unticked.
        view.setStateIgnore(0);
        view.SetStateRecursion(true);
        QCOMPARE(TmirzTreeView::state(grand), int(StateUnticked));
        view.setState(root, StateTicked);
        QCOMPARE(TmirzTreeView::state(grand), int(StateTicked));
        // Another update of a ticked node pushes its state down again.
        view.setState(child, StateUnticked);
        QCOMPARE(TmirzTreeView::state(grand), int(StateUnticked));
        // Changing root's text is also an update of a ticked node, so root's Ticked is pushed down
        // again over child and grand.
        root->setText(0, QStringLiteral("Корень 2"));
        QCOMPARE(TmirzTreeView::state(child), int(StateTicked));
        QCOMPARE(TmirzTreeView::state(grand), int(StateTicked));
        // Recursion off: assignments stay where they are made.
        view.SetStateRecursion(false);
        view.setState(root, StateUnticked);
        QCOMPARE(TmirzTreeView::state(grand), int(StateTicked));
        // The view reports this fixed version string.
        QCOMPARE(view.Version(), QStringLiteral(".1 beta"));
    }

    // States given while the tree loads: endLoad normalises them (a ticked
    // parent ticks its subtree), endLoadAsAssigned keeps each as given; a
    // click afterwards still pushes down.
    void loadingEndsWithOrWithoutTheResync()
    {
        // The same steps run once with each way of ending the load.
        for (const bool asAssigned : {false, true}) {
            TmirzTreeView view;
            auto *root = new QTreeWidgetItem(QStringList{QStringLiteral("Корень")});
            auto *child = new QTreeWidgetItem(QStringList{QStringLiteral("Ветка")});
            root->addChild(child);
            view.addTopLevelItem(root);
            view.SetStateRecursion(true);
            // During the load, root's Ticked does not reach child, so child holds Unticked until
            // the load ends.
            view.beginLoad();
            view.setState(root, StateTicked);
            view.setState(child, StateUnticked);
            if (asAssigned)
                view.endLoadAsAssigned();
            else
                view.endLoad();
            QCOMPARE(TmirzTreeView::state(root), int(StateTicked));
            // endLoad resyncs and ticks child under its ticked parent; endLoadAsAssigned leaves
            // child as it was assigned.
            QCOMPARE(TmirzTreeView::state(child), asAssigned ? int(StateUnticked) : int(StateTicked));
            view.stateIconClicked(root);
            // Two clicks take root from Ticked to Unticked and back, and the second click pushes
            // Ticked into child in both cases.
            view.stateIconClicked(root);
            QCOMPARE(TmirzTreeView::state(child), int(StateTicked));
        }
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCheckStateTree)
#include "tst_checkstatetree.moc"
