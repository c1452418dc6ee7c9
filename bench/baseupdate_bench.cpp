// The base update at scale: 10,000 catalog lines (half of them resources that
// exist, half new; Cyrillic, quotes and backslashes in the values, three rubric
// pieces each) downloaded from an in-process HTTP server and stored through the
// update window, against the same writes sent as prepared statements in one
// transaction. Each of some rounds (five unless told) measures both on
// databases of its own made just before (the server given two seconds to
// settle after making them), the base update first in every other round; prints
// each round, then "base update/raw ratio: X", the median of the rounds'
// ratios, last.
//
// Without --host it starts a private MariaDB server in a temporary folder the
// way the test fixture does (tests/fixture/mariadb.sh) and stops it at the end.
#include "benchsupport.h"
#include "core/appcontext.h"
#include "db/database.h"
#include "db/query.h"
#include "support/httpserver.h"
#include "workbench/tfrmfrombaza.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStringEncoder>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qv;
using bench::out;
using bench::run;

namespace {

// A database with the schema and `existing` catalogs filed in rubric 1; its
// name, or "" when it failed.
QString createDatabase(bench::Session &session, const QString &prefix, int existing)
{
    const QString name = session.createDatabase(prefix);
    if (name.isEmpty())
        return name;
    for (int from = 1; from <= existing; from += 1000) {
        QString rows = QStringLiteral("INSERT INTO catalogs (catalog_id, catalog_name, catalog_title) VALUES ");
        QString links = QStringLiteral("INSERT INTO csubjects2catalogs VALUES ");
        for (int id = from; id < from + 1000 && id <= existing; ++id) {
            const QString sep = id == from ? QString() : QStringLiteral(",");
            rows += sep + QStringLiteral("(%1,'old%1.example','Старый')").arg(id);
            links += sep + QStringLiteral("(%1,1)").arg(id);
        }
        if (!run(rows) || !run(links))
            return QString();
    }
    return name;
}

QString title(int i) { return QStringLiteral("Каталог «%1» — it's \"quoted\", path C:\\dir\\%1, запятые, да").arg(i); }

// The reply line as the service writes it (the last quote missing).
QString line(int i, const QString &name)
{
    QString t = title(i);
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("%1,catalog_name='%2',catalog_title='%3',catalog_url='http://%2/',"
                          "catalog_subjects='3: 7: %4 ")
        .arg(100000 + i)
        .arg(name, t)
        .arg(10 + i % 5);
}

// The reply: the existing and the new resources in turn.
QByteArray replyBody(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << line(i, i % 2 ? QStringLiteral("old%1.example").arg((i + 1) / 2) : QStringLiteral("new%1.example").arg(i));
    QStringEncoder enc("windows-1251");
    return enc.encode(lines.join(QStringLiteral("\r\n")));
}

// The same writes as statements ready to send, in one transaction.
QStringList rawWrites(int n, int half)
{
    QStringList statements;
    statements << QStringLiteral("START TRANSACTION");
    int nextId = half + 1;
    for (int i = 1; i <= n; ++i) {
        const bool existing = i % 2;
        const int id = existing ? (i + 1) / 2 : nextId++;
        const QString name = existing ? QStringLiteral("old%1.example").arg(id) : QStringLiteral("new%1.example").arg(i);
        const QString set = QStringLiteral("catalog_name=") + db::Sql(name) + QStringLiteral(",catalog_title=")
                            + db::Sql(title(i)) + QStringLiteral(",catalog_url=") + db::Sql("http://" + name + "/")
                            + QStringLiteral(",catalog_subjects=") + db::Sql(QStringLiteral("3: 7: %1 ").arg(10 + i % 5));
        if (existing)
            statements << QStringLiteral("UPDATE catalogs SET ") + set + QStringLiteral(" WHERE catalog_id=") + db::SqlInt(id);
        else
            statements << QStringLiteral("INSERT INTO catalogs SET catalog_id=") + db::SqlInt(id) + QLatin1Char(',') + set;
        statements << QStringLiteral("DELETE FROM csubjects2catalogs WHERE s2c_catalog_id=") + db::SqlInt(id);
        statements << QStringLiteral(
                          "INSERT INTO csubjects2catalogs (s2c_catalog_id,s2c_subject_id) VALUES (%1,3),(%1,7),(%1,%2)")
                          .arg(id)
                          .arg(10 + i % 5);
    }
    statements << QStringLiteral("COMMIT");
    return statements;
}

constexpr unsigned long kSettleMs = 2000;

// One round on databases of its own: the base update's time and the raw
// batch's in nanoseconds, run in the order asked; false when one failed.
bool runRound(bench::Session &session, int round, int n, bool rawFirst, qint64 *updateNs, qint64 *rawNs)
{
    const int half = n / 2;
    const QString suffix = QStringLiteral("_%1").arg(round);
    const QString dbRaw = createDatabase(session, QStringLiteral("qv_bench_bu_raw") + suffix, half);
    const QString dbUpdate = createDatabase(session, QStringLiteral("qv_bench_bu") + suffix, half);
    if (dbRaw.isEmpty() || dbUpdate.isEmpty())
        return false;
    test::HttpServer http;
    if (!http.listen())
        return false;
    test::HttpScript catalogs;
    catalogs.body = replyBody(n);
    catalogs.addHeader("Content-Type", "text/plain; charset=windows-1251");
    http.setReply("/out_catalog.php", catalogs);
    test::HttpScript empty;
    empty.addHeader("Content-Type", "text/plain; charset=windows-1251");
    http.setDefaultReply(empty);
    core::AppContext ctx;
    bench::ProgramFolder folder;
    folder.prepare(ctx, ("[Hosts]\nmaker=" + http.baseUrl() + "\n").toUtf8());
    workbench::TfrmFromBaza window(ctx);
    const QStringList statements = rawWrites(n, half);
    // Making the databases leaves the server work to do in the background for
    // a moment, which would fall on whichever side runs first.
    QThread::msleep(kSettleMs);

    const auto update = [&] {
        if (!session.useDatabase(dbUpdate))
            return false;
        QElapsedTimer t;
        t.start();
        window.findChild<QPushButton *>(QStringLiteral("btnUpdateDownload"))->click();
        *updateNs = t.nsecsElapsed();
        const QString count = db::FirstRow(QStringLiteral("SELECT COUNT(*) FROM catalogs")).value_or(db::Row()).value(0);
        const QString links =
            db::FirstRow(QStringLiteral("SELECT COUNT(*) FROM csubjects2catalogs")).value_or(db::Row()).value(0);
        if (count.toInt() != n || links.toInt() != 3 * n) {
            std::fprintf(stderr, "the base update stored %s catalogs and %s links\n", qPrintable(count), qPrintable(links));
            return false;
        }
        return true;
    };
    // The same writes, prepared in advance and sent in one transaction.
    const auto rawBatch = [&] {
        if (!session.useDatabase(dbRaw))
            return false;
        QElapsedTimer t;
        t.start();
        for (const QString &s : statements)
            if (!run(s))
                return false;
        *rawNs = t.nsecsElapsed();
        return true;
    };
    return rawFirst ? rawBatch() && update() : update() && rawBatch();
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareDisplay();
    QApplication app(argc, argv);
    const QCommandLineOption roundsOpt(QStringLiteral("rounds"),
                                       QStringLiteral("Rounds, each on new databases, the base update first in every other."),
                                       QStringLiteral("K"), QStringLiteral("5"));
    bench::Session session(QStringLiteral("Base update benchmark"), QStringLiteral("lines"), QStringLiteral("Catalog lines."),
                           10000, {roundsOpt});
    if (!session.open(app))
        return 1;
    const int n = session.count(2);
    const int rounds = qMax(1, session.value(roundsOpt).toInt());
    std::vector<qint64> updates, raws;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const bool rawFirst = round % 2 == 1;
        qint64 updateNs = 0, rawNs = 0;
        if (!runRound(session, round, n, rawFirst, &updateNs, &rawNs))
            return 1;
        updates.push_back(updateNs);
        raws.push_back(rawNs);
        ratios.push_back(static_cast<double>(updateNs) / static_cast<double>(qMax<qint64>(rawNs, 1)));
        out(QStringLiteral("round %1 (%2 first): base update %3 ms, raw batch %4 ms, ratio %5")
                .arg(round + 1)
                .arg(rawFirst ? QStringLiteral("raw batch") : QStringLiteral("base update"))
                .arg(bench::ms(updateNs), 0, 'f', 0)
                .arg(bench::ms(rawNs), 0, 'f', 0)
                .arg(ratios.back(), 0, 'f', 2));
    }
    out(QStringLiteral("base update of %1 lines: %2 ms (median of %3 rounds)")
            .arg(n)
            .arg(bench::medianMs(updates), 0, 'f', 0)
            .arg(rounds));
    out(QStringLiteral("raw batch of the same writes: %1 ms").arg(bench::medianMs(raws), 0, 'f', 0));
    session.close();
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    out(QStringLiteral("base update/raw ratio: %1 (median of the rounds' ratios, %2 to %3)")
            .arg(median, 0, 'f', 2)
            .arg(ratios.front(), 0, 'f', 2)
            .arg(ratios.back(), 0, 'f', 2));
    return 0;
}
