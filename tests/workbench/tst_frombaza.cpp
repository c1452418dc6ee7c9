// The update window against a local service: the exact requests, what is
// stored, when the date of the last update is written, the messages.
#include "core/appcontext.h"
#include "core/http.h"
#include "support/fixturetest.h"
#include "support/httpserver.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "workbench/tfrmfrombaza.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv::workbench;
using qv::test::clickButton;
using qv::test::HttpScript;
using qv::test::HttpServer;
using qv::test::named;
using qv::test::ScriptedPrompt;
using qv::test::TestDb;

namespace {
const QString kDate = QStringLiteral("2024-01-02 03:04:05");

// What the window's named label shows.
QString label(const QObject *window, const char *name) { return named<QLabel>(window, name)->text(); }
// Reads the enabled state of the download button, which the tests use to see whether a run left
// the window ready for another run.
bool downloadEnabled(const QObject *window) { return named<QPushButton>(window, "btnUpdateDownload")->isEnabled(); }

// Fixture for each test: a test database, a local HTTP server, a temporary directory used as the
// application directory, and an AppContext wired to all three. Members are built in declaration
// order, so the server and the directory already exist when the constructor body writes the
// config.
struct Setup {
    TestDb db;
    HttpServer server;
    QTemporaryDir dir;
    qv::core::AppContext ctx;
    Setup()
    {
        // Listening first gives the server the port that baseUrl() puts into the maker host below.
        server.listen();
        ctx.AppDir = dir.path() + QLatin1Char('/');
        // The config holds two dates and the host. date_update is sent with every request.
        // date_update_forums is sent with the forum request only in moderation mode, as
        // moderationUsesForumDateAndKeepsDate checks.
        QFile ini(ctx.configPath());
        if (ini.open(QIODevice::WriteOnly))
            ini.write(("[SQL]\ndate_update=" + kDate
                       + "\ndate_update_forums=2020-05-06 07:08:09\n[Hosts]\nmaker=" + server.baseUrl() + "\n")
                          .toUtf8());
        ini.close();
        // Opened only after the file is closed, so the context reads the complete contents.
        ctx.ConfigIni.open(ctx.configPath());
    }
    // Builds a reply whose charset is declared as windows-1251. Tests that need no charset, or
    // another one, build their HttpScript directly.
    static HttpScript body(const QByteArray &b)
    {
        HttpScript s;
        s.body = b;
        s.addHeader("Content-Type", "text/plain; charset=windows-1251");
        return s;
    }
    // Reads the file again through a new IniFile, so the result is what was written to disk, not
    // what ctx.ConfigIni holds in memory.
    QString storedDate() const
    {
        qv::core::IniFile ini(ctx.configPath());
        return ini.readString("SQL", "date_update");
    }
    // Lists the request targets (path plus query) in arrival order, so the comparisons check the
    // order of the kinds as well as their URLs.
    QStringList targets() const
    {
        QStringList t;
        for (const auto &r : server.requests())
            t << QString::fromLatin1(r.target);
        return t;
    }
};
} // namespace

class TestFromBaza : public qv::test::FixtureTest<Setup> {
    Q_OBJECT
private slots:
    // runInfo sends one info request per kind, in the order catalogs, forums, soft. Each request
    // carries the stored date with its space encoded as %20.
    void infoRequests()
    {
        Setup &s = fixture();
        // p collects the messages the window shows, which the test reads back as p.messages.
        ScriptedPrompt p;
        s.server.setReply("/out_catalog.php", Setup::body("12<b>"));
        s.server.setReply("/out_forum.php", Setup::body("3"));
        s.server.setReply("/out_soft.php", Setup::body("0"));
        TfrmFromBaza w(s.ctx);
        w.runInfo();
        QCOMPARE(s.targets(), QStringList({"/out_catalog.php?action=info&date=2024-01-02%2003:04:05",
                                           "/out_forum.php?action=info&date=2024-01-02%2003:04:05",
                                           "/out_soft.php?action=info&date=2024-01-02%2003:04:05"}));
        QCOMPARE(label(&w, "lbCatalogs"), QString("Новых/измененных каталогов:12<b>"));
        // Plain text format makes the service's reply appear literally, so "12<b>" is shown as
        // markup characters rather than bold text.
        QCOMPARE(named<QLabel>(&w, "lbCatalogs")->textFormat(), Qt::PlainText);
        // A successful info run enables the download button. Compare the failed info run in
        // slowOrAbsentServiceSaysWhy, which leaves it disabled.
        QVERIFY(downloadEnabled(&w));
    }

