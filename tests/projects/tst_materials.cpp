// The materials editor against a real database: each tab's round trip, new
// and copy, the duplicate names, the unsaved-edit prompt and the rule that a
// tab writes only into the row it loaded.
#include "bench.h"
#include "projects/tfrmprojectmaterials.h"
#include "projects/tfrmprojectmaterials_fields.h"
#include "support/scriptedprompt.h"
#include "support/secondcopy.h"
#include "support/testdb.h"
#include "support/widgets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace qv;
using namespace qv::projects;
using qv::test::Bench;
using qv::test::chooseAction;
using qv::test::chooseInDropDown;
using qv::test::clickButton;
using qv::test::comboItems;
using qv::test::menuKeys;
using qv::test::named;
using qv::test::openAndShutDropDown;
using qv::test::ScriptedPrompt;
using qv::test::SecondCopy;
using qv::test::TestDb;

namespace {
// The question the editor asks when unsaved edits would be lost. The tests compare
// ScriptedPrompt::questions with it character for character, so any change to the editor's wording
// must be made here too.
const QString kSavePrompt = QStringLiteral("Вы не сохранили редактирования материала. Сохранить редактирование?");
// The question before a save writes over another copy's change, naming the
// field that copy changed.
QString changedMeanwhile(const QString &field)
{
    // Builds the one-field form of the overwrite question: the base question, a line feed, then
    // the sentence naming the single changed field in double quotes. With two changed fields the
    // editor uses a plural wording, which siteDescriptionChangedByAnotherCopy spells out in full,
    // so use this helper only where exactly one field differs.
    return QStringLiteral("Запись изменена в базе после того, как вы её открыли. Записать ваши изменения поверх?\n"
                          "В другой копии программы изменено поле \"")
           + field + QStringLiteral("\"; его значение в базе будет заменено значением из этого окна.");
}

// Cyrillic, both quotes, backslashes (one before a blank), an ampersand.
QString tricky(const QString &what) { return what + QStringLiteral(" «Ёж» \"двойные\" 'одинарные' \\ обратная\\\\ & конец"); }
// Several lines, with CR LF as stored.
QString lines(const QString &what) { return what + QStringLiteral("\r\nвторая \"строка\" \\n\r\n\r\n\tчетвёртая 'x'\\"); }

// Joins column values with '|', the form in which db().rows returns each row. For example,
// row({"a", ""}) gives "a|", matching a row whose second column is empty. None of the values the
// tests store contain '|', so the joined form stays unambiguous.
QString row(const QStringList &values) { return values.join(QLatin1Char('|')); }
} // namespace

// Each private slot is one test. Qt Test runs init before each slot and cleanup after it, so every
// test starts from a freshly seeded database, a new bench and project A chosen.
class TestMaterials : public QObject {
    Q_OBJECT
private:
    // Owns the test database. It is created first in init and released last in cleanup.
    std::unique_ptr<TestDb> m_db;
    // Owns the bench: the main window, the shared context (ctx) and the materials editor, all
    // built over m_db.
    std::unique_ptr<Bench> m_bench;
    // Ids of the two projects that init creates. Both hold materials with the same names, so a
    // write into the wrong project's row shows up as a changed value under the other id.
    int m_a = 0;
    int m_b = 0;

    // These accessors dereference without a check, so they are valid only between init and
    // cleanup.
    TestDb &db() { return *m_db; }
    Bench &b() { return *m_bench; }
    TfrmProjectMaterials &ed() { return *m_bench->editor; }
    // Returns the first column of the first row as text. Counts come back as strings such as "3",
    // and an empty string is read as "no row found".
    QString one(const QString &sql) { return db().scalar(sql); }
    // The editor's widgets, by their names.
    template <class T>
    T *widget(const char *name)
    {
        // Finds the editor's child widget by object name through named<T>. The names must match
        // the editor's widget names exactly.
        return named<T>(&ed(), name);
    }
    MaterialLineEdit *line(const char *name) { return widget<MaterialLineEdit>(name); }
    MaterialMemo *memo(const char *name) { return widget<MaterialMemo>(name); }
    MaterialList *list(const char *name) { return widget<MaterialList>(name); }
    // The editor's tab widget. The tests use tab indexes 0 to 3, and index 3 is the letters' tab.
    QTabWidget *tabs() { return widget<QTabWidget>("pcMaterials"); }
    // Both helpers go through the widgets as a user would, so the editor's own handlers run,
    // including the unsaved-edit question on a tab change.
    void click(const char *button) { clickButton(&ed(), button); }
    void showTab(int tab) { qv::test::clickTab(&ed(), "pcMaterials", tab); }
    // The entry the list shows, chosen again in its drop-down; false when
    // the list stayed shut.
    bool chooseShown(const char *name)
    {
        MaterialList *l = list(name);
        // Choosing the already-current index again still goes through the list's choose handling.
        // That reloads the entry, or asks first when edits are pending, so the tests can trigger a
        // reload without changing the selection.
        return chooseInDropDown(l, l->currentIndex());
    }

private Q_SLOTS:
    void init()
    {
        // WithSeed fills the tables the editor needs. QVERIFY2 stops the test at once with the
        // database's error text if setup failed.
        m_db = std::make_unique<TestDb>(TestDb::WithSeed);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        m_bench = std::make_unique<Bench>();
        m_a = b().addProject(QStringLiteral("Проект А"), QStringLiteral("http://a.ru"));
        m_b = b().addProject(QStringLiteral("Проект Б"), QStringLiteral("http://b.ru"));
        // Both projects have materials of the same names.
        for (int p : {m_a, m_b}) {
            // One site description, one press release and one letter per project. Each has a known
            // starting value ('исходный') that the tests use to detect writes.
            b().addMaterial(QStringLiteral("cmaterials"), QStringLiteral("Основное описание"), p,
                            QStringLiteral("cmaterial_title='исходный'"));
            b().addMaterial(QStringLiteral("fmaterials"), QStringLiteral("Основной пресс-релиз"), p,
                            QStringLiteral("fmaterial_title='исходный', fmaterial_burl='http://back'"));
            b().addMaterial(QStringLiteral("omaterials"), QStringLiteral("Основное письмо"), p,
                            QStringLiteral("omaterial_subject='исходный'"));
        }
        // The later tests assume project A is current when they begin.
        QVERIFY(b().choose(m_a));
    }
    void cleanup()
    {
        // The bench is released before the database it was built on.
        m_bench.reset();
        m_db.reset();
    }

