// The mailer at scale: a section of N contacts (default 1,000) mailed by the
// built DAVireza to the local SMTP sink of the tests, log writes included.
// Prints "mailer messages per second: N" for the first run (every log row
// inserted), then the same for a second run over the same contacts (every row
// updated in place).
//
// Without --host it starts a private MariaDB server in a temporary folder the
// way the test fixture does (tests/fixture/mariadb.sh) and stops it at the end.
#include "benchsupport.h"
#include "db/database.h"
#include "db/query.h"
#include "support/smtpsink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace qv;
using bench::out;
using bench::run;
using bench::scalar;

namespace {

// Inserts contacts 1..n in batches of 500, each batch as one multi-row INSERT into contacts and
// one into the section links; with n = 1200 the batches start at 1, 501 and 1001, and the last
// holds 1001..1200. The first failed statement returns false, and earlier batches stay in the
// base.
bool createContacts(int n, int section)
{
    const int batch = 500;
    for (int from = 1; from <= n; from += batch) {
        QString contacts =
            QStringLiteral("INSERT INTO contacts (contact_id, contact_FIO, contact_company, contact_email) VALUES ");
        QString links = QStringLiteral("INSERT INTO osubjects2contacts (s2o_subject_id, s2o_contact_id) VALUES ");
        for (int id = from; id < from + batch && id <= n; ++id) {
            // The first row of each batch has no leading comma, so every VALUES list stays well
            // formed.
            const QString sep = id == from ? QString() : QStringLiteral(",");
            contacts += sep + QStringLiteral("(%1,'Иванов Иван %1','ООО «Рога и копыта»','contact%1@example.ru')").arg(id);
            links += sep + QStringLiteral("(%1,%2)").arg(section).arg(id);
        }
        // Contacts go in before their links to the section.
        if (!run(contacts) || !run(links))
            return false;
    }
    return true;
}

// Runs the mailer and waits in this event loop, where the sink answers.
int runMailer(const QString &program, const QString &folder, const QStringList &args, QString *errors)
{
    // The mailer runs with the temporary folder as its working directory, which is where main
    // writes config.ini.
    QProcess p;
    p.setWorkingDirectory(folder);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that fails to start reports errorOccurred and never finished, so both signals end
    // the wait.
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The ten-minute limit ends the wait even if the mailer hangs.
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    p.start(program, args);
    loop.exec();
    *errors = QString::fromLocal8Bit(p.readAllStandardError());
    // Still running here means the wait ended on the timeout or an error, not on exit: the process
    // is killed and the run counts as failed.
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    // A crash gives -1; otherwise the mailer's own exit code is returned.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The project with its SMTP account at the sink, its letter and a section of
// `n` contacts.
bool createMailing(int n, int project, int letter, int section, int smtpPort)
{
    // The mailer accepts the letter and the section only when they belong to this project, and it
    // checks that the port text is a number from 1 to 65535. The body is quoted through db::Sql
    // and repeated 20 times. The && chain stops at the first failed insert.
    return run(QStringLiteral("INSERT INTO projects SET project_id=%1, project_name='Проект', project_email='owner@example.org', "
                              "project_smtp_username='robot@example.org', project_smtp_password='secret', "
                              "project_smtp_host='127.0.0.1', project_smtp_port='%2'")
                   .arg(project)
                   .arg(smtpPort))
           && run(QStringLiteral("INSERT INTO omaterials SET omaterial_id=%1, omaterial_project_id=%2, omaterial_name='Письмо', "
                                 "omaterial_subject='Предложение о сотрудничестве', omaterial_body_text=%3")
                      .arg(letter)
                      .arg(project)
                      .arg(db::Sql(QStringLiteral("Здравствуйте!\nПредлагаем сотрудничество.\n").repeated(20))))
           && run(QStringLiteral("INSERT INTO osubjects SET osubject_id=%1, osubject_project_id=%2, osubject_name='Раздел'")
                      .arg(section)
                      .arg(project))
           && createContacts(n, section);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Session session(QStringLiteral("Mailer benchmark"), QStringLiteral("contacts"),
                           QStringLiteral("Contacts in the section."), 1000);
    if (!session.open(app))
        return 1;
    const int n = session.count();
    // The built mailer is expected in a DAVireza folder beside this program.
    const QString mailer = QCoreApplication::applicationDirPath() + QStringLiteral("/DAVireza/DAVireza");
    const QString dbName = session.createDatabase(QStringLiteral("qv_mailbench"));
    if (dbName.isEmpty())
        return 1;

    // The sink lives in this process and is served by runMailer's event loop, and its port goes
    // into the project row.
    test::SmtpSink sink;
    if (!sink.listen()) {
        std::fprintf(stderr, "the SMTP sink cannot listen\n");
        return 1;
    }
    const int project = 1, letter = 1, section = 1;
    if (!createMailing(n, project, letter, section, sink.port()))
        return 1;

    // config.ini carries the session's connection settings under [SQL].
    QTemporaryDir folder;
    QFile ini(folder.filePath(QStringLiteral("config.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write(QStringLiteral("[SQL]\nhost=%1\nport=%2\ndbname=%3\nusername=%4\npassword=%5\n")
                  .arg(session.host)
                  .arg(session.port)
                  .arg(dbName, session.user, session.password)
                  .toUtf8());
    ini.close();

    // The arguments are project, letter, section, user 0 and mode 0. Mode 0 keeps contacts that
    // already have the letter, so the second run mails all n again and each log write meets an
    // existing row.
    const QStringList args = {QString::number(project), QString::number(letter), QString::number(section), QStringLiteral("0"),
                              QStringLiteral("0")};
    bool ok = true;
    for (const char *what : {"log rows inserted", "log rows updated"}) {
        // The sink keeps every message across runs, so each run counts only the messages added
        // since it began.
        const qsizetype before = sink.mails().size();
        QString errors;
        QElapsedTimer t;
        t.start();
        const int code = runMailer(mailer, folder.path(), args, &errors);
        // The time spans the whole process: start, reading the base, sending and log writes.
        const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
        const qsizetype mailed = sink.mails().size() - before;
        // A contact and letter share one log row, so after the second run the count is still n,
        // with the rows updated rather than added.
        const int logged = scalar(QStringLiteral("SELECT COUNT(*) FROM oreglog WHERE orl_status='1'")).toInt();
        // Any mismatch stops both runs, and the last 2000 characters of the mailer's error output
        // are printed.
        if (code != 0 || mailed != n || logged != n) {
            std::fprintf(stderr, "mailer exit %d, %lld messages, %d log rows:\n%s\n", code, static_cast<long long>(mailed),
                         logged, qPrintable(errors.right(2000)));
            ok = false;
            break;
        }
        out(QStringLiteral("%1 messages in %2 s over %3 connection(s), %4")
                .arg(n)
                .arg(seconds, 0, 'f', 2)
                .arg(sink.connections())
                .arg(QLatin1String(what)));
        // Only the first run starts with an empty sink; with n = 1000 in 2.5 s it prints 400.
        if (before == 0)
            out(QStringLiteral("mailer messages per second: %1").arg(qRound(n / seconds)));
        else
            out(QStringLiteral("mailer messages per second, log rows updated: %1").arg(qRound(n / seconds)));
    }
    return ok ? 0 : 1;
}
