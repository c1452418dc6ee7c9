// The record editor's save and the rubric links the tree does not show: a
// rubric whose row comes before its parent's, and a rubric id that a base
// update linked while this base lacks the rubric. The save changes the links
// of the rubrics in the tree only.
#include "support/fixturetest.h"
#include "support/kindtables.h"
#include "support/scriptedprompt.h"
#include "support/widgets.h"
#include "workbench/browserpane.h"
#include "workbench/recordeditor.h"
#include "workbench/resourcelist.h"
#include "workbench/resourcelist_logic.h"
#include "workbenchfixture.h"

#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "controls/tmirztreeview.h"

using namespace qv::workbench;
using qv::controls::TmirzTreeView;
using qv::test::addResource;
using qv::test::KindTables;
using qv::test::kindTables;
using qv::test::ScriptedPrompt;
using qv::test::Workbench;

namespace {

QTreeWidgetItem *nodeOf(QTreeWidget *tree, int rubricId)
{
    QList<QTreeWidgetItem *> stack;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        stack << tree->topLevelItem(i);
    while (!stack.isEmpty()) {
        QTreeWidgetItem *n = stack.takeLast();
        if (n->data(0, Qt::UserRole).toInt() == rubricId)
            return n;
        for (int i = 0; i < n->childCount(); ++i)
            stack << n->child(i);
    }
    return nullptr;
}

// A click on the tick box of a rubric's node.
void clickTick(TmirzTreeView *tree, int rubricId)
{
    QTreeWidgetItem *n = nodeOf(tree, rubricId);
    QVERIFY(n);
    tree->scrollToItem(n);
    const QPoint onImage = tree->stateImageRect(n).center();
    QVERIFY(!onImage.isNull());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onImage);
}

} // namespace

class TestRecordLinks : public qv::test::FixtureTest<Workbench> {
    Q_OBJECT
private Q_SLOTS:
    void saveKeepsTheLinksTheTreeDoesNotShow_data()
    {
        QTest::addColumn<qv::core::Kind>("kind");
        QTest::addColumn<int>("from"); // a leaf rubric the resource leaves
        QTest::addColumn<int>("to");   // a leaf rubric it joins
        QTest::newRow("catalogs") << qv::core::Kind::Catalogs << 7 << 8;
        QTest::newRow("forums") << qv::core::Kind::Forums << 5 << 6;
        QTest::newRow("soft") << qv::core::Kind::Soft << 7 << 8;
    }
    void saveKeepsTheLinksTheTreeDoesNotShow()
    {
        QFETCH(qv::core::Kind, kind);
        QFETCH(int, from);
        QFETCH(int, to);
        Workbench &w = fixture();
        const QString kindName = qv::core::kindName(kind);
        QVERIFY(QFile::copy(QStringLiteral(QV_SOURCE_DIR "/data/") + kindName + QStringLiteral(".shbl"),
                            w.ctx.AppDir + kindName + QStringLiteral(".shbl")));
        w.ctx.setCurrentKind(kind);
        w.ctx.setCurrentUserId(1);
        const KindTables &t = kindTables(kind);

        // Rubric 900's row comes before that of its parent 901: the tree
        // leaves it out. Rubric 5000 is not in this base at all.
        QVERIFY(w.db.exec(QStringLiteral("INSERT INTO %1 (%2id, %2pid, %2name) VALUES (900, 901, 'Раньше родителя'), "
                                         "(901, 0, 'Родитель после')")
                              .arg(t.rubrics, t.rubricPrefix)));
        const int id = addResource(
            w.db, t, QStringLiteral("links.example"),
            QStringLiteral("%1title='Ссылки', %1url='http://links.example', %1aurl='http://links.example/add'").arg(t.prefix),
            {from, 900, 5000});
        QVERIFY2(id > 0, qPrintable(w.db.error()));
        const QString links = QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4 ORDER BY %1")
                                  .arg(t.rubricLinkRubric, t.rubricLinks, t.rubricLinkResource)
                                  .arg(id);

        ScriptedPrompt p;
        w.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.main.get()));
        // The resource chosen in its rubric's list, then the edit page by its tab.
        ResourceList &list = *w.main->resources;
        list.fill({ListSource::Rubric, from, {}});
        QCOMPARE(list.count(), 1);
        QVERIFY(qv::test::clickResource(w, QStringLiteral("links.example")));
        QTabBar *bar = w.main->pcMain->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(w.main->pcMain->currentIndex(), 1);
        QCOMPARE(w.main->records->loadedId(), id);
        auto *tree = qv::test::named<TmirzTreeView>(w.main->pcMain, "trvSubjects");
        QVERIFY(nodeOf(tree, 901));
        QVERIFY(!nodeOf(tree, 900));
        QVERIFY(!nodeOf(tree, 5000));
        QCOMPARE(nodeOf(tree, from)->childCount(), 0);
        QCOMPARE(nodeOf(tree, to)->childCount(), 0);
        QCOMPARE(TmirzTreeView::state(nodeOf(tree, from)), 2);

        // From one shown rubric to another: only those two links change.
        clickTick(tree, to);
        clickTick(tree, from);
        QCOMPARE(TmirzTreeView::state(nodeOf(tree, to)), 2);
        QCOMPARE(TmirzTreeView::state(nodeOf(tree, from)), 1);
        qv::test::clickButton(w.main->pcMain, "btnSaveChanges");
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(QLatin1Char('\n'))));
        QCOMPARE(w.db.rows(links), (QStringList{QString::number(to), QStringLiteral("900"), QStringLiteral("5000")}));
        // The record's own rubric list keeps them too.
        const QString listed = QStringLiteral("SELECT %1subjects FROM %2 WHERE %1id=%3").arg(t.prefix, t.table).arg(id);
        const auto rubricList = [&] {
            QStringList ids;
            for (const QString &part : w.db.rows(listed).value(0).split(QLatin1Char(':'), Qt::SkipEmptyParts))
                ids << part.trimmed();
            ids.sort();
            return ids;
        };
        QCOMPARE(rubricList(), (QStringList{QStringLiteral("5000"), QString::number(to), QStringLiteral("900")}));

        // A save that changes no tick keeps every link.
        qv::test::clickButton(w.main->pcMain, "btnSaveChanges");
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(w.db.rows(links), (QStringList{QString::number(to), QStringLiteral("900"), QStringLiteral("5000")}));
        QCOMPARE(rubricList(), (QStringList{QStringLiteral("5000"), QString::number(to), QStringLiteral("900")}));
    }
};

QTEST_MAIN(TestRecordLinks)
#include "tst_recordlinks.moc"
