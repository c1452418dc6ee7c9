/*
 * Shared benchmark plumbing around one process-wide database connection. Session::open reads the
 * command line, starts a private server through the fixture script when no host is given, installs
 * StderrPrompt and connects. Session::createDatabase then makes a per-process database, selects it
 * and loads sql/schema.sql through createSchema and run. Session::close drops every database it
 * recorded, closes the connection, stops the server and removes the prompt. streamRaw times
 * statements with the client library alone, as the bare side of a comparison.
 */
#include "benchsupport.h"
#include "core/appcontext.h"
#include "db/database.h"
#include "db/mysqlapi.h"
#include "db/query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace qv::bench {

namespace {
// Built at compile time from QV_SOURCE_DIR; Server::start and Server::stop both pass it the "fx"
// folder inside the server's temporary directory.
const QString kScript = QStringLiteral(QV_SOURCE_DIR "/tests/fixture/mariadb.sh");
}

void prepareDisplay()
{
    // Only fills in a default, so a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // Padding both sides with spaces matches the flag as a whole token, so it is appended
        // once: "--foo" becomes "--foo --no-sandbox", and a second call leaves it unchanged.
        if (!(" " + flags + " ").contains(" --no-sandbox ")) {
            flags += flags.isEmpty() ? "--no-sandbox" : " --no-sandbox";
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        }
    }
}