    // Round trip of every site-description field: type the values, save, read each column back,
    // then reload and check what is shown.
    void siteDescriptionRoundTrip()
    {
        ScriptedPrompt p;
        // The N2 command opens the editor on tab 1, loads the listed description and makes it the
        // active material.
        chooseAction(b().main.get(), "N2");
        QCOMPARE(tabs()->currentIndex(), 1);
        QCOMPARE(line("edtTitle_2")->text(), QStringLiteral("исходный"));
        const int id = list("cbCMaterials")->currentData().toInt();
        QCOMPARE(b().ctx.CurrentMaterialId(), id);
        // A freshly loaded tab has no pending edits.
        QVERIFY(!ed().MaterialChanged);

        SiteDescription d;
        // tricky() and lines() cover quotes, backslashes, an ampersand, CR LF and tabs. Any
        // escaping slip on the way to SQL or back would change the stored text.
        d.url = tricky(QStringLiteral("url"));
        d.burl = tricky(QStringLiteral("burl"));
        d.categories = QStringLiteral("книги, музыка,кино");
        d.fio = QStringLiteral("Иванов Иван \"Иваныч\" \\");
        d.email = tricky(QStringLiteral("mail"));
        d.company = tricky(QStringLiteral("company"));
        d.tel = tricky(QStringLiteral("tel"));
        d.fax = tricky(QStringLiteral("fax"));
        d.city = tricky(QStringLiteral("city"));
        d.country = tricky(QStringLiteral("country"));
        d.address = tricky(QStringLiteral("address"));
        d.title50 = tricky(QStringLiteral("t50"));
        d.title100 = tricky(QStringLiteral("t100"));
        d.title200 = tricky(QStringLiteral("t200"));
        d.title = tricky(QStringLiteral("title"));
        d.description100 = lines(QStringLiteral("d100"));
        d.description250 = lines(QStringLiteral("d250"));
        d.description500 = lines(QStringLiteral("d500"));
        d.description = lines(QStringLiteral("description"));
        d.keywords = QStringLiteral("раз, два,три \\");
        d.keywords500 = QStringLiteral("k500, x");
        d.keywords250 = QStringLiteral("k250,y");
        d.keywords100 = QStringLiteral("k100");
        // The unlimited keywords first (they are copied into the limited
        // ones), then the limited ones of their own.
        memo("memKeywords_2")->setStoredText(d.keywords);
        memo("memKeywords500_2")->setStoredText(d.keywords500);
        memo("memKeywords250_2")->setStoredText(d.keywords250);
        memo("memKeywords100_2")->setStoredText(d.keywords100);
        SiteDescription rest = d;
        line("edtURL_2")->setText(d.url);
        line("edtBURL_2")->setText(d.burl);
        line("edtCategories_2")->setText(d.categories);
        line("edtFIO_2")->setText(d.fio);
        line("edtEMail_2")->setText(d.email);
        line("edtOrganization_2")->setText(d.company);
        line("edtTel_2")->setText(d.tel);
        line("edtFAX_2")->setText(d.fax);
        line("edtCity_2")->setText(d.city);
        line("edtCountry_2")->setText(d.country);
        line("edtAddress_2")->setText(d.address);
        line("edtTitle50_2")->setText(d.title50);
        line("edtTitle100_2")->setText(d.title100);
        line("edtTitle200_2")->setText(d.title200);
        line("edtTitle_2")->setText(d.title);
        memo("memDescription100_2")->setStoredText(d.description100);
        memo("memDescription250_2")->setStoredText(d.description250);
        memo("memDescription500_2")->setStoredText(d.description500);
        memo("memDescription_2")->setStoredText(d.description);
        // The setText and setStoredText calls above set the pending-edit flag.
        QVERIFY(ed().MaterialChanged);

        click("btnCMaterialSave");
        QVERIFY(p.messages.isEmpty());
        // A successful save clears the pending-edit flag.
        QVERIFY(!ed().MaterialChanged);
        const QString where = QStringLiteral(" FROM cmaterials WHERE cmaterial_id=") + QString::number(id);
        QCOMPARE(db().rows(QStringLiteral("SELECT cmaterial_url, cmaterial_burl, cmaterial_categories, cmaterial_fio, "
                                          "cmaterial_email, cmaterial_company, cmaterial_tel, cmaterial_fax, "
                                          "cmaterial_city, cmaterial_country, cmaterial_address")
                           + where),
                 QStringList{
                     row({d.url, d.burl, d.categories, d.fio, d.email, d.company, d.tel, d.fax, d.city, d.country, d.address})});
        QCOMPARE(db().rows(QStringLiteral("SELECT cmaterial_title50, cmaterial_title100, cmaterial_title200, "
                                          "cmaterial_title, cmaterial_description100, cmaterial_description250, "
                                          "cmaterial_description500, cmaterial_description")
                           + where),
                 QStringList{row({d.title50, d.title100, d.title200, d.title, d.description100, d.description250,
                                  d.description500, d.description})});
        // The underscore columns hold the keywords with each comma replaced by a blank. For
        // example, "раз, два,три \" becomes "раз  два три \": ", " turns into two blanks and ","
        // into one. Likewise "k250,y" becomes "k250 y".
        QCOMPARE(db().rows(QStringLiteral("SELECT cmaterial_keywords, cmaterial_keywords500, cmaterial_keywords250, "
                                          "cmaterial_keywords100, cmaterial_keywords_, cmaterial_keywords500_, "
                                          "cmaterial_keywords250_, cmaterial_keywords100_")
                           + where),
                 QStringList{row({d.keywords, d.keywords500, d.keywords250, d.keywords100, QStringLiteral("раз  два три \\"),
                                  QStringLiteral("k500  x"), QStringLiteral("k250 y"), QStringLiteral("k100")})});
        // The full name is split on blanks into three columns, and the third keeps the rest of the
        // text. For example, "Иванов Иван \"Иваныч\" \" gives "Иванов", "Иван" and "\"Иваныч\" \".
        QCOMPARE(db().rows(QStringLiteral("SELECT cmaterial_f, cmaterial_i, cmaterial_o") + where),
                 QStringList{row({QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("\"Иваныч\" \\")})});
        // The other project's description of the same name is untouched.
        QCOMPARE(one(QStringLiteral("SELECT cmaterial_title FROM cmaterials WHERE cmaterial_project_id=") + QString::number(m_b)),
                 QStringLiteral("исходный"));

        // Loading again shows every field as stored; the limited keyword
        // fields show the unlimited keywords (their copy runs last).
        ed().setSiteFields(SiteDescription());
        // Emptying the fields counts as an edit, so re-choosing the entry asks to save. No drops
        // the empty values so the stored row can be loaded.
        p.answers = {false}; // the emptied fields are not kept
        QVERIFY(chooseShown("cbCMaterials"));
        const SiteDescription shown = ed().siteFields();
        QCOMPARE(shown.url, d.url);
        QCOMPARE(shown.fio, d.fio);
        QCOMPARE(shown.title50, d.title50);
        QCOMPARE(shown.description, d.description);
        QCOMPARE(shown.description100, d.description100);
        QCOMPARE(shown.keywords, d.keywords);
        // Both limited fields show the unlimited keywords, not the values typed into them.
        QCOMPARE(shown.keywords500, d.keywords);
        QCOMPARE(shown.keywords100, d.keywords);
        QCOMPARE(shown.address, d.address);
        QVERIFY(!ed().MaterialChanged);
    }

