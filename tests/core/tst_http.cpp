// The HTTP client against the local test server: what is sent, what counts as
// a failure, how texts are decoded, and a client destroyed during its wait.
#include "core/http.h"
#include "support/httpserver.h"

#include <QPointer>
#include <QStringEncoder>
#include <QTimer>
#include <QtTest>

using qv::core::HttpClient;
using qv::test::HttpScript;
using qv::test::HttpServer;

// Each test gets a fresh local server from init and loses it in cleanup, so scripted replies and
// recorded requests never carry over from one test to the next. The client's get and post are used
// as calls that return a finished reply value, so every check reads that value straight after the
// call.
class TestHttp : public QObject {
    Q_OBJECT
private:
    // Also parented to the test object; tests that delete it early set it to nullptr and start a
    // new one before they end, so cleanup always has a server to delete.
    HttpServer *m_server = nullptr;
    // Plain string concatenation: target must start with a slash, and any query in it is already
    // encoded and goes into QUrl exactly as typed.
    QUrl url(const QString &target) const { return QUrl(m_server->baseUrl() + target); }
    // Produces bytes that are not UTF-8, so which charset the client picks shows up in the decoded
    // text.
    static QByteArray cp1251(const QString &s) { return QStringEncoder("windows-1251").encode(s); }

private slots:
    void init()
    {
        m_server = new HttpServer(this);
        // A test cannot run without a listening server, so a failed listen stops it here.
        QVERIFY(m_server->listen());
    }
    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
    }

    void getSendsPathAndQueryAsWritten()
    {
        HttpScript s;
        s.body = "42";
        m_server->setReply("/out_catalog.php", s);
        HttpClient client;
        // The query holds an already encoded %20 and raw colons; the byte-for-byte comparison of
        // the received query shows the client neither decodes nor re-encodes it.
        const auto r = client.get(url(QStringLiteral("/out_catalog.php?action=info&date=2026-01-02%2010:11:12")));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.text, QStringLiteral("42"));
        // Exactly one request arrived, so the client sent nothing extra and did not retry.
        QCOMPARE(m_server->requests().size(), 1);
        const auto req = m_server->requests().first();
        QCOMPARE(req.method, QByteArray("GET"));
        QCOMPARE(req.query, QByteArray("action=info&date=2026-01-02%2010:11:12"));
        QCOMPARE(req.header("User-Agent"), HttpClient::userAgent());
    }

    void postSendsBodyBytes()
    {
        HttpScript s;
        s.body = "ok";
        m_server->setReply("/get_catalog.php", s);
        HttpClient client;
        // The body is windows-1251 bytes, percent-encoded; it must arrive unchanged, and post must
        // label it as a form without being told to.
        const QByteArray body = "values=" + cp1251(QStringLiteral("имя")).toPercentEncoding();
        const auto r = client.post(url(QStringLiteral("/get_catalog.php")), body);
        QVERIFY(r.ok);
        const auto req = m_server->requests().first();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.body, body);
        QCOMPARE(req.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    }

    // Four ways to fail: three statuses outside 2xx, and a 200 reply whose connection the server
    // drops.
    void failuresAreNotOk_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("drop");
        QTest::newRow("server error") << 500 << false;
        QTest::newRow("not found") << 404 << false;
        QTest::newRow("redirect") << 302 << false;
        QTest::newRow("dropped") << 200 << true;
    }
    void failuresAreNotOk()
    {
        QFETCH(int, status);
        QFETCH(bool, drop);
        HttpScript s;
        s.status = status;
        s.drop = drop;
        // Every case has a body, so the failure comes from the status or the drop, not from an
        // empty reply.
        s.body = "306";
        // Only the redirect case gets a Location, pointing at another path on the same server; had
        // the client followed it, a request for /elsewhere would be among the recorded ones and
        // the loop below would fail.
        if (status == 302)
            s.addHeader("Location", (m_server->baseUrl() + QStringLiteral("/elsewhere")).toLatin1());
        m_server->setReply("/x", s);
        HttpClient client;
        const auto r = client.get(url(QStringLiteral("/x")));
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(!r.cancelled);
        // A redirect is never followed.
        for (const auto &req : m_server->requests())
            QCOMPARE(req.path, QByteArray("/x"));
    }

    void refusedConnectionFails()
    {
        // The address is kept and the server deleted, so the port no longer accepts connections; a
        // new server is started at the end so cleanup still has one to delete.
        const QString dead = m_server->baseUrl();
        delete m_server;
        m_server = nullptr;
        HttpClient client;
        const auto r = client.get(QUrl(dead + QStringLiteral("/x")));
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        m_server = new HttpServer(this);
        QVERIFY(m_server->listen());
    }

    void silentServerTimesOut()
    {
        HttpScript s;
        // The hung request gets no answer in time, so only the client's 300 ms timeout can end the
        // call.
        s.hang = true;
        m_server->setReply("/hang", s);
        HttpClient client;
        client.setTimeoutMs(300);
        const auto r = client.get(url(QStringLiteral("/hang")));
        QVERIFY(!r.ok);
        QVERIFY(!r.cancelled);
        QVERIFY(r.timedOut);
        // A timeout must leave the client idle; the successful request that follows proves it can
        // be used again.
        QVERIFY(!client.busy());
        // The client is usable again.
        HttpScript fine;
        fine.body = "1";
        m_server->setReply("/fine", fine);
        QVERIFY(client.get(url(QStringLiteral("/fine"))).ok);
    }

    void tricklingServerFailsAtTheDeadline()
    {
        // A byte every 100 ms: the transfer never stands still for long, but
        // the whole exchange would take four seconds.
        HttpScript slow;
        slow.body = QByteArray(40, 'x');
        // 40 bytes at 100 ms each take about 4 s; with a 700 ms deadline only about seven bytes
        // get through.
        slow.trickleMs = 100;
        m_server->setReply("/trickle", slow);
        HttpClient client;
        // The deadline bounds the whole exchange: a limit on idle time between bytes would never
        // fire here, because a byte comes every 100 ms.
        client.setTimeoutMs(700);
        const auto r = client.get(url(QStringLiteral("/trickle")));
        QVERIFY(!r.ok);
        QVERIFY(!r.cancelled);
        QVERIFY(r.timedOut);
        QVERIFY(r.error.contains(QStringLiteral("истекло")));
        QVERIFY(!client.busy());
        // A trickle that ends before the deadline is received whole.
        HttpScript shortOne;
        shortOne.body = "12345";
        // 5 bytes at 20 ms is about 100 ms, well inside 700 ms, and it runs on the same client
        // right after its timeout.
        shortOne.trickleMs = 20;
        m_server->setReply("/short", shortOne);
        const auto ok = client.get(url(QStringLiteral("/short")));
        QVERIFY2(ok.ok, qPrintable(ok.error));
        QCOMPARE(ok.body, QByteArray("12345"));
    }

    // Three failures on one client, each needing its own wording in the error text: a bad status,
    // which names the number, then a timeout, then a refused connection.
    void failureReasonsSayWhatHappened()
    {
        HttpScript broken;
        broken.status = 503;
        m_server->setReply("/broken", broken);
        HttpClient client;
        // A short timeout keeps the hang case quick.
        client.setTimeoutMs(400);
        const auto status = client.get(url(QStringLiteral("/broken")));
        QVERIFY(!status.ok);
        QVERIFY2(status.error.contains(QStringLiteral("HTTP 503")), qPrintable(status.error));

        HttpScript hang;
        hang.hang = true;
        m_server->setReply("/hang", hang);
        const auto late = client.get(url(QStringLiteral("/hang")));
        QVERIFY(late.timedOut);
        QVERIFY2(late.error.contains(QStringLiteral("время ожидания")), qPrintable(late.error));

        const QString dead = m_server->baseUrl();
        delete m_server;
        m_server = nullptr;
        const auto refused = client.get(QUrl(dead + QStringLiteral("/x")));
        QVERIFY(!refused.ok);
        // A refused connection must not be reported as a timeout, although a timeout is set.
        QVERIFY(!refused.timedOut);
        QVERIFY2(refused.error.contains(QStringLiteral("отказал в соединении")), qPrintable(refused.error));
        m_server = new HttpServer(this);
        QVERIFY(m_server->listen());
    }

    // The first reply has no Content-Type at all and windows-1251 bytes, yet the test expects the
    // right word, so bytes with nothing declared must come out as windows-1251; the second shows a
    // declared UTF-8 charset is followed.
    void textsFollowTheDeclaredCharset()
    {
        HttpScript plain;
        plain.body = cp1251(QStringLiteral("Привет"));
        m_server->setReply("/plain", plain);
        HttpScript utf;
        utf.body = QStringLiteral("Привет").toUtf8();
        utf.addHeader("Content-Type", "text/plain; charset=UTF-8");
        m_server->setReply("/utf", utf);
        HttpClient client;
        QCOMPARE(client.get(url(QStringLiteral("/plain"))).text, QStringLiteral("Привет"));
        QCOMPARE(client.get(url(QStringLiteral("/utf"))).text, QStringLiteral("Привет"));
    }

    // Four cases: a charset in the header; a charset only in a meta tag, which stays in the output
    // text; nothing declared with UTF-8 bytes; nothing declared with windows-1251 bytes that do
    // not read as UTF-8.
    void htmlPagesDecodeByHeaderMetaOrBytes()
    {
        const QString word = QStringLiteral("ничего не найдено");
        QCOMPARE(qv::core::DecodeHtmlPage(cp1251(word), "text/html; charset=windows-1251"), word);
        QCOMPARE(qv::core::DecodeHtmlPage("<meta charset=\"windows-1251\">" + cp1251(word), "text/html"),
                 QStringLiteral("<meta charset=\"windows-1251\">") + word);
        QCOMPARE(qv::core::DecodeHtmlPage(word.toUtf8(), "text/html"), word);
        QCOMPARE(qv::core::DecodeHtmlPage(cp1251(word), "text/html"), word);
    }

    void destroyedDuringWaitEndsCleanly()
    {
        HttpScript s;
        s.hang = true;
        m_server->setReply("/hang", s);
        // Heap allocated so the timer can delete it while get is still waiting on it; the result
        // is then read only from the returned value, never from client.
        auto *client = new HttpClient;
        QTimer::singleShot(100, [client] { delete client; });
        const auto r = client->get(url(QStringLiteral("/hang")));
        QVERIFY(r.cancelled);
        QVERIFY(!r.ok);
    }

    void abortEndsTheWaitAndTheClientGoesOn()
    {
        HttpScript s;
        s.hang = true;
        m_server->setReply("/hang", s);
        HttpClient client;
        // The client is the timer's context object, and abort is called from inside the client's
        // own wait; the reply must be cancelled and the client free for the next request.
        QTimer::singleShot(100, &client, [&client] { client.abort(); });
        const auto r = client.get(url(QStringLiteral("/hang")));
        QVERIFY(r.cancelled);
        QVERIFY(!client.busy());
        HttpScript fine;
        fine.body = "1";
        m_server->setReply("/fine", fine);
        QVERIFY(client.get(url(QStringLiteral("/fine"))).ok);
    }

    // A request made while the client waits for another is refused at once:
    // the server holds the first one open until the second has been tried.
    void secondRequestDuringAWaitIsRefused()
    {
        HttpScript held;
        held.hang = true;
        m_server->setReply("/slow", held);
        // Both the nested attempt and the second-request branch release the held first request
        // with this same answer, which the outer reply must then carry.
        HttpScript answer;
        answer.body = "slow";
        HttpClient client;
        qv::core::HttpReply inner;
        bool tried = false, busy = false;
        // requestReceived fires for each request reaching the server; the first one sets tried and
        // schedules the nested attempt, and any later one would mean the refused request went out
        // after all.
        connect(m_server, &HttpServer::requestReceived, &client, [&] {
            if (tried) {
                // The second request reached the server: let both end.
                m_server->answerHeld(answer);
                return;
            }
            tried = true;
            // Tried from the first request's wait, once the server holds it.
            QTimer::singleShot(0, &client, [&] {
                busy = client.busy();
                inner = client.get(url(QStringLiteral("/slow")));
                // The held request is released only after the inner get has returned, so the outer
                // wait cannot end before the second request has been tried.
                m_server->answerHeld(answer);
            });
        });
        const auto outer = client.get(url(QStringLiteral("/slow")));
        QVERIFY(tried);
        QVERIFY(busy);
        QVERIFY2(outer.ok, qPrintable(outer.error));
        QCOMPARE(outer.body, QByteArray("slow"));
        QVERIFY(!inner.ok);
        QCOMPARE(inner.error, QStringLiteral("Запрос уже выполняется"));
        // One recorded request: the refused one never reached the server.
        QCOMPARE(m_server->requests().size(), 1);
    }
};

QTEST_MAIN(TestHttp)
#include "tst_http.moc"