    void downloadStoresAndWritesDate()
    {
        Setup &s = fixture();
        ScriptedPrompt p;
        // Catalog 40 starts linked to subject 1. The update below must replace that link set, not
        // add to it.
        QVERIFY(s.db.exec("INSERT INTO catalogs SET catalog_id=40, catalog_name='old.ru'"));
        QVERIFY(s.db.exec("INSERT INTO csubjects2catalogs VALUES (40, 1)"));
        // The two lines are split on "\r\n". The first updates old.ru's subjects from the list "3:
        // 7: 12 ". The second adds new.ru with a windows-1251 title, as the declared charset says.
        s.server.setReply("/out_catalog.php", Setup::body("1,catalog_name='old.ru',catalog_subjects='3: 7: 12 \r\n"
                                                          "2,catalog_name='new.ru',catalog_title='\xcd\xee\xe2\xfb\xe9"));
        s.server.setReply("/out_forum.php", Setup::body(""));
        s.server.setReply("/out_soft.php", Setup::body("5,soft_name='s.ru'"));
        TfrmFromBaza w(s.ctx);
        // One second is taken off because the stored date has whole-second precision. For example,
        // at 10:00:00.700 the run may write 10:00:00, which is earlier than the unadjusted time.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        clickButton(&w, "btnUpdateDownload");
        QCOMPARE(s.targets(), QStringList({"/out_catalog.php?action=update&date=2024-01-02%2003:04:05",
                                           "/out_forum.php?action=update&date=2024-01-02%2003:04:05",
                                           "/out_soft.php?action=update&date=2024-01-02%2003:04:05"}));
        // Only 3, 7 and 12 remain, so the old link to subject 1 was removed.
        QCOMPARE(s.db.rows("SELECT s2c_subject_id FROM csubjects2catalogs WHERE s2c_catalog_id=40 ORDER BY 1"),
                 QStringList({"3", "7", "12"}));
        QCOMPARE(s.db.scalar("SELECT catalog_title FROM catalogs WHERE catalog_name='new.ru'"), QString("Новый"));
        QCOMPARE(s.db.scalar("SELECT COUNT(*) FROM soft WHERE soft_name='s.ru'"), QString("1"));
        QCOMPARE(p.messages, QStringList({"Обновление локальной базы завершено!"}));
        const QDateTime written = QDateTime::fromString(s.storedDate(), "yyyy-MM-dd hh:mm:ss");
        QVERIFY(written.isValid() && written >= before);
    }

    // A reply that declares no charset: UTF-8 when its bytes are valid UTF-8,
    // else windows-1251; either way the text is stored as the service meant it.
    void undeclaredCharsetIsUtf8OrWindows1251()
    {
        Setup &s = fixture();
        ScriptedPrompt p;
        HttpScript utf8;
        utf8.body = QStringLiteral("1,catalog_name='emoji.ru',catalog_title='Эмодзи 😀").toUtf8();
        s.server.setReply("/out_catalog.php", utf8);
        HttpScript cp1251;
        cp1251.body = "1,forum_name='forum.ru',forum_title='\xcd\xee\xe2\xfb\xe9";
        s.server.setReply("/out_forum.php", cp1251);
        HttpScript ascii;
        ascii.body = "1,soft_name='soft.ru',soft_title='Plain'";
        s.server.setReply("/out_soft.php", ascii);
        TfrmFromBaza w(s.ctx);
        w.show();
        clickButton(&w, "btnUpdateDownload");
        QCOMPARE(p.messages, QStringList({"Обновление локальной базы завершено!"}));
        QCOMPARE(s.db.scalar("SELECT catalog_title FROM catalogs WHERE catalog_name='emoji.ru'"), QStringLiteral("Эмодзи 😀"));
        QCOMPARE(s.db.scalar("SELECT forum_title FROM forums WHERE forum_name='forum.ru'"), QStringLiteral("Новый"));
        QCOMPARE(s.db.scalar("SELECT soft_title FROM soft WHERE soft_name='soft.ru'"), QStringLiteral("Plain"));
    }

