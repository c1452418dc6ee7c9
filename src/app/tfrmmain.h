#pragma once
#include "mainview/mainview.h"

#include <QMainWindow>

namespace qv::core {
class AppContext;
}

namespace qv::app {

struct AppWindows;

// The main window: navigator on the left, the resource list and the browser
// pane on the right, tool bars on top. It builds its widgets (the face it
// derives from), creates the handler groups on them and answers their
// questions; its creation does the start-up work.
class TfrmMain : public QMainWindow, public mainview::MainView {
    Q_OBJECT
public:
    explicit TfrmMain(core::AppContext &ctx, QWidget *parent = nullptr);
    ~TfrmMain() override;

    core::AppContext &context() { return m_ctx; }

    // The start-up: folders and start pages, the installation record, the
    // plug-in menu, settings, the database connection, login, the project
    // list, the advertisement strip and a pending "Tasks.sql". Sets
    // ConnectAbandoned when the user gives up on the connection.
    void FormCreate();

    // Steps of the start-up, also run on their own by tests.
    bool connectDatabase();
    bool selectDatabase();
    bool fillProjects();

    // The windows created after the main window (null until then).
    AppWindows *windows = nullptr;
    // Hands the later windows to the handlers that use them.
    void attachWindows(AppWindows *w);

Q_SIGNALS:
    // "Пользователи": the users window is wanted.
    void usersRequested();
    // The window closes (once, whatever closes it): the recommendations window.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int defaultWidth() const;
    void buildToolBar();
    void buildCentre();
    // The parts of the centre, built in this order.
    void buildNavigatorSide();
    void buildPages();
    void buildLinksToolBar(QWidget *listPage);
    void buildContactsToolBar(QWidget *listPage);
    void buildPopupMenus();
    void buildBrowserPanel();
    // The steps of the start-up.
    bool readSettings();
    void showStartPages();
    void fillPluginMenu();
    bool connectAndLogIn();
    void createControllers();
    void buildLinkCommands();

    // "Проверить обновление базы из Интернет...": the counts of changed resources.
    void N6Click();
    // "Авто-проверка...": the auto-check window for the list on screen.
    void N36Click();
    // The support link: the support window.
    void lbAdLinkClick();

    // The window's own tool bar and menus: the users, the plug-ins, the
    // updates, the base, the auto-check and the support link.
    QToolBar *tbMain = nullptr;
    QToolButton *tbnUsers = nullptr;
    QToolButton *tbPlugins = nullptr;
    QMenu *pmPlugins = nullptr;
    QToolButton *tbnUpdate = nullptr;
    QMenu *pmUpdate = nullptr;
    QToolButton *tbnBaza = nullptr;
    QMenu *pmBaza = nullptr;
    // "Проверить обновление базы из Интернет...".
    QAction *N6 = nullptr;
    QToolButton *tbAutoCheck = nullptr;
    QMenu *pmAutoCheck = nullptr;
    // "Авто-проверка...".
    QAction *N36 = nullptr;
    QLabel *lbAdLink = nullptr;
    // Plug-in items appended after the fixed ones.
    QList<QAction *> pluginActions;
    // The advertisement strip's panel, above the centre.
    QWidget *pnlAdTop = nullptr;
    // The resource tool bar above the list.
    QToolBar *tbLinks = nullptr;
    QSplitter *splMain = nullptr;
    QSplitter *splLeft = nullptr;

    core::AppContext &m_ctx;
    bool m_closing = false;
};

} // namespace qv::app
