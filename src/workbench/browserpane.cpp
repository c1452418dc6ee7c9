/*
 * Builds the browser's toolbars and URL analysis panel and ties the resource list, the web tabs
 * and the status buttons together. Choosing a resource in the list records it in the app context,
 * presses the status button that matches its status and loads the address for the current tab. The
 * web view's load signals drive a progress bar and, after a successful load, a form fill queued on
 * the event loop. A status button writes the selected resource's registration status (for forums,
 * under the active press release) and copies the stored text onto the list rows that show that
 * resource.
 */
#include "workbench/browserpane.h"
#include "controls/textbutton.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "core/urlsafety.h"
#include "core/check.h"
#include "mainview/mainview.h"
#include "controls/tframelessie.h"
#include "db/query.h"
#include "workbench/formfiller.h"
#include "workbench/registrationsearch.h"
#include "workbench/sitemetrics.h"
#include "workbench/resourcelist.h"
#include "workbench/resourcelist_logic.h"
#include "workbench/search_logic.h"
#include "workbench/statuses.h"
#include "workbench/tfrmauth.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace qv::workbench {

using core::prompt;

namespace {
// Makes a named text button, checkable only when asked, and appends it to the bar in call order.
QToolButton *button(QToolBar *bar, const char *name, const QString &text, bool checkable = false)
{
    QToolButton *b = controls::textButton(bar, QString::fromLatin1(name), text);
    b->setCheckable(checkable);
    bar->addWidget(b);
    return b;
}

const char *const kNoResource = "Не выбран ресурс: выберите его в списке ресурсов.";
} // namespace

// The pane is parented to the main form. The toolbars and the analysis field are built first
// because the registration search and the site metrics are handed tbCheckReg and edtURLAudit.
BrowserPane::BrowserPane(mainview::MainView &main, core::AppContext &ctx) : QObject(main.frmMain), m_main(main), m_ctx(ctx)
{
    buildToolBar();
    buildCheckPanels();
    m_search = new RegistrationSearch(main, ctx, *this, tbCheckReg);
    m_metrics = new SiteMetrics(main, ctx, *this, edtURLAudit);
    // The load's progress, under the browser.
    WebProgress = new QProgressBar(main.pnlBrowser);
    WebProgress->setObjectName(QStringLiteral("WebProgress"));
    WebProgress->hide();
    // With no layout on the browser panel, the bar is never placed and stays hidden.
    if (QLayout *layout = main.pnlBrowser->layout())
        layout->addWidget(WebProgress);
    m_filler = new FormFiller(ctx, main.Web, main.pmFill, nullptr, this);
    // The filler asks this pane for the active press release each time it needs one.
    m_filler->activePressRelease = [this] { return activePressRelease(); };
    connect(main.pmFill, &QMenu::triggered, m_filler, &FormFiller::FillMenuItemClick);
    // The fill menu and the browser's popup menu hold the project's
    // descriptions and commands: those of the project left go with it.
    connect(&m_ctx, &core::AppContext::currentProjectChanged, this, [this] {
        m_main.pmFill->clear();
        m_main.pmWeb->clear();
    });

    // Without a resource list the constructor returns here, so the list, tab and load connections
    // below are never made.
    QV_CHECK(main.resources, return);
    connect(main.resources, &ResourceList::currentResourceChanged, this, &BrowserPane::lvLinksClick);
    connect(main.resources, &ResourceList::currentResourceClicked, this, &BrowserPane::lvLinksClick);
    // The page follows the tab the user moves to, by mouse or keyboard; a
    // click on the current tab or on the empty bar changes nothing.
    connect(main.tcWeb, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            tcWebChange();
    });
    connect(main.Web, &QWebEngineView::loadStarted, this, [this] { WebProgressChange(0, 100); });
    connect(main.Web, &QWebEngineView::loadProgress, this, [this](int p) { WebProgressChange(p, 100); });
    // The fill waits for the page's scripts to answer: it runs from the event
    // loop, after the browser has finished delivering the load.
    connect(main.Web, &QWebEngineView::loadFinished, this, [this](bool ok) {
        WebProgressChange(100, 100);
        // A load that was stopped or failed leaves no document to fill.
        if (ok)
            QTimer::singleShot(0, this, &BrowserPane::WebDocumentComplete);
    });
}

