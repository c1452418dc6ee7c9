// The updater: waiting for a running copy and copying the new files.
#include "core/installpath.h"
#include "app/tfrmupdate.h"
#include "app/updater.h"
#include "support/files.h"
#include "support/scriptedprompt.h"
#include "support/widgets.h"

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using qv::test::readFile;
using qv::test::ScriptedPrompt;
using qv::test::writeFile;

namespace {
// The exact question the update window asks each time it finds a running copy; waitsWhileACopyRuns
// compares every recorded question with it, so any change to the window's wording must be made
// here too.
const QString kRunning = QStringLiteral("У Вас открыта копия Quorvantile. Закройте ее и нажмите OK");

// What the update window says.
QString result(const app::TfrmUpdate &w) { return qv::test::named<QLabel>(&w, "lblResult")->text(); }
} // namespace

// Each test gets a fresh source folder holding the three update files and a fresh target folder
// recorded as the install path. It then constructs app::TfrmUpdate, whose constructor runs the
// whole update before returning, and reads outcome(), cancelled() and the result label afterwards.
class TestUpdater : public QObject {
    Q_OBJECT
private:
    // Lives for the whole test case, so the settings path set in initTestCase stays valid for
    // every test.
    QTemporaryDir m_settings;
    // Recreated by init before each test, so every test starts from the same folders and nothing
    // one test copied is seen by the next.
    std::unique_ptr<QTemporaryDir> m_src, m_dst;
    // The trailing slash lets file names be appended directly, and the expected messages compare
    // against these exact strings with the slash.
    QString src() const { return m_src->path() + QLatin1Char('/'); }
    QString dst() const { return m_dst->path() + QLatin1Char('/'); }
    // The lock path lies inside the source folder; staleLockDoesNotCount builds its leftover lock
    // file name from this same path.
    QString lock() const { return m_src->path() + QStringLiteral("/running.lock"); }

