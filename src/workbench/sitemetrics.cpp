/*
 * Runs the site analysis. The Enter key in the address field and BrowserPane's siteAnalysisWanted
 * signal both lead to btnURLAuditClick. That handler shows a waiting page and asks for two
 * PageRank values and a TIC, one request after another, through one HttpClient. It then loads the
 * maker's page with the three values. The handler can be entered again while an earlier call waits
 * on its requests; m_running, m_domain and m_restart let the later call either do nothing or abort
 * the request and restart the earlier call's loop.
 */
#include "workbench/sitemetrics.h"
#include "mainview/mainview.h"
#include "core/appcontext.h"
#include "core/http.h"
#include "workbench/browserpane.h"
#include "workbench/search_logic.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QUrl>
#include <QWebEngineView>

namespace qv::workbench {

namespace {
// The index in tcWeb that must still be current for the result page to load.
constexpr int kAnalysisTab = 3;

// Ends the wait cursor however the analysis ends.
struct WaitCursor {
    // Each loop pass sets the cursor once, and the destructor restores it on every way out of the
    // pass.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

SiteMetrics::SiteMetrics(mainview::MainView &main, core::AppContext &ctx, BrowserPane &pane, QLineEdit *address)
    : QObject(&pane), m_main(main), m_ctx(ctx), edtURLAudit(address), m_http(new core::HttpClient(this))
{
    connect(&pane, &BrowserPane::siteAnalysisWanted, this, &SiteMetrics::btnURLAuditClick);
    edtURLAudit->installEventFilter(this);
}

bool SiteMetrics::eventFilter(QObject *watched, QEvent *event)
{
    // edtURLAuditKeyDown: Enter runs the analysis.
    if (watched == edtURLAudit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Covers both the main and the keypad Enter keys. Returning true consumes the key, so the
        // line edit never sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnURLAuditClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString SiteMetrics::QueryTic(const QString &address)
{
    const QString domain = MetricDomain(address);
    const core::HttpReply reply = m_http->get(
        m_ctx.searchUrl(QStringLiteral("yandex_bar"), QStringLiteral("/u?ver=2&show=32&url=http://www.") + QueryValue(domain)));
    if (!reply.ok)
        return QStringLiteral("?");
    return TicFromReply(reply.text);
}

QString SiteMetrics::QueryPageRank(const QString &pageAddress)
{
    QPointer<SiteMetrics> self(this);
    const core::HttpReply sum = m_http->get(m_ctx.makerUrl(QStringLiteral("/gch.php?url=") + QueryValue(pageAddress)));
    // While a request waits, the object can be destroyed, so members are touched only while self
    // is still set.
    if (!self || !sum.ok)
        return QStringLiteral("?");
    // The checksum comes as the service sends it, without its line breaks.
    const QString checksum = sum.text.trimmed();
    // The trimmed checksum from the first reply goes into the second request; if either request
    // fails, the result is "?".
    const core::HttpReply rank = m_http->get(m_ctx.searchUrl(
        QStringLiteral("google_toolbar"), QStringLiteral("/search?client=navclient-auto&ch=6") + QueryValue(checksum)
                                              + QStringLiteral("&features=Rank&q=info:") + QueryValue(pageAddress)));
    if (!self || !rank.ok)
        return QStringLiteral("?");
    return PageRankFromReply(rank.text);
}

void SiteMetrics::btnURLAuditClick()
{
    if (m_running) {
        // Another site while one is analysed: the answers for the first one
        // are not waited for; the loop below starts over with the field.
        if (MetricDomain(edtURLAudit->text()) != m_domain) {
            m_restart = true;
            m_http->abort();
        }
        return;
    }
    QPointer<SiteMetrics> self(this);
    QString typed, domain, pr1, pr2, tic;
    do {
        m_restart = false;
        m_main.Web->stop();
        m_main.Web->setUrl(QUrl::fromLocalFile(m_ctx.AppDir + QStringLiteral("wait.htm")));
        typed = edtURLAudit->text();
        domain = MetricDomain(typed);
        if (domain.isEmpty())
            return;
        m_domain = domain;
        m_running = true;
        // Declared inside the loop body, so the cursor is restored at the end of each pass as well
        // as on an early return.
        WaitCursor wait;
        // No further queries are made once the object is gone or a restart has been asked for;
        // that pass's values are then replaced by the next pass.
        const auto asking = [&] { return self && !m_restart; };
        pr1 = QueryPageRank(QStringLiteral("http://") + domain);
        if (asking())
            pr2 = QueryPageRank(QStringLiteral("http://www.") + domain);
        if (asking())
            tic = QueryTic(QStringLiteral("http://www.") + domain);
        // When the object is gone, m_running is left as it is, because no member may be touched
        // then.
        if (!self)
            return;
        m_running = false;
    } while (m_restart);
    // The user went elsewhere meanwhile: the browser keeps the user's page.
    if (m_main.tcWeb->currentIndex() != kAnalysisTab || edtURLAudit->text() != typed)
        return;
    m_main.Web->setUrl(m_ctx.makerUrl(QStringLiteral("/url_info.php?PR1=") + QueryValue(pr1) + QStringLiteral("&PR2=")
                                      + QueryValue(pr2) + QStringLiteral("&TIC=") + QueryValue(tic) + QStringLiteral("&url=")
                                      + QueryValue(domain)));
}

} // namespace qv::workbench