BrowserPane::~BrowserPane() = default;

void BrowserPane::attachAuth(TfrmAuth *auth)
{
    m_auth = auth;
    m_filler->setAuth(auth);
}

// Only the first call creates the strip; later calls change nothing.
void BrowserPane::attachAdStrip(QWidget *panel)
{
    QV_CHECK(panel && panel->layout(), return);
    if (AdStrip)
        return;
    AdStrip = new controls::TFramelessIE(panel);
    panel->layout()->addWidget(AdStrip);
}

void BrowserPane::buildToolBar()
{
    QToolBar *bar = m_main.tbWeb;
    ToolButton9 = button(bar, "ToolButton9", QStringLiteral("<<"));
    ToolButton16 = button(bar, "ToolButton16", QStringLiteral("Обновить"));
    ToolButton13 = button(bar, "ToolButton13", QStringLiteral(">>"));
    bar->addSeparator();
    tbnAuth = button(bar, "tbnAuth", QStringLiteral("Пароли"));
    tbnAuth->setToolTip(QStringLiteral("Менеджер паролей"));
    tbFeel = button(bar, "tbFeel", QStringLiteral("Заполнить"));
    tbFeel->setToolTip(QStringLiteral("Заполнение формы случайным описанием"));
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral("Установи статус :"), bar));
    tbnStatus1 = button(bar, "tbnStatus1", QStringLiteral("Проверка"), true);
    tbnStatus2 = button(bar, "tbnStatus2", QStringLiteral("Добавлен"), true);
    tbnStatus3 = button(bar, "tbnStatus3", QStringLiteral("Отказано"), true);
    tbnStatus0 = button(bar, "tbnStatus0", QStringLiteral("Сброс"));
    // The main view keeps pointers to these same buttons so other code can reach them.
    m_main.tbFeel = tbFeel;
    m_main.tbnStatus1 = tbnStatus1;
    m_main.tbnStatus2 = tbnStatus2;
    m_main.tbnStatus3 = tbnStatus3;
    m_main.tbnStatus0 = tbnStatus0;

    connect(ToolButton9, &QToolButton::clicked, m_main.Web, &QWebEngineView::back);
    connect(ToolButton13, &QToolButton::clicked, m_main.Web, &QWebEngineView::forward);
    connect(ToolButton16, &QToolButton::clicked, m_main.Web, &QWebEngineView::reload);
    // "Сохр. пароль и заполнить поля" does both: the page is filled with the
    // entry just saved.
    connect(tbnAuth, &QToolButton::clicked, this, [this] {
        if (!resourceSelected())
            return;
        if (m_auth && m_auth->tbnAuthClick() == TfrmAuth::SavedToFill)
            m_filler->fillAgain();
    });
    connect(tbFeel, &QToolButton::clicked, this, [this] { m_filler->tbFeelClick(); });
    // Each status button's handler is told which button was clicked; "Сброс" is not checkable, so
    // clicking it leaves the other three released.
    for (QToolButton *b : {tbnStatus1, tbnStatus2, tbnStatus3, tbnStatus0})
        connect(b, &QToolButton::clicked, this, [this, b] { tbnStatusClick(b); });
}