    // Clears every key of the Quorvantile user settings first, so an install path recorded by an
    // earlier test cannot leak in; an empty path leaves no install path at all, which
    // refusesWithoutAUsableTarget relies on.
    void recordInstallPath(const QString &path)
    {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvantile"), QStringLiteral("Quorvantile"))
            .clear();
        if (!path.isEmpty())
            core::RecordInstallPath(path);
    }

private Q_SLOTS:
    // Points native user-scope settings at the temporary folder before any test writes them, so
    // RecordInstallPath and the clear in recordInstallPath touch only that folder.
    void initTestCase() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path()); }
    void init()
    {
        m_src = std::make_unique<QTemporaryDir>();
        m_dst = std::make_unique<QTemporaryDir>();
        QByteArray binary;
        // Each byte is i * 7 truncated to a char, so the pattern repeats every 256 bytes and, 7
        // being odd, takes every byte value once per period; any byte dropped or altered in the
        // copy breaks the comparison.
        for (int i = 0; i < 300000; ++i)
            binary.append(char(i * 7));
        writeFile(src() + QStringLiteral("Vevizavuzod.ure"), binary);
        // The owner execute bit is set here so copiesAllThreeByteForByte can check that the copy
        // keeps the binary executable.
        QFile::setPermissions(src() + QStringLiteral("Vevizavuzod.ure"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        // CRLF line endings and Cyrillic text make the byte-for-byte check catch any change of
        // line endings or encoding.
        writeFile(src() + QStringLiteral("catalogs.shbl"), "Адрес=catalog_name\r\n");
        writeFile(src() + QStringLiteral("tasks.sql"), "UPDATE users SET user_fio='x'\n");
        // The target already holds an older catalogs.shbl, so the update must replace an existing
        // file; cancellingTheWaitCopiesNothing checks it still reads "old".
        writeFile(dst() + QStringLiteral("catalogs.shbl"), "old");
        recordInstallPath(dst());
    }

    // With no lock held, the update must run without a single message or question.
    void copiesAllThreeByteForByte()
    {
        ScriptedPrompt p;
        app::TfrmUpdate w(src(), lock());
        QVERIFY(w.outcome().done);
        // The copied list must equal app::UpdateFiles() in the same order, not just hold the same
        // names.
        QCOMPARE(w.outcome().copied, app::UpdateFiles());
        for (const QString &name : app::UpdateFiles())
            QCOMPARE(readFile(dst() + name), readFile(src() + name));
        QVERIFY(QFileInfo(dst() + QStringLiteral("Vevizavuzod.ure")).isExecutable());
        QCOMPARE(result(w), QStringLiteral("Обновление программы Quorvantile успешно завершено."));
        QVERIFY(p.messages.isEmpty());
        QVERIFY(p.questions.isEmpty());
        // No temporary files are left behind.
        QCOMPARE(QDir(dst()).entryList(QDir::Files).size(), 3);
    }

    void waitsWhileACopyRuns()
    {
        auto running = std::make_unique<app::RunningCopyLock>(lock());
        QVERIFY(running->held());
        ScriptedPrompt p;
        int asked = 0;
        // Answering true means OK, so the window checks the lock again: answers 1 and 2 find it
        // still held and ask again, answer 3 releases it first, so the next check finds no copy
        // and the update goes on.
        p.onQuestion = [&](const QString &) {
            if (++asked == 3)
                running.reset(); // the user closed the other copy
            return true;
        };
        app::TfrmUpdate w(src(), lock());
        QCOMPARE(asked, 3);
        QCOMPARE(p.questions, (QStringList{kRunning, kRunning, kRunning}));
        QVERIFY(w.outcome().done);
    }

    void cancellingTheWaitCopiesNothing()
    {
        app::RunningCopyLock running(lock());
        ScriptedPrompt p;
        // The first OK finds the lock still held and asks again; the second answer, false, cancels
        // before anything is copied.
        p.answers = {true, false};
        app::TfrmUpdate w(src(), lock());
        QVERIFY(w.cancelled());
        QVERIFY(w.outcome().copied.isEmpty());
        QCOMPARE(readFile(dst() + QStringLiteral("catalogs.shbl")), QByteArray("old"));
    }

    void missingSourceFileIsReported()
    {
        // Removing the last of the three files lets the first two be copied before the failure, so
        // the partial result can be checked.
        QFile::remove(src() + QStringLiteral("tasks.sql"));
        ScriptedPrompt p;
        app::TfrmUpdate w(src(), lock());
        QVERIFY(!w.outcome().done);
        QCOMPARE(w.outcome().copied, (QStringList{QStringLiteral("Vevizavuzod.ure"), QStringLiteral("catalogs.shbl")}));
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Не могу открыть файл ") + src() + QStringLiteral("tasks.sql")));
        // The message and the window say which files are new already.
        const QString stopped = QStringLiteral("Уже заменены новыми в папке ") + dst()
                                + QStringLiteral(": Vevizavuzod.ure, catalogs.shbl. Не заменены: tasks.sql.");
        // In the message the summary follows the error after a '\r'; the window's label puts it
        // after its own headline and a '\n' instead.
        QVERIFY2(p.messages[0].endsWith(QLatin1Char('\r') + stopped), qPrintable(p.messages[0]));
        QCOMPARE(result(w), QStringLiteral("Обновление программы Quorvantile не завершено.\n") + stopped);
        QVERIFY(!QFile::exists(dst() + QStringLiteral("tasks.sql")));
    }

    void refusesWithoutAUsableTarget()
    {
        ScriptedPrompt p;
        // Two refusals in a row: first no install path is recorded, then the recorded install path
        // is the source folder itself; each adds exactly one message.
        recordInstallPath(QString());
        QVERIFY(!app::TfrmUpdate(src(), lock()).outcome().done);
        recordInstallPath(src());
        QVERIFY(!app::TfrmUpdate(src(), lock()).outcome().done);
        QCOMPARE(p.messages.size(), 2);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Не записана папка установки программы")));
        QVERIFY(p.messages[1].startsWith(QStringLiteral("Обновление запущено из папки установки программы")));
        // When target and source are the same folder, the source file must stay untouched.
        QCOMPARE(readFile(src() + QStringLiteral("catalogs.shbl")), QByteArray("Адрес=catalog_name\r\n"));
    }

    void unwritableTargetIsReported()
    {
        // A folder where the file should go cannot be replaced, even by root.
        QVERIFY(QDir(dst()).mkdir(QStringLiteral("tasks.sql")));
        ScriptedPrompt p;
        app::TfrmUpdate w(src(), lock());
        QVERIFY(!w.outcome().done);
        QCOMPARE(w.outcome().copied, (QStringList{QStringLiteral("Vevizavuzod.ure"), QStringLiteral("catalogs.shbl")}));
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Не могу")));
        QVERIFY2(p.messages[0].endsWith(QStringLiteral("\rУже заменены новыми в папке ") + dst()
                                        + QStringLiteral(": Vevizavuzod.ure, catalogs.shbl. Не заменены: tasks.sql.")),
                 qPrintable(p.messages[0]));
        QVERIFY(QFileInfo(dst() + QStringLiteral("tasks.sql")).isDir());
        QVERIFY(result(w).startsWith(QStringLiteral("Обновление программы Quorvantile не завершено.\n")));

        // Stopped at the first file: nothing was replaced, and it says so.
        QVERIFY(QDir(dst()).rmdir(QStringLiteral("tasks.sql")));
        // With the first file gone, the update stops before replacing anything, so the message
        // lists all three as not replaced and the headline changes from the "не завершено" form to
        // the "не выполнено" form.
        QFile::remove(src() + QStringLiteral("Vevizavuzod.ure"));
        p.messages.clear();
        app::TfrmUpdate first(src(), lock());
        QVERIFY(first.outcome().copied.isEmpty());
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.messages[0].endsWith(QStringLiteral("\rНи один файл программы не заменён. Не заменены: Vevizavuzod.ure, "
                                                       "catalogs.shbl, tasks.sql.")),
                 qPrintable(p.messages[0]));
        QCOMPARE(result(first), QStringLiteral("Обновление программы Quorvantile не выполнено."));
    }

    void staleLockDoesNotCount()
    {
        // A lock file left by a process that is gone.
        writeFile(lock() + QStringLiteral(".999999-0"), "999999\nquorvantile\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        QVERIFY(!app::RunningCopyExists(lock()));
    }

    // Two locks on one path are both held, and the path counts as running until the last of them
    // is released.
    void everyCopyHoldsItsOwnLock()
    {
        // Two copies open: each holds a lock, and the update waits while either runs.
        auto first = std::make_unique<app::RunningCopyLock>(lock());
        auto second = std::make_unique<app::RunningCopyLock>(lock());
        QVERIFY(first->held());
        QVERIFY(second->held());
        first.reset();
        QVERIFY(app::RunningCopyExists(lock()));
        second.reset();
        QVERIFY(!app::RunningCopyExists(lock()));
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, calling init before each
// test.
QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
