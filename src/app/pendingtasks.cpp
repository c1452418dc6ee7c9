#include "app/pendingtasks.h"
#include "core/inifile.h"
#include "core/prompt.h"
#include "db/database.h"
#include "db/query.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

namespace qv::app {

QString FindTasksFile(const QString &dir)
{
    const QDir d(dir);
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Prefer the exact name, then any spelling of it.
    if (entries.contains(QStringLiteral("Tasks.sql")))
        return d.filePath(QStringLiteral("Tasks.sql"));
    for (const QString &e : entries) {
        if (e.compare(QStringLiteral("tasks.sql"), Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    }
    return QString();
}

namespace {
// A statement that only sets up the session (how the next lines are read):
// SET of a session or user variable, SET NAMES, USE. Not SET GLOBAL, SET
// PASSWORD, SET ROLE or SET STATEMENT ... FOR, whose work lasts or is a
// statement of its own. A dump's "/*!40101 SET ... */" counts as its SET.
bool IsSessionSetting(const QString &line)
{
    static const QRegularExpression re(
        QStringLiteral(
            "^\\s*(/\\*!\\d*\\s*)?(USE\\s|SET\\s+(?!(GLOBAL|PASSWORD|ROLE|DEFAULT\\s+ROLE|STATEMENT)\\b|@@GLOBAL\\.))"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(line).hasMatch();
}

// Rewrites the tasks file to hold `lines`; false (reported) when it cannot.
bool RewriteTasks(const QString &path, const QStringList &lines)
{
    QSaveFile rest(path);
    bool ok = rest.open(QIODevice::WriteOnly);
    if (ok) {
        rest.write(lines.join(QLatin1Char('\n')).toUtf8());
        ok = rest.commit();
    }
    if (!ok)
        core::prompt().message(QStringLiteral("Не могу записать файл ") + path, core::MessageIcon::Error);
    return ok;
}
} // namespace

TasksOutcome RunPendingTasks(const QString &dir)
{
    TasksOutcome out;
    const QString path = FindTasksFile(dir);
    if (path.isEmpty())
        return out;
    out.found = true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        core::prompt().message(QStringLiteral("Не могу прочитать файл ") + path + QStringLiteral(": ") + f.errorString(),
                               core::MessageIcon::Error);
        out.fileError = true;
        return out;
    }
    QString text = core::DecodeLocalText(f.readAll());
    f.close();
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    db::Database &conn = db::DbConnection();
    // The lines before this one are done for good: committed, or with no
    // work a rollback would undo.
    qsizetype committed = 0;
    qsizetype failedAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        if (db::ExecQuery(lines[i]) != 0) {
            failedAt = i;
            break;
        }
        {
            // A statement that returns rows (a SELECT in the file) must be read off.
            db::QueryResult drained(conn);
        }
        ++out.ran;
        if (!conn.transactionOpen())
            committed = i + 1;
    }
    // The file's open transaction: kept when every line ran, else undone.
    if (failedAt < 0 && conn.transactionOpen() && db::ExecQuery(QStringLiteral("COMMIT")) != 0)
        failedAt = lines.size();
    if (failedAt >= 0)
        conn.query(QStringLiteral("ROLLBACK"));
    conn.restoreSession();
    if (failedAt >= 0) {
        out.failed = true;
        QStringList rest;
        for (qsizetype i = 0; i < committed; ++i) {
            if (IsSessionSetting(lines[i]))
                rest << lines[i];
        }
        rest << lines.mid(committed);
        if (!RewriteTasks(path, rest))
            out.fileError = true;
        return out;
    }
    if (!QFile::remove(path)) {
        core::prompt().message(QStringLiteral("Не могу удалить файл ") + path, core::MessageIcon::Error);
        out.fileError = true;
    }
    return out;
}

} // namespace qv::app