    void pressReleaseRoundTrip()
    {
        ScriptedPrompt p;
        // N17 opens the press-release tab, index 2, with the listed release loaded and active.
        chooseAction(b().main.get(), "N17");
        QCOMPARE(tabs()->currentIndex(), 2);
        QCOMPARE(line("edtTitle_8")->text(), QStringLiteral("исходный"));
        const int id = list("cbFMaterials")->currentData().toInt();
        QCOMPARE(b().ctx.CurrentMaterialId(), id);
        PressRelease d;
        d.url = tricky(QStringLiteral("url"));
        d.fio = QStringLiteral("Петров  Пётр");
        d.email = tricky(QStringLiteral("email"));
        d.company = tricky(QStringLiteral("company"));
        d.tel = tricky(QStringLiteral("tel"));
        d.fax = tricky(QStringLiteral("fax"));
        d.city = tricky(QStringLiteral("city"));
        d.country = tricky(QStringLiteral("country"));
        d.title = tricky(QStringLiteral("title"));
        d.stitle = tricky(QStringLiteral("stitle"));
        d.description = lines(QStringLiteral("text"));
        // Fills all press-release fields at once instead of typing into each widget.
        ed().setPressReleaseFields(d);
        click("FMaterialSave");
        QVERIFY(p.messages.isEmpty());
        const QString where = QStringLiteral(" FROM fmaterials WHERE fmaterial_id=") + QString::number(id);
        QCOMPARE(db().rows(QStringLiteral("SELECT fmaterial_url, fmaterial_fio, fmaterial_email, fmaterial_company, "
                                          "fmaterial_tel, fmaterial_fax, fmaterial_city, fmaterial_country, "
                                          "fmaterial_title, fmaterial_stitle, fmaterial_description")
                           + where),
                 QStringList{
                     row({d.url, d.fio, d.email, d.company, d.tel, d.fax, d.city, d.country, d.title, d.stitle, d.description})});
        // Two words with two blanks; the back link is kept.
        QCOMPARE(db().rows(QStringLiteral("SELECT fmaterial_f, fmaterial_i, fmaterial_o, fmaterial_burl") + where),
                 QStringList{row({QStringLiteral("Петров"), QString(), QStringLiteral("Пётр"), QStringLiteral("http://back")})});
        // Clearing all fields leaves pending edits, so the reload below asks and the scripted No
        // lets the stored row load.
        ed().setPressReleaseFields(PressRelease());
        p.answers = {false}; // the emptied fields are not kept
        QVERIFY(chooseShown("cbFMaterials"));
        const PressRelease shown = ed().pressReleaseFields();
        QCOMPARE(shown.description, d.description);
        QCOMPARE(shown.stitle, d.stitle);
        QCOMPARE(shown.url, d.url);
    }

    void letterRoundTrip()
    {
        ScriptedPrompt p;
        // Recorded before N20 so the test can check that the command leaves the active material
        // alone.
        const QString activeName = b().ctx.CurrentMaterialName();
        const int activeId = b().ctx.CurrentMaterialId();
        chooseAction(b().main.get(), "N20");
        QCOMPARE(tabs()->currentIndex(), 3);
        QVERIFY(ed().isVisible());
        // The command shows the listed letter, loaded; the active material
        // stays what the main window chose.
        QVERIFY(ed().loaded(TfrmProjectMaterials::LetterTab).isLoaded());
        QCOMPARE(line("edtSubject")->text(), QStringLiteral("исходный"));
        QCOMPARE(b().ctx.CurrentMaterialName(), activeName);
        QCOMPARE(b().ctx.CurrentMaterialId(), activeId);
        // The list's own change makes it the active one.
        QVERIFY(chooseShown("cbOMaterials"));
        QCOMPARE(line("edtSubject")->text(), QStringLiteral("исходный"));
        QCOMPARE(b().ctx.CurrentMaterialName(), QStringLiteral("Основное письмо"));
        // The id comes from the list's item data, the same value the context now reports.
        const int id = list("cbOMaterials")->currentData().toInt();
        QCOMPARE(b().ctx.CurrentMaterialId(), id);
        const QString subject = tricky(QStringLiteral("тема"));
        const QString body = lines(QStringLiteral("Здравствуйте!"));
        line("edtSubject")->setText(subject);
        memo("memBody")->setStoredText(body);
        click("btnMessageSave");
        QCOMPARE(db().rows(QStringLiteral("SELECT omaterial_subject, omaterial_body_text FROM omaterials WHERE "
                                          "omaterial_id=")
                           + QString::number(id)),
                 QStringList{row({subject, body})});
        QCOMPARE(
            one(QStringLiteral("SELECT omaterial_subject FROM omaterials WHERE omaterial_project_id=") + QString::number(m_b)),
            QStringLiteral("исходный"));
        // A body typed in the editor is stored with CR LF; a body stored with
        // bare line feeds keeps them through load and save.
        memo("memBody")->clear();
        // Typed keys, a Return, then inserted text: the Return is the line break that the save is
        // expected to store as CR LF.
        QTest::keyClicks(memo("memBody"), QStringLiteral("one"));
        QTest::keyClick(memo("memBody"), Qt::Key_Return);
        memo("memBody")->insertPlainText(QStringLiteral("два"));
        click("btnMessageSave");
        // Comparing HEX() output keeps a CR from being hidden by text conversion. The expected
        // value is the uppercase hex of the UTF-8 bytes of "one\r\nдва".
        QCOMPARE(one(QStringLiteral("SELECT HEX(omaterial_body_text) FROM omaterials WHERE omaterial_id=") + QString::number(id)),
                 QString::fromLatin1(QStringLiteral("one\r\nдва").toUtf8().toHex().toUpper()));
        // In C++ the literal is 'a\\nb', so MySQL receives 'a\nb' and stores a bare line feed. The
        // hex 610A62 below is 'a', 0x0A, 'b', which shows no CR was added on load and save.
        QVERIFY(db().exec(QStringLiteral("UPDATE omaterials SET omaterial_body_text='a\\nb' WHERE omaterial_id=")
                          + QString::number(id)));
        QVERIFY(chooseShown("cbOMaterials"));
        click("btnMessageSave");
        QCOMPARE(one(QStringLiteral("SELECT HEX(omaterial_body_text) FROM omaterials WHERE omaterial_id=") + QString::number(id)),
                 QStringLiteral("610A62"));
    }

