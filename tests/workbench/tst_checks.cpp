// Confirming registrations by hand: the engine buttons' searches in the
// browser, the site analysis against local services, and the discussion
// links kept from the browser.
#include "core/http.h"
#include "db/query.h"
#include "projects/projectchoice.h"
#include "support/httpserver.h"
#include "support/pagejs.h"
#include "support/scriptedprompt.h"
#include "workbench/browserpane.h"
#include "workbench/registrationsearch.h"
#include "workbench/resourcelist.h"
#include "workbench/resourcelist_logic.h"
#include "workbench/sitemetrics.h"
#include "workbenchfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTabBar>
#include <QToolButton>
#include <QWebEngineView>
#include <QtTest>

using namespace qv;
using namespace qv::workbench;
using qv::test::HttpScript;
using qv::test::HttpServer;
using qv::test::ScriptedPrompt;

// Each test slot gets fresh state: QtTest runs init before it and cleanup after it. init builds a
// new workbench and a local HTTP server, points every search engine and the maker host at that
// server, and adds one catalog and one forum to subject 1. Because of this, no recorded request,
// database row or selection carries over from one slot to the next.
class TestChecks : public QObject {
    Q_OBJECT
private:
    // Owns the workbench of the running slot. It is destroyed in cleanup and built again in init.
    std::unique_ptr<test::Workbench> m_wb;
    // Serves every page and service answer, and records the requests that targets() reads.
    std::unique_ptr<HttpServer> m_http;
    // Not owned: it points into m_wb's main window. It is invalid between cleanup and the next
    // init.
    BrowserPane *m_pane = nullptr;

