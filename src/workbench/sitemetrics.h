#pragma once
// The site analysis of the browser's last tab: the PageRank of two forms of
// an address and its TIC, asked of their services one after the other, then
// the maker's page that shows the three values.
#include <QObject>
#include <QString>

class QLineEdit;

namespace qv::core {
class AppContext;
class HttpClient;
} // namespace qv::core
namespace qv::mainview {
struct MainView;
}

namespace qv::workbench {

class BrowserPane;

class SiteMetrics : public QObject {
    Q_OBJECT
public:
    // `address` is the analysis tab's address field.
    SiteMetrics(mainview::MainView &main, core::AppContext &ctx, BrowserPane &pane, QLineEdit *address);

    bool running() const { return m_running; }
    core::HttpClient *client() const { return m_http; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // "Анализировать ": the analysis of the address field's text. Asked
    // again while one runs: for the same site nothing more happens; for
    // another (another resource selected), the analysis in progress is
    // dropped and the new one runs in its place.
    void btnURLAuditClick();
    // The TIC of an address's domain, "?" when not obtained.
    QString QueryTic(const QString &address);
    // The PageRank of a page address, "?" when a request fails.
    QString QueryPageRank(const QString &pageAddress);

    mainview::MainView &m_main;
    core::AppContext &m_ctx;
    QLineEdit *edtURLAudit;
    core::HttpClient *m_http;
    bool m_running = false;
    // The site being analysed, and whether another one has been asked for.
    QString m_domain;
    bool m_restart = false;
};

} // namespace qv::workbench