    // In admin mode, btnNoModer sends update requests with formoderate=1. The forum request uses
    // date_update_forums instead of date_update.
    void moderationUsesForumDateAndKeepsDate()
    {
        Setup &s = fixture();
        s.ctx.AdminMode = true;
        ScriptedPrompt p;
        // The default reply answers all three paths with an empty body.
        s.server.setDefaultReply(Setup::body(""));
        TfrmFromBaza w(s.ctx);
        clickButton(&w, "btnNoModer");
        QCOMPARE(s.targets(), QStringList({"/out_catalog.php?action=update&date=2024-01-02%2003:04:05&formoderate=1",
                                           "/out_forum.php?action=update&date=2020-05-06%2007:08:09&formoderate=1",
                                           "/out_soft.php?action=update&date=2024-01-02%2003:04:05&formoderate=1"}));
        // ForModeration is back to 0 after the run, and a moderation run leaves date_update
        // unchanged.
        QCOMPARE(w.ForModeration, quint8(0));
        QCOMPARE(s.storedDate(), kDate);
    }

    // The forum request fails with HTTP 500 after the catalogs were stored. The catalog rows stay,
    // the forum label gives the status code, and no message is shown.
    void failingSecondKindKeepsDate()
    {
        Setup &s = fixture();
        ScriptedPrompt p;
        s.server.setReply("/out_catalog.php", Setup::body("1,catalog_name='a.ru'"));
        HttpScript err = Setup::body("oops");
        err.status = 500;
        s.server.setReply("/out_forum.php", err);
        TfrmFromBaza w(s.ctx);
        clickButton(&w, "btnUpdateDownload");
        QCOMPARE(s.db.scalar("SELECT COUNT(*) FROM catalogs WHERE catalog_name='a.ru'"), QString("1"));
        QCOMPARE(label(&w, "lbForums"), QString("Новых/измененных форумов: ... Нет доступа в интернет, проверьте настройки...\n"
                                                "Причина: сервер ответил ошибкой HTTP 500"));
        // Only two requests were made: the soft kind is never requested after the forum failure.
        QCOMPARE(s.targets().size(), 2);
        QCOMPARE(s.storedDate(), kDate);
        QVERIFY(p.messages.isEmpty());
    }

    // A column repeated within one line keeps its first value. The completion message names the
    // repeated column.
    void repeatedColumnIsNamed()
    {
        Setup &s = fixture();
        ScriptedPrompt p;
        s.server.setReply("/out_catalog.php",
                          Setup::body("1,catalog_name='twice.ru',catalog_title='first',catalog_title='second"));
        s.server.setReply("/out_forum.php", Setup::body(""));
        s.server.setReply("/out_soft.php", Setup::body(""));
        TfrmFromBaza w(s.ctx);
        clickButton(&w, "btnUpdateDownload");
        QCOMPARE(s.db.scalar("SELECT catalog_title FROM catalogs WHERE catalog_name='twice.ru'"), QString("first"));
        QCOMPARE(p.messages, QStringList({"Обновление локальной базы завершено!\nПропущены поля, которых нет в локальной "
                                          "базе, и повторы поля в одной строке (внесено первое значение): catalog_title"}));
    }

