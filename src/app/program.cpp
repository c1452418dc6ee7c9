/*
 * RunProgram sets the Russian locale and Qt's Russian translations, then picks a mode from the
 * command line: "update" runs the update window in its own event loop, and anything else runs the
 * normal program. In normal mode the running-copy lock is held, Program builds the main window
 * through FormCreate and, unless the connection was abandoned, creates the secondary windows.
 * createWindows records each window's object name in creation order, connects the main window's
 * user and close signals, and hands the window set to the main window before the event loop
 * starts.
 */
#include "app/program.h"
#include "core/prompt.h"
#include "app/tfrmhelp.h"
#include "app/tfrmmain.h"
#include "app/tfrmupdate.h"
#include "workbench/tfrmauth.h"
#include "workbench/tfrmfilter.h"
#include "contacts/tfrmemailconfig.h"
#include "contacts/tfrmosubjectadd.h"
#include "workbench/tfrmautocheck.h"
#include "workbench/tfrmtobaza.h"
#include "workbench/tfrmfrombaza.h"
#include "app/updater.h"
#include "projects/tfrmprojectinfo.h"
#include "projects/tfrmprojectmaterials.h"
#include "users/tfrmuseredit.h"
#include "users/tfrmusers.h"

#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qv::app {

namespace {
// The dialog has the given object name and title and no content; its parent deletes it.
QDialog *namedWindow(QWidget *parent, const char *name, const QString &title)
{
    auto *w = new QDialog(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setWindowTitle(title);
    return w;
}
} // namespace

// The comparison is case-sensitive and only the first argument counts: {"prog", "update"} gives
// Update, while {"prog", "Update"} or {"prog"} gives Normal.
Mode ModeFromArguments(const QStringList &arguments)
{
    // arguments[0] is the program itself.
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("update") ? Mode::Update : Mode::Normal;
}

Program::Program() = default;
Program::~Program() = default;

bool Program::startNormal()
{
    QApplication::setApplicationName(QStringLiteral("Quorvantile 3"));
    mainWindow = std::make_unique<TfrmMain>(ctx);
    mainWindow->FormCreate();
    // No secondary windows are created in this case, and RunProgram exits with 0 without entering
    // the event loop.
    if (ctx.ConnectAbandoned)
        return false;
    createWindows();
    return true;
}

void Program::createWindows()
{
    QWidget *owner = mainWindow.get();
    // add appends the window's object name to createdOrder and returns the same pointer, so a
    // window can be created and recorded in one expression.
    auto add = [this](auto *w) {
        windows.createdOrder << w->objectName();
        return w;
    };
    windows.frmConfig = add(namedWindow(owner, "frmConfig", QStringLiteral("Настройки")));
    windows.frmToBaza = add(new workbench::TfrmToBaza(ctx, owner));
    windows.frmFromBaza = add(new workbench::TfrmFromBaza(ctx, owner));
    // frmUserEdit is built first because frmUsers takes it, but it is recorded after frmUsers, so
    // createdOrder lists frmUsers and then frmUserEdit.
    windows.frmUserEdit = new users::TfrmUserEdit(owner);
    windows.frmUsers = new users::TfrmUsers(ctx, windows.frmUserEdit, owner);
    add(windows.frmUsers);
    add(windows.frmUserEdit);
    windows.frmProjectMaterials = new projects::TfrmProjectMaterials(ctx, mainWindow.get(), owner);
    add(windows.frmProjectMaterials);
    windows.frmAuth = new workbench::TfrmAuth(ctx, owner);
    add(windows.frmAuth);
    windows.frmSubjectNew = add(namedWindow(owner, "frmSubjectNew", QStringLiteral("Новая рубрика")));
    windows.frmPrim = add(namedWindow(owner, "frmPrim", QStringLiteral("Примечание")));
    windows.frmAutocheck = add(new workbench::TfrmAutocheck(ctx, owner));
    windows.frmFilter = add(new workbench::TfrmFilter(ctx, mainWindow.get(), owner));
    windows.frmHelp = add(new TfrmHelp(ctx, owner));
    windows.frmOSubjectAdd = add(new contacts::TfrmOSubjectAdd(owner));
    windows.frmProjectInfo = new projects::TfrmProjectInfo(ctx, mainWindow.get(), owner);
    add(windows.frmProjectInfo);
    windows.frmEmailConfig = add(new contacts::TfrmEmailConfig(owner));
    windows.frmGoAd = add(new TfrmGoAd(ctx, owner));

    // frmUsers is the connection's context object, so the connection ends if that window is
    // destroyed.
    QObject::connect(mainWindow.get(), &TfrmMain::usersRequested, windows.frmUsers, [this] { windows.frmUsers->open(); });
    QObject::connect(mainWindow.get(), &TfrmMain::closeRequested, windows.frmGoAd,
                     [this] { core::prompt().exec(windows.frmGoAd); });
    // This runs only after every window pointer in windows has been set.
    mainWindow->attachWindows(&windows);
}

int Program::runNormal()
{
    mainWindow->show();
    return QApplication::exec();
}

bool InstallRussianTranslations()
{
    // Qt's own buttons and dialogs ("Cancel", "Yes", the file dialog) speak
    // the program's language. Without the files they stay in English.
    static QTranslator *qtbase = nullptr;
    // The static pointer makes repeat calls return true without loading a second translator.
    if (qtbase)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    // The file is looked up as "qtbase" plus "_" plus the Russian locale's name in Qt's
    // translations folder; on failure the translator is deleted and false is returned, which
    // RunProgram ignores.
    if (!t->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qtbase = t;
    return true;
}

int RunProgram(const QStringList &arguments)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    InstallRussianTranslations();
    QApplication::setApplicationName(QStringLiteral("Quorvantile 3"));
    if (ModeFromArguments(arguments) == Mode::Update) {
        // Update mode replaces the name set just above; startNormal sets "Quorvantile 3" again for
        // the normal path.
        QApplication::setApplicationName(QStringLiteral("Quorvantile 3.1"));
        TfrmUpdate update;
        // If the update window reports it was cancelled, it is never shown and the program ends
        // with 0.
        if (update.cancelled())
            return 0;
        update.show();
        return QApplication::exec();
    }
    // The updater waits while this lock is held.
    RunningCopyLock running;
    // Locals are destroyed in reverse order, so program and its windows go before the lock is
    // released.
    Program program;
    if (!program.startNormal())
        return 0;
    return program.runNormal();
}

} // namespace qv::app
