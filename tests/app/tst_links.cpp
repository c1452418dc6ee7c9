// Every link command opens its page of the maker's site; the exit window.
#include "core/appcontext.h"
#include "app/makerlinks.h"
#include "app/program.h"
#include "app/tfrmhelp.h"
#include "app/tfrmmain.h"
#include "support/scriptedprompt.h"
#include "support/widgets.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using qv::test::ScriptedPrompt;

// One Program and its windows serve every test function; QtTest runs the slots in the order they
// are declared, so the closing test comes after the others have used the windows.
class TestLinks : public QObject {
    Q_OBJECT
private:
    // The temporary directory serves as AppDir and holds only the config.ini written below.
    QTemporaryDir m_dir;
    app::Program m_program;

private Q_SLOTS:
    void initTestCase()
    {
        QFile f(m_dir.filePath(QStringLiteral("config.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Hosts]\nmaker=maker.test:8080\n");
        f.close();
        // AppDir ends with a slash.
        m_program.ctx.AppDir = m_dir.path() + QLatin1Char('/');
        m_program.ctx.readConfig();
        // The main window must exist before createWindows builds the other windows.
        m_program.mainWindow = std::make_unique<app::TfrmMain>(m_program.ctx);
        m_program.createWindows();
    }

    void everyCommandOpensItsAddress_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("address");
        const QString site = QStringLiteral("http://maker.test:8080");
        // Each row gives the window, the control's object name and the path after the site; an
        // empty path means the site's root.
        const QList<QStringList> table = {
            {"frmMain", "N1", ""},
            {"frmMain", "N28", "/index.php?topic=23.0"},
            {"frmMain", "N26", "/index.php?topic=22.0"},
            {"frmMain", "N38", "/index.php?topic=24.0"},
            {"frmMain", "N11", "/new/index.php?board=6.0"},
            {"frmMain", "N3", "/new/index.php?board=4.0"},
            {"frmMain", "N12", "/new/index.php?board=4.0"},
            {"frmHelp", "Button2", "/index.php?topic=17.0"},
            {"frmHelp", "Button3", "/index.php?topic=18.0"},
            {"frmHelp", "Button4", "/index.php?topic=19.0"},
            {"frmHelp", "Button6", "/index.php?action=register"},
            {"frmHelp", "Button7", "/index.php?action=post;board=3.0"},
            {"frmHelp", "Button8", "/index.php?action=post;board=1.0"},
            {"frmGoAd", "BitBtn1", "/pad/Hosting.php"},
            {"frmGoAd", "BitBtn2", "/pad/SeoSoft.php"},
            {"frmGoAd", "BitBtn3", "/pad/SeoStudios.php"},
            {"frmGoAd", "BitBtn4", "/pad/Partners.php"},
        };
        // Rows are named window.control, e.g. frmHelp.Button2.
        for (const QStringList &row : table)
            QTest::newRow(qPrintable(row[0] + QLatin1Char('.') + row[1])) << row[0] << row[1] << site + row[2];
        // The table needs exactly as many rows as MakerLinks has entries, so a link added without
        // a row fails here.
        QCOMPARE(app::MakerLinks().size(), table.size());
    }
    void everyCommandOpensItsAddress()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, address);
        // A fresh prompt for each row records only the addresses and programs that this one
        // command opens.
        ScriptedPrompt p;
        if (window == QLatin1String("frmMain")) {
            auto *action = m_program.mainWindow->findChild<QAction *>(control);
            QVERIFY(action);
            action->trigger();
        } else {
            // The cast gives both branches of the conditional the same pointer type.
            QWidget *w = window == QLatin1String("frmHelp") ? static_cast<QWidget *>(m_program.windows.frmHelp)
                                                            : m_program.windows.frmGoAd;
            qv::test::clickButton(w, qPrintable(control));
        }
        // Exactly one address was opened, and it is the site plus the row's path.
        QCOMPARE(p.openedUrls, QList<QUrl>{QUrl(address)});
        QVERIFY(p.started.isEmpty());
    }

    void pluginMenuStartsWithItsFixedItems()
    {
        const QList<QAction *> items = qv::test::named<QMenu>(m_program.mainWindow.get(), "pmPlugins")->actions();
        // At least four items, so the indexes below are valid; whatever follows the separator is
        // not checked.
        QVERIFY(items.size() >= 4);
        QCOMPARE(items[0]->text(), QStringLiteral("Как создать плагин..."));
        QCOMPARE(items[1]->text(), QStringLiteral("Как установить новый плагин..."));
        QCOMPARE(items[2]->text(), QStringLiteral("Плагины из Интернет..."));
        QVERIFY(items[3]->isSeparator());
    }

    void supportWindowFromTheLabel()
    {
        ScriptedPrompt p;
        // The first dialog shown is answered 1 without being displayed.
        p.dialogs = {[](QDialog *) { return 1; }};
        // A click on the label's text, which is its link.
        auto *label = qv::test::named<QLabel>(m_program.mainWindow.get(), "lbAdLink");
        // The point is the middle of the text: the smaller of the label's width and its size hint
        // keeps it on the text when the label is wider than its text.
        QTest::mouseClick(label, Qt::LeftButton, {},
                          QPoint(qMin(label->width(), label->sizeHint().width()) / 2, label->height() / 2));
        QCOMPARE(p.dialogsShown, QStringList{QStringLiteral("frmHelp")});
    }

    // The exit window opens with the focus on "Закрыть": Enter closes it and
    // opens no page.
    void exitWindowClosesOnEnter()
    {
        ScriptedPrompt p;
        app::TfrmGoAd *w = m_program.windows.frmGoAd;
        w->show();
        w->activateWindow();
        // Focus only exists once the window is active, so the check waits for that.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(qv::test::named<QPushButton>(w, "Button1")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QVERIFY(p.openedUrls.isEmpty());
    }

    // "<< Редактировать" and "Авто-проверка" have no command of their own: a
    // click on their main part opens their menu.
    void splitButtonsOpenTheirMenu_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("<< Редактировать") << QStringLiteral("tbProjectEdit");
        QTest::newRow("Авто-проверка") << QStringLiteral("tbAutoCheck");
    }
    void splitButtonsOpenTheirMenu()
    {
        QFETCH(QString, button);
        app::TfrmMain &w = *m_program.mainWindow;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *b = w.findChild<QToolButton *>(button);
        QVERIFY(b && b->menu() && b->isVisible());
        QPointer<QWidget> shown;
        // The menu runs its own loop and blocks the click, so a zero-delay timer fires inside it,
        // records the active popup and closes it so the click returns; QPointer becomes null if
        // that widget is deleted.
        QTimer::singleShot(0, &w, [&shown] {
            shown = QApplication::activePopupWidget();
            if (shown)
                shown->close();
        });
        // The main part, left of the arrow.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
        // Lets the timer run too when the click returned without blocking.
        QTest::qWait(10);
        QCOMPARE(shown.data(), static_cast<QWidget *>(b->menu()));
        w.hide();
    }

    void closingShowsRecommendationsOnce()
    {
        ScriptedPrompt p;
        p.dialogs = {[](QDialog *) { return 1; }};
        m_program.mainWindow->show();
        // close returns true only when the close is accepted.
        QVERIFY(m_program.mainWindow->close());
        QVERIFY(!m_program.mainWindow->isVisible());
        // The first close shows the recommendations window once; the direct show in
        // exitWindowClosesOnEnter did not go through the prompt and so is not counted.
        QCOMPARE(p.dialogsShown, QStringList{QStringLiteral("frmGoAd")});
        m_program.mainWindow->show();
        QVERIFY(m_program.mainWindow->close());
        // The second close shows no further dialog.
        QCOMPARE(p.dialogsShown.size(), 1);
    }
};

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