void BrowserPane::buildCheckPanels()
{
    // The search buttons and the analysis panel sit above the browser.
    auto *layout = qobject_cast<QVBoxLayout *>(m_main.pnlBrowser->layout());
    tbCheckReg = new QToolBar(m_main.pnlBrowser);
    tbCheckReg->setObjectName(QStringLiteral("tbCheckReg"));
    tbCheckReg->hide();
    pnlAudit = new QWidget(m_main.pnlBrowser);
    pnlAudit->setObjectName(QStringLiteral("pnlAudit"));
    auto *audit = new QHBoxLayout(pnlAudit);
    audit->setContentsMargins(2, 2, 2, 2);
    auto *auditCaption = new QLabel(QStringLiteral("Анализировать URL: "), pnlAudit);
    QFont bold = auditCaption->font();
    bold.setBold(true);
    auditCaption->setFont(bold);
    audit->addWidget(auditCaption);
    edtURLAudit = new QLineEdit(pnlAudit);
    edtURLAudit->setObjectName(QStringLiteral("edtURLAudit"));
    btnURLAudit = new QPushButton(QStringLiteral("Анализировать "), pnlAudit);
    btnURLAudit->setObjectName(QStringLiteral("btnURLAudit"));
    audit->addWidget(edtURLAudit, 1);
    audit->addWidget(btnURLAudit);
    pnlAudit->hide();
    connect(btnURLAudit, &QPushButton::clicked, this, &BrowserPane::siteAnalysisWanted);
    // If tbWeb is not in the layout, indexOf gives -1 and the panels go to the top (index 0).
    const int at = layout ? layout->indexOf(m_main.tbWeb) + 1 : 0;
    if (layout) {
        layout->insertWidget(at, tbCheckReg);
        layout->insertWidget(at + 1, pnlAudit);
    }
}

// `failed` is reset first, so it reads true only when the main view's own read reports a failure.
// The result is the active release's id, or nothing.
std::optional<int> BrowserPane::activePressRelease(bool *failed) const
{
    if (failed)
        *failed = false;
    QV_CHECK(m_main.activePressRelease, return std::nullopt);
    const auto active = m_main.activePressRelease(failed);
    if (!active)
        return std::nullopt;
    return active->id;
}

// Only clicks that leave a row selected are counted. The strip reloads on click 1 and on every
// third click: 3, 6, 9 and so on.
void BrowserPane::lvLinksClick()
{
    ResourceList *list = m_main.resources;
    QV_CHECK(list, return);
    const int row = list->selectedRow();
    if (row < 0) {
        forgetSelectedResource();
        return;
    }
    ++m_ctx.LinkClickCounter;
    const int n = m_ctx.LinkClickCounter;
    if ((n == 1 || n % 3 == 0) && AdStrip)
        AdStrip->setUrl(m_ctx.makerUrl(QStringLiteral("/pad/frmMain.php?counter=") + QString::number(n)));
    if (!core::isResourceKind(m_ctx.CurrentKind()))
        return;
    // An id that does not parse as an integer is stored as 0.
    m_ctx.setSelectedResource(static_cast<int>(db::ParseInt(list->subItem(row, SubId)).value_or(0)), list->subItem(row, SubName));
    showSelectedResource(list->subItem(row, SubStatus));
    tcWebChange();
}

// If the resource is not shown and `refill` is set, the list is refilled to show it. When the row
// is still -1 nothing is selected, and the name passed in is used.
void BrowserPane::selectResource(int id, const QString &name, bool refill)
{
    ResourceList *list = m_main.resources;
    QV_CHECK(list, return);
    int row = list->rowOf(id);
    if (row < 0 && refill)
        row = list->refillShowing(id);
    list->selectRow(row);
    m_ctx.setSelectedResource(id, row >= 0 ? list->subItem(row, SubName) : name);
    showSelectedResource(statusOfSelected());
}

void BrowserPane::showSelectedResource(const QString &status)
{
    m_main.pcMain->setTabText(1, QStringLiteral("Редактировать \"") + m_ctx.SelectedResourceName() + QLatin1Char('"'));
    pressStatus(status);
    edtURLAudit->setText(QStringLiteral("http://") + m_ctx.SelectedResourceName());
}