    void slowOrAbsentServiceSaysWhy()
    {
        Setup &s = fixture();
        ScriptedPrompt p;
        // A reply that trickles a byte every 100 ms ends at the deadline, not
        // when the last byte would come seconds later: a wait that restarted
        // on every byte would never run out, and the reason would be another.
        HttpScript slow = Setup::body("1,catalog_name='slow.ru',catalog_title='" + QByteArray(60, 'x'));
        // The body is 100 bytes, 40 of prefix plus 60 'x', so at 100 ms per byte it would take
        // about 10 s against a 700 ms deadline.
        slow.trickleMs = 100;
        s.server.setReply("/out_catalog.php", slow);
        TfrmFromBaza w(s.ctx);
        w.http->setTimeoutMs(700);
        clickButton(&w, "btnUpdateDownload");
        // The 700 ms deadline appears in the label as 1 s. The download label names "каталогов,
        // досок", while the info label below names only "каталогов".
        QCOMPARE(label(&w, "lbCatalogs"),
                 QString("Новых/измененных каталогов, досок: ... Нет доступа в интернет, проверьте настройки...\n"
                         "Причина: время ожидания ответа сервера (1 с) истекло"));
        QCOMPARE(s.db.scalar("SELECT COUNT(*) FROM catalogs WHERE catalog_name='slow.ru'"), QString("0"));
        QCOMPARE(s.storedDate(), kDate);
        // A service that refuses the connection: the counts say so.
        quint16 closedPort = 0;
        {
            HttpServer gone;
            QVERIFY(gone.listen());
            closedPort = gone.port();
        }
        // The config is rewritten to point the maker host at the closed port and reopened, so the
        // next run uses the new host.
        QFile ini(s.ctx.configPath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(
            ("[SQL]\ndate_update=" + kDate + "\n[Hosts]\nmaker=http://127.0.0.1:" + QString::number(closedPort) + "\n").toUtf8());
        ini.close();
        s.ctx.ConfigIni.open(s.ctx.configPath());
        w.runInfo();
        QCOMPARE(label(&w, "lbCatalogs"),
                 QString("Новых/измененных каталогов: ... Нет доступа в интернет, проверьте настройки...\n"
                         "Причина: сервер 127.0.0.1:%1 отказал в соединении")
                     .arg(closedPort));
        // A failed info run leaves the download button disabled.
        QVERIFY(!downloadEnabled(&w));
        QVERIFY(p.messages.isEmpty());
    }

    // The catalog reply is delayed 300 ms. The timer fires 50 ms into the first download, while
    // clickButton has not yet returned, and tries both an info run and a second download.
    void infoDuringDownloadOnlyRaises()
    {
        Setup &s = fixture();
        ScriptedPrompt p;
        HttpScript slow = Setup::body("1,catalog_name='slow.ru'");
        slow.delayMs = 300;
        s.server.setReply("/out_catalog.php", slow);
        s.server.setDefaultReply(Setup::body(""));
        TfrmFromBaza w(s.ctx);
        QTimer::singleShot(50, &w, [&] {
            w.runInfo();
            clickButton(&w, "btnUpdateDownload");
        });
        clickButton(&w, "btnUpdateDownload");
        // Only the first download's three update requests reach the server: the info run and the
        // second click sent nothing.
        QCOMPARE(s.targets().size(), 3);
        for (const QString &t : s.targets())
            QVERIFY(t.contains("action=update"));
        QCOMPARE(p.messages, QStringList({"Обновление локальной базы завершено!"}));
        QCOMPARE(label(&w, "lbForums"), QString("Новые/измененные форумы успешно внесены в базу! "));
    }

    // Each kind fails differently. Stored are 2 lines (c-ok.ru, f-ok.ru). Not stored are 4:
    // c-bad.ru, the forum line without a name, and both soft lines, because an unreadable line
    // rejects the whole soft reply.
    void everyKindSaysWhyAndUnreadableTextIsNotStored()
    {
        Setup &s = fixture();
        ScriptedPrompt p;
        s.server.setReply("/out_catalog.php",
                          Setup::body("1,catalog_name='c-ok.ru'\n2,catalog_name='c-bad.ru',catalog_subjects='x'"));
        // Forum lines are separated by "\r\n", catalog lines by "\n". Both separators must split
        // lines.
        s.server.setReply("/out_forum.php", Setup::body("1,forum_name='f-ok.ru'\r\n2,forum_title='no name'"));
        // Declared UTF-8, its second line in windows-1251.
        HttpScript soft;
        // The first soft line is readable ASCII, yet it is not stored either, since the second
        // line fails to decode as the declared UTF-8.
        soft.body = "1,soft_name='s-ok.ru'\n2,soft_name='s2.ru',soft_title='\xcd\xee\xe2\xfb\xe9'";
        soft.addHeader("Content-Type", "text/plain; charset=utf-8");
        s.server.setReply("/out_soft.php", soft);
        TfrmFromBaza w(s.ctx);
        w.show();
        clickButton(&w, "btnUpdateDownload");
        const QString unreadable =
            QStringLiteral("ответ объявлен в кодировке utf-8, но его строка 2 в этой кодировке не читается");
        QCOMPARE(p.messages,
                 QStringList{"Обновление локальной базы завершено с ошибками. Внесено строк: 2, не внесено строк: 4\n"
                             "Ничего не внесено: софт-каталоги ("
                             + unreadable
                             + ")\n"
                               "Первая из не внесённых строк (каталоги):\n2,catalog_name='c-bad.ru',catalog_subjects='x'\n"
                               "Ошибка: список разделов не из чисел: x\n"
                               "Первая из не внесённых строк (форумы):\n2,forum_title='no name'\n"
                               "Ошибка: в строке нет поля forum_name"});
        // Partial failure is shown with one message using the warning icon.
        QCOMPARE(p.messageIcons, QList<qv::core::MessageIcon>{qv::core::MessageIcon::Warning});
        QCOMPARE(label(&w, "lbCatalogs"), QString("Новые/измененные каталоги, доски: внесены не все: не внесено строк 1 из 2\n"
                                                  "Причина: список разделов не из чисел: x"));
        QCOMPARE(label(&w, "lbForums"), QString("Новые/измененные форумы: внесены не все: не внесено строк 1 из 2\n"
                                                "Причина: в строке нет поля forum_name"));
        QCOMPARE(label(&w, "lbSoft"), "Новые/измененные софт-каталоги: не внесены в базу!\nПричина: " + unreadable);
        QCOMPARE(s.db.rows("SELECT catalog_name FROM catalogs"), QStringList{"c-ok.ru"});
        QCOMPARE(s.db.rows("SELECT forum_name FROM forums"), QStringList{"f-ok.ru"});
        QCOMPARE(s.db.scalar("SELECT COUNT(*) FROM soft"), QString("0"));
        QCOMPARE(s.storedDate(), kDate);
    }

    // A reply cut inside a character (its last byte missing) is not read:
    // nothing of it is stored, not even its lines before the cut.
    void replyCutInsideACharacterIsNotStored()
    {
        Setup &s = fixture();
        ScriptedPrompt p;
        const QByteArray title = QStringLiteral("Новый").toUtf8();
        HttpScript cut;
        cut.body = "1,catalog_name='c-ok.ru'\n2,catalog_name='c-cut.ru',catalog_title='" + title.left(title.size() - 1);
        cut.addHeader("Content-Type", "text/plain; charset=utf-8");
        s.server.setReply("/out_catalog.php", cut);
        s.server.setDefaultReply(Setup::body(""));
        TfrmFromBaza w(s.ctx);
        w.show();
        clickButton(&w, "btnUpdateDownload");
        const QString unreadable =
            QStringLiteral("ответ объявлен в кодировке utf-8, но его строка 2 в этой кодировке не читается");
        QCOMPARE(p.messages, QStringList{"Обновление локальной базы завершено с ошибками. Внесено строк: 0, не внесено "
                                         "строк: 2\nНичего не внесено: каталоги ("
                                         + unreadable + QLatin1Char(')')});
        QVERIFY2(label(&w, "lbCatalogs").endsWith(QStringLiteral("Причина: ") + unreadable), qPrintable(label(&w, "lbCatalogs")));
        QCOMPARE(s.db.scalar("SELECT COUNT(*) FROM catalogs"), QString("0"));
        QCOMPARE(s.storedDate(), kDate);
    }

    void downloadCanRunAgainWhateverItsOutcome()
    {
        Setup &s = fixture();
        ScriptedPrompt p;
        s.server.setDefaultReply(Setup::body("0"));
        TfrmFromBaza w(s.ctx);
        w.runInfo();
        QVERIFY(downloadEnabled(&w));
        QList<bool> enabledDuring;
        // Records the download button's state each time the server receives a request. Every entry
        // is false, so the button stays disabled while a run waits.
        connect(&s.server, &HttpServer::requestReceived, &w, [&] { enabledDuring << downloadEnabled(&w); });
        // The service fails, then a line is refused, then all is stored.
        HttpScript err = Setup::body("oops");
        err.status = 500;
        s.server.setReply("/out_catalog.php", err);
        clickButton(&w, "btnUpdateDownload");
        // The HTTP 500 on catalogs stops the run after one request, so only one state is recorded.
        QCOMPARE(enabledDuring, QList<bool>{false});
        QVERIFY(downloadEnabled(&w));
        s.server.setReply("/out_catalog.php", Setup::body("1,catalog_title='no name'"));
        s.server.setDefaultReply(Setup::body(""));
        clickButton(&w, "btnUpdateDownload");
        // The second run makes three more requests, giving 4 entries. A catalog line without
        // catalog_name is refused.
        QCOMPARE(enabledDuring, QList<bool>(4, false));
        QVERIFY(downloadEnabled(&w));
        s.server.setReply("/out_catalog.php", Setup::body("1,catalog_name='a.ru'"));
        clickButton(&w, "btnUpdateDownload");
        // The third run adds three more requests, giving 7, and stores a.ru.
        QCOMPARE(enabledDuring, QList<bool>(7, false));
        QVERIFY(downloadEnabled(&w));
        QCOMPARE(s.db.rows("SELECT catalog_name FROM catalogs"), QStringList{"a.ru"});
        // The first run's HTTP failure adds no message, so the two messages come from the second
        // and third runs.
        QCOMPARE(p.messages.size(), 2);
        QCOMPARE(p.messages.last(), QString("Обновление локальной базы завершено!"));
    }

    void failingLineShownOnceAndKeepsDate()
    {
        Setup &s = fixture();
        ScriptedPrompt p;
        s.server.setReply("/out_catalog.php",
                          Setup::body("1,catalog_title='no name'\n2,catalog_name=now()\n3,catalog_name='ok.ru'"));
        s.server.setDefaultReply(Setup::body(""));
        TfrmFromBaza w(s.ctx);
        clickButton(&w, "btnUpdateDownload");
        QCOMPARE(p.messages.size(), 1);
        // The message gives 2 as the count of lines not stored, and quotes only the first failing
        // line.
        QVERIFY(p.messages[0].contains("2"));
        QVERIFY(p.messages[0].contains("1,catalog_title='no name'"));
        QCOMPARE(s.db.scalar("SELECT COUNT(*) FROM catalogs WHERE catalog_name='ok.ru'"), QString("1"));
        QCOMPARE(s.storedDate(), kDate);
    }
};

// QTEST_MAIN creates the application object and runs each private slot. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestFromBaza)
#include "tst_frombaza.moc"
