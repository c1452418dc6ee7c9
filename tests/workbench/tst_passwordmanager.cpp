// The password manager's save against a real server and a second connection
// playing another copy of the program: values too long for their columns, an
// entry the other copy changed or stored meanwhile, line edits that take a
// pasted value whole.
#include "core/appcontext.h"
#include "support/paste.h"
#include "support/scriptedprompt.h"
#include "support/secondcopy.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "workbench/tfrmauth.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using namespace qv;
using namespace qv::workbench;
using qv::test::clickBox;
using qv::test::clickButton;
using qv::test::named;
using qv::test::ScriptedPrompt;
using qv::test::SecondCopy;
using qv::test::TestDb;
using qv::test::typeText;

namespace {
// What the window's named line edit holds.
QString textOf(const QObject *window, const char *name) { return named<QLineEdit>(window, name)->text(); }
} // namespace

class TestPasswordManager : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<core::AppContext> m_ctx;
    int m_p1 = 0, m_p2 = 0;

    TestDb &db() { return *m_db; }
    // Every stored entry: resource, project, login, password.
    QStringList entries()
    {
        return db().rows(QStringLiteral("SELECT cauth_catalog_id, cauth_project_id, cauth_login, cauth_password FROM cauth "
                                        "ORDER BY cauth_id"));
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TestDb>();
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO projects SET project_name='one', project_config_deflogin='seo'")));
        m_p1 = db().scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        QVERIFY(db().exec(QStringLiteral("INSERT INTO projects SET project_name='two'")));
        m_p2 = db().scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        m_ctx = std::make_unique<core::AppContext>();
        m_ctx->setCurrentUserId(0);
        m_ctx->setCurrentProjectId(m_p1);
        m_ctx->setCurrentKind(core::Kind::Catalogs);
        m_ctx->setSelectedResource(42, m_ctx->SelectedResourceName());
    }
    void cleanup() { m_db.reset(); }

    // A pasted value longer than a line edit's default stays whole; one
    // longer than its column is refused with one message naming the field
    // and its limit, nothing is written, and the window stays open with the
    // edits until they fit. The default login is refused the same way.
    void tooLongValuesAreRefusedAndKept()
    {
        ScriptedPrompt p;
        TfrmAuth auth(*m_ctx);
        QSignalSpy closed(&auth, &QDialog::finished);
        const QString pasted = qv::test::longerThanALineEdit();
        QStringList seen;
        p.dialogs = {[&](QDialog *) {
                         qv::test::paste(named<QLineEdit>(&auth, "edtLogin"), pasted);
                         qv::test::paste(named<QLineEdit>(&auth, "edtPassword"), pasted);
                         seen << QString::number(textOf(&auth, "edtLogin").size())
                              << QString::number(textOf(&auth, "edtPassword").size());
                         // Ticked with the long login: not stored as the default.
                         clickBox(&auth, "cbDefaultLogin");
                         seen << QString::number(named<QCheckBox>(&auth, "cbDefaultLogin")->isChecked());
                         clickButton(&auth, "Button1");
                         seen << QString::number(closed.size()) << QString::number(entries().size());
                         return int(QDialog::Accepted);
                     },
                     [&](QDialog *) {
                         // Shown again with the edits whole.
                         seen << (textOf(&auth, "edtLogin") == pasted ? QStringLiteral("kept") : QStringLiteral("changed"));
                         typeText(&auth, "edtLogin", QString(255, QChar(0x2014)));
                         typeText(&auth, "edtPassword", QStringLiteral("pw"));
                         clickButton(&auth, "Button1");
                         seen << QString::number(closed.size());
                         return int(QDialog::Accepted);
                     }};
        QCOMPARE(auth.tbnAuthClick(), TfrmAuth::SavedToFill);
        QCOMPARE(seen, (QStringList{"40000", "40000", "0", "0", "0", "kept", "1"}));
        QCOMPARE(p.messages.size(), 2);
        for (const QString &m : p.messages)
            QVERIFY2(m.contains(QStringLiteral("\"Логин\"")) && m.contains(QStringLiteral("255 символов")), qPrintable(m));
        QCOMPARE(entries(), QStringList{QStringLiteral("42|%1|%2|pw").arg(m_p1).arg(QString(255, QChar(0x2014)))});
        QCOMPARE(db().scalar(QStringLiteral("SELECT project_config_deflogin FROM projects WHERE project_id=%1").arg(m_p1)),
                 QStringLiteral("seo"));
    }

    // Another copy changed the stored entry after the window showed it (a
    // change of letter case alone counts): the save asks, naming the field
    // that copy changed. "Нет" writes nothing and keeps the window open with
    // the edits; "Да" writes them into that entry alone.
    void entryChangedByAnotherCopy()
    {
        ScriptedPrompt p;
        SecondCopy other(db());
        QVERIFY2(other.ok(), qPrintable(other.error()));
        const QString entry = QStringLiteral("INSERT INTO cauth SET cauth_catalog_id=%1, cauth_project_id=%2, cauth_login='%3', "
                                             "cauth_password='%4'");
        QVERIFY(db().exec(entry.arg(41).arg(m_p1).arg(QStringLiteral("a"), QStringLiteral("A-pw"))));
        QVERIFY(db().exec(entry.arg(42).arg(m_p1).arg(QStringLiteral("old"), QStringLiteral("Secret"))));
        QVERIFY(db().exec(entry.arg(42).arg(m_p2).arg(QStringLiteral("b"), QStringLiteral("B-pw"))));
        QVERIFY(db().exec(entry.arg(43).arg(m_p1).arg(QStringLiteral("c"), QStringLiteral("C-pw"))));
        const QStringList before = entries();
        TfrmAuth auth(*m_ctx);
        QSignalSpy closed(&auth, &QDialog::finished);
        QStringList seen;
        p.answers = {false, true};
        p.dialogs = {[&](QDialog *) {
                         seen << textOf(&auth, "edtLogin") + QLatin1Char('|') + textOf(&auth, "edtPassword");
                         if (!other.exec(QStringLiteral("UPDATE cauth SET cauth_password='secret' WHERE cauth_catalog_id=42 "
                                                        "AND cauth_project_id=%1")
                                             .arg(m_p1)))
                             seen << other.error();
                         typeText(&auth, "edtLogin", QStringLiteral("mine"));
                         clickButton(&auth, "Button1");
                         seen << QString::number(closed.size()) << entries().join(QLatin1Char(';'));
                         return int(QDialog::Accepted);
                     },
                     [&](QDialog *) {
                         seen << textOf(&auth, "edtLogin") + QLatin1Char('|') + textOf(&auth, "edtPassword");
                         clickButton(&auth, "Button1");
                         seen << QString::number(closed.size());
                         return int(QDialog::Accepted);
                     }};
        QCOMPARE(auth.tbnAuthClick(), TfrmAuth::SavedToFill);
        QStringList changed = before;
        changed[1] = QStringLiteral("42|%1|old|secret").arg(m_p1);
        QCOMPARE(seen, (QStringList{QStringLiteral("old|Secret"), QStringLiteral("0"), changed.join(QLatin1Char(';')),
                                    QStringLiteral("mine|Secret"), QStringLiteral("1")}));
        const QString question =
            QStringLiteral("Запись изменена в базе после того, как вы её открыли. Записать ваши изменения поверх?\n"
                           "В другой копии программы изменено поле \"Пароль\"; его значение в базе будет "
                           "заменено значением из этого окна.");
        QCOMPARE(p.questions, QStringList(2, question));
        QStringList saved = before;
        saved[1] = QStringLiteral("42|%1|mine|Secret").arg(m_p1);
        QCOMPARE(entries(), saved);
        QVERIFY(p.messages.isEmpty());
    }

    // Unlike the login dialog and the SMTP settings, the password manager
    // shows its entry as it is, the stored password and one typed anew.
    void entryIsShownInClear()
    {
        ScriptedPrompt p;
        QVERIFY(db().exec(QStringLiteral("INSERT INTO cauth SET cauth_catalog_id=42, cauth_project_id=%1, "
                                         "cauth_login='site-login', cauth_password='real-pw'")
                              .arg(m_p1)));
        TfrmAuth auth(*m_ctx);
        QStringList seen;
        p.dialogs = {[&](QDialog *) {
            auth.show();
            auth.activateWindow();
            if (!QTest::qWaitForWindowActive(&auth))
                return -2;
            QLineEdit *password = named<QLineEdit>(&auth, "edtPassword");
            seen << password->displayText();
            password->setFocus();
            typeText(password, QStringLiteral("typed-pw"));
            seen << password->displayText();
            clickButton(&auth, "Button1");
            return int(QDialog::Accepted);
        }};
        QCOMPARE(auth.tbnAuthClick(), TfrmAuth::SavedToFill);
        QCOMPARE(seen, (QStringList{QStringLiteral("real-pw"), QStringLiteral("typed-pw")}));
        QCOMPARE(entries(), QStringList{QStringLiteral("42|%1|site-login|typed-pw").arg(m_p1)});
        QVERIFY(p.messages.isEmpty());
    }

    // An entry the other copy stored while this window showed none is that
    // copy's record of the account: the save asks before writing over it, and
    // "Да" updates it instead of adding a second entry.
    void entryStoredByAnotherCopyMeanwhile()
    {
        ScriptedPrompt p;
        SecondCopy other(db());
        QVERIFY2(other.ok(), qPrintable(other.error()));
        TfrmAuth auth(*m_ctx);
        p.answers = {false, true};
        QStringList seen;
        auto type = [&](QDialog *) {
            if (!named<QRadioButton>(&auth, "rbManual")->isChecked())
                seen << QStringLiteral("not manual");
            typeText(&auth, "edtLogin", QStringLiteral("mine"));
            typeText(&auth, "edtPassword", QStringLiteral("my-pw"));
            clickButton(&auth, "Button1");
            seen << entries().join(QLatin1Char(';'));
            return int(QDialog::Accepted);
        };
        p.dialogs = {[&](QDialog *d) {
                         if (!other.exec(QStringLiteral("INSERT INTO cauth SET cauth_catalog_id=42, cauth_project_id=%1, "
                                                        "cauth_login='their', cauth_password='their-pw'")
                                             .arg(m_p1)))
                             seen << other.error();
                         return type(d);
                     },
                     type};
        QCOMPARE(auth.tbnAuthClick(), TfrmAuth::SavedToFill);
        QCOMPARE(seen.value(0), QStringLiteral("42|%1|their|their-pw").arg(m_p1));
        QCOMPARE(p.questions.size(), 2);
        QVERIFY2(p.questions[0].endsWith(QStringLiteral("изменены поля \"Логин\", \"Пароль\"; их значения в базе будут "
                                                        "заменены значениями из этого окна.")),
                 qPrintable(p.questions[0]));
        QCOMPARE(entries(), QStringList{QStringLiteral("42|%1|mine|my-pw").arg(m_p1)});

        // The other copy deletes it: the save says so and keeps the window;
        // the next close stores the entry anew.
        p.answers.clear();
        p.dialogs = {[&](QDialog *) {
                         if (!other.exec(QStringLiteral("DELETE FROM cauth")))
                             seen << other.error();
                         typeText(&auth, "edtPassword", QStringLiteral("new-pw"));
                         clickButton(&auth, "Button1");
                         seen << QString::number(entries().size());
                         return int(QDialog::Accepted);
                     },
                     [&](QDialog *) {
                         auth.reject();
                         return int(QDialog::Rejected);
                     }};
        QCOMPARE(auth.tbnAuthClick(), TfrmAuth::Saved);
        QCOMPARE(seen.last(), QStringLiteral("0"));
        QCOMPARE(p.messages, QStringList{QStringLiteral(
                                 "Запись удалена из базы после того, как вы её открыли. Ваши изменения не записаны.")});
        QCOMPARE(entries(), QStringList{QStringLiteral("42|%1|mine|new-pw").arg(m_p1)});
    }

    // A close by Escape or the close box over a stored entry that the edits
    // would replace (a generated password only looked at) asks first: "Нет"
    // closes and keeps the stored entry, "Да" saves the edits. The button
    // saves without a question, and so does a close that changes nothing.
    void closingOverAStoredEntryAsks()
    {
        ScriptedPrompt p;
        QVERIFY(db().exec(QStringLiteral("INSERT INTO cauth SET cauth_catalog_id=42, cauth_project_id=%1, "
                                         "cauth_login='site-login', cauth_password='real-pw'")
                              .arg(m_p1)));
        const QString stored = QStringLiteral("42|%1|site-login|real-pw").arg(m_p1);
        TfrmAuth auth(*m_ctx);
        QStringList seen;
        QString generated;
        // Shows the window, chooses "Сгенерировать пароль автоматически" with
        // the mouse, then closes it by `close`.
        auto generateThen = [&](std::function<void()> close) {
            return [&, close](QDialog *) {
                auth.show();
                auth.activateWindow();
                if (!QTest::qWaitForWindowActive(&auth))
                    seen << QStringLiteral("not active");
                if (!named<QRadioButton>(&auth, "rbOld")->isChecked())
                    seen << QStringLiteral("not old");
                clickBox(&auth, "rbAuto");
                generated = textOf(&auth, "edtPassword");
                seen << textOf(&auth, "edtLogin");
                close();
                seen << (auth.isVisible() ? QStringLiteral("shown") : QStringLiteral("closed"));
                return auth.result();
            };
        };
        auto escape = [&] {
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : &auth, Qt::Key_Escape);
        };
        auto closeBox = [&] { auth.close(); };
        const QString question = AuthReplaceQuestion();

        // Escape, "Нет": the stored entry stays.
        p.answers = {false};
        p.dialogs = {generateThen(escape)};
        QCOMPARE(auth.tbnAuthClick(), TfrmAuth::NothingSaved);
        QCOMPARE(seen, (QStringList{QStringLiteral("seo"), QStringLiteral("closed")}));
        QCOMPARE(p.questions, QStringList{question});
        QCOMPARE(entries(), QStringList{stored});

        // The close box, "Нет": the same.
        seen.clear();
        p.questions.clear();
        p.answers = {false};
        p.dialogs = {generateThen(closeBox)};
        QCOMPARE(auth.tbnAuthClick(), TfrmAuth::NothingSaved);
        QCOMPARE(seen, (QStringList{QStringLiteral("seo"), QStringLiteral("closed")}));
        QCOMPARE(p.questions, QStringList{question});
        QCOMPARE(entries(), QStringList{stored});

        // Escape, "Да": the generated password is stored.
        seen.clear();
        p.questions.clear();
        p.answers = {true};
        p.dialogs = {generateThen(escape)};
        QCOMPARE(auth.tbnAuthClick(), TfrmAuth::Saved);
        QCOMPARE(p.questions, QStringList{question});
        QCOMPARE(entries(), QStringList{QStringLiteral("42|%1|seo|%2").arg(m_p1).arg(generated)});
        const QString generatedEntry = entries().value(0);

        // The close box with the stored entry as shown: nothing to ask.
        p.questions.clear();
        p.dialogs = {[&](QDialog *) {
            auth.show();
            auth.close();
            return auth.result();
        }};
        QCOMPARE(auth.tbnAuthClick(), TfrmAuth::Saved);
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(entries(), QStringList{generatedEntry});

        // The button saves what the window shows without a question.
        seen.clear();
        p.dialogs = {generateThen([&] { clickButton(&auth, "Button1"); })};
        QCOMPARE(auth.tbnAuthClick(), TfrmAuth::SavedToFill);
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(entries(), QStringList{QStringLiteral("42|%1|seo|%2").arg(m_p1).arg(generated)});
        QVERIFY(p.messages.isEmpty());
    }
};

QTEST_MAIN(TestPasswordManager)
#include "tst_passwordmanager.moc"