// The context is cleared for every kind, but the caption, the field and the buttons are reset only
// for resource kinds.
void BrowserPane::forgetSelectedResource()
{
    m_ctx.setSelectedResource(0, QString());
    if (!core::isResourceKind(m_ctx.CurrentKind()))
        return;
    m_main.pcMain->setTabText(1, QStringLiteral("Редактировать..."));
    edtURLAudit->clear();
    QV_CHECK(m_main.resources, return);
    m_main.resources->releaseStatusButtons();
}

// The status's first letter picks the button: "П" for Проверка, "Д" for Добавлен, "О" for
// Отказано. Any other text releases all three. Signals are blocked while each button is set.
void BrowserPane::pressStatus(const QString &status)
{
    QToolButton *pressed = nullptr;
    if (status.startsWith(QStringLiteral("П")))
        pressed = tbnStatus1;
    else if (status.startsWith(QStringLiteral("Д")))
        pressed = tbnStatus2;
    else if (status.startsWith(QStringLiteral("О")))
        pressed = tbnStatus3;
    for (QToolButton *b : {tbnStatus1, tbnStatus2, tbnStatus3}) {
        const QSignalBlocker block(b);
        b->setChecked(b == pressed);
    }
}

// A row in the list gives the status directly; otherwise it comes from the stored log.
QString BrowserPane::statusOfSelected() const
{
    const ResourceList *list = m_main.resources;
    QV_CHECK(list, return {});
    const int row = list->rowOf(m_ctx.SelectedResourceId());
    if (row >= 0)
        return list->subItem(row, SubStatus);
    // A resource the list does not show (one just added): the log says.
    int material = 0;
    // A forum's status depends on the press release, so with no active release the status is
    // empty.
    if (m_ctx.CurrentKind() == core::Kind::Forums) {
        material = activePressRelease().value_or(0);
        if (material <= 0)
            return {};
    }
    return StoredStatusText(m_ctx.CurrentKind(), m_ctx.SelectedResourceId(), m_ctx.CurrentProjectId(), material)
        .value_or(QString());
}

bool BrowserPane::resourceSelected() const
{
    if (m_ctx.SelectedResourceId() > 0)
        return true;
    prompt().message(QString::fromUtf8(kNoResource));
    return false;
}

// Each call first hides the check toolbar and the analysis panel and shows the web toolbar; each
// tab then shows only what it needs.
void BrowserPane::tcWebChange()
{
    tbCheckReg->hide();
    m_main.tbWeb->show();
    pnlAudit->hide();
    const int tab = m_main.tcWeb->currentIndex();
    const bool forums = m_ctx.CurrentKind() == core::Kind::Forums;
    // For kinds other than forums, tab 3 is the analysis panel. The analysis runs at once only
    // when the field already holds an address.
    if (!forums && tab == 3) {
        m_main.tbWeb->hide();
        pnlAudit->show();
        if (!edtURLAudit->text().isEmpty())
            Q_EMIT siteAnalysisWanted();
        return;
    }
    ResourceList *list = m_main.resources;
    QV_CHECK(list, return);
    if (list->selectedRow() < 0)
        return;
    QString address;
    // An empty cell, or a tab index outside 0–3, leaves `address` empty, and openAddress then
    // loads an empty URL.
    if (tab == 0) {
        address = list->selectedSubItem(SubUrl);
    } else if (tab == 1) {
        address = list->selectedSubItem(SubRegUrl);
    } else if (tab == 2) {
        tbCheckReg->show();
        Q_EMIT registrationCheckWanted();
        return;
    } else if (tab == 3) {
        const auto release = activePressRelease();
        if (!release || m_ctx.SelectedResourceId() <= 0)
            return;
        bool failed = false;
        const auto row = db::FirstRow(DiscussionSql(*release, m_ctx.SelectedResourceId()), &failed);
        // On a failed read the current page is left as it is.
        if (failed)
            return;
        if (row) {
            address = row->value(3);
        } else {
            prompt().message(QStringLiteral("Для данного форума и пресс-релиза URL на обсуждение не установлен"));
            // With no discussion URL set, the program's own start page is loaded instead.
            address = m_ctx.makerUrl(QStringLiteral("/program3_start.php")).toString();
        }
    }
    openAddress(address);
}

