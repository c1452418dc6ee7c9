// The materials editor's unsaved edits against a real database, driven as a
// user drives the window: whatever is about to replace an edited tab's
// fields (the list moved by keys, wheel or a letter, its popup, a main-window
// command, a tab change, a project change, the program's end) asks first,
// once; a save that is refused keeps the edits pending on their tab.
#include "bench.h"
#include "projects/tfrmprojectmaterials.h"
#include "projects/tfrmprojectmaterials_fields.h"
#include "support/scriptedprompt.h"
#include "support/secondcopy.h"
#include "support/testdb.h"
#include "support/widgets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using namespace qv;
using namespace qv::projects;
using qv::test::Bench;
using qv::test::ScriptedPrompt;
using qv::test::SecondCopy;
using qv::test::TestDb;

namespace {
const QString kSavePrompt = QStringLiteral("Вы не сохранили редактирования материала. Сохранить редактирование?");
const QString kSaveDescriptions = QStringLiteral("Были сделаны изменения в описаниях, сохранить их?");

// Each tab's list, the field typed into, its column, and the command that
// opens the editor on that tab.
struct TabOf {
    const char *list;
    const char *field;
    const char *table;
    const char *column;
    const char *command;
};
const QHash<QString, TabOf> kTabs{
    {QStringLiteral("site"), {"cbCMaterials", "edtTitle50_2", "cmaterials", "cmaterial_title50", "N2"}},
    {QStringLiteral("press release"), {"cbFMaterials", "edtTitle_8", "fmaterials", "fmaterial_title", "N17"}},
    {QStringLiteral("letter"), {"cbOMaterials", "edtSubject", "omaterials", "omaterial_subject", "N20"}},
};

// How the unsaved-edit question is answered: "Нет", "Да", or "Да" with the
// save then refused (the row changed by another copy, not written over).
enum Answer { No, Yes, YesRefused };

void turnWheel(QWidget *w, int steps)
{
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(w, &wheel);
}
} // namespace