    void newMaterials()
    {
        ScriptedPrompt p;
        QVERIFY(db().exec(QStringLiteral("UPDATE projects SET project_company='ООО \"Кавычки\" \\\\', "
                                         "project_burl='http://обратно', project_address='Адрес 1' WHERE project_id=")
                          + QString::number(m_a)));
        // A site description: seeded from the project, in the fill menu raw.
        const QString name = QStringLiteral("Описание \"Б\" & 'в' \\");
        // Each entry in p.inputs answers one input dialog in order.
        p.inputs = {name};
        click("btnCMaterialNew");
        QCOMPARE(p.inputCaptions, QStringList{QStringLiteral("Создание нового описания")});
        // The name's single quote and backslash appear here escaped for a MySQL literal (\' and
        // \\), so the query matches the exact stored name.
        const QString id = one(QStringLiteral("SELECT cmaterial_id FROM cmaterials WHERE cmaterial_name=")
                               + QStringLiteral("'Описание \"Б\" & \\'в\\' \\\\'"));
        QVERIFY(!id.isEmpty());
        // The new description takes its company, back link and address from the project row, and
        // its url from the url given to addProject.
        QCOMPARE(db().rows(QStringLiteral("SELECT cmaterial_project_id, cmaterial_company, cmaterial_burl, "
                                          "cmaterial_address, cmaterial_url FROM cmaterials WHERE cmaterial_id=")
                           + id),
                 QStringList{row({QString::number(m_a), QStringLiteral("ООО \"Кавычки\" \\"), QStringLiteral("http://обратно"),
                                  QStringLiteral("Адрес 1"), QStringLiteral("http://a.ru")})});
        QCOMPARE(menuKeys(b().main->pmFill).constLast(), name);
        // The action text doubles the '&' because Qt reads a single '&' as a mnemonic marker. The
        // menu key keeps the raw name.
        QCOMPARE(b().main->pmFill->actions().constLast()->text(), QStringLiteral("Описание \"Б\" && 'в' \\"));
        QCOMPARE(list("cbCMaterials")->currentText(), name);
        QCOMPARE(QString::number(b().ctx.CurrentMaterialId()), id);
        QCOMPARE(line("edtOrganization_2")->text(), QStringLiteral("ООО \"Кавычки\" \\"));
        QVERIFY(!ed().MaterialChanged);

        // The same name again, a cancel and an empty name write nothing.
        p.inputs = {name, std::nullopt, QString()};
        click("btnCMaterialNew");
        click("btnCMaterialNew");
        click("btnCMaterialNew");
        QCOMPARE(p.messages,
                 QStringList{QStringLiteral("Такое описание для данного проекта есть, нужно придумать другое описание!")});
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM cmaterials")), QStringLiteral("3"));

        // A press release: the main window's list grows, its choice stays.
        const QString activeBefore = b().main->cbFMaterials->currentText();
        p.messages.clear();
        // The second name differs from the seeded release only in letter case and is still
        // refused, so the duplicate check ignores case. The copy test's "копия" shows the same
        // rule.
        p.inputs = {QStringLiteral("Новый пресс"), QStringLiteral("основной ПРЕСС-релиз")};
        click("btnFMaterialNew");
        // The main window's press-release list gains the new entry but keeps its current choice.
        // Only the editor's list moves to the new release.
        QCOMPARE(comboItems(b().main->cbFMaterials),
                 (QStringList{QStringLiteral("Основной пресс-релиз"), QStringLiteral("Новый пресс")}));
        QCOMPARE(b().main->cbFMaterials->currentText(), activeBefore);
        QCOMPARE(list("cbFMaterials")->currentText(), QStringLiteral("Новый пресс"));
        // A new release is seeded from the project just as a new description is.
        QCOMPARE(line("edtOrganization_8")->text(), QStringLiteral("ООО \"Кавычки\" \\"));
        QCOMPARE(one(QStringLiteral("SELECT fmaterial_burl FROM fmaterials WHERE fmaterial_name='Новый пресс'")),
                 QStringLiteral("http://обратно"));
        click("btnFMaterialNew");
        QCOMPARE(p.messages,
                 QStringList{QStringLiteral("Объявление с таким названием уже существует! Придумайте другое название")});

        // A letter becomes the active one of the main window too.
        p.messages.clear();
        // The same name twice: the first click creates the letter and the second must be refused.
        p.inputs = {QStringLiteral("Письмо \\ 2"), QStringLiteral("Письмо \\ 2")};
        click("btnOMaterialNew");
        const QString letterId = one(QStringLiteral("SELECT omaterial_id FROM omaterials WHERE omaterial_name='Письмо \\\\ 2'"));
        QCOMPARE(b().main->cbOMaterials->currentText(), QStringLiteral("Письмо \\ 2"));
        QCOMPARE(list("cbOMaterials")->currentText(), QStringLiteral("Письмо \\ 2"));
        QCOMPARE(QString::number(b().ctx.CurrentMaterialId()), letterId);
        QCOMPARE(b().ctx.CurrentMaterialName(), QStringLiteral("Письмо \\ 2"));
        QVERIFY(line("edtSubject")->text().isEmpty());
        click("btnOMaterialNew");
        QCOMPARE(p.messages,
                 QStringList{QStringLiteral("Такое письмо для данного проекта есть, нужно придумать другое описание!")});
        // Two seeded letters plus the one new letter.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM omaterials")), QStringLiteral("3"));
    }

    void copies()
    {
        ScriptedPrompt p;
        chooseAction(b().main.get(), "N2");
        // The id of the description loaded before the copy. Its title must still read 'исходный'
        // after the copy is saved.
        const int original = list("cbCMaterials")->currentData().toInt();
        line("edtTitle_2")->setText(QStringLiteral("заголовок копии"));
        memo("memDescription_2")->setStoredText(lines(QStringLiteral("описание")));
        line("edtFIO_2")->setText(QStringLiteral("Сидоров Сидор Сидорович"));
        const int materialId = b().ctx.CurrentMaterialId();
        p.inputs = {QStringLiteral("Копия \"1\"")};
        // The copy is built from the values on screen, including unsaved edits, not from the
        // stored row. Its patronymic column comes from splitting the full-name field.
        click("btnCmaterialCopy");
        const QString copyId = one(QStringLiteral("SELECT cmaterial_id FROM cmaterials WHERE cmaterial_name='Копия \"1\"'"));
        QCOMPARE(db().rows(QStringLiteral("SELECT cmaterial_project_id, cmaterial_title, cmaterial_description, "
                                          "cmaterial_o FROM cmaterials WHERE cmaterial_id=")
                           + copyId),
                 QStringList{row({QString::number(m_a), QStringLiteral("заголовок копии"), lines(QStringLiteral("описание")),
                                  QStringLiteral("Сидорович")})});
        // Shown, not loaded: the fields, the flag and the active id stay.
        QCOMPARE(list("cbCMaterials")->currentText(), QStringLiteral("Копия \"1\""));
        // The copy is only listed, not loaded, so the pending-edit flag and the active id stay as
        // they were.
        QVERIFY(ed().MaterialChanged);
        QCOMPARE(b().ctx.CurrentMaterialId(), materialId);
        QCOMPARE(menuKeys(b().main->pmFill).constLast(), QStringLiteral("Копия \"1\""));
        // A later save writes to the copy.
        line("edtTitle_2")->setText(QStringLiteral("изменено"));
        click("btnCMaterialSave");
        QCOMPARE(one(QStringLiteral("SELECT cmaterial_title FROM cmaterials WHERE cmaterial_id=") + copyId),
                 QStringLiteral("изменено"));
        QCOMPARE(one(QStringLiteral("SELECT cmaterial_title FROM cmaterials WHERE cmaterial_id=") + QString::number(original)),
                 QStringLiteral("исходный"));
        // Differs from the existing copy's name only in case, and the duplicate check ignores
        // case.
        p.inputs = {QStringLiteral("копия \"1\"")};
        click("btnCmaterialCopy");
        QCOMPARE(p.messages,
                 QStringList{QStringLiteral("Такое описание для данного проекта есть, нужно придумать другое описание!")});

        // A press release copy, into both lists.
        p.messages.clear();
        chooseAction(b().main.get(), "N17");
        line("edtTitle_8")->setText(QStringLiteral("тема копии"));
        line("edtFIO_8")->setText(QStringLiteral("Один Два"));
        // The second copy with the same name must be refused.
        p.inputs = {QStringLiteral("Копия пресс-релиза"), QStringLiteral("Копия пресс-релиза")};
        click("btnFMaterialCopy");
        QCOMPARE(p.inputCaptions.constLast(), QStringLiteral("Создание копии пресс-релиза"));
        // The copy takes the title and the name parts from the screen. With two words, "Один" goes
        // to the first part and "Два" to the third. Its back link is empty even though the seeded
        // release has one.
        QCOMPARE(db().rows(QStringLiteral("SELECT fmaterial_title, fmaterial_f, fmaterial_o, fmaterial_burl FROM "
                                          "fmaterials WHERE fmaterial_name='Копия пресс-релиза'")),
                 QStringList{row({QStringLiteral("тема копии"), QStringLiteral("Один"), QStringLiteral("Два"), QString()})});
        QVERIFY(comboItems(b().main->cbFMaterials).contains(QStringLiteral("Копия пресс-релиза")));
        QCOMPARE(list("cbFMaterials")->currentText(), QStringLiteral("Копия пресс-релиза"));
        click("btnFMaterialCopy");
        QCOMPARE(p.messages, QStringList{QStringLiteral("Пресс-релиз с таким названием в данном проекте уже "
                                                        "существует, нужно придумать другое описание!")});
        // A copy that fails leaves no row behind.
        QVERIFY(db().exec(QStringLiteral("ALTER TABLE fmaterials MODIFY fmaterial_title VARCHAR(10) NOT NULL DEFAULT ''")));
        line("edtTitle_8")->setText(QStringLiteral("слишком длинная тема"));
        p.messages.clear();
        p.inputs = {QStringLiteral("Не выйдет")};
        click("btnFMaterialCopy");
        // One error message, and the zero count shows that the failed copy left no partial row.
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM fmaterials WHERE fmaterial_name='Не выйдет'")), QStringLiteral("0"));
    }

