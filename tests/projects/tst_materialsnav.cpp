// The main window's side of the materials against a real database: the
// active press release and letter, the commands that open the editor, and the
// rename and delete of the active press release.
#include "bench.h"
#include "projects/materialsnavigation.h"
#include "projects/tfrmprojectmaterials.h"
#include "projects/tfrmprojectmaterials_fields.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "workbench/navigator.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>

using namespace qv;
using namespace qv::projects;
using qv::test::Bench;
using qv::test::chooseAction;
using qv::test::chooseInDropDown;
using qv::test::clickButton;
using qv::test::comboItems;
using qv::test::named;
using qv::test::ScriptedPrompt;
using qv::test::TestDb;

class TestMaterialsNav : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Bench> m_bench;
    int m_a = 0;
    int m_f1 = 0, m_f2 = 0, m_o1 = 0, m_o2 = 0;

    TestDb &db() { return *m_db; }
    Bench &b() { return *m_bench; }
    TfrmProjectMaterials &ed() { return *m_bench->editor; }
    MaterialsNavigation &nav() { return *m_bench->main->materials; }
    // The editor's widgets, by their names.
    template <class T = QWidget>
    T *editors(const char *name)
    {
        return named<T>(&ed(), name);
    }
    QString one(const QString &sql) { return db().scalar(sql); }

    // Selects a node of the forums branch below its top node, as a click on
    // it would, without the navigator's own reaction.
    void selectForumsChild()
    {
        QTreeWidget *tree = b().main->trvFilters;
        QTreeWidgetItem *forums = tree->topLevelItem(2);
        if (forums->childCount() == 0)
            forums->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("раздел")}));
        const QSignalBlocker block(tree);
        tree->setCurrentItem(forums->child(0));
    }
    // The main window's commands, by their names.
    void click(const char *button) { clickButton(b().main.get(), button); }
    void choose(const char *item) { chooseAction(b().main.get(), item); }
    // A left click on a top node of the navigator (the window shown).
    void clickTop(int index)
    {
        QTreeWidget *tree = b().main->trvFilters;
        QTreeWidgetItem *node = b().main->navigator->top(index);
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TestDb>(TestDb::WithSeed);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        m_bench = std::make_unique<Bench>();
        m_a = b().addProject(QStringLiteral("Проект"));
        const int other = b().addProject(QStringLiteral("Другой"));
        // Ids of one table do not tell anything about another's.
        m_o1 = b().addMaterial(QStringLiteral("omaterials"), QStringLiteral("Письмо 1"), m_a);
        m_o2 = b().addMaterial(QStringLiteral("omaterials"), QStringLiteral("Письмо 2"), m_a,
                               QStringLiteral("omaterial_subject='тема 2'"));
        b().addMaterial(QStringLiteral("fmaterials"), QStringLiteral("Пресс 1"), other);
        m_f1 = b().addMaterial(QStringLiteral("fmaterials"), QStringLiteral("Пресс 1"), m_a);
        m_f2 = b().addMaterial(QStringLiteral("fmaterials"), QStringLiteral("Пресс 2"), m_a,
                               QStringLiteral("fmaterial_title='тема пресс 2'"));
        b().addMaterial(QStringLiteral("cmaterials"), QStringLiteral("Первое"), m_a);
        b().addMaterial(QStringLiteral("cmaterials"), QStringLiteral("Второе"), m_a,
                        QStringLiteral("cmaterial_title='второе описание'"));
        QVERIFY(b().choose(m_a));
    }
    void cleanup()
    {
        m_bench.reset();
        m_db.reset();
    }

    void mainListsDriveTheActiveMaterial()
    {
        ScriptedPrompt p;
        // The navigator asks the lists when a branch is entered.
        QVERIFY(b().main->navigator);
        b().main->show();
        QVERIFY(QTest::qWaitForWindowExposed(b().main.get()));
        b().main->cbFMaterials->setCurrentIndex(1);
        clickTop(workbench::TopForums);
        QCOMPARE(b().ctx.CurrentMaterialId(), m_f2);
        b().main->cbOMaterials->setCurrentIndex(1);
        clickTop(workbench::TopContacts);
        QCOMPARE(b().ctx.CurrentMaterialId(), m_o2);

        QVERIFY(chooseInDropDown(b().main->cbFMaterials, 1));
        QCOMPARE(b().ctx.CurrentMaterialId(), m_f2);
        QCOMPARE(b().ctx.CurrentMaterialName(), QStringLiteral("Пресс 2"));
        QCOMPARE(nav().activePressRelease()->id, m_f2);
        QVERIFY(chooseInDropDown(b().main->cbOMaterials, 1));
        QCOMPARE(b().ctx.CurrentMaterialId(), m_o2);
        QCOMPARE(nav().activeLetter()->id, m_o2);
        // The press release with the first name of this project, not of another.
        QVERIFY(chooseInDropDown(b().main->cbFMaterials, 0));
        QCOMPARE(b().ctx.CurrentMaterialId(), m_f1);

        // Two press releases of one name stay apart.
        const int twin = b().addMaterial(QStringLiteral("fmaterials"), QStringLiteral("Пресс 1"), m_a);
        QVERIFY(b().choose(m_a));
        QVERIFY(chooseInDropDown(b().main->cbFMaterials, 2));
        QCOMPARE(b().ctx.CurrentMaterialId(), twin);

        // An empty list: no name, the id stays.
        b().main->cbFMaterials->clear();
        clickTop(workbench::TopForums);
        QVERIFY(b().ctx.CurrentMaterialName().isEmpty());
        QCOMPARE(b().ctx.CurrentMaterialId(), twin);
        QVERIFY(!nav().activePressRelease());
        QVERIFY(p.messages.isEmpty());
    }

    // From the start, before any click in the navigator, the caption beside
    // the press release list names that list.
    void captionNamesTheActiveList()
    {
        QCOMPARE(comboItems(b().main->cbFMaterials), (QStringList{QStringLiteral("Пресс 1"), QStringLiteral("Пресс 2")}));
        QCOMPARE(named<QLabel>(b().main.get(), "pnlMaterialName")->text(), QStringLiteral(" Активное объявление:"));
    }

    void renameTheActivePressRelease()
    {
        ScriptedPrompt p;
        QVERIFY(chooseInDropDown(b().main->cbFMaterials, 1));
        // The editor loads a letter: the active press release stays.
        choose("N20");
        auto *letters = editors<QComboBox>("cbOMaterials");
        QVERIFY(chooseInDropDown(letters, letters->currentIndex()));
        QCOMPARE(b().ctx.CurrentMaterialId(), m_o1);

        // Only with a node below a top node.
        {
            const QSignalBlocker block(b().main->trvFilters);
            b().main->trvFilters->setCurrentItem(b().main->trvFilters->topLevelItem(2));
        }
        choose("MenuItem1");
        QVERIFY(p.inputCaptions.isEmpty());

        selectForumsChild();
        // Cancel renames nothing; an empty name is refused.
        p.inputs = {std::nullopt, QString()};
        choose("MenuItem1");
        choose("MenuItem1");
        QCOMPARE(p.inputCaptions, (QStringList{QStringLiteral("Переименование названия пресс-релиза для форумов"),
                                               QStringLiteral("Переименование названия пресс-релиза для форумов")}));
        QCOMPARE(p.messages, QStringList{QStringLiteral("Название пресс-релиза для форумов не должно быть пустым!")});
        QCOMPARE(one(QStringLiteral("SELECT fmaterial_name FROM fmaterials WHERE fmaterial_id=") + QString::number(m_f2)),
                 QStringLiteral("Пресс 2"));

        // A new name (a duplicate is allowed) goes to the active press release.
        const QString name = QStringLiteral("Пресс \"1\" 'новый' \\");
        p.inputs = {name, QStringLiteral("Пресс 1")};
        choose("MenuItem1");
        QCOMPARE(one(QStringLiteral("SELECT fmaterial_name FROM fmaterials WHERE fmaterial_id=") + QString::number(m_f2)), name);
        QCOMPARE(one(QStringLiteral("SELECT fmaterial_name FROM fmaterials WHERE fmaterial_id=") + QString::number(m_f1)),
                 QStringLiteral("Пресс 1"));
        // Not the press release that happens to carry the loaded letter's id.
        QCOMPARE(one(QStringLiteral("SELECT fmaterial_name FROM fmaterials WHERE fmaterial_id=") + QString::number(m_o1)),
                 QStringLiteral("Пресс 1"));
        QCOMPARE(comboItems(b().main->cbFMaterials), (QStringList{QStringLiteral("Пресс 1"), name}));
        QCOMPARE(comboItems(editors<QComboBox>("cbFMaterials")), (QStringList{QStringLiteral("Пресс 1"), name}));
        QCOMPARE(b().main->cbFMaterials->currentText(), name);
        choose("MenuItem1");
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM fmaterials WHERE fmaterial_name='Пресс 1' AND "
                                    "fmaterial_project_id=")
                     + QString::number(m_a)),
                 QStringLiteral("2"));
        QCOMPARE(p.messages.size(), 1);
        // No project chosen: nothing to rename.
        b().main->cbFMaterials->clear();
        choose("MenuItem1");
        QCOMPARE(p.inputCaptions.size(), 4);
    }

    // A new name longer than the name column is refused with the field and
    // the limit named; the press release keeps its name everywhere.
    void renameRefusesATooLongName()
    {
        ScriptedPrompt p;
        QVERIFY(chooseInDropDown(b().main->cbFMaterials, 1));
        selectForumsChild();
        p.inputs = {QString(256, QChar(0x0436))};
        choose("MenuItem1");
        QVERIFY(p.inputs.isEmpty());
        QCOMPARE(p.messages, QStringList{QStringLiteral("Текст в поле \"Введите новое название пресс-релиза для форумов\" "
                                                        "слишком длинный: база данных хранит в нём не больше 255 символов. "
                                                        "Сократите текст; ничего не записано.")});
        QCOMPARE(one(QStringLiteral("SELECT fmaterial_name FROM fmaterials WHERE fmaterial_id=") + QString::number(m_f2)),
                 QStringLiteral("Пресс 2"));
        QCOMPARE(comboItems(b().main->cbFMaterials), (QStringList{QStringLiteral("Пресс 1"), QStringLiteral("Пресс 2")}));
        QCOMPARE(b().ctx.CurrentMaterialName(), QStringLiteral("Пресс 2"));
    }

    void deleteTheActivePressRelease()
    {
        ScriptedPrompt p;
        QVERIFY(chooseInDropDown(b().main->cbFMaterials, 1));
        choose("N17");
        QVERIFY(chooseInDropDown(editors<QComboBox>("cbFMaterials"), 1));
        selectForumsChild();
        p.answers = {false};
        choose("MenuItem3");
        QCOMPARE(p.questions,
                 QStringList{QStringLiteral("Вы действительно хотите удалить пресс-релиз для форумов:\"Пресс 2\"?")});
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM fmaterials")), QStringLiteral("3"));

        p.answers = {true};
        choose("MenuItem3");
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM fmaterials WHERE fmaterial_id=") + QString::number(m_f2)),
                 QStringLiteral("0"));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM fmaterials")), QStringLiteral("2"));
        QCOMPARE(comboItems(b().main->cbFMaterials), QStringList{QStringLiteral("Пресс 1")});
        QCOMPARE(comboItems(editors<QComboBox>("cbFMaterials")), QStringList{QStringLiteral("Пресс 1")});
        // The editor showed the deleted one: it holds no row now.
        QVERIFY(!ed().loaded(TfrmProjectMaterials::ForumTab).isLoaded());
        QCOMPARE(b().ctx.CurrentMaterialId(), m_f1);
        QCOMPARE(b().ctx.CurrentMaterialName(), QStringLiteral("Пресс 1"));

        p.answers = {true};
        choose("MenuItem3");
        QVERIFY(comboItems(b().main->cbFMaterials).isEmpty());
        QVERIFY(b().ctx.CurrentMaterialName().isEmpty());
        QCOMPARE(b().ctx.CurrentMaterialId(), 0);
        // The other project's press release of the same name stays.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM fmaterials")), QStringLiteral("1"));
        // Nothing active: nothing asked.
        choose("MenuItem3");
        QCOMPARE(p.questions.size(), 3);
    }

    void editAndNewByKind()
    {
        ScriptedPrompt p;
        // No active material: nothing.
        b().ctx.setCurrentMaterialName(QString());
        click("tbMaterialEdit");
        QVERIFY(!ed().isVisible());

        b().ctx.setCurrentKind(core::Kind::Forums);
        QVERIFY(chooseInDropDown(b().main->cbFMaterials, 1));
        click("tbMaterialEdit");
        QVERIFY(ed().isVisible());
        QCOMPARE(editors<QTabWidget>("pcMaterials")->currentIndex(), 2);
        QCOMPARE(editors<QComboBox>("cbFMaterials")->currentText(), QStringLiteral("Пресс 2"));
        QCOMPARE(editors<QLineEdit>("edtTitle_8")->text(), QStringLiteral("тема пресс 2"));

        b().ctx.setCurrentKind(core::Kind::Catalogs);
        b().ctx.setCurrentMaterialName(QStringLiteral("Второе"));
        click("tbMaterialEdit");
        QCOMPARE(editors<QTabWidget>("pcMaterials")->currentIndex(), 1);
        QCOMPARE(editors<QLineEdit>("edtTitle_2")->text(), QStringLiteral("второе описание"));

        // The contacts branch keeps the tab.
        b().ctx.setCurrentKind(core::Kind::Contacts);
        click("tbMaterialEdit");
        QCOMPARE(editors<QTabWidget>("pcMaterials")->currentIndex(), 1);

        // New by kind: forums makes a press release, contacts nothing.
        p.inputs = {QStringLiteral("С кнопки")};
        b().ctx.setCurrentKind(core::Kind::Forums);
        click("tbMaterialNew");
        QCOMPARE(p.inputCaptions, QStringList{QStringLiteral("Создание нового объявления")});
        QCOMPARE(editors<QTabWidget>("pcMaterials")->currentIndex(), 2);
        QCOMPARE(editors<QComboBox>("cbFMaterials")->currentText(), QStringLiteral("С кнопки"));
        b().ctx.setCurrentKind(core::Kind::Contacts);
        click("tbMaterialNew");
        QCOMPARE(p.inputCaptions.size(), 1);

        // The contacts tool bar: the active letter, and a new letter.
        QVERIFY(chooseInDropDown(b().main->cbOMaterials, 1));
        click("ToolButton1");
        QCOMPARE(editors<QTabWidget>("pcMaterials")->currentIndex(), 3);
        QCOMPARE(editors<QComboBox>("cbOMaterials")->currentText(), QStringLiteral("Письмо 2"));
        QCOMPARE(editors<QLineEdit>("edtSubject")->text(), QStringLiteral("тема 2"));
        p.inputs = {QStringLiteral("Третье письмо")};
        click("ToolButton19");
        QCOMPARE(b().main->cbOMaterials->currentText(), QStringLiteral("Третье письмо"));
        QCOMPARE(editors<QComboBox>("cbOMaterials")->currentText(), QStringLiteral("Третье письмо"));

        // The fill menu's new description: the editor on tab 1, asked for a name.
        p.inputs = {QStringLiteral("Из меню")};
        QCOMPARE(b().main->pmFill->actions().constFirst()->data().toString(), QStringLiteral("Новое описание..."));
        b().main->pmFill->actions().constFirst()->trigger();
        QCOMPARE(editors<QTabWidget>("pcMaterials")->currentIndex(), 1);
        QCOMPARE(p.inputCaptions.constLast(), QStringLiteral("Создание нового описания"));
        QCOMPARE(editors<QComboBox>("cbCMaterials")->currentText(), QStringLiteral("Из меню"));
        QCOMPARE(b().main->pmFill->actions().constLast()->data().toString(), QStringLiteral("Из меню"));
        QVERIFY(p.messages.isEmpty());
    }

    void projectChoiceCollapsesTheNavigator()
    {
        ScriptedPrompt p;
        QTreeWidget *tree = b().main->trvFilters;
        QVERIFY(tree->topLevelItemCount() >= 6);
        {
            const QSignalBlocker block(tree);
            for (int i = 0; i < 6; ++i)
                tree->topLevelItem(i)->setExpanded(true);
        }
        QVERIFY(b().choose(m_a));
        for (int i = 0; i < 6; ++i)
            QVERIFY(!tree->topLevelItem(i)->isExpanded());
        // Without the navigator the tree is collapsed all the same, subtrees too.
        QObject::disconnect(tree, nullptr, b().main->navigator, nullptr);
        b().main->navigator = nullptr;
        tree->clear();
        auto *top = new QTreeWidgetItem(tree, QStringList{QStringLiteral("верх")});
        auto *mid = new QTreeWidgetItem(top, QStringList{QStringLiteral("середина")});
        new QTreeWidgetItem(mid, QStringList{QStringLiteral("низ")});
        top->setExpanded(true);
        mid->setExpanded(true);
        QVERIFY(b().choose(m_a));
        QVERIFY(!top->isExpanded());
        QVERIFY(!mid->isExpanded());
        // The browser goes to the maker's start page.
        QTRY_COMPARE(b().main->Web->url().path(), QStringLiteral("/program3_start.php"));
    }
};

QTEST_MAIN(TestMaterialsNav)
#include "tst_materialsnav.moc"