void out(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

bool run(const QString &sql)
{
    if (db::DbConnection().query(sql) == 0) {
        db::QueryResult drained(db::DbConnection());
        return true;
    }
    // Only the first 300 characters are printed, since the batched inserts run to thousands of
    // rows.
    std::fprintf(stderr, "statement failed: %s\n%s\n", qPrintable(sql.left(300)), qPrintable(db::DbConnection().errorText()));
    return false;
}

QString scalar(const QString &sql)
{
    if (db::DbConnection().query(sql) != 0)
        return QString();
    db::QueryResult r(db::DbConnection());
    const auto row = r.FetchRow();
    // A failed query and an empty result both give "", so callers cannot tell them apart.
    return row ? row->value(0) : QString();
}

bool createSchema()
{
    QFile f(QStringLiteral(QV_SOURCE_DIR "/sql/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString current;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Blank and "--" lines are skipped only between statements; inside one they are kept.
        if (current.isEmpty() && (line.trimmed().isEmpty() || line.trimmed().startsWith(QStringLiteral("--"))))
            continue;
        current += line + QLatin1Char('\n');
        // A statement ends at a line whose trimmed text ends in ';', which is chopped before
        // sending: "CREATE TABLE a (\n x INT\n);" runs as "CREATE TABLE a (\n x INT\n)".
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            if (!run(current.trimmed().chopped(1)))
                return false;
            current.clear();
        }
    }
    return true;
}

qint64 streamRaw(const QStringList &statements, qint64 *rows)
{
    // Goes around the Database wrapper to the raw handle, so the time covers only the client
    // library and the server.
    const auto &api = db::MySqlApi::get();
    MYSQL *h = db::DbConnection().handle();
    QElapsedTimer t;
    t.start();
    qint64 seen = 0;
    for (const QString &sql : statements) {
        const QByteArray b = sql.toUtf8();
        // Stops at the first failing statement; `rows` is then left untouched.
        if (api.real_query(h, b.constData(), static_cast<unsigned long>(b.size())) != 0)
            return -1;
        // use_result streams rows one by one; they are counted, not kept.
        MYSQL_RES *res = api.use_result(h);
        while (api.fetch_row(res))
            ++seen;
        api.free_result(res);
    }
    if (rows)
        *rows = seen;
    return t.nsecsElapsed();
}

double ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

double medianMs(std::vector<qint64> times)
{
    std::sort(times.begin(), times.end());
    // With an even count this takes the upper middle value: for four times, the third smallest.
    return ms(times[times.size() / 2]);
}

void StderrPrompt::message(const QString &text, core::MessageIcon) { std::fprintf(stderr, "%s\n", qPrintable(text)); }

void ProgramFolder::prepare(core::AppContext &ctx, const QByteArray &ini)
{
    // The trailing '/' is added here; with an empty `ini` nothing is written and ConfigIni is not
    // opened.
    ctx.AppDir = dir.path() + QLatin1Char('/');
    if (ini.isEmpty())
        return;
    QFile f(ctx.configPath());
    if (f.open(QIODevice::WriteOnly))
        f.write(ini);
    f.close();
    ctx.ConfigIni.open(ctx.configPath());
}

bool Server::start()
{
    const QString where = dir.path() + QStringLiteral("/fx");
    out(QStringLiteral("starting a private MariaDB server in %1").arg(where));
    if (QProcess::execute(kScript, {QStringLiteral("start"), where}) != 0)
        return false;
    // Set before the port is read, so stop still runs the script when reading the port fails.
    started = true;
    QFile f(where + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    port = QString::fromLatin1(f.readAll()).trimmed().toInt();
    return port > 0;
}

void Server::stop()
{
    // A server that never started is not stopped, so the destructor is harmless after a failed or
    // skipped start.
    if (started)
        QProcess::execute(kScript, {QStringLiteral("stop"), dir.path() + QStringLiteral("/fx")});
    started = false;
}

Session::Session(const QString &description, const QString &countName, const QString &countHelp, int countDefault,
                 const QList<QCommandLineOption> &extra)
    : m_count(countName, countHelp, QStringLiteral("N"), QString::number(countDefault)),
      m_host(QStringLiteral("host"), QStringLiteral("Server host (default: a private server)."), QStringLiteral("host")),
      m_port(QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("port"), QStringLiteral("3306")),
      m_user(QStringLiteral("user"), QStringLiteral("User."), QStringLiteral("user"), QStringLiteral("qvtest")),
      m_password(QStringLiteral("password"), QStringLiteral("Password."), QStringLiteral("password"), QStringLiteral("qvtest"))
{
    m_cli.setApplicationDescription(description);
    m_cli.addHelpOption();
    m_cli.addOptions({m_count, m_host, m_port, m_user, m_password});
    m_cli.addOptions(extra);
}

bool Session::open(QCoreApplication &app)
{
    m_cli.process(app);
    core::setPrompt(&m_prompt);
    host = m_cli.value(m_host);
    port = m_cli.value(m_port).toInt();
    user = m_cli.value(m_user);
    password = m_cli.value(m_password);
    if (host.isEmpty()) {
        if (!m_server.start()) {
            std::fprintf(stderr, "could not start a private server\n");
            return false;
        }
        // The private server is reached on loopback at the port it reported, and --port is
        // ignored.
        host = QStringLiteral("127.0.0.1");
        port = m_server.port;
    }
    auto *conn = new db::Database;
    db::setDbConnection(conn);
    if (!conn->create() || !conn->connect(host, user, password, static_cast<unsigned>(port))) {
        std::fprintf(stderr, "cannot connect to %s:%d: %s\n", qPrintable(host), port, qPrintable(conn->errorText()));
        return false;
    }
    m_connected = true;
    return true;
}

int Session::count(int minimum) const { return qMax(minimum, m_cli.value(m_count).toInt()); }

QString Session::createDatabase(const QString &prefix, bool schema)
{
    // For example, prefix "qv_bench_ct" in process 4242 gives "qv_bench_ct_4242", so concurrent
    // runs do not share databases.
    const QString name = prefix + QLatin1Char('_') + QString::number(QCoreApplication::applicationPid());
    if (!run(QStringLiteral("CREATE DATABASE ") + name + QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")))
        return QString();
    // Recorded before the schema loads, so close drops it even when loading fails.
    m_databases << name;
    if (!useDatabase(name) || (schema && !createSchema()))
        return QString();
    return name;
}

bool Session::useDatabase(const QString &name)
{
    if (db::DbConnection().selectDatabase(name))
        return true;
    std::fprintf(stderr, "cannot use the database %s: %s\n", qPrintable(name), qPrintable(db::DbConnection().errorText()));
    return false;
}

void Session::close()
{
    // Statements are sent only over a live connection; stopping the server and clearing the prompt
    // happen either way.
    if (m_connected) {
        for (const QString &name : std::as_const(m_databases))
            run(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
        db::DbConnection().close();
    }
    m_databases.clear();
    m_connected = false;
    m_server.stop();
    // m_prompt lives inside this Session, so it must not stay installed after close.
    core::setPrompt(nullptr);
}

} // namespace qv::bench