// A blank address stops the view and loads an empty URL and returns true. A refused address shows
// a warning, keeps the current page and returns false.
bool BrowserPane::openAddress(const QString &address)
{
    // Addresses come from the base: only web pages and the program's own
    // pages are opened; an address without a scheme is a web address.
    QUrl url;
    if (!address.trimmed().isEmpty()) {
        url = core::SafeBrowserUrl(address, m_ctx.AppDir);
        if (!url.isValid()) {
            prompt().message(core::RefusedAddressMessage(address), core::MessageIcon::Warning);
            return false;
        }
    }
    m_main.Web->stop();
    m_main.Web->setUrl(url);
    return true;
}

// Visibility is decided from the value and maximum before this update. A bar that reached 100 of
// 100 therefore stays visible until the next call (the next load's start), which hides it.
void BrowserPane::WebProgressChange(int progress, int progressMax)
{
    QProgressBar *bar = WebProgress;
    bar->setVisible(bar->maximum() != bar->value());
    bar->setMaximum(progressMax);
    bar->setValue(progress);
}

void BrowserPane::WebDocumentComplete()
{
    // Forum pages are never auto-filled.
    if (m_ctx.CurrentKind() != core::Kind::Forums)
        m_filler->fillLoadedPage();
}

// The status buttons act as a group: the clicked one keeps the state its click gave it and the
// other two are released.
void BrowserPane::tbnStatusClick(QToolButton *clicked)
{
    if (!resourceSelected()) {
        // The click has pressed its button: nothing was recorded.
        QV_CHECK(m_main.resources, return);
        m_main.resources->releaseStatusButtons();
        return;
    }
    for (QToolButton *b : {tbnStatus1, tbnStatus2, tbnStatus3}) {
        if (b != clicked) {
            const QSignalBlocker block(b);
            b->setChecked(false);
        }
    }
    SetRegistrationStatus();
}

void BrowserPane::SetRegistrationStatus()
{
    // The id is taken before the write so that the buttons are refreshed only if the same resource
    // is still selected afterwards.
    const int resource = m_ctx.SelectedResourceId();
    if (resource <= 0)
        return;
    int material = 0;
    if (m_ctx.CurrentKind() == core::Kind::Forums) {
        // A forum's status belongs to the active press release.
        bool failed = false;
        material = activePressRelease(&failed).value_or(0);
        if (material <= 0) {
            // With no active release nothing is written, and all three buttons are released.
            for (QToolButton *b : {tbnStatus1, tbnStatus2, tbnStatus3}) {
                const QSignalBlocker block(b);
                b->setChecked(false);
            }
            // A failed read has said so already.
            if (!failed)
                prompt().message(QStringLiteral("Статус не сохранен: в проекте не выбран активный пресс-релиз для форумов."));
            return;
        }
    }
    // The three button states go to the store together; with all three released (after "Сброс")
    // the status is cleared. A text comes back only when the status was stored.
    const auto text = workbench::SetRegistrationStatus(m_ctx, material, tbnStatus1->isChecked(), tbnStatus2->isChecked(),
                                                       tbnStatus3->isChecked());
    ResourceList *list = m_main.resources;
    if (!text) {
        // Nothing stored (the failure has been reported): the buttons show
        // again what is.
        if (m_ctx.SelectedResourceId() == resource)
            pressStatus(statusOfSelected());
        return;
    }
    // The list shows the status once the log holds it, on the rows of the
    // resource it was written for.
    QV_CHECK(list, return);
    // A resource can take several rows in the list; each of them gets the new text.
    for (int row : list->rowsOf(resource))
        list->setSubItem(row, SubStatus, *text);
}

} // namespace qv::workbench
