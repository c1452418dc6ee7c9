#pragma once
// The browser pane under the resource list: the selected resource's pages in
// the main browser, its navigation buttons, the form filler, the password
// manager and the status buttons.
#include <QObject>
#include <optional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolBar;
class QToolButton;
class QWebEngineView;
class QWidget;

namespace qv::core {
class AppContext;
}
namespace qv::mainview {
struct MainView;
}

namespace qv::workbench {

class FormFiller;
class RegistrationSearch;
class SiteMetrics;
class TfrmAuth;

class BrowserPane : public QObject {
    Q_OBJECT
public:
    BrowserPane(mainview::MainView &main, core::AppContext &ctx);
    ~BrowserPane() override;

    FormFiller *filler() const { return m_filler; }
    // The analysis tab's metrics.
    SiteMetrics *metrics() const { return m_metrics; }
    void attachAuth(TfrmAuth *auth);
    // Builds the advertisement strip in the main window's panel for it (once,
    // at the end of the start-up); the list's clicks load it from then on.
    void attachAdStrip(QWidget *panel);

    // Makes the resource `id` the selected one without opening its page: its
    // row becomes the list's current row when the list holds it (`refill`:
    // after filling the list again from the node it shows), else no row is
    // current. The caption, the analysis address and the status buttons follow.
    void selectResource(int id, const QString &name, bool refill);
    // Opens an address from the base in the browser: a web or program page,
    // else a message and nothing opened (false). An empty address clears it.
    bool openAddress(const QString &address);

    // The active press release of the forums view, for the current project.
    // A read that fails has been reported and sets `failed`.
    std::optional<int> activePressRelease(bool *failed = nullptr) const;

Q_SIGNALS:
    // The search-check tab wants the selected resource checked with the
    // engines; the analysis tab (or its button) wants the address analysed.
    void registrationCheckWanted();
    void siteAnalysisWanted();

private:
    void buildToolBar();
    void buildCheckPanels();
    // The list's current row changed, or was clicked again: it becomes the
    // selected resource (no row: no resource is selected) and the pane shows
    // its page.
    void lvLinksClick();
    // The page of the current tab for the selected resource.
    void tcWebChange();
    void WebProgressChange(int progress, int progressMax);
    void WebDocumentComplete();
    void tbnStatusClick(QToolButton *clicked);
    // Records the status the buttons show; the list follows once it is stored.
    void SetRegistrationStatus();
    // What the selection shows for the selected resource: the edit page's
    // caption, the status buttons after `status` (a list text), the address
    // of the analysis.
    void showSelectedResource(const QString &status);
    // No resource is selected.
    void forgetSelectedResource();
    // The status buttons as a list text says: the one of its first letter.
    void pressStatus(const QString &status);
    // The list text of the selected resource's status: its row's, else the log's.
    QString statusOfSelected() const;
    // False, with a message, when no resource is selected.
    bool resourceSelected() const;

    mainview::MainView &m_main;
    core::AppContext &m_ctx;
    FormFiller *m_filler = nullptr;
    // The search-check tab's engines and the analysis tab's metrics.
    RegistrationSearch *m_search = nullptr;
    SiteMetrics *m_metrics = nullptr;
    TfrmAuth *m_auth = nullptr;

    // Browser tool bar.
    QToolButton *ToolButton9 = nullptr;  // "<<"
    QToolButton *ToolButton16 = nullptr; // "Обновить"
    QToolButton *ToolButton13 = nullptr; // ">>"
    QToolButton *tbnAuth = nullptr;
    QToolButton *tbFeel = nullptr;
    QToolButton *tbnStatus1 = nullptr;
    QToolButton *tbnStatus2 = nullptr;
    QToolButton *tbnStatus3 = nullptr;
    QToolButton *tbnStatus0 = nullptr;
    // Search-engine buttons and the analysis panel, shown by their tabs.
    QToolBar *tbCheckReg = nullptr;
    QWidget *pnlAudit = nullptr;
    QLineEdit *edtURLAudit = nullptr;
    QPushButton *btnURLAudit = nullptr;
    // The page's load progress under the browser.
    QProgressBar *WebProgress = nullptr;
    // The advertisement strip above the window's parts (none before the
    // start-up has built it).
    QWebEngineView *AdStrip = nullptr;
};

} // namespace qv::workbench