    void promptPaths()
    {
        ScriptedPrompt p;
        // The letter is loaded but never edited; its row changes meanwhile.
        ed().showEditor();
        showTab(TfrmProjectMaterials::LetterTab);
        QVERIFY(db().exec(QStringLiteral("UPDATE omaterials SET omaterial_subject='извне' WHERE omaterial_project_id=")
                          + QString::number(m_a)));
        chooseAction(b().main.get(), "N2");
        const QString cWhere = QStringLiteral(" FROM cmaterials WHERE cmaterial_project_id=") + QString::number(m_a);
        // A tab change with pending edits asks; No drops them and loads.
        line("edtTitle_2")->setText(QStringLiteral("не сохранять"));
        // The scripted answer for the tab-change question.
        p.answers = {false};
        showTab(2);
        QCOMPARE(p.questions, QStringList{kSavePrompt});
        // No drops the edit: nothing is written, and tab 2 loads its stored release.
        QCOMPARE(one(QStringLiteral("SELECT cmaterial_title") + cWhere), QStringLiteral("исходный"));
        QCOMPARE(line("edtTitle_8")->text(), QStringLiteral("исходный"));
        QVERIFY(!ed().MaterialChanged);
        // Back on tab 1 the stored text shows again, without a question.
        showTab(1);
        QCOMPARE(p.questions.size(), 1);
        QCOMPARE(line("edtTitle_2")->text(), QStringLiteral("исходный"));

        // Yes saves the edited tabs into their rows.
        line("edtTitle_2")->setText(QStringLiteral("сохранить"));
        p.answers = {true};
        // Two questions in total, the first from the earlier tab change. Yes writes tab 1's edit.
        showTab(3);
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(one(QStringLiteral("SELECT cmaterial_title") + cWhere), QStringLiteral("сохранить"));
        // The letters' tab held no edits: its row is not written.
        QCOMPARE(
            one(QStringLiteral("SELECT omaterial_subject FROM omaterials WHERE omaterial_project_id=") + QString::number(m_a)),
            QStringLiteral("извне"));
        // The letter tab reloads from the database, so it shows the value written outside the
        // editor.
        QCOMPARE(line("edtSubject")->text(), QStringLiteral("извне"));

        // Opening a list with pending edits: No keeps them on screen, flag cleared.
        line("edtSubject")->setText(QStringLiteral("тема правка"));
        p.answers = {false};
        // Opening the list with pending edits asks. No leaves the typed text on screen but clears
        // the flag, so the second opening asks nothing and the count stays at 3.
        QVERIFY(openAndShutDropDown(list("cbOMaterials")));
        QCOMPARE(line("edtSubject")->text(), QStringLiteral("тема правка"));
        QVERIFY(!ed().MaterialChanged);
        QVERIFY(openAndShutDropDown(list("cbOMaterials")));
        QCOMPARE(p.questions.size(), 3);
        // Yes saves that tab only.
        line("edtSubject")->setText(QStringLiteral("тема сохранена"));
        p.answers = {true};
        // Yes on the fourth question saves the letter tab's edit into its row.
        QVERIFY(openAndShutDropDown(list("cbOMaterials")));
        QCOMPARE(
            one(QStringLiteral("SELECT omaterial_subject FROM omaterials WHERE omaterial_project_id=") + QString::number(m_a)),
            QStringLiteral("тема сохранена"));

        // Closing asks once, and the window hides.
        ed().show();
        line("edtSubject")->setText(QStringLiteral("при закрытии"));
        p.answers = {true};
        // With the Yes answer, closing saves and hides the window. Five questions: four earlier
        // and one from the close.
        ed().close();
        QVERIFY(!ed().isVisible());
        QCOMPARE(p.questions.size(), 5);
        QCOMPARE(
            one(QStringLiteral("SELECT omaterial_subject FROM omaterials WHERE omaterial_project_id=") + QString::number(m_a)),
            QStringLiteral("при закрытии"));
        ed().show();
        // A close without pending edits asks nothing.
        ed().close();
        QCOMPARE(p.questions.size(), 5);
    }

    void editsStayWithTheirProject()
    {
        ScriptedPrompt p;
        chooseAction(b().main.get(), "N17");
        // Edits project A's press release on tab 2 while A is current.
        line("edtTitle_8")->setText(QStringLiteral("правка проекта А"));
        // Another project is chosen with the edit pending: asked first, saved
        // into project A's row.
        p.answers = {true};
        // Changing project with that edit pending asks first. Yes writes into A's row before the
        // editor moves to B.
        QVERIFY(b().choose(m_b));
        QCOMPARE(p.questions, QStringList{kSavePrompt});
        // Reads A's and B's release titles as "A|B", so one comparison shows which row received
        // each save.
        auto titles = [this] {
            return one(QStringLiteral("SELECT fmaterial_title FROM fmaterials WHERE fmaterial_project_id=")
                       + QString::number(m_a))
                   + QLatin1Char('|')
                   + one(QStringLiteral("SELECT fmaterial_title FROM fmaterials WHERE fmaterial_project_id=")
                         + QString::number(m_b));
        };
        QCOMPARE(titles(), QStringLiteral("правка проекта А|исходный"));
        // The editor, open, now shows project Б's press release: a save
        // writes into Б's row.
        QCOMPARE(ed().loaded(TfrmProjectMaterials::ForumTab).projectId, m_b);
        QCOMPARE(line("edtTitle_8")->text(), QStringLiteral("исходный"));
        line("edtTitle_8")->setText(QStringLiteral("правка проекта Б"));
        // Saves into project B's release now that tab 2 holds B's row.
        click("FMaterialSave");
        QCOMPARE(titles(), QStringLiteral("правка проекта А|правка проекта Б"));
        // Edits of a tab that holds no row of project Б are written nowhere:
        // the tab shows them as they are; the list's entry asks, a "Да" says
        // there is no row to save into and keeps them, a "Нет" loads the entry.
        line("edtTitle_2")->setText(QStringLiteral("и это ничьё"));
        // Switching to tab 1 asks nothing and keeps the typed text, even though the tab does not
        // hold B's description.
        showTab(1);
        QCOMPARE(p.questions.size(), 1);
        QCOMPARE(line("edtTitle_2")->text(), QStringLiteral("и это ничьё"));
        p.answers = {true};
        // Yes has no row to save into: a "Материал не сохранён" message appears and the typed text
        // stays.
        chooseShown("cbCMaterials");
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Материал не сохранён")));
        QCOMPARE(line("edtTitle_2")->text(), QStringLiteral("и это ничьё"));
        p.answers = {false};
        // No drops the edit and loads project B's description into tab 1.
        QVERIFY(chooseShown("cbCMaterials"));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM cmaterials WHERE cmaterial_title='и это ничьё'")), QStringLiteral("0"));
        // Now tab 1 shows project Б's description.
        QCOMPARE(ed().loaded(TfrmProjectMaterials::SiteTab).projectId, m_b);
        // A project change with No writes nothing.
        line("edtTitle_2")->setText(QStringLiteral("отказ"));
        p.answers = {false};
        // Going back to A with No writes the pending edit nowhere.
        QVERIFY(b().choose(m_a));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM cmaterials WHERE cmaterial_title='отказ'")), QStringLiteral("0"));
    }

