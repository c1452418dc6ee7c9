#pragma once
// What every benchmark needs: its command line (a count and the server to
// use), a private MariaDB server started the way the test fixture starts one
// (tests/fixture/mariadb.sh) when none is named, the process connection,
// databases of its own with the schema, output lines and statements.
#include "core/prompt.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

class QCoreApplication;

namespace qv::core {
class AppContext;
}

namespace qv::bench {

// Before the application object: no display needed (offscreen unless one is
// chosen), and the browser engine's sandbox off when running as root, which
// Chromium refuses otherwise (QTWEBENGINE_CHROMIUM_FLAGS gets --no-sandbox).
void prepareDisplay();
// A line on the standard output, flushed at once.
void out(const QString &line);
// Runs a statement on the process connection (its rows read off); false,
// with the reason on the error output, when it fails.
bool run(const QString &sql);
// First column of the first row ("" when none or failed).
QString scalar(const QString &sql);
// Runs every statement of sql/schema.sql.
bool createSchema();
// Streams the rows of `statements` through the client library alone and
// returns the time it took in nanoseconds (-1 when one failed); `rows`, when
// given, gets the count of rows read.
qint64 streamRaw(const QStringList &statements, qint64 *rows = nullptr);
// Milliseconds of a time in nanoseconds.
double ms(qint64 ns);
// The median of some times in nanoseconds, in milliseconds.
double medianMs(std::vector<qint64> times);

// Messages go to the error output; nothing waits on a dialog, every
// question is answered No.
class StderrPrompt : public core::InteractivePrompt {
public:
    void message(const QString &text, core::MessageIcon) override;
    bool question(const QString &) override { return false; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    bool openUrl(const QUrl &) override { return false; }
    int exec(QDialog *) override { return 0; }
};

// A program folder of its own for the windows under measure: the context's
// AppDir is a temporary folder, with `ini` as its config.ini when given.
struct ProgramFolder {
    QTemporaryDir dir;
    void prepare(core::AppContext &ctx, const QByteArray &ini = QByteArray());
};

struct Server {
    QTemporaryDir dir;
    bool started = false;
    int port = 0;

    bool start();
    void stop();
    ~Server() { stop(); }
};

// One benchmark's run: its command line, the server, the connection and the
// databases it makes, dropped again at the end.
class Session {
public:
    // The count option (e.g. --lines N) with its default; other options of
    // the benchmark go into `extra`.
    Session(const QString &description, const QString &countName, const QString &countHelp, int countDefault,
            const QList<QCommandLineOption> &extra = {});
    ~Session() { close(); }

    // Reads the command line (it exits on --help or a wrong option), starts a
    // private server unless --host names one, installs StderrPrompt and
    // connects the process connection; false, said on the error output, when
    // it could not.
    bool open(QCoreApplication &app);
    // The count given (at least `minimum`) and another option's value.
    int count(int minimum = 1) const;
    QString value(const QCommandLineOption &option) const { return m_cli.value(option); }

    // A new database named after `prefix` and this process, made current,
    // with the tables of sql/schema.sql unless `schema` is false; its name,
    // or "" when it failed.
    QString createDatabase(const QString &prefix, bool schema = true);
    // Makes a database made before current again.
    bool useDatabase(const QString &name);

    // Drops the databases made, closes the connection and stops the private
    // server (the destructor does it when this has not).
    void close();

    QString host;
    int port = 0;
    QString user;
    QString password;

private:
    QCommandLineParser m_cli;
    QCommandLineOption m_count;
    QCommandLineOption m_host;
    QCommandLineOption m_port;
    QCommandLineOption m_user;
    QCommandLineOption m_password;
    StderrPrompt m_prompt;
    Server m_server;
    QStringList m_databases;
    bool m_connected = false;
};

} // namespace qv::bench
