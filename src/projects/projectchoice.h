#pragma once
// The main window's project commands: choosing the current project, which
// refills every project-bound list, and creating, editing and deleting
// projects through the project data window.
#include "projects/materialsql.h"
#include "core/kind.h"

#include <QObject>
#include <QString>

class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class QToolButton;

namespace qv::core {
class AppContext;
}
namespace qv::mainview {
struct MainView;
}

namespace qv::projects {

class MaterialsNavigation;
class TfrmProjectInfo;
class TfrmProjectMaterials;

class ProjectChoice : public QObject {
    Q_OBJECT
public:
    // The project commands ("Создать проект", "<< Редактировать" with the
    // project menu) stand on `bar`, the main tool bar, right after cbProjects.
    ProjectChoice(mainview::MainView &main, core::AppContext &ctx, QToolBar *bar);

    // The windows created after the main window.
    void attachWindows(TfrmProjectMaterials *editor, TfrmProjectInfo *info);
    TfrmProjectMaterials *editor() const { return m_editor; }
    TfrmProjectInfo *info() const { return m_info; }

    // The project help ("Справка: Работа с проектом"): the project menu's
    // last item, after a separator, and it stays the last one.
    void addHelpItem(QAction *help);

    // The project chosen in cbProjects becomes current: the materials lists,
    // the fill menu and the browser menu are refilled.
    void cbProjectsChange();

private:
    // "Создать проект".
    void tbnProjectNewClick();
    // "Редактировать общие данные проекта...".
    void N13Click();
    // "Удалить проект...".
    void N23Click();
    // "<< Редактировать" has no command of its own: a click on it opens the
    // project menu.
    void tbProjectEditClick() {}

    // Back to no project at all (after a delete): nothing is left that could
    // write into the old project's rows.
    void leaveProject();

    void buildCommands(QToolBar *bar);
    void buildProjectMenu();
    // The id of the entry cbProjects shows, 0 for the placeholder.
    int shownProjectId() const;

    // The steps of a project change. The list shows the placeholder, or the
    // current project stays: it goes back to the current project.
    void showCurrentProjectAgain();
    // The current project is left for the one the list shows: its pending
    // edits saved, then no project is current (which empties its lists and
    // the navigator). False when a refused save keeps edits of the current
    // project: nothing is left then.
    bool leaveForShownProject();
    // The project's row read: it becomes current. False when it could not be
    // read (reported) or is gone (said so; no project is current then).
    bool enterProject(int projectId);
    // The project's site descriptions (the fill menu, the editor's list), press
    // releases and letters (the main window's lists, the editor's); false when
    // a statement failed (reported).
    bool fillSiteDescriptions(int projectId);
    bool fillPressReleases(int projectId);
    bool fillLetters(int projectId);
    // The main window's list of a kind and the editor's list on `editorTab`
    // (none without the editor) hold the project's materials of that kind; while the navigator
    // shows `branch`, the first of them becomes the active one.
    bool fillActiveLists(MaterialKind kind, int projectId, QComboBox *mainList, int editorTab, core::Kind branch,
                         void (MaterialsNavigation::*makeActive)());
    // The node the navigator shows, if it lists resources, fills the list
    // again for the project now current.
    void refillResourceList();

    mainview::MainView &m_main;
    core::AppContext &m_ctx;
    TfrmProjectMaterials *m_editor = nullptr;
    TfrmProjectInfo *m_info = nullptr;

    QToolButton *tbnProjectNew = nullptr;
    QToolButton *tbProjectEdit = nullptr;
    QMenu *pmProject = nullptr;
    // "Справка: Работа с проектом", the project menu's last item.
    QAction *N26 = nullptr;
};

} // namespace qv::projects