    // Every engine and service of the checks at the local server.
    void pointHostsAtServer(const QString &maker)
    {
        // Rewrites the whole config file, so any earlier [Hosts] values are gone. The maker host
        // is passed separately, which lets a slot send it to a closed port while the six engine
        // keys stay at the server.
        QFile ini(m_wb->ctx.configPath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        QByteArray text = "[Hosts]\nmaker=" + maker.toUtf8() + "\n";
        for (const char *key : {"yandex", "rambler", "google_ru", "google", "yandex_bar", "google_toolbar"})
            text += QByteArray(key) + "=" + m_http->baseUrl().toUtf8() + "\n";
        ini.write(text);
        ini.close();
        // The context reads the hosts again only through this reopen. Without it, the searches
        // would keep using the hosts loaded before the rewrite.
        m_wb->ctx.ConfigIni.open(m_wb->ctx.configPath());
    }
    // The request targets (path plus query), in the order the server lists them. The tests compare
    // against this order exactly.
    QList<QByteArray> targets() const
    {
        QList<QByteArray> out;
        for (const auto &r : m_http->requests())
            out << r.target;
        return out;
    }
    // Selects the list's row of `name` the way a click does.
    void clickResource(const QString &name)
    {
        ResourceList &list = *m_wb->main->resources;
        // Every row whose name column matches is selected. The click handler is then called by
        // hand to stand in for the mouse click, and the compare checks that the context took the
        // name.
        for (int i = 0; i < list.count(); ++i) {
            if (list.subItem(i, SubName) == name)
                list.selectRow(i);
        }
        m_pane->lvLinksClick();
        QCOMPARE(m_wb->ctx.SelectedResourceName(), name);
    }
    // init inserts a single forum, so this scalar is that forum's id.
    int forumId() { return m_wb->db.scalar(QStringLiteral("SELECT forum_id FROM forums")).toInt(); }

private Q_SLOTS:
    void init()
    {
        m_wb = std::make_unique<test::Workbench>();
        QVERIFY2(m_wb->db.ok(), qPrintable(m_wb->db.error()));
        m_http = std::make_unique<HttpServer>();
        QVERIFY(m_http->listen());
        // The maker starts at the server too; only discussionLinkOnlyFromAWebPage moves it
        // elsewhere.
        pointHostsAtServer(m_http->baseUrl());
        HttpScript page;
        page.body = "<html><body>results</body></html>";
        page.addHeader("Content-Type", "text/html; charset=utf-8");
        // Any path without its own reply gets this small page, so browser loads in every slot
        // finish with success.
        m_http->setDefaultReply(page);
        m_pane = m_wb->main->browser;
        auto &tdb = m_wb->db;
        // The expected search targets show how this address is used: scheme and www are dropped,
        // and the trailing slash is kept as "site.example/".
        QVERIFY(tdb.exec(QStringLiteral("UPDATE projects SET project_url='http://www.site.example/'")));
        QVERIFY(
            tdb.exec(QStringLiteral("INSERT INTO catalogs SET catalog_name='cat.example', catalog_url='http://cat.example'")));
        // Links the catalog to subject 1, which is the rubric the slots fill the list from.
        QVERIFY(tdb.exec(QStringLiteral(
            "INSERT INTO csubjects2catalogs (s2c_catalog_id, s2c_subject_id) SELECT catalog_id, 1 FROM catalogs")));
        QVERIFY(tdb.exec(QStringLiteral("INSERT INTO forums SET forum_name='forum.example', forum_aurl='http://forum.example'")));
        QVERIFY(tdb.exec(
            QStringLiteral("INSERT INTO fsubjects2forums (s2f_forum_id, s2f_subject_id) SELECT forum_id, 1 FROM forums")));
    }
    void cleanup()
    {
        // The workbench goes first, while the server it may still talk to is alive. Destroying the
        // server also drops any connection a slot made to requestReceived.
        m_wb.reset();
        m_http.reset();
    }

    void engineButtonsSearchTheSelectedResource()
    {
        ScriptedPrompt p;
        // noMaterialLeavesThePage shows that no search is sent without a material of the current
        // project. So one is added, and the project is chosen again before the list is filled.
        QVERIFY(m_wb->db.exec(
            QStringLiteral("INSERT INTO cmaterials SET cmaterial_name='A', cmaterial_project_id=%1").arg(m_wb->projectId)));
        QVERIFY(m_wb->chooseProjectAgain());
        m_wb->ctx.setCurrentKind(core::Kind::Catalogs);
        ResourceList &list = *m_wb->main->resources;
        QVERIFY(list.fill(ListSource{ListSource::Rubric, 1, {}}));
        clickResource(QStringLiteral("cat.example"));
        RegistrationSearch &s = *m_pane->search;
        // With the resource selected, Yandex is the button that is down.
        QVERIFY(s.tbYandex->isChecked());
        QSignalSpy loaded(m_wb->main->Web, &QWebEngineView::loadFinished);
        // Switching to tab 2 runs the search of the down button: the project site "site.example/"
        // within the catalog host cat.example.
        m_wb->main->tcWeb->setCurrentIndex(2);
        QTRY_VERIFY_WITH_TIMEOUT(targets().contains("/yandsearch?text=site.example/&serverurl=cat.example"), 20000);
        // Rambler while Yandex is down: only Rambler stays down.
        s.tbRambler->click();
        QVERIFY(s.tbRambler->isChecked());
        QVERIFY(!s.tbYandex->isChecked() && !s.tbGoogle->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(m_wb->main->Web->url().path() == QLatin1String("/srch"), 20000);
        // Only the last query parameter is compared; it carries the catalog host as
        // filter=cat.example.
        QCOMPARE(m_wb->main->Web->url().query(QUrl::FullyEncoded).section(QLatin1Char('&'), -1),
                 QStringLiteral("filter=cat.example"));
        // Rambler again: no button down, the empty address.
        s.tbRambler->click();
        QVERIFY(!s.tbRambler->isChecked());
        // A raised button leaves no search, so both an empty address and about:blank are accepted.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_wb->main->Web->url().isEmpty() || m_wb->main->Web->url() == QUrl(QStringLiteral("about:blank")), 20000);
        s.tbGoogle->click();
        // Google puts both parts in one q value: site.example/+site:cat.example.
        QTRY_VERIFY_WITH_TIMEOUT(targets().contains("/search?hl=ru&newwindow=1&as_qdr=all&q=site.example/+site:cat.example"),
                                 20000);
        QVERIFY(p.messages.isEmpty());
    }

    void noMaterialLeavesThePage()
    {
        ScriptedPrompt p;
        m_wb->ctx.setCurrentKind(core::Kind::Catalogs);
        ResourceList &list = *m_wb->main->resources;
        QVERIFY(list.fill(ListSource{ListSource::Rubric, 1, {}}));
        clickResource(QStringLiteral("cat.example"));
        // Yandex is down after the selection. The first click raises it and the second presses it
        // again, which would search if there were a material.
        m_pane->search->tbYandex->click();
        m_pane->search->tbYandex->click();
        QTest::qWait(300);
        // No host and no request: the page stayed as it was.
        QVERIFY(m_wb->main->Web->url().host().isEmpty());
        QVERIFY(targets().isEmpty());
        // Another project's material does not count either.
        QVERIFY(m_wb->db.exec(
            QStringLiteral("INSERT INTO cmaterials SET cmaterial_name='A', cmaterial_project_id=%1").arg(m_wb->projectId + 1)));
        // Called directly, without a button click. A material of projectId+1 still gives no
        // request.
        m_pane->search->SearchRegistration();
        QTest::qWait(300);
        QVERIFY(targets().isEmpty());
    }

    void analysisAsksInOrder()
    {
        ScriptedPrompt p;
        HttpScript sum;
        // Surrounding spaces and CRLF are trimmed: the checksum request below sends ch=6 followed
        // by 8123456789.
        sum.body = "  8123456789\r\n";
        m_http->setReply("/gch.php", sum);
        HttpScript rank;
        // The rank is the last colon field, 5. It becomes both PR1 and PR2.
        rank.body = "Rank_1:1:5\n";
        m_http->setReply("/search", rank);
        HttpScript tic;
        tic.body = "<tcy rang=\"3\" value=\"120\"/>";
        m_http->setReply("/u", tic);
        // Mixed case and www are normalised. Checksum and rank are asked for the bare host and
        // then the www host, and the TIC only for the www host. The page opens with
        // url=site.example.
        m_pane->edtURLAudit->setText(QStringLiteral("HTTP://WWW.Site.Example"));
        m_wb->main->tcWeb->setCurrentIndex(3);
        QTRY_VERIFY_WITH_TIMEOUT(m_wb->main->Web->url().path() == QLatin1String("/url_info.php"), 20000);
        const QList<QByteArray> asked = targets();
        // Only the first five requests are compared; the result page load may add more.
        QCOMPARE(asked.mid(0, 5), (QList<QByteArray>{
                                      "/gch.php?url=http://site.example",
                                      "/search?client=navclient-auto&ch=68123456789&features=Rank&q=info:http://site.example",
                                      "/gch.php?url=http://www.site.example",
                                      "/search?client=navclient-auto&ch=68123456789&features=Rank&q=info:http://www.site.example",
                                      "/u?ver=2&show=32&url=http://www.site.example",
                                  }));
        QCOMPARE(m_wb->main->Web->url().query(QUrl::FullyEncoded), QStringLiteral("PR1=5&PR2=5&TIC=120&url=site.example"));
        // The running flag is already cleared once the result page is shown.
        QVERIFY(!m_pane->metrics->running());
        QVERIFY(p.messages.isEmpty());
    }

    void analysisFailuresAndReentry()
    {
        ScriptedPrompt p;
        HttpScript broken;
        broken.status = 500;
        // A 500 from the checksum service means no rank request follows, and both PR values become
        // "?".
        m_http->setReply("/gch.php", broken);
        HttpScript slowTic;
        slowTic.body = "value=\"7\"";
        // The delay keeps the analysis running while the 200 ms timer fires.
        slowTic.delayMs = 600;
        m_http->setReply("/u", slowTic);
        // An empty field: the wait page and no request.
        m_pane->edtURLAudit->clear();
        // An empty field shows the wait page and sends nothing.
        m_pane->metrics->btnURLAuditClick();
        QVERIFY(m_wb->main->Web->url().toString().endsWith(QStringLiteral("wait.htm")));
        QVERIFY(targets().isEmpty());
        // A failed checksum gives "?" without the PageRank request; a second
        // click while the analysis runs is ignored.
        m_wb->main->tcWeb->setCurrentIndex(3);
        m_pane->edtURLAudit->setText(QStringLiteral("site.example"));
        // btnURLAuditClick returns only after its requests are made (targets is checked right
        // after it). So this timer fires inside that call. The second click and the Return key
        // inside it must add no requests. A QVERIFY failure here only leaves the lambda.
        QTimer::singleShot(200, this, [this] {
            QVERIFY(m_pane->metrics->running());
            m_pane->metrics->btnURLAuditClick();
            QTest::keyClick(m_pane->edtURLAudit, Qt::Key_Return);
        });
        m_pane->metrics->btnURLAuditClick();
        // Three requests, in this order: the two failed checksums, then the TIC for the www host.
        // Nothing comes from the re-entry attempts.
        QCOMPARE(targets(), (QList<QByteArray>{"/gch.php?url=http://site.example", "/gch.php?url=http://www.site.example",
                                               "/u?ver=2&show=32&url=http://www.site.example"}));
        QTRY_VERIFY_WITH_TIMEOUT(m_wb->main->Web->url().path() == QLatin1String("/url_info.php"), 20000);
        QCOMPARE(m_wb->main->Web->url().query(QUrl::FullyEncoded), QStringLiteral("PR1=?&PR2=?&TIC=7&url=site.example"));
        // A result that comes after the user changed the field is dropped.
        m_http->clearRequests();
        // The field changes while the slow TIC answer is pending. The finished result must not
        // replace the wait page.
        QTimer::singleShot(200, this, [this] { m_pane->edtURLAudit->setText(QStringLiteral("other.example")); });
        m_pane->metrics->btnURLAuditClick();
        // All three requests were still sent; only their result is dropped.
        QCOMPARE(targets().size(), 3);
        QTest::qWait(300);
        QVERIFY(m_wb->main->Web->url().toString().endsWith(QStringLiteral("wait.htm")));
        QVERIFY(p.messages.isEmpty());
    }

    // Another resource selected while the analysis waits for a slow answer:
    // the wait page does not stay; the analysis of the resource now selected
    // runs and shows its page.
    void analysisFollowsTheSelection()
    {
        ScriptedPrompt p;
        QVERIFY(m_wb->db.exec(
            QStringLiteral("INSERT INTO catalogs SET catalog_name='next.example', catalog_url='http://next.example'")));
        // Both alone in a rubric of their own.
        QVERIFY(m_wb->db.exec(QStringLiteral("INSERT INTO csubjects2catalogs (s2c_catalog_id, s2c_subject_id) SELECT catalog_id, "
                                             "3 FROM catalogs WHERE catalog_name IN ('cat.example', 'next.example')")));
        HttpScript held;
        held.hang = true;
        // The queued reply is used for the first checksum request and never answers. Every later
        // checksum request gets "81", giving ch=681.
        m_http->queueReply("/gch.php", held);
        HttpScript sum;
        sum.body = "81";
        m_http->setReply("/gch.php", sum);
        HttpScript rank;
        rank.body = "Rank_1:1:4";
        m_http->setReply("/search", rank);
        HttpScript tic;
        tic.body = "value=\"30\"";
        m_http->setReply("/u", tic);
        // A 10 s deadline keeps the held request open while the selection moves.
        m_pane->metrics->client()->setTimeoutMs(10000);
        m_wb->ctx.setCurrentKind(core::Kind::Catalogs);
        ResourceList &list = *m_wb->main->resources;
        QVERIFY(list.fill(ListSource{ListSource::Rubric, 3, {}}));
        QCOMPARE(list.count(), 2);
        QTableView *lv = m_wb->main->lvLinks;
        clickResource(QStringLiteral("cat.example"));
        const int first = list.selectedRow();
        // The other resource is chosen with the arrow key once the first
        // answer is being held.
        const Qt::Key toOther = first == 0 ? Qt::Key_Down : Qt::Key_Up;
        bool moved = false;
        // The first checksum request for cat.example moves the selection. The key press is posted
        // with a zero timer, so it runs from the event loop rather than inside the server's
        // signal. The captured locals outlive this connection, because cleanup destroys the
        // server.
        connect(m_http.get(), &HttpServer::requestReceived, this, [&](const qv::test::HttpRequestRecord &r) {
            if (!moved && r.target == "/gch.php?url=http://cat.example") {
                moved = true;
                QTimer::singleShot(0, this, [&] { QTest::keyClick(lv, toOther); });
            }
        });
        // Tab 3 starts the analysis of cat.example. moved being true right after shows the
        // selection changed before this call returned.
        m_wb->main->tcWeb->setCurrentIndex(3);
        QVERIFY(moved);
        QCOMPARE(m_wb->ctx.SelectedResourceName(), QStringLiteral("next.example"));
        QTRY_VERIFY_WITH_TIMEOUT(m_wb->main->Web->url().path() == QLatin1String("/url_info.php"), 20000);
        QCOMPARE(m_wb->main->Web->url().query(QUrl::FullyEncoded), QStringLiteral("PR1=4&PR2=4&TIC=30&url=next.example"));
        QVERIFY(!m_pane->metrics->running());
        const QList<QByteArray> asked = targets();
        // After the held request, every request is for next.example, in the usual order. The page
        // shows next.example's values, 4 and 30.
        QCOMPARE(asked.first(), QByteArray("/gch.php?url=http://cat.example"));
        QCOMPARE(asked.mid(1), (QList<QByteArray>{
                                   "/gch.php?url=http://next.example",
                                   "/search?client=navclient-auto&ch=681&features=Rank&q=info:http://next.example",
                                   "/gch.php?url=http://www.next.example",
                                   "/search?client=navclient-auto&ch=681&features=Rank&q=info:http://www.next.example",
                                   "/u?ver=2&show=32&url=http://www.next.example",
                               }));
        QVERIFY(p.messages.isEmpty());
    }

    void analysisOfATricklingServiceEndsAtTheDeadline()
    {
        ScriptedPrompt p;
        // Each checksum reply would take five seconds, a byte every 100 ms.
        HttpScript slow;
        // Fifty bytes at one per 100 ms would take five seconds, against a 500 ms deadline.
        slow.body = QByteArray(50, '7');
        slow.trickleMs = 100;
        m_http->setReply("/gch.php", slow);
        HttpScript tic;
        tic.body = "value=\"9\"";
        m_http->setReply("/u", tic);
        m_pane->metrics->client()->setTimeoutMs(500);
        m_wb->main->tcWeb->setCurrentIndex(3);
        m_pane->edtURLAudit->setText(QStringLiteral("site.example"));
        QElapsedTimer t;
        t.start();
        m_pane->metrics->btnURLAuditClick();
        // Returning in under 4 s shows the deadline bounds each whole reply, not just the gap
        // between bytes. Both checksums then give "?" and the TIC still gives 9.
        QVERIFY2(t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(m_wb->main->Web->url().path() == QLatin1String("/url_info.php"), 20000);
        QCOMPARE(m_wb->main->Web->url().query(QUrl::FullyEncoded), QStringLiteral("PR1=?&PR2=?&TIC=9&url=site.example"));
    }

    void discussionLinks()
    {
        ScriptedPrompt p;
        auto &tdb = m_wb->db;
        const int project = m_wb->projectId;
        for (const char *name : {"R1", "R2"})
            QVERIFY(tdb.exec(QStringLiteral("INSERT INTO fmaterials SET fmaterial_name='%1', fmaterial_project_id=%2")
                                 .arg(QLatin1String(name))
                                 .arg(project)));
        // Both ids are read back so they can be picked in the combo box and checked in flinks.
        const int r1 = tdb.scalar(QStringLiteral("SELECT fmaterial_id FROM fmaterials WHERE fmaterial_name='R1'")).toInt();
        const int r2 = tdb.scalar(QStringLiteral("SELECT fmaterial_id FROM fmaterials WHERE fmaterial_name='R2'")).toInt();
        RegistrationSearch &s = *m_pane->search;
        // No press release yet in the main window: nothing happens.
        m_wb->ctx.setCurrentKind(core::Kind::Forums);
        m_wb->ctx.setSelectedResource(forumId(), m_wb->ctx.SelectedResourceName());
        // Before the project is chosen again the combo box holds no press release, so nothing is
        // stored.
        s.SpeedButton3Click();
        QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM flinks")), QStringLiteral("0"));

        QVERIFY(m_wb->chooseProjectAgain());
        m_wb->main->cbFMaterials->setCurrentIndex(m_wb->main->cbFMaterials->findData(r1));
        m_wb->ctx.setSelectedResource(forumId(), m_wb->ctx.SelectedResourceName());
        auto show = [&](const QString &address) {
            QSignalSpy loaded(m_wb->main->Web, &QWebEngineView::loadFinished);
            m_wb->main->Web->setUrl(QUrl(address));
            QVERIFY(loaded.wait(20000));
        };
        show(m_http->baseUrl() + QStringLiteral("/thread?a=1"));
        s.SpeedButton3Click();
        // A quote and a backslash in the query. The browser may keep the backslash or encode it as
        // %5C, so the stored address is compared with the browser's own form of it.
        show(m_http->baseUrl() + QStringLiteral("/thread?t=\"q\"\\x"));
        s.SpeedButton3Click();
        const QString second = m_wb->main->Web->url().toString();
        QVERIFY(second.contains(QLatin1Char('\\')) || second.contains(QStringLiteral("%5C")));
        // One row after two saves for the same release and forum: the second address replaced the
        // first. The row reads material|forum|address.
        QCOMPARE(tdb.rows(QStringLiteral("SELECT flink_material_id, flink_forum_id, flink_url FROM flinks")),
                 QStringList{QStringLiteral("%1|%2|%3").arg(r1).arg(forumId()).arg(second)});
        // Another press release keeps its own row.
        m_wb->main->cbFMaterials->setCurrentIndex(m_wb->main->cbFMaterials->findData(r2));
        // Switching to R2 adds a row instead of replacing R1's, so there are two rows.
        s.SpeedButton3Click();
        QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM flinks")), QStringLiteral("2"));
        QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM flinks WHERE flink_material_id=%1").arg(r2)),
                 QStringLiteral("1"));
        QVERIFY(p.messages.isEmpty());
    }

    void discussionLinkOnlyFromAWebPage()
    {
        ScriptedPrompt p;
        auto &tdb = m_wb->db;
        QVERIFY(tdb.exec(
            QStringLiteral("INSERT INTO fmaterials SET fmaterial_name='R1', fmaterial_project_id=%1").arg(m_wb->projectId)));
        const int r1 = tdb.scalar(QStringLiteral("SELECT fmaterial_id FROM fmaterials")).toInt();
        // The forums view, where the button shows.
        QVERIFY(m_wb->chooseProjectAgain());
        // The forums view makes the save button usable.
        test::click(*m_wb, m_wb->main->navigator->top(TopForums));
        QCOMPARE(m_wb->ctx.CurrentKind(), core::Kind::Forums);
        m_wb->main->cbFMaterials->setCurrentIndex(m_wb->main->cbFMaterials->findData(r1));
        m_wb->ctx.setSelectedResource(forumId(), m_wb->ctx.SelectedResourceName());
        QWebEngineView *web = m_wb->main->Web;
        QToolButton *save = m_pane->search->SpeedButton3;
        QVERIFY(save->isEnabled());
        auto show = [&](const QUrl &address) {
            QSignalSpy loaded(web, &QWebEngineView::loadFinished);
            web->setUrl(address);
            QVERIFY(loaded.wait(20000));
        };
        const QString refused = QStringLiteral("Адрес обсуждения не сохранён: в браузере должна быть открыта страница "
                                               "обсуждения на форуме (адрес http:// или https://).");
        // Nothing shown yet, a blank page, a local page of the program.
        web->setUrl(QUrl());
        save->click();
        show(QUrl(QStringLiteral("about:blank")));
        save->click();
        QFile local(m_wb->ctx.AppDir + QStringLiteral("start.htm"));
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write("<html><body>start</body></html>");
        local.close();
        show(QUrl::fromLocalFile(local.fileName()));
        save->click();
        // The program's page that stands in for the maker's unreachable site.
        pointHostsAtServer(QStringLiteral("http://127.0.0.1:%1").arg(test::closedLocalPort()));
        web->setUrl(m_wb->ctx.makerUrl(QStringLiteral("/program3_start.php")));
        QTRY_VERIFY_WITH_TIMEOUT(test::evaluateJs(web, QStringLiteral("document.body ? document.body.innerText : ''"))
                                     .toString()
                                     .contains(QStringLiteral("Сайт разработчика сейчас недоступен")),
                                 20000);
        save->click();
        // Each of the four clicks was refused with the same message, and none stored a row.
        QCOMPARE(p.messages, QStringList({refused, refused, refused, refused}));
        QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM flinks")), QStringLiteral("0"));
        // A forum's page is kept.
        p.messages.clear();
        // An http page of a forum is accepted silently, and its exact address is stored.
        show(QUrl(m_http->baseUrl() + QStringLiteral("/thread?id=5")));
        save->click();
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(tdb.rows(QStringLiteral("SELECT flink_url FROM flinks")),
                 QStringList{m_http->baseUrl() + QStringLiteral("/thread?id=5")});
    }
};

// Creates the application and runs each private slot between init and cleanup.
QTEST_MAIN(TestChecks)
#include "tst_checks.moc"
