// The auto-check run against local engines and the real base: verdicts and
// the check log, a second run, the pauses, stops, failures and launches.
#include "core/http.h"
#include "db/query.h"
#include "support/httpserver.h"
#include "support/kindtables.h"
#include "support/scriptedprompt.h"
#include "support/widgets.h"
#include "workbench/resourcelist.h"
#include "workbench/resourcelist_logic.h"
#include "workbench/tfrmautocheck.h"
#include "workbenchfixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QtTest>

using namespace qv;
using namespace qv::workbench;
using qv::test::clickButton;
using qv::test::HttpScript;
using qv::test::HttpServer;
using qv::test::named;
using qv::test::ScriptedPrompt;

namespace {
// The message a run shows when every resource was checked; each test that expects a clean finish
// compares the prompt's only message to it.
const QString kDone = QStringLiteral("Авто проверка регистрации успешно завершена!");
// A Yandex body meaning no match; the windows-1251 run re-encodes it and still expects it to be
// read as not found.
const QByteArray kYandexNothing = "<p>Искомая комбинация слов нигде не встречается</p>";
// A Google body meaning no match, served as UTF-8 under the default content type.
const QByteArray kGoogleNothing = "<p>Не найдено ни одного документа, соответствующего запросу</p>";

// Builds a scripted reply for the local server; an empty type leaves out Content-Type, which is
// how the tests serve pages with no declared charset.
HttpScript page(const QByteArray &body, const QByteArray &type = "text/html; charset=utf-8")
{
    HttpScript s;
    s.body = body;
    // Without this check an empty type would still add a blank Content-Type header instead of
    // none.
    if (!type.isEmpty())
        s.addHeader("Content-Type", type);
    return s;
}
} // namespace

// Each test gets a fresh workbench and a fresh local HTTP server from init(), and the window under
// test is built on both; cleanup() tears them down again.
class TestAutocheck : public QObject {
    Q_OBJECT
private:
    // The fixture holding the context, the main window with its resource list, the database and
    // the project id.
    std::unique_ptr<test::Workbench> m_wb;
    // Serves the maker's page and both engines at one address; the request path tells them apart.
    std::unique_ptr<HttpServer> m_http;
    // Created in init() and deleted first in cleanup(), before the workbench it was built with is
    // reset.
    TfrmAutocheck *m_check = nullptr;