    void failedSaveKeepsTheEdits()
    {
        ScriptedPrompt p;
        chooseAction(b().main.get(), "N2");
        line("edtTitle_2")->setText(QStringLiteral("не сохранится"));
        // With the table renamed, every statement against cmaterials fails.
        QVERIFY(db().exec(QStringLiteral("RENAME TABLE cmaterials TO cmaterials_away")));
        click("btnCMaterialSave");
        QCOMPARE(p.messages.size(), 1);
        // The first statement that reaches the missing table is the check of the loaded row.
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Ошибка в запросе:SELECT ")));
        QVERIFY(p.messages[0].contains(QStringLiteral(" FROM cmaterials WHERE cmaterial_id=")));
        // The failed save keeps both the flag and the text, so the edit can still be saved.
        QVERIFY(ed().MaterialChanged);
        QCOMPARE(line("edtTitle_2")->text(), QStringLiteral("не сохранится"));
        // The prompt offers it again; once the table is back the save goes through.
        QVERIFY(db().exec(QStringLiteral("RENAME TABLE cmaterials_away TO cmaterials")));
        p.answers = {true};
        // The still-pending edit makes the tab change ask. Yes saves it now that the table exists
        // again.
        showTab(3);
        QCOMPARE(p.questions, QStringList{kSavePrompt});
        QCOMPARE(one(QStringLiteral("SELECT cmaterial_title FROM cmaterials WHERE cmaterial_project_id=") + QString::number(m_a)),
                 QStringLiteral("не сохранится"));
    }

    // A tab holding no row of the current project has nowhere to save to:
    // the user is told, and the edits stay on screen and pending.
    void unloadedTabSaysSo()
    {
        ScriptedPrompt p;
        QVERIFY(b().choose(m_b));
        // Leaves tab 2 holding no row of project B.
        ed().forgetProject();
        QVERIFY(!ed().loaded(TfrmProjectMaterials::ForumTab).isLoaded());
        // A snapshot of every release title, so the final comparison shows no row of either
        // project was written.
        const QString before = db().rows(QStringLiteral("SELECT fmaterial_title FROM fmaterials")).join(QLatin1Char(';'));
        line("edtTitle_8")->setText(QStringLiteral("напечатано"));
        QVERIFY(ed().MaterialChanged);
        // The save is refused with a message; the flag and the typed text stay.
        click("FMaterialSave");
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Материал не сохранён")));
        QVERIFY(ed().MaterialChanged);
        QCOMPARE(line("edtTitle_8")->text(), QStringLiteral("напечатано"));
        QCOMPARE(db().rows(QStringLiteral("SELECT fmaterial_title FROM fmaterials")).join(QLatin1Char(';')), before);
    }

    // The project's row went away under the program: choosing it says so and
    // leaves no list of the project shown before.
    void vanishedProjectSaysSo()
    {
        ScriptedPrompt p;
        // Guards the emptiness checks below: the list has entries before the project vanishes.
        QVERIFY(b().main->cbFMaterials->count() > 0);
        // The row is removed directly, so the program still lists project B when it is chosen.
        QVERIFY(db().exec(QStringLiteral("DELETE FROM projects WHERE project_id=%1").arg(m_b)));
        QVERIFY(b().choose(m_b));
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Проект не найден")));
        // After the message no project is current, and all four material lists, in both windows,
        // are emptied.
        QCOMPARE(b().ctx.CurrentProjectId(), 0);
        QCOMPARE(b().main->cbFMaterials->count(), 0);
        QCOMPARE(b().main->cbOMaterials->count(), 0);
        QCOMPARE(list("cbCMaterials")->count(), 0);
        QCOMPARE(list("cbFMaterials")->count(), 0);
    }

