// Creation of the main window's handler groups, and how they meet the windows
// created after the main window.
#include "app/program.h"
#include "app/tfrmmain.h"
#include "contacts/contactsview.h"
#include "contacts/tfrmemailconfig.h"
#include "contacts/tfrmosubjectadd.h"
#include "projects/materialsnavigation.h"
#include "projects/projectchoice.h"
#include "workbench/browserpane.h"
#include "workbench/filtercommands.h"
#include "workbench/navigator.h"
#include "workbench/tfrmauth.h"
#include "workbench/resourcelist.h"
#include "workbench/sections.h"
#include "workbench/capture.h"
#include "workbench/recordeditor.h"
#include "workbench/tfrmautocheck.h"
#include "workbench/tfrmtobaza.h"
#include "workbench/tfrmfilter.h"
#include "workbench/tfrmfrombaza.h"

#include <QTreeWidget>

namespace qv::app {

void TfrmMain::createControllers()
{
    // A group connects, when it is created, to the signals of the groups it
    // follows, so those are created first (a missing one is a failed check):
    // the browser follows the resource list's current row; the materials, the
    // filters and the contacts follow the navigator's branches; the materials
    // and the record editor answer the browser's form filler.
    resources = new workbench::ResourceList(*this, m_ctx);
    browser = new workbench::BrowserPane(*this, m_ctx);
    navigator = new workbench::Navigator(*this, m_ctx);
    projects = new projects::ProjectChoice(*this, m_ctx, tbMain);
    materials = new projects::MaterialsNavigation(*this, m_ctx, tbLinks);
    filters = new workbench::FilterCommands(*this, m_ctx);
    sections = new workbench::Sections(*this, m_ctx);
    contacts = new contacts::ContactsView(*this, m_ctx);
    records = new workbench::RecordEditor(*this, m_ctx);
    capture = new workbench::FieldCapture(*this, m_ctx);
    // What the workbench and the contacts ask of the project's materials,
    // and the project data window of the main window.
    activePressRelease = [this](bool *failed) { return materials->activePressRelease(failed); };
    activeLetter = [this](bool *failed) { return materials->activeLetter(failed); };
    reloadProjects = [this] { return fillProjects(); };
}

void TfrmMain::attachWindows(AppWindows *w)
{
    windows = w;
    if (projects)
        projects->attachWindows(w->frmProjectMaterials, w->frmProjectInfo);
    if (materials)
        materials->attachEditor(w->frmProjectMaterials);
    if (browser)
        browser->attachAuth(w->frmAuth);
    if (filters)
        filters->attachEditor(w->frmFilter);
    if (records)
        records->attachUpload(w->frmToBaza);
    if (contacts)
        contacts->attachWindows(w->frmOSubjectAdd, w->frmEmailConfig);
}

void TfrmMain::N36Click()
{
    workbench::TfrmAutocheck *check = windows ? windows->frmAutocheck : nullptr;
    if (!check || !resources)
        return;
    const QTreeWidgetItem *node = trvFilters->currentItem();
    check->N36Click(*resources, node ? node->text(0) : QString());
}

void TfrmMain::N6Click()
{
    if (workbench::TfrmFromBaza *f = windows ? windows->frmFromBaza : nullptr)
        f->runInfo();
}

} // namespace qv::app
