// The resource list at scale: creates a database with N resources (default
// 100,000) in one rubric, statuses and check results for half of them, then
// measures the list fill through the program's own code, the sorts by TIC and
// by name, and, for comparison, the same SELECT statements streamed through
// the client library alone.
//
// Without --host it starts a private MariaDB server in a temporary folder the
// way the test fixture does (tests/fixture/mariadb.sh) and stops it at the end.
#include "benchsupport.h"
#include "db/database.h"
#include "db/query.h"
#include "workbench/resourcelist_fill.h"
#include "workbench/resourcelist_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <cstdio>
#include <vector>

using namespace qv;
using bench::out;
using bench::run;

namespace {

// Creates the schema, then n resources in batches of 1000; with n = 2500 the batches are 1–1000,
// 1001–2000 and 2001–2500. Each batch is one INSERT of resources and one of rubric links, plus,
// for even ids, one of status rows and one of check rows. Returns false at the first failed
// statement.
bool createData(int n, int rubric, int project)
{
    if (!bench::createSchema())
        return false;
    const int batch = 1000;
    // Ten catalog_pr texts, two of them not digits, picked by h % 10.
    const char *pr[] = {"0", "1", "2", "3", "4", "5", "-", "?", "6", "7"};
    for (int from = 1; from <= n; from += batch) {
        QString resources =
            QStringLiteral("INSERT INTO catalogs (catalog_id, catalog_name, catalog_title, catalog_description, catalog_url, "
                           "catalog_aurl, catalog_purl, catalog_pr, catalog_tic, catalog_moderate, catalog_need_burl, "
                           "catalog_redirect, catalog_datetime_add, catalog_datetime_edit) VALUES ");
        QString links = QStringLiteral("INSERT INTO csubjects2catalogs (s2c_catalog_id, s2c_subject_id) VALUES ");
        QString statuses =
            QStringLiteral("INSERT INTO creglog (crl_catalog_id, crl_project_id, crl_user_id, crl_datetime, crl_status) VALUES ");
        QString checks = QStringLiteral("INSERT INTO gcreglog (gcrl_catalog_id, gcrl_project_id, gcrl_yandex, "
                                        "gcrl_google, gcrl_status, gcrl_DateTime) VALUES ");
        // True once the batch has an even id. A batch of odd ids alone, such as the single id 1001
        // when n = 1001, leaves the status and check statements with no rows, and they are then
        // skipped.
        bool anyHalf = false;
        for (int id = from; id < from + batch && id <= n; ++id) {
            const QString sep = id == from ? QString() : QStringLiteral(",");
            // Names are scrambled so that the name sort has work to do.
            const unsigned h = static_cast<unsigned>(id) * 2654435761u;
            // h is unsigned and wraps, so h % 100000 scatters the name order, while the id suffix
            // keeps every name distinct.
            const QString name = QStringLiteral("site%1-%2.example").arg(h % 100000).arg(id);
            resources += sep
                         + QStringLiteral("(%1,'%2','Каталог сайтов номер %1 — ресурс для регистрации','Описание "
                                          "каталога %1 с модерацией','http://%2','http://%2/add.php','http://%2/p',"
                                          "'%3','%4','%5','%6','%7','2024-01-%8 10:00:00','2024-02-%8 11:00:00')")
                               .arg(id)
                               .arg(name)
                               .arg(QLatin1String(pr[h % 10]))
                               .arg(h % 7 == 0 ? QStringLiteral("?") : QString::number((h >> 8) % 5000))
                               .arg(id % 5 ? 1 : 0)
                               .arg(id % 3 ? 0 : 1)
                               .arg(id % 4 ? 0 : 1)
                               .arg(id % 28 + 1, 2, 10, QLatin1Char('0'));
            links += sep + QStringLiteral("(%1,%2)").arg(id).arg(rubric);
            // Only even ids get a status and a check row, so half the resources have them.
            if (id % 2 == 0) {
                const QString s2 = anyHalf ? QStringLiteral(",") : QString();
                anyHalf = true;
                // Even ids give statuses 0..3: id 2 gives 1, 4 gives 2, 6 gives 3, 8 gives 0.
                statuses += s2 + QStringLiteral("(%1,%2,0,'2024-03-04 05:06:07','%3')").arg(id).arg(project).arg(id % 8 / 2);
                checks += s2
                          + QStringLiteral("(%1,%2,'%3','%4','1','2024-03-05 06:07:08')")
                                .arg(id)
                                .arg(project)
                                .arg(id % 3 ? 1 : 0)
                                .arg(id % 5 ? 0 : 1);
            }
        }
        if (!run(resources) || !run(links))
            return false;
        // Status and check rows go in only after their resources and links.
        if (anyHalf && (!run(statuses) || !run(checks)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareDisplay();
    QApplication app(argc, argv);
    // The default locale is set before the model and the view are built.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QCommandLineOption repeatOpt(QStringLiteral("repeat"), QStringLiteral("Runs of each measurement."), QStringLiteral("K"),
                                       QStringLiteral("5"));
    bench::Session session(QStringLiteral("Resource list fill and sort benchmark"), QStringLiteral("rows"),
                           QStringLiteral("Resources in the rubric."), 100000, {repeatOpt});
    if (!session.open(app))
        return 1;
    const int n = session.count();
    const int repeat = qMax(1, session.value(repeatOpt).toInt());
    const int rubric = 11, project = 1;
    QElapsedTimer t;
    // This timer covers both database creation and data creation for the line printed below; it is
    // restarted later for each measurement.
    t.start();
    if (session.createDatabase(QStringLiteral("qv_bench"), false).isEmpty())
        return 1;
    const bool created = createData(n, rubric, project);
    out(QStringLiteral("database with %1 resources created in %2 s").arg(n).arg(t.elapsed() / 1000.0, 0, 'f', 1));
    if (!created)
        return 1;
    // ANALYZE TABLE returns a report as a result set, which is freed here so that the next
    // statement can use the connection.
    if (run(QStringLiteral("ANALYZE TABLE catalogs, csubjects2catalogs, creglog, gcreglog")))
        db::QueryResult(db::DbConnection()).free(); // its report is not needed

    workbench::FillParams params;
    params.kind = *workbench::kindFacts(core::Kind::Catalogs);
    params.projectId = project;
    const workbench::ListSource source{workbench::ListSource::Rubric, rubric, {}};
    // The statuses for user 0, the checks and the rubric list are streamed raw as the baseline for
    // the fill.
    const QStringList statements = {workbench::StatusLogSql(params.kind, project, 0),
                                    workbench::CheckLogSql(params.kind, project), workbench::RubricListSql(params.kind, rubric)};

    workbench::ResourceListModel model;
    QTableView view;
    view.setModel(&model);
    // Fixed row heights; the view is shown at a set size so that the fill and the sorts work on a
    // visible table.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.resize(1000, 600);
    view.show();

    std::vector<qint64> raw, fill, sortTic, sortName, sortNameAgain;
    qint64 rawRows = 0;
    int listed = 0;
    // Each round runs the raw streaming, the fill, a TIC sort and two name sorts in that order;
    // each gets its own series.
    for (int i = 0; i < repeat; ++i) {
        raw.push_back(bench::streamRaw(statements, &rawRows));
        // A negative time means the streaming failed, and the benchmark stops.
        if (raw.back() < 0) {
            std::fprintf(stderr, "raw streaming failed: %s\n", qPrintable(db::DbConnection().errorText()));
            return 1;
        }
        t.restart();
        std::vector<workbench::ResourceRow> rows;
        // Any outcome other than Filled ends the benchmark with status 1.
        if (workbench::FillResourceRows(params, source, rows) != workbench::FillOutcome::Filled)
            return 1;
        model.setRows(std::move(rows));
        // The fill time includes handing the rows to the model.
        fill.push_back(t.nsecsElapsed());
        listed = model.rowCount();

        t.restart();
        // Column 6 is reported as the TIC sort and column 2 as the name sort.
        model.sortColumn(6);
        sortTic.push_back(t.nsecsElapsed());
        t.restart();
        model.sortColumn(2);
        sortName.push_back(t.nsecsElapsed());
        t.restart();
        // Sorting the same column right after is reported as the case with cached keys.
        model.sortColumn(2);
        sortNameAgain.push_back(t.nsecsElapsed());
    }

    // Every figure is a median over the rounds.
    const double rawMs = bench::medianMs(raw), fillMs = bench::medianMs(fill);
    out(QStringLiteral("rows listed: %1 (rows streamed raw: %2 over 3 statements), median of %3 runs")
            .arg(listed)
            .arg(rawRows)
            .arg(repeat));
    out(QStringLiteral("raw streaming of the fill's statements: %1 ms").arg(rawMs, 0, 'f', 1));
    out(QStringLiteral("list fill (program code):               %1 ms").arg(fillMs, 0, 'f', 1));
    out(QStringLiteral("sort by TIC:                            %1 ms").arg(bench::medianMs(sortTic), 0, 'f', 1));
    out(QStringLiteral("sort by name (keys computed):           %1 ms").arg(bench::medianMs(sortName), 0, 'f', 1));
    out(QStringLiteral("sort by name again (keys cached):       %1 ms").arg(bench::medianMs(sortNameAgain), 0, 'f', 1));
    out(QStringLiteral("fill/raw ratio: %1").arg(fillMs / rawMs, 0, 'f', 2));
    return 0;
}