    // At the window's fixed width every caption, list and button of the tab
    // headers is whole, inside its strip and clear of its neighbours.
    void headersAreWholeAtTheFixedWidth()
    {
        ScriptedPrompt p;
        ed().show();
        // The checks assume the editor's fixed width of at least 700 pixels.
        QVERIFY(ed().width() >= 700);
        for (int tab = 0; tab < tabs()->count(); ++tab) {
            showTab(tab);
            QWidget *page = tabs()->widget(tab);
            // Waiting for exposure and then flushing events gives the widgets their laid-out
            // geometry before it is measured.
            QVERIFY(QTest::qWaitForWindowExposed(&ed()));
            QCoreApplication::processEvents();
            QList<QWidget *> parts;
            for (QWidget *w : page->findChildren<QWidget *>()) {
                if (!w->isVisible() || w->parentWidget() == nullptr)
                    continue;
                // Header parts are push buttons, widgets whose names start with "Label",
                // lblSoftHelp and combo boxes whose names end in "Materials".
                const bool header = qobject_cast<QPushButton *>(w) || w->objectName().startsWith(QLatin1String("Label"))
                                    || w->objectName() == QLatin1String("lblSoftHelp")
                                    || (qobject_cast<QComboBox *>(w) && w->objectName().endsWith(QLatin1String("Materials")));
                if (header)
                    parts << w;
            }
            // At least three parts per tab, so a tab where nothing matched cannot pass by default.
            // It also keeps parts.first() below valid.
            QVERIFY2(parts.size() >= 3, qPrintable(QString::number(tab)));
            for (QWidget *w : parts) {
                const QString what = QStringLiteral("tab %1: %2").arg(tab).arg(w->objectName());
                // A width under minimumSizeHint means the widget is cut. Push buttons must also
                // reach their full sizeHint.
                QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(what + QStringLiteral(" is cut")));
                if (auto *b = qobject_cast<QPushButton *>(w))
                    QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(what + QStringLiteral(" is cut")));
                // Maps the widget's rectangle into page coordinates, so nested widgets are checked
                // against the page's own rectangle.
                const QRect inPage(w->mapTo(page, QPoint(0, 0)), w->size());
                QVERIFY2(page->rect().contains(inPage), qPrintable(what + QStringLiteral(" leaves the page")));
                for (QWidget *o : parts) {
                    // geometry() is relative to the parent, so overlap is tested only between
                    // widgets that share a parent.
                    if (o == w || o->parentWidget() != w->parentWidget())
                        continue;
                    QVERIFY2(!w->geometry().intersects(o->geometry()),
                             qPrintable(what + QStringLiteral(" overlaps ") + o->objectName()));
                }
            }
            // The strip's captions are whole too.
            for (QLabel *l : page->findChildren<QLabel *>()) {
                // Only non-empty visible labels in the same strip as the first header part are
                // checked.
                if (!l->isVisible() || l->text().isEmpty() || l->parentWidget() != parts.first()->parentWidget())
                    continue;
                QVERIFY2(l->width() >= l->sizeHint().width(),
                         qPrintable(QStringLiteral("tab %1: \"%2\" is cut").arg(tab).arg(l->text())));
            }
        }
    }

    // At the window's size all four tabs stand on the tab bar whole, without
    // scroll arrows, and a click on the last one opens it.
    void allTabsShowAtTheDefaultSize()
    {
        ScriptedPrompt p;
        ed().show();
        QVERIFY(QTest::qWaitForWindowExposed(&ed()));
        QTabBar *bar = tabs()->tabBar();
        QCOMPARE(bar->count(), 4);
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            const QString what = bar->tabText(i);
            // Each tab's rectangle must lie inside the bar, and wider than its caption's advance
            // in the bar's font.
            QVERIFY2(tab.left() >= 0 && tab.right() < bar->width(), qPrintable(what + QStringLiteral(" is off the bar")));
            QVERIFY2(tab.width() > bar->fontMetrics().horizontalAdvance(what), qPrintable(what + QStringLiteral(" is cut")));
        }
        // Any visible tool button on the bar would be a scroll arrow, which appears only when the
        // tabs don't fit.
        for (QToolButton *arrow : bar->findChildren<QToolButton *>())
            QVERIFY(!arrow->isVisible());
        // A real mouse click on the last tab's centre must select it.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        QCOMPARE(tabs()->currentIndex(), 3);
        QCOMPARE(bar->tabText(3), QStringLiteral("Письма для рассылок"));
    }

    void helpLinks()
    {
        ScriptedPrompt p;
        // ScriptedPrompt records the links opened by these labels instead of opening them, in
        // click order.
        QTest::mouseClick(widget<QLabel>("Label7"), Qt::LeftButton);
        QTest::mouseClick(widget<QLabel>("Label5"), Qt::LeftButton);
        QTest::mouseClick(widget<QLabel>("Label4"), Qt::LeftButton);
        QCOMPARE(p.openedUrls.size(), 3);
        const QString maker = b().ctx.makerUrl().toString();
        // Each link is the maker url plus a board path.
        QCOMPARE(p.openedUrls[0].toString(), maker + QStringLiteral("/index.php?board=8.0"));
        QCOMPARE(p.openedUrls[1].toString(), maker + QStringLiteral("/index.php?board=9.0"));
        QCOMPARE(p.openedUrls[2].toString(), maker + QStringLiteral("/index.php?board=11.0"));
    }

    // Another copy of the program changed the site description after this
    // one loaded it: the save asks; "Нет" writes nothing and keeps the edits,
    // "Да" writes them; the next save compares with what was written. A row
    // the other copy deleted is not written, and the user is told.
    void siteDescriptionChangedByAnotherCopy()
    {
        ScriptedPrompt p;
        // A second database connection, standing in for another running copy of the program.
        SecondCopy other(db());
        QVERIFY2(other.ok(), qPrintable(other.error()));
        chooseAction(b().main.get(), "N2");
        // The id of the row loaded on tab 1. The save's check compares against this row.
        const QString id = QString::number(ed().loaded(TfrmProjectMaterials::SiteTab).id);
        const QString where = QStringLiteral(" FROM cmaterials WHERE cmaterial_id=") + id;
        line("edtTitle_2")->setText(QStringLiteral("наш заголовок"));
        // The other copy changes the title, which this window also edited, and the city, which it
        // did not.
        QVERIFY(other.exec(QStringLiteral("UPDATE cmaterials SET cmaterial_title='их заголовок', cmaterial_city='их город' "
                                          "WHERE cmaterial_id=")
                           + id));

        // No writes nothing and keeps both the edit and the flag.
        p.answers = {false};
        click("btnCMaterialSave");
        QCOMPARE(p.questions, QStringList{QStringLiteral("Запись изменена в базе после того, как вы её открыли. Записать ваши "
                                                         "изменения поверх?\nВ другой копии программы изменены поля \"Город\", "
                                                         "\"Название сайта/объявления (без ограничений)\"; их значения в базе "
                                                         "будут заменены значениями из этого окна.")});
        QCOMPARE(db().rows(QStringLiteral("SELECT cmaterial_title, cmaterial_city") + where),
                 QStringList{QStringLiteral("их заголовок|их город")});
        QCOMPARE(line("edtTitle_2")->text(), QStringLiteral("наш заголовок"));
        QVERIFY(ed().MaterialChanged);

        // Yes writes every on-screen field over the row. The city becomes empty because this
        // window's city field is empty, so "наш заголовок|" is expected.
        p.answers = {true};
        click("btnCMaterialSave");
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(db().rows(QStringLiteral("SELECT cmaterial_title, cmaterial_city") + where),
                 QStringList{QStringLiteral("наш заголовок|")});
        QVERIFY(!ed().MaterialChanged);

        // Nothing changed by anyone else since: saved without a question.
        line("edtTitle_2")->setText(QStringLiteral("ещё раз"));
        // After the write, the check compares with what this window wrote, so no question is
        // asked.
        click("btnCMaterialSave");
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(one(QStringLiteral("SELECT cmaterial_title") + where), QStringLiteral("ещё раз"));
        QVERIFY(p.messages.isEmpty());

        // The row deleted by the other copy is not recreated. A message, not a question, reports
        // this, and the edit stays pending.
        QVERIFY(other.exec(QStringLiteral("DELETE FROM cmaterials WHERE cmaterial_id=") + id));
        line("edtTitle_2")->setText(QStringLiteral("некуда"));
        click("btnCMaterialSave");
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(p.messages, QStringList{QStringLiteral(
                                 "Запись удалена из базы после того, как вы её открыли. Ваши изменения не записаны.")});
        QCOMPARE(line("edtTitle_2")->text(), QStringLiteral("некуда"));
        QVERIFY(ed().MaterialChanged);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*)") + where), QStringLiteral("0"));
    }

    // A value longer than its column is refused before anything is sent,
    // with the field named by its caption and the column's limit; the edits
    // stay. The unlimited description holds far more than a title.
    void tooLongValueIsRefusedWithTheFieldNamed()
    {
        ScriptedPrompt p;
        chooseAction(b().main.get(), "N2");
        const QString where = QStringLiteral(" FROM cmaterials WHERE cmaterial_id=")
                              + QString::number(ed().loaded(TfrmProjectMaterials::SiteTab).id);
        // Each character takes two bytes in UTF-8, so the text is 80,000 bytes, over the title
        // column's 65535-byte limit.
        const QString longText(40000, QChar(0x0436)); // 80,000 bytes
        line("edtTitle_2")->setText(longText);
        click("btnCMaterialSave");
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.messages[0].contains(QStringLiteral("\"Название сайта/объявления (без ограничений)\""))
                     && p.messages[0].contains(QStringLiteral("65535 байт")),
                 qPrintable(p.messages[0]));
        // Refused before sending: the stored title is unchanged, and the text and flag stay.
        QCOMPARE(one(QStringLiteral("SELECT cmaterial_title") + where), QStringLiteral("исходный"));
        QCOMPARE(line("edtTitle_2")->text(), longText);
        QVERIFY(ed().MaterialChanged);

        line("edtTitle_2")->setText(QStringLiteral("короткий"));
        // The same text fits the unlimited description column.
        memo("memDescription_2")->setStoredText(longText);
        click("btnCMaterialSave");
        QCOMPARE(p.messages.size(), 1);
        // No second message. CHAR_LENGTH counts characters, so all 40000 were stored.
        QCOMPARE(one(QStringLiteral("SELECT CHAR_LENGTH(cmaterial_description)") + where), QStringLiteral("40000"));
    }

    // Tab leaves a description field without writing into it; Ctrl+Tab and
    // Ctrl+Shift+Tab walk the tabs round in both directions, wherever the
    // focus is in the editor.
    void keysWalkTheFieldsAndTheTabs()
    {
        ScriptedPrompt p;
        // A software version for the project, so the soft tab has a row too.
        b().addMaterial(QStringLiteral("smaterials"), QStringLiteral("Версия"), m_a);
        chooseAction(b().main.get(), "N2");
        ed().activateWindow();
        // Key events and focusWidget() need the editor to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(&ed()));
        // Returns the focused widget only when it belongs to the editor, so focus leaving the
        // window fails the checks.
        const auto focused = [this]() -> QWidget * {
            QWidget *f = QApplication::focusWidget();
            return f && f->window() == &ed() ? f : nullptr;
        };
        for (MaterialMemo *field : {memo("memDescription_2"), memo("memDescription250_2")}) {
            field->setFocus();
            const QString text = field->toPlainText();
            // Tab in these fields moves the focus instead of inserting a tab character, so the
            // text and the flag don't change.
            QTest::keyClick(field, Qt::Key_Tab);
            QCOMPARE(field->toPlainText(), text);
            QVERIFY2(focused() && focused() != field, qPrintable(field->objectName()));
        }
        QVERIFY(!ed().MaterialChanged);

        QList<int> seen;
        // Starting from tab 1, Ctrl+Tab visits 2, 3 and 0, then 1: after the last tab it wraps to
        // index 0.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(focused());
            QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
            seen << tabs()->currentIndex();
        }
        QCOMPARE(seen, (QList<int>{2, 3, 0, 1}));
        seen.clear();
        // Starting from tab 1 backwards: 0, then 3 after the wrap, then 2 and 1.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(focused());
            QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            seen << tabs()->currentIndex();
        }
        QCOMPARE(seen, (QList<int>{0, 3, 2, 1}));
        // From the last field of the last tab too.
        showTab(TfrmProjectMaterials::LetterTab);
        memo("memBody")->setFocus();
        // Ctrl+Tab from the letter tab's last field still switches tabs, wrapping to the soft tab.
        QTest::keyClick(memo("memBody"), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs()->currentIndex(), int(TfrmProjectMaterials::SoftTab));
        QVERIFY(p.messages.isEmpty());
        QVERIFY(p.questions.isEmpty());
    }

    // A new material's name and a copy's name longer than the name column
    // are refused with the prompt's field and the limit named: nothing is
    // written, the fields on screen stay as they were.
    void tooLongNamesAreRefused()
    {
        ScriptedPrompt p;
        b().addMaterial(QStringLiteral("smaterials"), QStringLiteral("Версия"), m_a);
        chooseAction(b().main.get(), "N2");
        // 256 characters, one more than the 255 the message names.
        const QString longName(256, QChar(0x0436));
        const auto tooLong = [](const QString &label) {
            return QStringLiteral("Текст в поле \"%1\" слишком длинный: база данных хранит в нём не больше 255 символов. "
                                  "Сократите текст; ничего не записано.")
                .arg(label);
        };
        // Counts all four material tables in one string, so one comparison shows that nothing was
        // inserted anywhere.
        const QString counts =
            QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM cmaterials), (SELECT COUNT(*) FROM "
                           "fmaterials), (SELECT COUNT(*) FROM omaterials), (SELECT COUNT(*) FROM smaterials))");
        const QString before = one(counts);
        // Each button paired with the label of the input dialog it opens. The refusal message
        // names that label.
        const QList<std::pair<const char *, QString>> buttons = {
            {"btnCMaterialNew", QStringLiteral("Введите название нового описания сайта")},
            {"btnCmaterialCopy", QStringLiteral("Введите название нового описания сайта")},
            {"btnFMaterialNew", QStringLiteral("Введите название нового объявления")},
            {"btnFMaterialCopy", QStringLiteral("Введите название копии пресс-оелиза")},
            {"btnOMaterialNew", QStringLiteral("Введите название письма")},
        };
        for (const auto &[button, label] : buttons) {
            p.messages.clear();
            p.inputs = {longName};
            click(button);
            // An empty input queue shows the dialog was shown and took the long name.
            QVERIFY2(p.inputs.isEmpty(), button);
            QCOMPARE(p.messages, QStringList{tooLong(label)});
            QCOMPARE(one(counts), before);
        }
        // A software version, from the main window's "Новое" on the soft branch.
        p.messages.clear();
        p.inputs = {longName};
        // With the soft kind current, the main window's New button creates a software version.
        b().ctx.setCurrentKind(core::Kind::Soft);
        QTest::mouseClick(b().main->tbMaterialNew, Qt::LeftButton);
        QVERIFY(p.inputs.isEmpty());
        QCOMPARE(p.messages, QStringList{tooLong(QStringLiteral("Введите название новой версии"))});
        QCOMPARE(one(counts), before);
        // The refusals leave tab 1's fields and flag untouched.
        QCOMPARE(line("edtTitle_2")->text(), QStringLiteral("исходный"));
        QVERIFY(!ed().MaterialChanged);
    }

    // The press release and the letter check their rows the same way.
    void pressReleaseAndLetterChangedByAnotherCopy()
    {
        ScriptedPrompt p;
        SecondCopy other(db());
        QVERIFY2(other.ok(), qPrintable(other.error()));
        chooseAction(b().main.get(), "N17");
        const QString release = QString::number(ed().loaded(TfrmProjectMaterials::ForumTab).id);
        // This window edits the subtitle while the other copy changes the text, so the question
        // names only the text's caption.
        line("edtSTitle_8")->setText(QStringLiteral("наш подзаголовок"));
        QVERIFY(
            other.exec(QStringLiteral("UPDATE fmaterials SET fmaterial_description='их текст' WHERE fmaterial_id=") + release));
        p.answers = {false};
        click("FMaterialSave");
        QCOMPARE(p.questions, QStringList{changedMeanwhile(QStringLiteral("Текст объявления (сообщения для форума)"))});
        QCOMPARE(db().rows(QStringLiteral("SELECT fmaterial_stitle, fmaterial_description FROM fmaterials WHERE fmaterial_id=")
                           + release),
                 QStringList{QStringLiteral("|их текст")});
        QCOMPARE(line("edtSTitle_8")->text(), QStringLiteral("наш подзаголовок"));
        QVERIFY(ed().MaterialChanged);

        // The letters' command leaves the press release's edits on their tab.
        chooseAction(b().main.get(), "N20");
        // The N20 command asks nothing and leaves the press release's edit pending on its tab.
        QCOMPARE(p.questions.size(), 1);
        // Picks the letter by name, so the loaded row is the one the other copy changes.
        QVERIFY(chooseInDropDown(list("cbOMaterials"), list("cbOMaterials")->findText(QStringLiteral("Основное письмо"))));
        const QString letter = QString::number(ed().loaded(TfrmProjectMaterials::LetterTab).id);
        line("edtSubject")->setText(QStringLiteral("наша тема"));
        QVERIFY(other.exec(QStringLiteral("UPDATE omaterials SET omaterial_body_text='их письмо' WHERE omaterial_id=") + letter));
        p.answers = {true};
        click("btnMessageSave");
        // Yes writes the window's values. The body becomes empty because the window's body field
        // is empty.
        QCOMPARE(p.questions.last(), changedMeanwhile(QStringLiteral("Текст письма (в виде текста)")));
        QCOMPARE(db().rows(QStringLiteral("SELECT omaterial_subject, omaterial_body_text FROM omaterials WHERE omaterial_id=")
                           + letter),
                 QStringList{QStringLiteral("наша тема|")});
        // Each tab keeps its own edited flag. The letter's clears on save, and the press release's
        // stays set.
        QVERIFY(!ed().loaded(TfrmProjectMaterials::LetterTab).edited);
        QVERIFY(ed().loaded(TfrmProjectMaterials::ForumTab).edited);
        QCOMPARE(line("edtSTitle_8")->text(), QStringLiteral("наш подзаголовок"));
        QVERIFY(p.messages.isEmpty());
    }
};

// QTEST_MAIN creates the application and runs the test slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMaterials)
#include "tst_materials.moc"