class TestMaterialsGuard : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Bench> m_bench;
    int m_a = 0, m_b = 0;

    TestDb &db() { return *m_db; }
    Bench &b() { return *m_bench; }
    TfrmProjectMaterials &ed() { return *m_bench->editor; }
    QString one(const QString &sql) { return db().scalar(sql); }
    template <typename T>
    T *child(const char *name)
    {
        T *w = ed().findChild<T *>(QLatin1String(name));
        if (!w)
            w = b().main->findChild<T *>(QLatin1String(name));
        return w;
    }
    void trigger(const char *action) { b().main->findChild<QAction *>(QLatin1String(action))->trigger(); }
    void clickTab(int index) { qv::test::clickTab(&ed(), "pcMaterials", index); }
    // Types at the end of a field, as the user does.
    void typeInto(QWidget *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, text);
    }
    // The stored value of a column in project A's material of that name.
    QString stored(const TabOf &t, const QString &name)
    {
        const QString prefix = QString::fromLatin1(t.table).chopped(1) + QLatin1Char('_');
        return one(QStringLiteral("SELECT %1 FROM %2 WHERE %3name='%4' AND %3project_id=%5")
                       .arg(QLatin1String(t.column), QLatin1String(t.table), prefix, name)
                       .arg(m_a));
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TestDb>(TestDb::WithSeed);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        m_bench = std::make_unique<Bench>();
        m_a = b().addProject(QStringLiteral("Проект А"), QStringLiteral("http://a.ru"));
        m_b = b().addProject(QStringLiteral("Проект Б"), QStringLiteral("http://b.ru"));
        // Two materials of each kind, whose names start with different letters.
        for (const TabOf &t : kTabs) {
            const QString column = QLatin1String(t.column);
            for (const char *name : {"Alpha", "Beta"})
                b().addMaterial(QLatin1String(t.table), QLatin1String(name), m_a,
                                column + QStringLiteral("='") + QLatin1String(name) + QStringLiteral(" stored'"));
        }
        b().addMaterial(QStringLiteral("cmaterials"), QStringLiteral("Alpha"), m_b, QStringLiteral("cmaterial_title50='Б'"));
        b().addMaterial(QStringLiteral("smaterials"), QStringLiteral("Основная версия"), m_a,
                        QStringLiteral("smaterial_softname='Программа', smaterial_Keywords_English='en kw'"));
        b().addMaterial(QStringLiteral("smaterials"), QStringLiteral("Основная версия"), m_b,
                        QStringLiteral("smaterial_softname='Программа Б'"));
        QVERIFY(b().choose(m_a));
    }
    void cleanup()
    {
        m_bench.reset();
        m_db.reset();
    }

    // The list of a tab moved while its fields hold edits: the question
    // first, once; "Да" saves them into their row, "Нет" drops them; then the
    // entry the list moved to is shown.
    void listMovedOverEditsAsks_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("move");
        QTest::addColumn<bool>("answer");
        for (const QString &tab : {QStringLiteral("site"), QStringLiteral("press release"), QStringLiteral("letter")}) {
            QTest::newRow(qPrintable(tab + QStringLiteral(", Down key, Нет"))) << tab << QStringLiteral("key") << false;
            QTest::newRow(qPrintable(tab + QStringLiteral(", wheel, Да"))) << tab << QStringLiteral("wheel") << true;
            QTest::newRow(qPrintable(tab + QStringLiteral(", a letter, Да"))) << tab << QStringLiteral("letter") << true;
        }
    }
    void listMovedOverEditsAsks()
    {
        QFETCH(QString, tab);
        QFETCH(QString, move);
        QFETCH(bool, answer);
        const TabOf t = kTabs.value(tab);
        ScriptedPrompt p;
        trigger(t.command);
        auto *list = child<QComboBox>(t.list);
        auto *field = child<QLineEdit>(t.field);
        QCOMPARE(list->currentText(), QStringLiteral("Alpha"));
        QCOMPARE(field->text(), QStringLiteral("Alpha stored"));
        typeInto(field, QStringLiteral(" typed"));

        p.answers = {answer};
        list->setFocus();
        if (move == QLatin1String("key"))
            QTest::keyClick(list, Qt::Key_Down);
        else if (move == QLatin1String("wheel"))
            turnWheel(list, 1);
        else
            QTest::keyClicks(list, QStringLiteral("b"));
        QCOMPARE(p.questions, QStringList{kSavePrompt});
        QCOMPARE(list->currentText(), QStringLiteral("Beta"));
        QCOMPARE(field->text(), QStringLiteral("Beta stored"));
        QCOMPARE(stored(t, QStringLiteral("Alpha")),
                 answer ? QStringLiteral("Alpha stored typed") : QStringLiteral("Alpha stored"));
        QVERIFY(!ed().MaterialChanged);
        QVERIFY(p.messages.isEmpty());
    }

    // A list's popup opened (by the mouse or the keys) while its tab holds
    // edits: the question first, once. "Нет" drops them and "Да" saves them,
    // and the popup opens; the entry then chosen in it (by the keys or a
    // click) is shown without another question. A save that is refused keeps
    // the popup shut and the edits on screen, pending.
    void popupOverEditsAsks_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("answer");
        for (const QString &tab : {QStringLiteral("site"), QStringLiteral("press release"), QStringLiteral("letter")}) {
            QTest::newRow(qPrintable(tab + QStringLiteral(", Нет"))) << tab << int(No);
            QTest::newRow(qPrintable(tab + QStringLiteral(", Да"))) << tab << int(Yes);
            QTest::newRow(qPrintable(tab + QStringLiteral(", Да, the save refused"))) << tab << int(YesRefused);
        }
    }
    void popupOverEditsAsks()
    {
        QFETCH(QString, tab);
        QFETCH(int, answer);
        const TabOf t = kTabs.value(tab);
        ScriptedPrompt p;
        SecondCopy other(db());
        QVERIFY2(other.ok(), qPrintable(other.error()));
        trigger(t.command);
        auto *list = child<QComboBox>(t.list);
        auto *field = child<QLineEdit>(t.field);
        QCOMPARE(field->text(), QStringLiteral("Alpha stored"));
        typeInto(field, QStringLiteral(" typed"));
        // The popup shows at once, not scrolled open over a while.
        QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
        const bool refused = answer == YesRefused;
        if (refused) {
            const QString prefix = QString::fromLatin1(t.table).chopped(1) + QLatin1Char('_');
            QVERIFY(other.exec(QStringLiteral("UPDATE %1 SET %2='theirs' WHERE %3name='Alpha' AND %3project_id=%4")
                                   .arg(QLatin1String(t.table), QLatin1String(t.column), prefix)
                                   .arg(m_a)));
            p.answers = {true, false}; // save, but not over their change
        } else {
            p.answers = {answer == Yes};
        }

        // Opened by the mouse, or after "Да" by Alt+Down on the focused list.
        if (answer == Yes) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        } else {
            QTest::mouseClick(list, Qt::LeftButton);
        }
        QCOMPARE(p.questions.size(), refused ? 2 : 1);
        QCOMPARE(p.questions.first(), kSavePrompt);
        if (refused) {
            QVERIFY(!list->view()->isVisible());
            QCOMPARE(list->currentText(), QStringLiteral("Alpha"));
            QCOMPARE(field->text(), QStringLiteral("Alpha stored typed"));
            QVERIFY(ed().MaterialChanged);
            QCOMPARE(stored(t, QStringLiteral("Alpha")), QStringLiteral("theirs"));
            return;
        }
        QVERIFY(list->view()->isVisible());
        QCOMPARE(stored(t, QStringLiteral("Alpha")),
                 answer == Yes ? QStringLiteral("Alpha stored typed") : QStringLiteral("Alpha stored"));
        QVERIFY(!ed().MaterialChanged);
        // "Beta" chosen in the popup by a click, or by the keys.
        QAbstractItemView *popup = list->view();
        if (answer == Yes) {
            const QRect beta = popup->visualRect(popup->model()->index(1, 0));
            QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, beta.center());
        } else {
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(list->currentText(), QStringLiteral("Beta"));
        QCOMPARE(field->text(), QStringLiteral("Beta stored"));
        QCOMPARE(p.questions.size(), 1);
        QVERIFY(p.messages.isEmpty());
    }

    // A command of the main window that loads the tab whose fields hold edits
    // asks first, once: "Да" saves them into their row, "Нет" drops them;
    // then the tab shows its row as stored. On the software page its
    // description texts count as its edits.
    void commandOverItsTabsEditAsks_data()
    {
        QTest::addColumn<QString>("open");    // the command that opens the tab
        QTest::addColumn<QString>("field");   // the field typed into
        QTest::addColumn<QString>("table");   // where its column is
        QTest::addColumn<QString>("column");  // its column
        QTest::addColumn<QString>("command"); // the command given over the edit
        QTest::addColumn<int>("kind");        // the navigator's branch then
        QTest::addColumn<bool>("answer");
        const struct {
            const char *row, *open, *field, *table, *column, *command;
            core::Kind kind;
            bool answer;
        } rows[] = {
            {"Софт описание..., program name, Да", "N4", "edtName1", "smaterials", "smaterial_softname", "N4", core::Kind::Soft,
             true},
            {"Софт описание..., keywords, Нет", "N4", "edtKeywords1", "smaterials", "smaterial_Keywords_English", "N4",
             core::Kind::Soft, false},
            {"Софт описание..., keywords, Да", "N4", "edtKeywords1", "smaterials", "smaterial_Keywords_English", "N4",
             core::Kind::Soft, true},
            {"<< Редактировать (software), Нет", "N4", "edtName1", "smaterials", "smaterial_softname", "tbMaterialEdit",
             core::Kind::Soft, false},
            {"Новое (software), Да", "N4", "edtName1", "smaterials", "smaterial_softname", "tbMaterialNew", core::Kind::Soft,
             true},
            {"Объявления для форумов..., Да", "N17", "edtTitle_8", "fmaterials", "fmaterial_title", "N17", core::Kind::Forums,
             true},
            {"<< Редактировать (press releases), Нет", "N17", "edtTitle_8", "fmaterials", "fmaterial_title", "tbMaterialEdit",
             core::Kind::Forums, false},
            {"Новое (press releases), Да", "N17", "edtTitle_8", "fmaterials", "fmaterial_title", "tbMaterialNew",
             core::Kind::Forums, true},
            {"<<Редактировать письмо, Да", "N20", "edtSubject", "omaterials", "omaterial_subject", "ToolButton1",
             core::Kind::Contacts, true},
            {"<<Редактировать письмо, Нет", "N20", "edtSubject", "omaterials", "omaterial_subject", "ToolButton1",
             core::Kind::Contacts, false},
        };
        for (const auto &r : rows)
            QTest::newRow(r.row) << QString::fromLatin1(r.open) << QString::fromLatin1(r.field) << QString::fromLatin1(r.table)
                                 << QString::fromLatin1(r.column) << QString::fromLatin1(r.command) << static_cast<int>(r.kind)
                                 << r.answer;
    }
    void commandOverItsTabsEditAsks()
    {
        QFETCH(QString, open);
        QFETCH(QString, field);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, command);
        QFETCH(int, kind);
        QFETCH(bool, answer);
        ScriptedPrompt p;
        trigger(open.toLatin1().constData());
        auto *edit = ed().findChild<QLineEdit *>(field);
        QVERIFY(edit);
        const QString prefix = table.chopped(1) + QLatin1Char('_');
        // The material the tab shows: the project's software version, or "Alpha".
        const QString name = table == QLatin1String("smaterials") ? QStringLiteral("Основная версия") : QStringLiteral("Alpha");
        const auto storedValue = [&] {
            return one(QStringLiteral("SELECT %1 FROM %2 WHERE %3name='%4' AND %3project_id=%5")
                           .arg(column, table, prefix, name)
                           .arg(m_a));
        };
        const QString before = storedValue();
        QCOMPARE(edit->text(), before);
        typeInto(edit, QStringLiteral(" typed"));
        b().ctx.setCurrentKind(static_cast<core::Kind>(kind));
        b().ctx.setCurrentMaterialName(name);

        p.answers = {answer};
        p.inputs = {std::nullopt}; // "Новое": the name is not given
        if (auto *button = child<QToolButton>(command.toLatin1().constData()))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            trigger(command.toLatin1().constData());
        QCOMPARE(p.questions, QStringList{kSavePrompt});
        const QString after = answer ? before + QStringLiteral(" typed") : before;
        QCOMPARE(storedValue(), after);
        QCOMPARE(edit->text(), after);
        QVERIFY(!ed().MaterialChanged);
        QVERIFY(!ed().hasEdits(child<QTabWidget>("pcMaterials")->currentIndex()));
        QVERIFY(p.messages.isEmpty());
    }

    // The main window's commands while the site tab holds an edit: those that
    // load the site tab ask first; those that load another tab leave the
    // edit on its tab, pending, so that going back shows it and closing asks.
    void mainWindowCommandsOverASiteEdit_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("asks");
        QTest::newRow("Описания сайта...") << QStringLiteral("N2") << true;
        QTest::newRow("Объявления для досок объявления...") << QStringLiteral("N40") << true;
        QTest::newRow("<< Редактировать (site descriptions)") << QStringLiteral("tbMaterialEdit") << true;
        QTest::newRow("Новое (site descriptions)") << QStringLiteral("tbMaterialNew") << true;
        QTest::newRow("Объявления для форумов...") << QStringLiteral("N17") << false;
        QTest::newRow("Софт описание...") << QStringLiteral("N4") << false;
        QTest::newRow("<<Редактировать письмо") << QStringLiteral("ToolButton1") << false;
    }
    void mainWindowCommandsOverASiteEdit()
    {
        QFETCH(QString, command);
        QFETCH(bool, asks);
        const TabOf t = kTabs.value(QStringLiteral("site"));
        ScriptedPrompt p;
        trigger("N2");
        typeInto(child<QLineEdit>("edtTitle50_2"), QStringLiteral(" typed"));
        b().ctx.setCurrentKind(core::Kind::Catalogs);
        b().ctx.setCurrentMaterialName(QStringLiteral("Alpha"));

        p.answers = {true};
        p.inputs = {std::nullopt}; // "Новое": the name is not given
        if (auto *button = child<QToolButton>(command.toLatin1().constData()))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            trigger(command.toLatin1().constData());
        if (asks) {
            QCOMPARE(p.questions, QStringList{kSavePrompt});
            QCOMPARE(stored(t, QStringLiteral("Alpha")), QStringLiteral("Alpha stored typed"));
            QVERIFY(!ed().MaterialChanged);
            return;
        }
        QVERIFY(p.questions.isEmpty());
        QVERIFY(child<QTabWidget>("pcMaterials")->currentIndex() != TfrmProjectMaterials::SiteTab);
        // Back on the site tab, the edit is there, still pending.
        clickTab(TfrmProjectMaterials::SiteTab);
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(child<QLineEdit>("edtTitle50_2")->text(), QStringLiteral("Alpha stored typed"));
        QVERIFY(ed().MaterialChanged);
        // Closing asks once; "Да" saves it.
        ed().close();
        QCOMPARE(p.questions, QStringList{kSavePrompt});
        QCOMPARE(stored(t, QStringLiteral("Alpha")), QStringLiteral("Alpha stored typed"));
    }

    // A save refused on leaving a tab keeps the edits on it, pending: going
    // back shows them, not the stored row; the list stays on their entry
    // when it is moved and the save is refused again.
    void refusedSaveKeepsTheEdits_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("changed by another copy, Нет") << QStringLiteral("changed");
        QTest::newRow("value too long") << QStringLiteral("long");
        QTest::newRow("row deleted meanwhile") << QStringLiteral("deleted");
    }
    void refusedSaveKeepsTheEdits()
    {
        QFETCH(QString, reason);
        ScriptedPrompt p;
        SecondCopy other(db());
        QVERIFY2(other.ok(), qPrintable(other.error()));
        trigger("N2");
        const QString id = QString::number(ed().loaded(TfrmProjectMaterials::SiteTab).id);
        QString typed = QStringLiteral("Alpha stored typed");
        typeInto(child<QLineEdit>("edtTitle50_2"), QStringLiteral(" typed"));
        // Each refusal answers the unsaved-edit question with "Да".
        QList<bool> answers{true};
        if (reason == QLatin1String("changed")) {
            QVERIFY(other.exec(QStringLiteral("UPDATE cmaterials SET cmaterial_title50='theirs' WHERE cmaterial_id=") + id));
            answers << false; // do not write over their change
        } else if (reason == QLatin1String("long")) {
            typed = QString(40000, QChar(0x0436));
            child<QLineEdit>("edtTitle_2")->setFocus();
            child<QLineEdit>("edtTitle_2")->setText(typed); // pasted
        } else {
            QVERIFY(other.exec(QStringLiteral("DELETE FROM cmaterials WHERE cmaterial_id=") + id));
        }
        QLineEdit *field = reason == QLatin1String("long") ? child<QLineEdit>("edtTitle_2") : child<QLineEdit>("edtTitle50_2");

        p.answers = answers;
        clickTab(TfrmProjectMaterials::ForumTab);
        QCOMPARE(p.questions.first(), kSavePrompt);
        QCOMPARE(p.messages.size(), reason == QLatin1String("changed") ? 0 : 1);
        clickTab(TfrmProjectMaterials::SiteTab);
        QCOMPARE(field->text(), typed);
        QVERIFY(ed().MaterialChanged);
        QCOMPARE(child<QComboBox>("cbCMaterials")->currentText(), QStringLiteral("Alpha"));

        // The list moved by a key: the save refused again, the list back on
        // the entry the edits belong to.
        const qsizetype asked = p.questions.size();
        p.answers = answers;
        child<QComboBox>("cbCMaterials")->setFocus();
        QTest::keyClick(child<QComboBox>("cbCMaterials"), Qt::Key_Down);
        QCOMPARE(p.questions.size(), asked + answers.size());
        QCOMPARE(child<QComboBox>("cbCMaterials")->currentText(), QStringLiteral("Alpha"));
        QCOMPARE(field->text(), typed);
        QVERIFY(ed().MaterialChanged);

        // "Нет" drops them; the list goes on.
        p.answers = {false};
        QTest::keyClick(child<QComboBox>("cbCMaterials"), Qt::Key_Down);
        QCOMPARE(child<QComboBox>("cbCMaterials")->currentText(), QStringLiteral("Beta"));
        QCOMPARE(child<QLineEdit>("edtTitle50_2")->text(), QStringLiteral("Beta stored"));
        QVERIFY(!ed().MaterialChanged);
    }

    // The software page's description texts and keywords are edits of the
    // page: another project chosen in the list asks about them; "Да" writes
    // them into the project left, "Нет" drops them.
    void projectChangeAsksForSoftwareTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("answer");
        QTest::newRow("keywords, Да") << QStringLiteral("edtKeywords1") << QStringLiteral("smaterial_Keywords_English") << true;
        QTest::newRow("keywords, Нет") << QStringLiteral("edtKeywords1") << QStringLiteral("smaterial_Keywords_English") << false;
        QTest::newRow("45-character description, Да")
            << QStringLiteral("edt45Description1") << QStringLiteral("smaterial_Description45_English") << true;
        QTest::newRow("program name, Да") << QStringLiteral("edtName1") << QStringLiteral("smaterial_softname") << true;
    }
    void projectChangeAsksForSoftwareTexts()
    {
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(bool, answer);
        ScriptedPrompt p;
        trigger("N4");
        auto *edit = ed().findChild<QLineEdit *>(field);
        QVERIFY(edit);
        const QString before = edit->text();
        typeInto(edit, QStringLiteral(" typed"));
        p.answers = {answer};
        // Project Б, the entry below project А, chosen with the arrow key.
        QComboBox *projects = b().main->cbProjects;
        QCOMPARE(projects->currentText(), QStringLiteral("Проект А"));
        QCOMPARE(projects->itemText(projects->currentIndex() + 1), QStringLiteral("Проект Б"));
        projects->setFocus();
        QTest::keyClick(projects, Qt::Key_Down);
        QCOMPARE(p.questions, QStringList{kSavePrompt});
        QCOMPARE(one(QStringLiteral("SELECT %1 FROM smaterials WHERE smaterial_project_id=%2").arg(column).arg(m_a)),
                 answer ? before + QStringLiteral(" typed") : before);
        QCOMPARE(b().ctx.CurrentProjectId(), m_b);
        QCOMPARE(child<QLineEdit>("edtName1")->text(), QStringLiteral("Программа Б"));
    }

    // A project change whose save is refused keeps the project and the edits.
    void refusedSaveKeepsTheProject()
    {
        ScriptedPrompt p;
        SecondCopy other(db());
        QVERIFY2(other.ok(), qPrintable(other.error()));
        trigger("N2");
        typeInto(child<QLineEdit>("edtTitle50_2"), QStringLiteral(" typed"));
        QVERIFY(other.exec(QStringLiteral("UPDATE cmaterials SET cmaterial_title50='theirs' WHERE cmaterial_id=")
                           + QString::number(ed().loaded(TfrmProjectMaterials::SiteTab).id)));
        p.answers = {true, false};
        QVERIFY(b().choose(m_b));
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(b().ctx.CurrentProjectId(), m_a);
        QCOMPARE(b().main->cbProjects->currentText(), QStringLiteral("Проект А"));
        QCOMPARE(child<QLineEdit>("edtTitle50_2")->text(), QStringLiteral("Alpha stored typed"));
        QVERIFY(ed().MaterialChanged);
        // "Нет" then drops them and the project changes.
        p.answers = {false};
        QVERIFY(b().choose(m_b));
        QCOMPARE(b().ctx.CurrentProjectId(), m_b);
        QCOMPARE(child<QLineEdit>("edtTitle50_2")->text(), QStringLiteral("Б"));
    }

    // The description language list moved by a key over edited texts whose
    // save is refused: the list goes back to the language the texts are in.
    void refusedLanguageSwitchKeepsTheLanguage()
    {
        ScriptedPrompt p;
        SecondCopy other(db());
        QVERIFY2(other.ok(), qPrintable(other.error()));
        trigger("N4");
        QCOMPARE(child<QComboBox>("cmbDescLanguage1")->currentText(), QStringLiteral("English"));
        typeInto(child<QLineEdit>("edtKeywords1"), QStringLiteral(" typed"));
        QVERIFY(other.exec(QStringLiteral("UPDATE smaterials SET smaterial_Keywords_English='theirs' WHERE smaterial_id=")
                           + QString::number(ed().loaded(TfrmProjectMaterials::SoftTab).id)));
        p.answers = {true, false};
        child<QComboBox>("cmbDescLanguage1")->setFocus();
        QTest::keyClick(child<QComboBox>("cmbDescLanguage1"), Qt::Key_Down);
        QCOMPARE(p.questions.first(), kSaveDescriptions);
        QCOMPARE(child<QLineEdit>("edtKeywords1")->text(), QStringLiteral("en kw typed"));
        QCOMPARE(child<QComboBox>("cmbDescLanguage1")->currentText(), QStringLiteral("English"));
        QCOMPARE(ed().CurrentDescLanguage, QStringLiteral("English"));
    }

    // The program's end asks about the editor's pending edits; a refused
    // save keeps the program running with them.
    void exitAsks()
    {
        ScriptedPrompt p;
        trigger("N17");
        typeInto(child<QLineEdit>("edtTitle_8"), QStringLiteral(" typed"));
        QVERIFY(db().exec(QStringLiteral("RENAME TABLE fmaterials TO fmaterials_away")));
        p.answers = {true};
        QVERIFY(!b().main->close());
        QCOMPARE(p.questions, QStringList{kSavePrompt});
        QCOMPARE(child<QLineEdit>("edtTitle_8")->text(), QStringLiteral("Alpha stored typed"));
        QVERIFY(db().exec(QStringLiteral("RENAME TABLE fmaterials_away TO fmaterials")));
        p.answers = {true};
        QVERIFY(b().main->close());
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(stored(kTabs.value(QStringLiteral("press release")), QStringLiteral("Alpha")),
                 QStringLiteral("Alpha stored typed"));
    }
};

QTEST_MAIN(TestMaterialsGuard)
#include "tst_materialsguard.moc"
