#pragma once
// Driving the main window as a user does: the project list by keyboard, the
// navigator and the resource list by mouse, the tool buttons by a click.
#include "support/kindtables.h"
#include "support/pagejs.h"
#include "support/scriptedprompt.h"
#include "support/widgets.h"
#include "workbench/browserpane.h"
#include "workbench/formfiller.h"
#include "workbench/navigator.h"
#include "workbench/resourcelist.h"
#include "workbench/resourcelist_logic.h"
#include "workbenchfixture.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>

namespace qv::test {

// Shows the main window and waits until it is on screen.
inline bool showMain(Workbench &w)
{
    w.main->show();
    return QTest::qWaitForWindowExposed(w.main.get());
}

// A left click on a navigator node (its branch opened first when needed).
inline void clickNode(Workbench &w, QTreeWidgetItem *node)
{
    QTreeWidget *t = w.main->trvFilters;
    t->scrollToItem(node);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(node).center());
}

// The main window over the test base, walked as a new user walks it.
struct Road {
    Workbench w;
    ScriptedPrompt p;

    Road() { w.ctx.setCurrentUserId(1); }
    workbench::FormFiller *filler() { return w.main->browser->filler(); }
    // A resource of `table` whose pages are a local form beside the program,
    // in the rubric `rubric`, with the mapping columns given.
    void addResource(const QString &kind, const QString &name, int rubric, const char *html, const QString &mapping)
    {
        const QString file = w.ctx.AppDir + name + QStringLiteral(".html");
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(html);
        f.close();
        const QString url = QUrl::fromLocalFile(file).toString();
        const KindTables &k = kindTables(kind);
        qv::test::addResource(w.db, k, name,
                              QStringLiteral("%1url='%2', %1aurl='%2'%3")
                                  .arg(k.prefix, url, mapping.isEmpty() ? QString() : QStringLiteral(", ") + mapping),
                              {rubric});
    }
    // The navigator's branch `top`, then the rubric `path` below it.
    bool openRubric(int top, const QStringList &path)
    {
        QTreeWidgetItem *node = w.main->navigator->top(top);
        clickNode(w, node);
        for (const QString &name : path) {
            node = childNamed(node, name);
            if (!node)
                return false;
        }
        clickNode(w, node);
        return w.main->trvFilters->currentItem() == node;
    }
    // Clicks the resource; true once its page has loaded and the fill that
    // follows the load has ended. `p.messages` holds what was shown meanwhile.
    bool openResource(const QString &name)
    {
        p.messages.clear();
        QSignalSpy loads(w.main->Web, &QWebEngineView::loadFinished);
        if (!clickResource(w, name))
            return false;
        QElapsedTimer t;
        t.start();
        auto loaded = [&] {
            for (const auto &args : loads) {
                if (args.first().toBool())
                    return true;
            }
            return false;
        };
        while (!loaded() && t.elapsed() < 20000)
            loads.wait(200);
        if (!loaded())
            return false;
        QTest::qWait(50);
        while (filler()->isBusy() && t.elapsed() < 40000)
            QTest::qWait(50);
        return !filler()->isBusy();
    }
    // A click on "Заполнить"; the messages it showed once the fill has ended.
    QStringList pressFill()
    {
        p.messages.clear();
        QSignalSpy fills(filler(), &workbench::FormFiller::fillFinished);
        clickButton(w.main.get(), "tbFeel");
        if (filler()->isBusy())
            fills.wait(20000);
        return p.messages;
    }
    QString value(const char *id)
    {
        return evaluateJs(w.main->Web, QStringLiteral("document.getElementById('%1').value").arg(QString::fromLatin1(id)))
            .toString();
    }
    void clearPage()
    {
        evaluateJs(w.main->Web, QStringLiteral("for (const e of document.querySelectorAll('input,textarea')) e.value=''; 1"));
    }
};

} // namespace qv::test
