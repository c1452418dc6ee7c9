/*
 * Implements updater mode: copies of the program signal that they are running through lock files,
 * and an update copies a fixed list of files into the installation folder. Each normal copy holds
 * a RunningCopyLock whose file name is derived from RunningCopyLockPath(). RunningCopyExists scans
 * for such files, and WaitForRunningCopy keeps asking the user until none of them is held.
 * RunUpdate then copies UpdateFiles() in order with CopyFileStream, stopping at the first failure,
 * and UpdateStoppedText reports which files were and were not replaced.
 */
#include "app/updater.h"
#include "core/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <atomic>
#include <QSaveFile>
#include <QStandardPaths>

namespace qv::app {

QStringList UpdateFiles()
{
    // The order matters: RunUpdate copies these files in this order and stops at the first
    // failure, so only a prefix of this list can end up replaced.
    return {QStringLiteral("Vevizavuzod.ure"), QStringLiteral("catalogs.shbl"), QStringLiteral("tasks.sql")};
}

QString RunningCopyLockPath()
{
    // The runtime folder can be unavailable on some systems, so the temporary folder takes its
    // place; both the writers and the scanner call this function and therefore agree on the path.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/quorvantile-running.lock");
}

namespace {
// Each running copy locks a file of its own beside the base path: the base
// name, a dot, the process id and a serial number.
QString ownLockPath(const QString &base)
{
    // The serial keeps two locks taken in the same process apart. With pid 4242, the first two
    // paths are base + ".4242-0" and base + ".4242-1", and both match the base + ".*" pattern that
    // RunningCopyExists scans for.
    static std::atomic<int> serial{0};
    return base + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
           + QString::number(serial.fetch_add(1));
}
} // namespace

RunningCopyLock::RunningCopyLock(const QString &path) : m_lock(std::make_unique<QLockFile>(ownLockPath(path)))
{
    // tryLock(0) attempts the lock exactly once without waiting; if it fails, held() reports false
    // and the copy keeps running without a lock.
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
}

RunningCopyLock::~RunningCopyLock() = default;

bool RunningCopyLock::held() const { return m_lock->isLocked(); }

bool RunningCopyExists(const QString &lockPath)
{
    const QFileInfo base(lockPath);
    const QDir dir = base.absoluteDir();
    // Each copy's lock file is named after the base path, so a name pattern finds all of them;
    // Hidden is included so that dot-named files are not missed.
    const QStringList names = dir.entryList({base.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        // Names ending in ".rmlock" are skipped because they are QLockFile's removal helper files
        // and not locks held by a copy.
        if (name.endsWith(QStringLiteral(".rmlock")))
            continue;
        QLockFile probe(dir.filePath(name));
        probe.setStaleLockTime(0);
        // A lock left by a process that is gone is taken over and removed.
        if (probe.tryLock(0)) {
            probe.unlock();
            continue;
        }
        // Only LockFailedError, meaning another live process holds the lock, counts as a running
        // copy; any other probe error is skipped and the scan moves on.
        if (probe.error() == QLockFile::LockFailedError)
            return true;
    }
    return false;
}

bool WaitForRunningCopy(const QString &lockPath)
{
    while (RunningCopyExists(lockPath)) {
        if (!core::prompt().okCancel(QStringLiteral("У Вас открыта копия Quorvantile. Закройте ее и нажмите OK")))
            return false;
    }
    return true;
}

QString CopyFileStream(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Не могу открыть файл ") + source + QStringLiteral(": ") + in.errorString();
    // QSaveFile writes to a temporary file and renames it into place only on commit(). Every early
    // return before that point discards the temporary file, so the existing destination stays
    // whole.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("Не могу создать файл ") + destination + QStringLiteral(": ") + out.errorString();
    // The file is copied in 65536-byte chunks, so memory use stays the same whatever the file
    // size.
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return QStringLiteral("Не могу прочитать файл ") + source + QStringLiteral(": ") + in.errorString();
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return QStringLiteral("Не могу записать файл ") + destination + QStringLiteral(": ") + out.errorString();
    }
    if (!out.commit())
        return QStringLiteral("Не могу записать файл ") + destination + QStringLiteral(": ") + out.errorString();
    // Permissions are set after commit(), because only then does the file exist under its final
    // name.
    QFile::setPermissions(destination, in.permissions());
    return QString();
}

QString UpdateStoppedText(const QStringList &copied, const QString &installDir)
{
    QStringList left;
    for (const QString &name : UpdateFiles()) {
        if (!copied.contains(name))
            left << name;
    }
    // Example: copied = {"Vevizavuzod.ure"} gives the replaced-files sentence naming that file,
    // followed by the not-replaced sentence listing catalogs.shbl and tasks.sql. When copied is
    // empty, the first sentence says that no file was replaced.
    QString text = copied.isEmpty() ? QStringLiteral("Ни один файл программы не заменён.")
                                    : QStringLiteral("Уже заменены новыми в папке ") + installDir + QStringLiteral(": ")
                                          + copied.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!left.isEmpty())
        text += QStringLiteral(" Не заменены: ") + left.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text;
}

UpdateOutcome RunUpdate(const QString &sourceDir, const QString &installDir)
{
    UpdateOutcome outcome;
    if (installDir.isEmpty()) {
        core::prompt().message(QStringLiteral("Не записана папка установки программы: обновлять нечего. "
                                              "Запустите программу Quorvantile хотя бы один раз."),
                               core::MessageIcon::Error);
        return outcome;
    }
    if (!QFileInfo(installDir).isDir()) {
        core::prompt().message(QStringLiteral("Нет папки установки программы: ") + installDir, core::MessageIcon::Error);
        return outcome;
    }
    // canonicalFilePath() is empty for a path that does not exist, so the same-folder check is
    // skipped in that case and the copy itself reports the error.
    const QString from = QFileInfo(sourceDir).canonicalFilePath();
    if (!from.isEmpty() && from == QFileInfo(installDir).canonicalFilePath()) {
        core::prompt().message(QStringLiteral("Обновление запущено из папки установки программы (") + installDir
                                   + QStringLiteral("): файлы некуда копировать."),
                               core::MessageIcon::Error);
        return outcome;
    }
    const QStringList files = UpdateFiles();
    for (const QString &name : files) {
        // File names are appended directly to the folder paths, which is why both folders must end
        // with a slash. Files copied before a failure stay replaced, and outcome.copied lists
        // them.
        const QString error = CopyFileStream(sourceDir + name, installDir + name);
        if (!error.isEmpty()) {
            core::prompt().message(error + QLatin1Char('\r') + UpdateStoppedText(outcome.copied, installDir),
                                   core::MessageIcon::Error);
            return outcome;
        }
        outcome.copied << name;
    }
    // done is set only after every file in the list has been copied.
    outcome.done = true;
    return outcome;
}

} // namespace qv::app
