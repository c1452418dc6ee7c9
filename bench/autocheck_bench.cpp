// The auto-check at scale: 1,000 resources checked against an in-process
// HTTP server that answers at once with a 30 KB page (half windows-1251 with
// the no-results phrase, half UTF-8 without), the pause after every hundred
// set to 0 and one request in flight at a time. Prints the longest stall of
// the event loop during the run, then, last, "auto-check/raw ratio: X": the
// run's time over that of the same 2,000 GETs and 1,000 writes done bare.
//
// Without --host it starts a private MariaDB server in a temporary folder the
// way the test fixture does (tests/fixture/mariadb.sh) and stops it at the end.
#include "benchsupport.h"
#include "core/appcontext.h"
#include "core/http.h"
#include "db/database.h"
#include "db/query.h"
#include "support/httpserver.h"
#include "workbench/search_logic.h"
#include "workbench/tfrmautocheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>
#include <QTimer>
#include <cstdio>

using namespace qv;
using bench::out;
using bench::run;

namespace {

// A result page of about 30 KB; every other one says nothing was found, in
// windows-1251 without a declared charset.
test::HttpScript resultPage(bool nothing, const QString &phrase)
{
    test::HttpScript s;
    QString text = QStringLiteral("<html><head><title>Результаты поиска</title></head><body>");
    while (text.size() < 15000)
        text += QStringLiteral("<p>Строка результатов поиска, ещё одна строка результатов.</p>");
    text += (nothing ? phrase : QStringLiteral("<p>Найдено 10 страниц</p>")) + QStringLiteral("</body></html>");
    if (nothing) {
        QStringEncoder cp1251("windows-1251");
        s.body = cp1251.encode(text);
    } else {
        s.body = text.toUtf8();
        s.addHeader("Content-Type", "text/html; charset=utf-8");
    }
    if (s.body.size() < 30000)
        s.body += QByteArray(30000 - s.body.size(), ' ');
    return s;
}

void queueAnswers(test::HttpServer &http, int n)
{
    const test::HttpScript yFound = resultPage(false, QString());
    const test::HttpScript yNothing = resultPage(true, QStringLiteral("Искомая комбинация слов нигде не встречается"));
    const test::HttpScript gFound = resultPage(false, QString());
    const test::HttpScript gNothing =
        resultPage(true, QStringLiteral("Не найдено ни одного документа, соответствующего запросу"));
    for (int i = 0; i < n; ++i) {
        http.queueReply("/yandsearch", i % 2 ? yNothing : yFound);
        http.queueReply("/search", i % 2 ? gNothing : gFound);
    }
}

// `n` catalogs; `links` gets the "name=id" list the window checks.
bool createResources(int n, QStringList *links)
{
    QString rows = QStringLiteral("INSERT INTO catalogs (catalog_id, catalog_name) VALUES ");
    for (int id = 1; id <= n; ++id) {
        rows += (id > 1 ? QStringLiteral(",") : QString()) + QStringLiteral("(%1,'r%1.example')").arg(id);
        *links << QStringLiteral("r%1.example=%1").arg(id);
    }
    return run(rows);
}

// The same requests and writes as the window's run, bare and in sequence;
// their time in milliseconds.
double bareRun(test::HttpServer &http, const core::AppContext &ctx, int n)
{
    run(QStringLiteral("DELETE FROM gcreglog"));
    queueAnswers(http, n);
    core::HttpClient client;
    const QString stamp = QStringLiteral("2026-01-01 00:00:00");
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= n; ++i) {
        const QString resource = QStringLiteral("r%1.example").arg(i);
        const auto y = client.get(
            ctx.searchUrl(QStringLiteral("yandex"), workbench::YandexSearchPath(QStringLiteral("site.example"), resource)));
        const auto g = client.get(
            ctx.searchUrl(QStringLiteral("google"), workbench::GoogleSearchPath(QStringLiteral("site.example"), resource)));
        const bool found = !workbench::YandexFoundNothing(core::DecodeHtmlPage(y.body, y.contentType));
        const bool gFound = !workbench::GoogleFoundNothing(core::DecodeHtmlPage(g.body, g.contentType));
        run(QStringLiteral("INSERT INTO gcreglog SET gcrl_catalog_id=%1, gcrl_project_id=1, gcrl_yandex=%2, gcrl_google=%3, "
                           "gcrl_status='%4', gcrl_DateTime='%5'")
                .arg(i)
                .arg(found ? 1 : 0)
                .arg(gFound ? 1 : 0)
                .arg(found || gFound ? 1 : 0)
                .arg(stamp));
    }
    return bench::ms(t.nsecsElapsed());
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareDisplay();
    QApplication app(argc, argv);
    bench::Session session(QStringLiteral("Auto-check benchmark"), QStringLiteral("resources"), QStringLiteral("Resources."),
                           1000);
    if (!session.open(app))
        return 1;
    const int n = session.count();
    QStringList links;
    if (session.createDatabase(QStringLiteral("qv_bench_ac")).isEmpty() || !createResources(n, &links))
        return 1;

    test::HttpServer http;
    if (!http.listen())
        return 1;
    test::HttpScript empty;
    http.setDefaultReply(empty);
    core::AppContext ctx;
    bench::ProgramFolder folder;
    folder.prepare(
        ctx, ("[Hosts]\nmaker=" + http.baseUrl() + "\nyandex=" + http.baseUrl() + "\ngoogle=" + http.baseUrl() + "\n").toUtf8());

    // The run through the window, with a tick every 5 ms to see the event
    // loop's longest stall.
    workbench::TfrmAutocheck check(ctx);
    check.setPauseMs(0);
    check.ProjectId = 1;
    check.Kind = core::Kind::Catalogs;
    check.Links = links;
    check.findChild<QLabel *>(QStringLiteral("lbURL"))->setText(QStringLiteral("site.example"));
    queueAnswers(http, n);
    QElapsedTimer tick;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longest = qMax(longest, tick.restart()); });
    QElapsedTimer t;
    t.start();
    tick.start();
    ticker.start();
    check.findChild<QPushButton *>(QStringLiteral("btnAutoCheckStart"))->click();
    ticker.stop();
    const double runMs = bench::ms(t.nsecsElapsed());
    const QString written = bench::scalar(QStringLiteral("SELECT COUNT(*) FROM gcreglog"));
    out(QStringLiteral("auto-check of %1 resources: %2 ms (%3 rows)").arg(n).arg(runMs, 0, 'f', 0).arg(written));
    out(QStringLiteral("longest event-loop stall: %1 ms").arg(qMax<qint64>(0, longest - 5)));

    const double rawMs = bareRun(http, ctx, n);
    out(QStringLiteral("bare requests and writes: %1 ms").arg(rawMs, 0, 'f', 0));
    session.close();
    out(QStringLiteral("auto-check/raw ratio: %1").arg(runMs / qMax(rawMs, 1.0), 0, 'f', 2));
    return 0;
}