    // Adds a catalog in rubric 11, the rubric launch() lists, and returns its id; that id is what
    // the check log stores in gcrl_catalog_id.
    int addCatalog(const QString &name)
    {
        return test::addResource(m_wb->db, test::kindTables(core::Kind::Catalogs), name, QString(), {11});
    }
    // The list of rubric 11 on screen and the window launched for it.
    void launch()
    {
        // The list is filled under the Catalogs kind before the window is opened for it.
        m_wb->ctx.setCurrentKind(core::Kind::Catalogs);
        QVERIFY(m_wb->main->resources->fill(ListSource{ListSource::Rubric, 11, {}}));
        // The second argument is the section name the window shows in lbWhere.
        m_check->N36Click(*m_wb->main->resources, QStringLiteral("Рубрика"));
    }
    QStringList logRows()
    {
        // Each row comes back as its columns joined by '|', so the tests split with section();
        // ordering by catalog id gives the order of addCatalog() calls, and column 5 is the run's
        // stamp.
        return m_wb->db.rows(QStringLiteral("SELECT gcrl_catalog_id, gcrl_project_id, gcrl_yandex, gcrl_google, gcrl_status, "
                                            "gcrl_DateTime FROM gcreglog ORDER BY gcrl_catalog_id"));
    }
    QStringList logLines() const
    {
        // The on-screen check log, newest line first, as the expected lists in the tests are
        // built.
        const auto *log = named<QListWidget>(m_check, "lbAutoCheckLog");
        QStringList out;
        for (int i = 0; i < log->count(); ++i)
            out << log->item(i)->text();
        return out;
    }
    // What the window's named label shows.
    QString label(const char *name) const { return named<QLabel>(m_check, name)->text(); }
    // A disabled start button means a run is in progress; it must be enabled again once a run
    // ends, however it ends.
    bool startEnabled() const { return named<QPushButton>(m_check, "btnAutoCheckStart")->isEnabled(); }
    void start() { clickButton(m_check, "btnAutoCheckStart"); }

private Q_SLOTS:
    // Every test starts from here, so the hosts file, the project address and the pause are the
    // same for all of them unless a test changes them.
    void init()
    {
        m_wb = std::make_unique<test::Workbench>();
        QVERIFY2(m_wb->db.ok(), qPrintable(m_wb->db.error()));
        m_http = std::make_unique<HttpServer>();
        QVERIFY(m_http->listen());
        QFile ini(m_wb->ctx.configPath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // All three hosts point at the one local server; the engines are told apart by path,
        // /yandsearch and /search, and the maker's page by /pad/frmAutoCheck.php.
        ini.write("[Hosts]\nmaker=" + m_http->baseUrl().toUtf8() + "\nyandex=" + m_http->baseUrl().toUtf8()
                  + "\ngoogle=" + m_http->baseUrl().toUtf8() + "\n");
        ini.close();
        // Reopened after the write so the context reads the hosts just written rather than an
        // earlier copy.
        m_wb->ctx.ConfigIni.open(m_wb->ctx.configPath());
        // The window shows this as "site.example", without scheme and www, and sends that form in
        // the engine queries.
        m_wb->ctx.setProjectUrl(QStringLiteral("http://www.site.example"));
        m_check = new TfrmAutocheck(m_wb->ctx, m_wb->main.get());
        // No pause between groups of resources, so a run does not wait unless a test sets a pause
        // itself.
        m_check->setPauseMs(0);
        // Long enough for the delayed replies of the stop tests (300–400 ms); the failure test
        // lowers it to make a hanging reply fail fast.
        m_check->client()->setTimeoutMs(2000);
    }
    void cleanup()
    {
        // Deleting the window first keeps it from outliving the context and database it was built
        // with.
        delete m_check;
        m_wb.reset();
        m_http.reset();
    }

    // A launch refuses and keeps the window hidden in two cases: an empty rubric, and a project
    // without a site address.
    void launchChecksListAndAddress()
    {
        ScriptedPrompt p;
        m_wb->ctx.setCurrentKind(core::Kind::Catalogs);
        QVERIFY(m_wb->main->resources->fill(ListSource{ListSource::Rubric, 11, {}}));
        // Rubric 11 has no resource yet, so the launch stops at the first message.
        m_check->N36Click(*m_wb->main->resources, QString());
        QCOMPARE(p.messages, QStringList{"Выберите раздел хотя бы с одним каталогом/форумом!"});
        QVERIFY(!m_check->isVisible());
        // With one catalog the list check passes and the empty project address becomes the reason
        // to refuse.
        addCatalog(QStringLiteral("a.example"));
        m_wb->ctx.setProjectUrl(QString());
        p.messages.clear();
        launch();
        QCOMPARE(p.messages.size(), 1);
        // Only the message's first line is pinned, up to its "\r"; the rest of the text is left
        // free.
        QVERIFY(p.messages[0].startsWith(QStringLiteral("В информации о проекте не заполнен URL сайта проекта!\r")));
        QVERIFY(!m_check->isVisible());
    }

    // Four catalogs get their own engine answers; the test checks the verdicts, the log rows and
    // the addresses asked, then shows that a second run updates the same rows.
    void runStoresVerdictsAndUpdatesOnTheNextRun()
    {
        ScriptedPrompt p;
        const int both = addCatalog(QStringLiteral("both.example"));
        const int none = addCatalog(QStringLiteral("none.example"));
        const int eq = addCatalog(QStringLiteral("a=b.example"));
        const int empty = addCatalog(QStringLiteral("empty.example"));
        // Yandex: windows-1251 pages without a declared charset.
        QStringEncoder cp1251("windows-1251");
        const QByteArray nothing1251 = cp1251.encode(QString::fromUtf8(kYandexNothing));
        // Replies for the engine paths while launching; the per-resource answers are queued below
        // in run order.
        m_http->setReply("/yandsearch", page("<html>found</html>", QByteArray()));
        m_http->setReply("/search", page("<html>found</html>"));
        launch();
        // Links is in the run's order, which is not fixed, so a sorted copy is compared.
        QStringList sorted = m_check->Links;
        sorted.sort();
        QCOMPARE(sorted,
                 (QStringList{QStringLiteral("a=b.example=%1").arg(eq), QStringLiteral("both.example=%1").arg(both),
                              QStringLiteral("empty.example=%1").arg(empty), QStringLiteral("none.example=%1").arg(none)}));
        QCOMPARE(label("lbURL"), QStringLiteral("site.example"));
        QCOMPARE(label("lbWhere"), QStringLiteral("Рубрика"));
        // Answers per resource, queued in the run's order.
        const QHash<QString, QPair<HttpScript, HttpScript>> answers = {
            {QStringLiteral("a=b.example"), {page("<html>found</html>", QByteArray()), page(kGoogleNothing)}},
            {QStringLiteral("both.example"), {page("<html>found</html>", QByteArray()), page("<html>found</html>")}},
            {QStringLiteral("empty.example"), {page(QByteArray(), QByteArray()), page(QByteArray())}},
            {QStringLiteral("none.example"), {page(nothing1251, QByteArray()), page(kGoogleNothing)}},
        };
        // How the answers map to verdicts: "found" from both gives both, a Google no-match gives
        // Yandex only, and empty bodies or no-match bodies give neither.
        const QHash<QString, QString> verdicts = {
            {QStringLiteral("a=b.example"), QStringLiteral("Подтверждено только Яндексом")},
            {QStringLiteral("both.example"), QStringLiteral("Подтверждено Яндексом и Гуглом")},
            {QStringLiteral("empty.example"), QStringLiteral("Не подтверждено ни Яндексом ни Гуглом")},
            {QStringLiteral("none.example"), QStringLiteral("Не подтверждено ни Яндексом ни Гуглом")}};
        QStringList expectedLog;
        // Queued in Links order so each resource meets its own answers; prepend mirrors the
        // window's newest-first log.
        for (const QString &line : m_check->Links) {
            const QString name = line.left(line.lastIndexOf(QLatin1Char('=')));
            m_http->queueReply("/yandsearch", answers[name].first);
            m_http->queueReply("/search", answers[name].second);
            expectedLog.prepend(verdicts[name] + QStringLiteral(" :: ") + name);
        }
        start();
        QCOMPARE(p.messages, QStringList{kDone});
        QCOMPARE(p.messageIcons, QList<core::MessageIcon>{core::MessageIcon::Information});
        QVERIFY(startEnabled());
        QCOMPARE(label("lbProgress"), QStringLiteral("4 из 4"));
        QCOMPARE(label("lbNow"), QString());
        QCOMPARE(logLines(), expectedLog);
        const QStringList first = logRows();
        QCOMPARE(first.size(), 4);
        // The stamp is read from the first row and expected on all four, one stamp per run.
        const QString stamp = first[0].section(QLatin1Char('|'), 5);
        const QString p_ = QString::number(m_wb->projectId);
        // Columns are catalog, project, Yandex, Google, status; e.g. a=b.example gives 1|0|1, so
        // status is 1 when either engine confirms, and none.example gives 0|0|0.
        QCOMPARE(first, (QStringList{QStringLiteral("%1|%2|1|1|1|%3").arg(both).arg(p_, stamp),
                                     QStringLiteral("%1|%2|0|0|0|%3").arg(none).arg(p_, stamp),
                                     QStringLiteral("%1|%2|1|0|1|%3").arg(eq).arg(p_, stamp),
                                     QStringLiteral("%1|%2|0|0|0|%3").arg(empty).arg(p_, stamp)}));
        // The addresses: the site and the name, values encoded.
        const auto reqs = m_http->requests();
        QVERIFY(!reqs.isEmpty());
        QList<QByteArray> asked;
        // The maker's page and favicon requests are dropped; what remains are the engine queries.
        for (const auto &r : reqs) {
            if (r.path != "/pad/frmAutoCheck.php" && r.path != "/favicon.ico")
                asked << r.target;
        }
        // Yandex gets the site as text and the resource as serverurl; Google gets "site
        // site:resource" in q, with the blank sent as '+'.
        QVERIFY(asked.contains("/yandsearch?text=site.example&serverurl=a=b.example"));
        QVERIFY(asked.contains("/search?hl=ru&newwindow=1&as_qdr=all&q=site.example+site:a=b.example"));

        // A second run updates the rows with its own stamp: no duplicates.
        QTest::qWait(1100);
        p.messages.clear();
        start();
        QCOMPARE(p.messages, QStringList{kDone});
        const QStringList second = logRows();
        QCOMPARE(second.size(), 4);
        QVERIFY(second[0].section(QLatin1Char('|'), 5) != stamp);
        // A single distinct stamp means all four rows were updated rather than added beside the
        // old ones.
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT COUNT(DISTINCT gcrl_DateTime) FROM gcreglog")), QStringLiteral("1"));
    }

    // The queues make resource a fail at Yandex (HTTP 500), b at Google (302, not followed) and c
    // at Yandex (no answer); d falls back to the plain replies and is the only one written.
    void failuresAreLoggedAndSkipped()
    {
        ScriptedPrompt p;
        addCatalog(QStringLiteral("a.example"));
        addCatalog(QStringLiteral("b.example"));
        addCatalog(QStringLiteral("c.example"));
        const int d = addCatalog(QStringLiteral("d.example"));
        m_http->setReply("/yandsearch", page("<html>found</html>"));
        m_http->setReply("/search", page("<html>found</html>"));
        HttpScript error;
        error.status = 500;
        HttpScript moved;
        moved.status = 302;
        moved.addHeader("Location", "/elsewhere");
        HttpScript hang;
        hang.hang = true;
        // The hanging reply then fails after 400 ms instead of 2 s.
        m_check->client()->setTimeoutMs(400);
        m_http->queueReply("/yandsearch", error);
        m_http->queueReply("/yandsearch", page("<html>found</html>"));
        m_http->queueReply("/search", moved);
        m_http->queueReply("/yandsearch", hang);
        launch();
        // "Выполнено:" as each resource's first request arrives: every resource
        // the run is through with counts, checked or not.
        QStringList progress;
        // The window is the context, so the connection goes when the window does; the labels are
        // read as each Yandex request arrives, before that resource ends.
        connect(m_http.get(), &HttpServer::requestReceived, m_check, [&](const test::HttpRequestRecord &r) {
            if (r.path == "/yandsearch")
                progress << label("lbNow") + QStringLiteral(": ") + label("lbProgress");
        });
        start();
        // Progress counts every resource the run has finished, failed or not: a, which failed,
        // already counts when b starts.
        QCOMPARE(progress, (QStringList{"a.example: 0 из 4", "b.example: 1 из 4", "c.example: 2 из 4", "d.example: 3 из 4"}));
        QCOMPARE(label("lbProgress"), QStringLiteral("4 из 4"));
        QCOMPARE(label("lbNow"), QString());
        // Three of four failed, so the end message gives the count with a warning icon rather than
        // kDone.
        QCOMPARE(p.messages, QStringList{"Авто проверка регистрации завершена с ошибками: не удалось проверить 3 из 4. "
                                         "Причины указаны в логе проверки."});
        QCOMPARE(p.messageIcons, QList<core::MessageIcon>{core::MessageIcon::Warning});
        QCOMPARE(logLines(),
                 (QStringList{"Подтверждено Яндексом и Гуглом :: d.example",
                              "Ошибка при проверке Yandex :: c.example :: время ожидания ответа сервера (1 с) истекло",
                              "Ошибка при проверке Google :: b.example :: сервер ответил перенаправлением (HTTP 302), "
                              "оно не выполняется",
                              "Ошибка при проверке Yandex :: a.example :: сервер ответил ошибкой HTTP 500"}));
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT GROUP_CONCAT(gcrl_catalog_id) FROM gcreglog")), QString::number(d));
    }

    // With both engines refusing connections every resource fails at Yandex, Google is never
    // asked, and nothing is written.
    void noEngineReachableEndsWithTheCount()
    {
        ScriptedPrompt p;
        for (const char *name : {"a.example", "b.example", "c.example"})
            addCatalog(QString::fromLatin1(name));
        // The engines at a port where nothing listens; the maker's page stays here.
        quint16 closedPort = 0;
        {
            // The server listens and is destroyed at once, leaving a port with nothing listening
            // on it.
            HttpServer gone;
            QVERIFY(gone.listen());
            closedPort = gone.port();
        }
        const QByteArray dead = "http://127.0.0.1:" + QByteArray::number(closedPort);
        QFile ini(m_wb->ctx.configPath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Only the engines move to the closed port; the maker's page is still served by m_http.
        ini.write("[Hosts]\nmaker=" + m_http->baseUrl().toUtf8() + "\nyandex=" + dead + "\ngoogle=" + dead + "\n");
        ini.close();
        m_wb->ctx.ConfigIni.open(m_wb->ctx.configPath());
        launch();
        start();
        QCOMPARE(p.messages, QStringList{"Авто проверка регистрации завершена с ошибками: не удалось проверить 3 из 3. "
                                         "Причины указаны в логе проверки."});
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 3);
        for (const QString &line : lines)
            QVERIFY2(line.startsWith(QStringLiteral("Ошибка при проверке Yandex :: "))
                         && line.endsWith(QStringLiteral(" :: сервер 127.0.0.1:%1 отказал в соединении").arg(closedPort)),
                     qPrintable(line));
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT COUNT(*) FROM gcreglog")), QStringLiteral("0"));
    }

    // A list filled under Catalogs while the navigator is on Contacts: the window opens, but start
    // refuses without asking any engine or writing anything.
    void contactsSectionStartSaysWhy()
    {
        ScriptedPrompt p;
        addCatalog(QStringLiteral("a.example"));
        m_http->setDefaultReply(page("<html>found</html>"));
        // A list still on screen while the navigator is on a contacts section.
        m_wb->ctx.setCurrentKind(core::Kind::Catalogs);
        QVERIFY(m_wb->main->resources->fill(ListSource{ListSource::Rubric, 11, {}}));
        m_wb->ctx.setCurrentKind(core::Kind::Contacts);
        m_check->N36Click(*m_wb->main->resources, QStringLiteral("Контакты"));
        QVERIFY(m_check->isVisible());
        // Cleared so only requests made by start() are checked below.
        m_http->clearRequests();
        start();
        QCOMPARE(p.messages, QStringList{"Контакты автопроверкой не проверяются: она проверяет регистрацию на каталогах, "
                                         "форумах и софт-каталогах. Выберите их раздел и запустите автопроверку снова."});
        for (const auto &r : m_http->requests())
            QVERIFY2(r.path != "/yandsearch" && r.path != "/search", r.target.constData());
        QVERIFY(startEnabled());
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT COUNT(*) FROM gcreglog")), QStringLiteral("0"));
    }

    // 250 resources with a pause after each hundred: pauses follow 100 and 200, and none follows
    // 250, the last.
    void pausesAfterEveryHundred()
    {
        ScriptedPrompt p;
        QString values;
        for (int i = 0; i < 250; ++i)
            values +=
                QStringLiteral("%1('r%2.example')").arg(i ? QStringLiteral(",") : QString()).arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY(m_wb->db.exec(QStringLiteral("INSERT INTO catalogs (catalog_name) VALUES ") + values));
        // Links every new catalog to rubric 11 in one statement, instead of 250 addCatalog()
        // calls.
        QVERIFY(m_wb->db.exec(QStringLiteral("INSERT INTO csubjects2catalogs (s2c_catalog_id, s2c_subject_id) "
                                             "SELECT catalog_id, 11 FROM catalogs WHERE catalog_name LIKE 'r%.example'")));
        m_http->setReply("/yandsearch", page("<html>found</html>"));
        m_http->setReply("/search", page("<html>found</html>"));
        launch();
        QCOMPARE(m_check->Links.size(), 250);
        // A pause longer than any test: where the run waits shows in its
        // timer, and the test ends each pause itself.
        const int hour = 3600000;
        m_check->setPauseMs(hour);
        auto *tmPause = named<QTimer>(m_check, "tmPause");
        // Counts engine requests only, two per checked resource.
        auto asked = [this] {
            int n = 0;
            for (const auto &r : m_http->requests())
                n += r.path == "/yandsearch" || r.path == "/search";
            return n;
        };
        // After each checked resource, at the run's next wait: whether it is
        // the pause, how long it is, and how many engine requests were made.
        QList<int> pausedAfter, seen;
        QStringList pauses;
        connect(m_check, &TfrmAutocheck::resourceChecked, this, [&](int done) {
            // Deferred so the check sees the run's next wait rather than the moment the resource
            // finished; starting the timer at 0 ends that pause at once.
            QTimer::singleShot(0, this, [&, done] {
                seen << done;
                if (!tmPause->isActive())
                    return;
                pausedAfter << done;
                // 200 requests at the first pause means 100 resources fully checked, both engines
                // each.
                pauses << QStringLiteral("%1 ms, %2 requests").arg(tmPause->interval()).arg(asked());
                tmPause->start(0);
            });
        });
        start();
        // Waits for all 250 resources, since each pause is ended by the deferred lambda.
        QTRY_COMPARE(seen.size(), 250);
        QCOMPARE(pausedAfter, (QList<int>{100, 200}));
        QCOMPARE(pauses,
                 (QStringList{QStringLiteral("%1 ms, 200 requests").arg(hour), QStringLiteral("%1 ms, 400 requests").arg(hour)}));
        QCOMPARE(asked(), 500);
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT COUNT(*) FROM gcreglog")), QStringLiteral("250"));
    }

    // Three stops: during a Yandex request, during a Google request, and inside a long pause.
    void stopsDuringRequestsAndPauses()
    {
        ScriptedPrompt p;
        const int a = addCatalog(QStringLiteral("a.example"));
        addCatalog(QStringLiteral("b.example"));
        HttpScript slow = page("<html>found</html>");
        slow.delayMs = 300;
        m_http->setReply("/yandsearch", slow);
        m_http->setReply("/search", page("<html>found</html>"));
        launch();
        // Closed during the first Yandex request: nothing is written for it.
        QTimer::singleShot(100, m_check, [this] { clickButton(m_check, "Button1"); });
        start();
        QCOMPARE(p.messages, QStringList{"Авто проверка регистрации остановлена: проверено 0 из 2."});
        QVERIFY(!m_check->isVisible());
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT COUNT(*) FROM gcreglog")), QStringLiteral("0"));
        QVERIFY(startEnabled());

        // Closed during the Google request: that resource is written, then the run ends.
        m_http->setReply("/yandsearch", page("<html>found</html>"));
        HttpScript slowGoogle = page("<html>found</html>");
        slowGoogle.delayMs = 300;
        m_http->setReply("/search", slowGoogle);
        launch();
        p.messages.clear();
        // At 150 ms the fast Yandex answer is in and Google's delayed one is not; the resource is
        // written, then the run ends at 1 of 2.
        QTimer::singleShot(150, m_check, [this] { m_check->close(); });
        start();
        QCOMPARE(p.messages, QStringList{"Авто проверка регистрации остановлена: проверено 1 из 2."});
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT GROUP_CONCAT(gcrl_catalog_id) FROM gcreglog")), QString::number(a));

        // A stop ends a long pause at once.
        for (int i = 0; i < 100; ++i)
            addCatalog(QStringLiteral("p%1.example").arg(i));
        m_http->setReply("/search", page("<html>found</html>"));
        launch();
        m_check->setPauseMs(60000);
        auto *tmPause = named<QTimer>(m_check, "tmPause");
        QSignalSpy pauseRanOut(tmPause, &QTimer::timeout);
        bool pausedAtTheStop = false;
        // After the hundredth resource the run waits in its pause; the deferred click comes while
        // the 60 s timer is active.
        connect(m_check, &TfrmAutocheck::resourceChecked, this, [&](int done) {
            if (done == 100)
                QTimer::singleShot(0, m_check, [&] {
                    pausedAtTheStop = tmPause->isActive();
                    clickButton(m_check, "Button1");
                });
        });
        start();
        // The run ended inside the pause, not when its timer ran out.
        QVERIFY(pausedAtTheStop);
        // The timer never fired, so the stop ended the pause itself.
        QCOMPARE(pauseRanOut.size(), 0);
        QVERIFY(!tmPause->isActive());
    }

    // During a run a new launch only raises the window: Links and the shown address stay as they
    // were, a second start does nothing, and only a is written.
    void launchWhileRunningOnlyRaises()
    {
        ScriptedPrompt p;
        const int a = addCatalog(QStringLiteral("a.example"));
        HttpScript slow = page("<html>found</html>");
        slow.delayMs = 400;
        m_http->setReply("/yandsearch", slow);
        m_http->setReply("/search", page("<html>found</html>"));
        launch();
        const QStringList links = m_check->Links;
        // Fires while the 400 ms Yandex reply is pending, so the run is still going.
        QTimer::singleShot(100, m_check, [&] {
            QVERIFY(m_check->running());
            QVERIFY(!startEnabled());
            addCatalog(QStringLiteral("b.example"));
            m_wb->ctx.setProjectUrl(QStringLiteral("http://other.example"));
            launch();
            QCOMPARE(m_check->Links, links);
            QCOMPARE(label("lbURL"), QStringLiteral("site.example"));
            // A second click on the start button is ignored too.
            start();
        });
        start();
        QCOMPARE(p.messages, QStringList{kDone});
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT GROUP_CONCAT(gcrl_catalog_id) FROM gcreglog")), QString::number(a));
    }

    // A failing write shows only the query error, with no end message, and leaves the window ready
    // for a new run.
    void failingWriteEndsTheRunWithoutTheEndMessage()
    {
        ScriptedPrompt p;
        addCatalog(QStringLiteral("a.example"));
        m_http->setReply("/yandsearch", page("<html>found</html>"));
        m_http->setReply("/search", page("<html>found</html>"));
        launch();
        // With the table gone the run's first statement on it, a SELECT, fails.
        QVERIFY(m_wb->db.exec(QStringLiteral("RENAME TABLE gcreglog TO gcreglog_away")));
        start();
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Ошибка в запросе:SELECT * FROM gcreglog")));
        QVERIFY(startEnabled());
        QVERIFY(!m_check->running());
        // Puts the table back under its own name.
        QVERIFY(m_wb->db.exec(QStringLiteral("RENAME TABLE gcreglog_away TO gcreglog")));
    }
};

QTEST_MAIN(TestAutocheck)
#include "tst_autocheck.moc"
