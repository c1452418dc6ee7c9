// The navigator at scale: a catalog rubric tree of N rubrics (default 3,000:
// thirty top rubrics with their children), a filter and a section of the
// project. Times the branch build when the catalogs' top node opens in the
// shown main window, the first time and the median of some more, against
// streaming the build's three statements through the client library alone,
// and prints "navigator build/raw ratio: X" last.
//
// Without --host it starts a private MariaDB server in a temporary folder the
// way the test fixture does (tests/fixture/mariadb.sh) and stops it at the end.
#include "app/tfrmmain.h"
#include "benchsupport.h"
#include "core/appcontext.h"
#include "db/database.h"
#include "db/query.h"
#include "workbench/kindfacts.h"
#include "workbench/navigator.h"
#include "workbench/navigator_logic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <cstdio>
#include <vector>

using namespace qv;
using bench::out;
using bench::run;

namespace {

// `n` catalog rubrics: thirty at the top, the rest their children in turn.
bool createRubrics(int n)
{
    const int roots = qMin(n, 30);
    if (!run(QStringLiteral("INSERT INTO projects SET project_id=1, project_name='Проект', project_url='http://site.example'"))
        || !run(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Фильтр'"))
        || !run(QStringLiteral("INSERT INTO cgroups SET cgroup_name='Раздел', cgroup_project_id=1")))
        return false;
    for (int from = 1; from <= n; from += 1000) {
        QString rows = QStringLiteral("INSERT INTO csubjects (csubject_id, csubject_pid, csubject_name) VALUES ");
        for (int id = from; id < from + 1000 && id <= n; ++id) {
            const int parent = id <= roots ? 0 : (id - roots - 1) % roots + 1;
            rows += (id == from ? QString() : QStringLiteral(","))
                    + QStringLiteral("(%1,%2,'Рубрика каталога номер %1')").arg(id).arg(parent);
        }
        if (!run(rows))
            return false;
    }
    return true;
}

// Nodes under `node`, itself not counted.
int countNodes(const QTreeWidgetItem *node)
{
    int count = node->childCount();
    for (int i = 0; i < node->childCount(); ++i)
        count += countNodes(node->child(i));
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareDisplay();
    QApplication app(argc, argv);
    const QCommandLineOption repeatOpt(QStringLiteral("repeat"), QStringLiteral("Builds measured after the first."),
                                       QStringLiteral("K"), QStringLiteral("5"));
    bench::Session session(QStringLiteral("Navigator build benchmark"), QStringLiteral("rubrics"),
                           QStringLiteral("Catalog rubrics."), 3000, {repeatOpt});
    if (!session.open(app))
        return 1;
    const int n = session.count();
    const int repeat = qMax(1, session.value(repeatOpt).toInt());
    if (session.createDatabase(QStringLiteral("qv_bench_nav")).isEmpty() || !createRubrics(n))
        return 1;

    core::AppContext ctx;
    bench::ProgramFolder folder;
    folder.prepare(ctx);
    ctx.setCurrentUserId(0);
    ctx.setCurrentProjectId(1);
    app::TfrmMain main(ctx);
    main.show();
    QCoreApplication::processEvents();
    QTreeWidgetItem *top = main.navigator->top(workbench::TopCatalogs);
    const workbench::KindFacts &kind = *workbench::kindFacts(core::Kind::Catalogs);
    const QStringList statements{workbench::FiltersSql(kind), workbench::SectionsSql(kind, ctx.CurrentProjectId()),
                                 workbench::SubjectsSql(kind)};

    // Each build opens the collapsed top node, as a click does; the collapse
    // tears the branch down again.
    std::vector<qint64> builds, raw;
    int nodes = 0;
    for (int round = 0; round <= repeat; ++round) {
        raw.push_back(bench::streamRaw(statements));
        QElapsedTimer t;
        t.start();
        top->setExpanded(true);
        QCoreApplication::processEvents();
        builds.push_back(t.nsecsElapsed());
        nodes = countNodes(top);
        top->setExpanded(false);
        QCoreApplication::processEvents();
    }
    if (raw.front() < 0) {
        std::fprintf(stderr, "raw streaming failed: %s\n", qPrintable(db::DbConnection().errorText()));
        return 1;
    }
    const double firstMs = bench::ms(builds.front());
    const double againMs = bench::medianMs({builds.begin() + 1, builds.end()});
    const double rawMs = bench::medianMs(raw);
    out(QStringLiteral("nodes built: %1 for %2 rubrics").arg(nodes).arg(n));
    out(QStringLiteral("first build:                     %1 ms").arg(firstMs, 0, 'f', 1));
    out(QStringLiteral("build again (median of %1):       %2 ms").arg(repeat).arg(againMs, 0, 'f', 1));
    out(QStringLiteral("raw streaming of its statements: %1 ms").arg(rawMs, 0, 'f', 1));
    session.close();
    out(QStringLiteral("navigator build/raw ratio: %1").arg(firstMs / qMax(rawMs, 0.001), 0, 'f', 2));
    return nodes > n ? 0 : 1;
}
