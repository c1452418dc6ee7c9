// The software page of the materials editor against a real database: the
// round trip of every column, the sizes, the per-language texts and their
// switch, "<BR>" storage, the limits, new versions, the expiry switch, the
// unsaved-edit prompt and the PAD file written through the page's button.
#include "bench.h"
#include "projects/padexport.h"
#include "projects/softsql.h"
#include "projects/tfrmprojectmaterials.h"
#include "projects/tfrmprojectmaterials_fields.h"
#include "db/query.h"
#include "db/rowguard.h"
#include "support/paste.h"
#include "support/scriptedprompt.h"
#include "support/secondcopy.h"
#include "support/testdb.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QXmlStreamReader>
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

namespace {
// Asked when leaving the page or changing project while the version has unsaved edits. Tests
// compare ScriptedPrompt's questions with this text exactly, so it must match the editor's wording
// character for character.
const QString kSavePrompt = QStringLiteral("Вы не сохранили редактирования материала. Сохранить редактирование?");
// Asked only when the description language is switched while the six description texts have
// pending edits. Edits of the version's other fields never bring this question.
const QString kSaveDescriptions = QStringLiteral("Были сделаны изменения в описаниях, сохранить их?");
// Shown as a message, not a question, when a new version's name already exists in the same
// project. Nothing is added in that case.
const QString kNameTaken = QStringLiteral("Такое описание для данного проекта есть, нужно придумать другое описание!");

// Cyrillic, both quotes, backslashes, an ampersand and a tag.
QString tricky(const QString &what)
{
    // Each value carries Cyrillic, both kinds of quote, backslashes, an ampersand and a tag, so
    // SQL quoting, XML escaping and encoding are all exercised at once. Prefixing the column name
    // makes every column's value distinct, so two fields saved into each other's columns show up
    // as a mismatch.
    return what + QStringLiteral(" «Ёж» \"двойные\" 'одинарные' \\ обратная\\\\ & <тег> конец");
}

// Builds one expected row in the form db().rows returns, columns joined by '|'. For example,
// row({"a", "", "b"}) gives "a||b", so an empty column still keeps its place.
QString row(const QStringList &values) { return values.join(QLatin1Char('|')); }

// Returns the ticked items in the list's own order, not in the order they were ticked. That is why
// ticking Russian before English still reads back as English, Russian.
QStringList checkedTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    }
    return out;
}

// Ticks the first item whose text matches exactly. Setting the check state is enough to mark the
// version as edited, as listsAndCheckLists shows with Urdu.
void check(QListWidget *list, const QString &text)
{
    list->findItems(text, Qt::MatchExactly).constFirst()->setCheckState(Qt::Checked);
}

// Element texts by path below the root ("Program_Info/Program_Name"), and
// every element path met.
struct Parsed {
    // Character data keyed by element path below the root, with pieces of one element's text
    // appended together.
    QHash<QString, QString> text;
    // Paths of all start elements, including empty ones, so a block with no text can still be
    // found.
    QSet<QString> elements;
    // Empty when the document parsed through to its end; otherwise the reader's message and line
    // number.
    QString error;
};

// Walks the stream while keeping a stack of open element names. The root stays as the stack's
// first entry, and mid(1) drops it, so keys read like "Program_Info/Program_Name" and the root
// itself is stored as "". Whitespace-only text is skipped, so indentation between elements adds
// nothing to any value.
Parsed parse(const QByteArray &xml)
{
    Parsed out;
    QXmlStreamReader r(xml);
    QStringList path;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path << r.name().toString();
            // Every element is recorded when it opens, whether or not it ever gets text.
            out.elements.insert(path.mid(1).join(QLatin1Char('/')));
        } else if (r.isCharacters() && !r.isWhitespace() && !path.isEmpty()) {
            // Text is appended rather than assigned because the reader may deliver one element's
            // text as several tokens. The path check ignores anything read before the root opens.
            out.text[path.mid(1).join(QLatin1Char('/'))] += r.text().toString();
        } else if (r.isEndElement()) {
            // Pops the element that just closed, so the next sibling's path is built from its
            // parent.
            path.removeLast();
        }
    }
    // The reader stops at the first error, and recording the line number tells which part of the
    // exported file broke the XML.
    if (r.hasError())
        out.error = r.errorString() + QStringLiteral(" at line ") + QString::number(r.lineNumber());
    return out;
}

// XML parsing turns CR LF into LF, so an expected value stored with CR LF has to be converted the
// same way before it is compared. For example, "a\r\nb" becomes "a\nb".
QString lf(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
} // namespace

// Each test slot starts from a fresh seeded database and a new bench, built by init and dropped by
// cleanup. No state carries over between slots.
class TestSoftware : public QObject {
    Q_OBJECT
private:
    // Owns the test database for the running slot.
    std::unique_ptr<TestDb> m_db;
    // Holds the main window, the editor and the shared context used by the helpers below.
    std::unique_ptr<Bench> m_bench;
    // Ids of projects A and B, set by init.
    int m_a = 0, m_b = 0;
    // Ids of the first software version of project A and of project B, set by init. Most tests
    // load m_a1 and use m_b1 to check that nothing leaks into the other project.
    int m_a1 = 0, m_b1 = 0;

    TestDb &db() { return *m_db; }
    Bench &b() { return *m_bench; }
    TfrmProjectMaterials &ed() { return *m_bench->editor; }
    // The editor's widgets, by their names.
    template <class T>
    T *widget(const char *name)
    {
        // Looks the child up by object name below the editor, so every helper depends on the
        // editor's widget names staying as they are.
        return named<T>(&ed(), name);
    }
    MaterialLineEdit *line(const char *name) { return widget<MaterialLineEdit>(name); }
    MaterialMemo *memo(const char *name) { return widget<MaterialMemo>(name); }
    QComboBox *combo(const char *name) { return widget<QComboBox>(name); }
    void click(const char *button) { clickButton(&ed(), button); }
    // The six description fields of the software page.
    LanguageTexts shownTexts()
    {
        // The order matches LanguageTexts' members: keywords, 45, 80, 250, 450, 2000. The memos
        // give displayText, where a stored "<BR>" reads as a line break.
        return {line("edtKeywords1")->text(),
                line("edt45Description1")->text(),
                line("edt80Description1")->text(),
                memo("mem250Description1")->displayText(),
                memo("mem450Description1")->displayText(),
                memo("mem2000Description1")->displayText()};
    }
    // Sets the memos through setStoredText, the same path a load takes, and it raises the
    // context's DescriptionsChanged flag without touching MaterialChanged.
    void showTexts(const LanguageTexts &t)
    {
        line("edtKeywords1")->setText(t.keywords);
        line("edt45Description1")->setText(t.description45);
        line("edt80Description1")->setText(t.description80);
        memo("mem2000Description1")->setStoredText(t.description2000);
        memo("mem450Description1")->setStoredText(t.description450);
        memo("mem250Description1")->setStoredText(t.description250);
    }
    // "Новое" of the main window on the software branch: a new version.
    void askNewVersion()
    {
        // Setting the kind first makes the main window's New button add a software version. The
        // name then comes from the next entry in ScriptedPrompt's inputs, where an empty string or
        // std::nullopt adds nothing.
        b().ctx.setCurrentKind(core::Kind::Soft);
        QTest::mouseClick(b().main->tbMaterialNew, Qt::LeftButton);
    }
    // Returns the first value of the query's result as text.
    QString one(const QString &sql) { return db().scalar(sql); }
    // Reads one column of one software version. The column name is pasted into the SQL, so it must
    // be a plain column name.
    QString col(int id, const QString &column)
    {
        return one(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM smaterials WHERE smaterial_id=")
                   + QString::number(id));
    }
    // Writes straight into the row, bypassing the editor, to set up stored values the page would
    // not write itself. A failed QVERIFY2 returns only from this helper, so the calling test goes
    // on.
    void set(int id, const QString &assignments)
    {
        QVERIFY2(db().exec(QStringLiteral("UPDATE smaterials SET ") + assignments + QStringLiteral(" WHERE smaterial_id=")
                           + QString::number(id)),
                 qPrintable(db().error()));
    }
    // Opens the editor on the software page, as the main window's command does.
    void open() { chooseAction(b().main.get(), "N4"); }
    // Goes through the drop-down rather than setting the index, so the editor's language-switch
    // handler runs, with its question about pending texts.
    void chooseLanguage(const QString &language)
    {
        QComboBox *languages = combo("cmbDescLanguage1");
        QVERIFY(chooseInDropDown(languages, languages->findText(language)));
    }
    // forgetProject empties the page, as fullRoundTrip checks, and open then fills it again from
    // the database. What is shown afterwards is therefore what was stored, not what was left in
    // the controls.
    void reload()
    {
        ed().forgetProject();
        open();
    }
    // Pairs each free-text field of the page with the column it saves into. fullRoundTrip writes
    // tricky(column) into each one and checks both the stored row and the reload, so a field added
    // here is covered in both directions.
    QList<std::pair<QLineEdit *, QString>> typedColumns()
    {
        return {{line("edtOrganization1"), "smaterial_company"},
                {line("edtAddress11"), "smaterial_Address1"},
                {line("edtAddress21"), "smaterial_Address2"},
                {line("edtCity1"), "smaterial_City"},
                {line("edtState1"), "smaterial_State"},
                {line("edtZip1"), "smaterial_ZIP"},
                {line("edtCountry1"), "smaterial_Country"},
                {line("edtAFirstName1"), "smaterial_AFirstName"},
                {line("edtALastName1"), "smaterial_ALastName"},
                {line("edtAEmail1"), "smaterial_AEmail"},
                {line("edtCFirstName1"), "smaterial_CFirstName"},
                {line("edtCLastName1"), "smaterial_CLastName"},
                {line("edtCEmail1"), "smaterial_CEmail"},
                {line("edtGEmail1"), "smaterial_GEmail"},
                {line("edtGPhone1"), "smaterial_GPhone"},
                {line("edtGFAX"), "smaterial_GFAX"},
                {line("edtSEmail1"), "smaterial_SEmail"},
                {line("edtSPhone1"), "smaterial_SPhone"},
                {line("edtSaEmail1"), "smaterial_SaEmail"},
                {line("edtSaPhone1"), "smaterial_SaPhone"},
                {line("edtName1"), "smaterial_softname"},
                {line("edtVersion1"), "smaterial_version"},
                {line("edtCost1"), "smaterial_cost"},
                {line("edtRCost1"), "smaterial_rcost"},
                {line("edtChanges1"), "smaterial_Changes"},
                {line("edtReq1"), "smaterial_Req"},
                {line("edtURLSite1"), "smaterial_URLSite"},
                {line("edtURLDownload1"), "smaterial_URLDownload"},
                {line("edtURLScreenShot1"), "smaterial_URLScreenShot"},
                {line("edtURLPAD1"), "smaterial_URLPAD"},
                {line("edtURLOrder1"), "smaterial_URLOrder"},
                {line("edtURLIcon1"), "smaterial_URLIcon"},
                {line("edtURLInfo1"), "smaterial_URLInfo"},
                {line("edtURLSecDownload1"), "smaterial_URLSecDownload"},
                {line("edtURLDownload11"), "smaterial_URLDownload1"},
                {line("edtURLDownload21"), "smaterial_URLDownload2"},
                {line("edtCategoryPossible1"), "smaterial_CategoryPossible"}};
    }

private Q_SLOTS:
    void init()
    {
        // WithSeed brings the reference data the page's lists are filled from, and every slot gets
        // its own copy.
        m_db = std::make_unique<TestDb>(TestDb::WithSeed);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        m_bench = std::make_unique<Bench>();
        // The two projects exist so that a write landing in the wrong project is visible.
        m_a = b().addProject(QStringLiteral("Проект А"), QStringLiteral("http://a.ru"));
        m_b = b().addProject(QStringLiteral("Проект Б"), QStringLiteral("http://b.ru"));
        // Project A's version holds English keywords, an English 250 text with a lowercase "<br>",
        // and Russian keywords. Later tests expect exactly "en kw", "en\n250" and "ру кл" from it.
        m_a1 = b().addMaterial(QStringLiteral("smaterials"), QStringLiteral("Основная версия"), m_a,
                               QStringLiteral("smaterial_softname='Программа', smaterial_Keywords_English='en kw', "
                                              "smaterial_Description250_English='en<br>250', "
                                              "smaterial_Keywords_Russian='ру кл'"));
        // Project B's version only needs values that can be checked for staying untouched.
        m_b1 = b().addMaterial(QStringLiteral("smaterials"), QStringLiteral("Основная версия"), m_b,
                               QStringLiteral("smaterial_softname='Программа Б', smaterial_Keywords_English='en Б'"));
        // Project A is chosen last, so open() loads m_a1 unless a test chooses otherwise.
        QVERIFY(b().choose(m_a));
    }
    void cleanup()
    {
        // The bench and its editor go first, while the database they were built over still exists.
        m_bench.reset();
        m_db.reset();
    }

    // Checks the page as built, before anything is loaded. The item counts are the sizes of the
    // page's lists, so a change to those lists must update them here.
    void pageControls()
    {
        QCOMPARE(widget<QTabWidget>("pcMaterials")->tabText(0), QStringLiteral("Софт описание"));
        QStringList tabs;
        for (int i = 0; i < widget<QTabWidget>("PageControl2")->count(); ++i)
            tabs << widget<QTabWidget>("PageControl2")->tabText(i);
        QCOMPARE(tabs, (QStringList{"Company", "Program Info", "Description", "Web Info", "Permissions", "Additional"}));
        QCOMPARE(comboItems(combo("cmbDescLanguage1")), DescriptionLanguages());
        QCOMPARE(combo("cmbDescLanguage1")->currentText(), QStringLiteral("English"));
        // The category class list has 153 entries.
        QCOMPARE(combo("cmbCategoryClass1")->count(), 153);
        QCOMPARE(widget<QListWidget>("clbOS1")->count(), 39);
        QCOMPARE(widget<QListWidget>("clbLanguages1")->count(), 26);
        QCOMPARE(line("edtURLPAD1")->text(), QStringLiteral("http://"));
        // The expiry group stays disabled until cbExpExists is ticked.
        QVERIFY(!widget<QGroupBox>("gbExp")->isEnabled());
        QVERIFY(combo("cbSMaterials")->isHidden());
        // The size button's field is the page's.
        QVERIFY(widget<QWidget>("tsSoft")->isAncestorOf(line("edtBSize1")));
        QCOMPARE(widget<QPushButton>("btnPadGenerate")->text(), QStringLiteral("Создать PAD файл"));
        QVERIFY(widget<QPushButton>("btnPadGenerate")->font().bold());
    }

    // Fills every control of the page, saves, checks each stored column, reloads, and checks every
    // control again. The second version and project B show that the save touches only the loaded
    // row.
    void fullRoundTrip()
    {
        // ScriptedPrompt records every message and question and answers from its queues. An empty
        // messages list is how the test knows the save raised no error.
        ScriptedPrompt p;
        // Added after m_a1, yet the page still opens on m_a1, the project's first version.
        const int a2 = b().addMaterial(QStringLiteral("smaterials"), QStringLiteral("Вторая версия"), m_a);
        open();
        QCOMPARE(widget<QTabWidget>("pcMaterials")->currentIndex(), 0);
        QCOMPARE(b().ctx.CurrentMaterialId(), m_a1);
        QCOMPARE(ed().loaded(TfrmProjectMaterials::SoftTab).id, m_a1);
        QCOMPARE(ed().loaded(TfrmProjectMaterials::SoftTab).projectId, m_a);
        QCOMPARE(line("edtName1")->text(), QStringLiteral("Программа"));
        // A fresh load must not count as an edit, or every later page change would ask to save.
        QVERIFY(!ed().MaterialChanged);

        for (const auto &[e, column] : typedColumns())
            e->setText(tricky(column));
        // Typing into the line edits raises MaterialChanged, which is what the save prompts depend
        // on.
        QVERIFY(ed().MaterialChanged);
        // A leap day checks that the date is stored as an ISO date and read back exactly.
        widget<QDateEdit>("dtpReleaseDate1")->setDate(QDate(2024, 2, 29));
        combo("cmbType1")->setCurrentIndex(combo("cmbType1")->findText(QStringLiteral("FreeWare")));
        combo("cmbReleaseStatus1")->setCurrentIndex(combo("cmbReleaseStatus1")->findText(QStringLiteral("Beta")));
        combo("cmbInstall1")->setCurrentIndex(combo("cmbInstall1")->findText(QStringLiteral("Install Only")));
        const QString klass = QStringLiteral("Audio & Multimedia::Audio File Player");
        combo("cmbCategoryClass1")->setCurrentIndex(combo("cmbCategoryClass1")->findText(klass));
        combo("cmbCategory1")->setCurrentIndex(combo("cmbCategory1")->findText(QStringLiteral("Home/Hobby")));
        check(widget<QListWidget>("clbLanguages1"), QStringLiteral("Russian"));
        check(widget<QListWidget>("clbLanguages1"), QStringLiteral("English"));
        check(widget<QListWidget>("clbOS1"), QStringLiteral("OS/2 Warp 4"));
        check(widget<QListWidget>("clbOS1"), QStringLiteral("Linux"));
        line("edtBSize1")->setText(QStringLiteral("1234567"));
        // clickBox simulates the user's click, so the group is enabled by the checkbox's own
        // handler.
        qv::test::clickBox(&ed(), "cbExpExists");
        QVERIFY(widget<QGroupBox>("gbExp")->isEnabled());
        line("edtExpDays")->setText(QStringLiteral("30"));
        line("edtExpUses")->setText(QStringLiteral("5"));
        line("edtExpOther")->setText(tricky(QStringLiteral("exp")));
        widget<QCheckBox>("cbExpDate")->setChecked(true);
        widget<QDateEdit>("dtpExpDate")->setDate(QDate(2025, 12, 31));
        LanguageTexts en;
        en.keywords = QStringLiteral("ключ, \"слово\" & <b>");
        en.description45 = QStringLiteral("Краткое & <описание>");
        en.description80 = tricky(QStringLiteral("80"));
        en.description250 = QStringLiteral("строка 1\nстрока \"2\"");
        en.description450 = QStringLiteral("450 \\ текст");
        en.description2000 = QStringLiteral("a\n\nb");
        // The texts raise their own flag, DescriptionsChanged, which is kept apart from
        // MaterialChanged.
        showTexts(en);
        QVERIFY(b().ctx.DescriptionsChanged);

        // One save writes both the version's fields and the shown language's texts and clears both
        // flags.
        click("btnSmaterialSave");
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(QLatin1Char('\n'))));
        QVERIFY(!ed().MaterialChanged);
        QVERIFY(!b().ctx.DescriptionsChanged);

        // The loaded version gets the page.
        {
            const int id = m_a1;
            for (const auto &[e, column] : typedColumns())
                QCOMPARE(col(id, column), tricky(column));
            // Both lists are stored in the list's order, each item followed by a comma, whatever
            // order they were ticked in. Russian was ticked before English and is still stored as
            // "English,Russian,".
            QCOMPARE(db().rows(QStringLiteral("SELECT smaterial_releasedate, smaterial_type, smaterial_releasestatus, "
                                              "smaterial_install, smaterial_CategoryClass, smaterial_Category, "
                                              "smaterial_Languages, smaterial_OS FROM smaterials WHERE smaterial_id=")
                               + QString::number(id)),
                     QStringList{row({"2024-02-29", "FreeWare", "Beta", "Install Only", klass, "Home/Hobby", "English,Russian,",
                                      "Linux,OS/2 Warp 4,"})});
            // The sizes come from the bytes in units of 1000 with a comma. For 1234567 that gives
            // kilobytes "1234,567" and megabytes "1,234567". A ticked expiry switch is stored as
            // "1".
            QCOMPARE(db().rows(QStringLiteral("SELECT smaterial_bsize, smaterial_ksize, smaterial_msize, "
                                              "smaterial_ExpExists, smaterial_ExpDays, smaterial_ExpUses, "
                                              "smaterial_ExpOther, smaterial_ExpDate FROM smaterials WHERE smaterial_id=")
                               + QString::number(id)),
                     QStringList{row({"1234567", "1234,567", "1,234567", "1", "30", "5", tricky("exp"), "2025-12-31"})});
            // In the 250, 450 and 2000 texts each line break becomes "<BR>", so "a\n\nb" becomes
            // "a<BR><BR>b". Keywords and the 45 and 80 texts are stored as typed.
            QCOMPARE(db().rows(QStringLiteral("SELECT smaterial_Keywords_English, smaterial_Description45_English, "
                                              "smaterial_Description80_English, smaterial_Description250_English, "
                                              "smaterial_Description450_English, smaterial_Description2000_English "
                                              "FROM smaterials WHERE smaterial_id=")
                               + QString::number(id)),
                     QStringList{row({en.keywords, en.description45, en.description80, QStringLiteral("строка 1<BR>строка \"2\""),
                                      en.description450, QStringLiteral("a<BR><BR>b")})});
        }
        // The version's own name is not a field of the page, so the save leaves it unchanged.
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_name")), QStringLiteral("Основная версия"));
        // The other version, other languages and the other project stay as they were.
        QCOMPARE(
            db().rows(QStringLiteral("SELECT smaterial_name, smaterial_softname, smaterial_company, smaterial_Keywords_English "
                                     "FROM smaterials WHERE smaterial_id=")
                      + QString::number(a2)),
            QStringList{QStringLiteral("Вторая версия|||")});
        // Only the language shown is written, so the Russian keywords keep their seeded value.
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Keywords_Russian")), QStringLiteral("ру кл"));
        QCOMPARE(col(m_b1, QStringLiteral("smaterial_softname")), QStringLiteral("Программа Б"));
        QCOMPARE(col(m_b1, QStringLiteral("smaterial_Keywords_English")), QStringLiteral("en Б"));

        // Loaded again, every control shows what was stored.
        ed().forgetProject();
        // After forgetProject the controls are empty, so the values checked after open can only
        // have come from the database.
        QCOMPARE(line("edtName1")->text(), QString());
        QCOMPARE(line("edtKeywords1")->text(), QString());
        QVERIFY(checkedTexts(widget<QListWidget>("clbOS1")).isEmpty());
        open();
        for (const auto &[e, column] : typedColumns())
            QCOMPARE(e->text(), tricky(column));
        QCOMPARE(widget<QDateEdit>("dtpReleaseDate1")->date(), QDate(2024, 2, 29));
        QCOMPARE(combo("cmbType1")->currentText(), QStringLiteral("FreeWare"));
        QCOMPARE(combo("cmbReleaseStatus1")->currentText(), QStringLiteral("Beta"));
        QCOMPARE(combo("cmbInstall1")->currentText(), QStringLiteral("Install Only"));
        QCOMPARE(combo("cmbCategoryClass1")->currentText(), klass);
        QCOMPARE(combo("cmbCategory1")->currentText(), QStringLiteral("Home/Hobby"));
        QCOMPARE(checkedTexts(widget<QListWidget>("clbLanguages1")), (QStringList{"English", "Russian"}));
        QCOMPARE(checkedTexts(widget<QListWidget>("clbOS1")), (QStringList{"Linux", "OS/2 Warp 4"}));
        QCOMPARE(line("edtBSize1")->text(), QStringLiteral("1234567"));
        QVERIFY(widget<QCheckBox>("cbExpExists")->isChecked());
        QVERIFY(widget<QGroupBox>("gbExp")->isEnabled());
        QCOMPARE(line("edtExpDays")->text(), QStringLiteral("30"));
        QCOMPARE(line("edtExpUses")->text(), QStringLiteral("5"));
        QCOMPARE(line("edtExpOther")->text(), tricky(QStringLiteral("exp")));
        QVERIFY(widget<QCheckBox>("cbExpDate")->isChecked());
        QCOMPARE(widget<QDateEdit>("dtpExpDate")->date(), QDate(2025, 12, 31));
        // "<BR>" is turned back into line breaks, so the texts read back exactly as they were set.
        QCOMPARE(shownTexts(), en);
        // A load raises neither flag, even though it fills every control.
        QVERIFY(!ed().MaterialChanged);
        QVERIFY(!b().ctx.DescriptionsChanged);
    }

    // Each save derives the kilobyte and megabyte columns from the byte count the user typed.
    void sizes()
    {
        ScriptedPrompt p;
        open();
        const QString sizesSql =
            QStringLiteral("SELECT smaterial_bsize, smaterial_ksize, smaterial_msize FROM smaterials WHERE smaterial_id=")
            + QString::number(m_a1);
        // The kilobytes and megabytes keep the remainder's leading zeros.
        const QList<QStringList> cases = {{"1234567", "1234567", "1234,567", "1,234567"},
                                          {"1005", "1005", "1,005", "0,001005"},
                                          {"1050", "1050", "1,050", "0,001050"},
                                          {"0012", "12", "0,012", "0,000012"},
                                          {"3000000000", "3000000000", "3000000,000", "3000,000000"}};
        for (const QStringList &c : cases) {
            line("edtBSize1")->setText(c[0]);
            click("btnSmaterialSave");
            QCOMPARE(db().rows(sizesSql), QStringList{row(c.mid(1))});
        }
        // An empty size leaves the stored sizes alone.
        line("edtBSize1")->clear();
        line("edtName1")->setText(QStringLiteral("Новое имя"));
        click("btnSmaterialSave");
        QCOMPARE(db().rows(sizesSql), QStringList{row({"3000000000", "3000000,000", "3000,000000"})});
        QVERIFY(p.messages.isEmpty());

        // A version stored with the zeros lost is written right by its next save.
        set(m_a1, QStringLiteral("smaterial_bsize='1050', smaterial_ksize='1,50', smaterial_msize='0,1050'"));
        open();
        QCOMPARE(line("edtBSize1")->text(), QStringLiteral("1050"));
        click("btnSmaterialSave");
        QCOMPARE(db().rows(sizesSql), QStringList{row({"1050", "1,050", "0,001050"})});
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_softname")), QStringLiteral("Новое имя"));
        QVERIFY(p.messages.isEmpty());

        // Not a number: the message, nothing written, the edits still pending.
        line("edtName1")->setText(QStringLiteral("не сохранится"));
        line("edtBSize1")->setText(QStringLiteral("12a"));
        click("btnSmaterialSave");
        // The text of this message comes from the integer parse, and it quotes the input as typed.
        QCOMPARE(p.messages, QStringList{QStringLiteral("'12a' is not a valid integer value")});
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_softname")), QStringLiteral("Новое имя"));
        QCOMPARE(db().rows(sizesSql), QStringList{row({"1050", "1,050", "0,001050"})});
        QVERIFY(ed().MaterialChanged);
        // The loaded record stays marked as edited, so the failed save does not count as saved.
        QVERIFY(ed().loaded(TfrmProjectMaterials::SoftTab).edited);
        // So leaving the page still asks.
        p.answers = {false};
        qv::test::clickTab(&ed(), "pcMaterials", TfrmProjectMaterials::SiteTab);
        QCOMPARE(p.questions, QStringList{kSavePrompt});
    }

    // Walks the description-language switch: what it writes, what it reloads, when it asks, and
    // what happens once the loaded row is gone. The second version with its own texts shows any
    // write that lands in the wrong row.
    void perLanguageTexts()
    {
        ScriptedPrompt p;
        const int a2 = b().addMaterial(QStringLiteral("smaterials"), QStringLiteral("Вторая версия"), m_a,
                                       QStringLiteral("smaterial_Keywords_English='второй en', "
                                                      "smaterial_Keywords_Russian='второй ру'"));
        open();
        // Index 2 is the Description tab.
        qv::test::clickTab(&ed(), "PageControl2", 2);
        // The texts come with the row.
        QCOMPARE(ed().CurrentDescLanguage, QStringLiteral("English"));
        QCOMPARE(line("edtKeywords1")->text(), QStringLiteral("en kw"));
        // The seeded lowercase "<br>" is also read as a line break.
        QCOMPARE(memo("mem250Description1")->displayText(), QStringLiteral("en\n250"));
        QVERIFY(!b().ctx.DescriptionsChanged);

        // Edits of the texts alone are no edit of the version.
        QTest::keyClicks(line("edtKeywords1"), QStringLiteral(", \"new\""));
        QVERIFY(b().ctx.DescriptionsChanged);
        QVERIFY(!ed().MaterialChanged);
        // Another material is active elsewhere now: the switch keeps to the loaded row.
        b().ctx.setCurrentMaterialId(a2);
        // Yes to the description question, which writes the shown English texts before the Russian
        // ones are loaded.
        p.answers = {true};
        chooseLanguage(QStringLiteral("Russian"));
        QCOMPARE(p.questions, QStringList{kSaveDescriptions});
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Keywords_English")), QStringLiteral("en kw, \"new\""));
        // The untouched 250 text is rewritten in the page's form: the seeded "<br>" comes back as
        // "<BR>". All six texts of the language are written, not only the edited one.
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Description250_English")), QStringLiteral("en<BR>250"));
        QCOMPARE(col(a2, QStringLiteral("smaterial_Keywords_English")), QStringLiteral("второй en"));
        QCOMPARE(col(m_b1, QStringLiteral("smaterial_Keywords_English")), QStringLiteral("en Б"));
        QCOMPARE(line("edtKeywords1")->text(), QStringLiteral("ру кл"));
        // The Russian 250 text was never set, so it shows empty.
        QCOMPARE(memo("mem250Description1")->displayText(), QString());
        QCOMPARE(ed().CurrentDescLanguage, QStringLiteral("Russian"));
        QVERIFY(!b().ctx.DescriptionsChanged);

        // No: nothing written, the chosen language shown.
        line("edt45Description1")->setText(QStringLiteral("не сохранять"));
        // Answering no discards the pending Russian edit and still shows the chosen language.
        p.answers = {false};
        chooseLanguage(QStringLiteral("German"));
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Description45_Russian")), QString());
        QCOMPARE(line("edt45Description1")->text(), QString());
        QCOMPARE(ed().CurrentDescLanguage, QStringLiteral("German"));
        // The same language again: no question, the stored texts again.
        line("edtKeywords1")->setText(QStringLiteral("x"));
        // Choosing the language already shown asks nothing and reloads its stored texts, so the
        // typed "x" is dropped.
        chooseLanguage(QStringLiteral("German"));
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(line("edtKeywords1")->text(), QString());
        // Nothing pending: no question.
        chooseLanguage(QStringLiteral("English"));
        QCOMPARE(p.questions.size(), 2);
        // English shows the keywords written by the earlier yes.
        QCOMPARE(line("edtKeywords1")->text(), QStringLiteral("en kw, \"new\""));

        // The page's save writes the language shown into the loaded version only.
        memo("mem2000Description1")->clear();
        QTest::keyClicks(memo("mem2000Description1"), QStringLiteral("first"));
        // Return in the memo is a line break, which the save stores as "<BR>".
        QTest::keyClick(memo("mem2000Description1"), Qt::Key_Return);
        QTest::keyClicks(memo("mem2000Description1"), QStringLiteral("second"));
        click("btnSmaterialSave");
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Description2000_English")), QStringLiteral("first<BR>second"));
        // Because the English keywords were not edited again, their stored value is the same one
        // written earlier.
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Keywords_English")), QStringLiteral("en kw, \"new\""));
        QCOMPARE(col(a2, QStringLiteral("smaterial_Description2000_English")), QString());
        QCOMPARE(col(a2, QStringLiteral("smaterial_Keywords_English")), QStringLiteral("второй en"));
        QCOMPARE(col(a2, QStringLiteral("smaterial_Keywords_Russian")), QStringLiteral("второй ру"));

        // The loaded row is gone: the switch leaves the fields empty, and a
        // later save says so and writes into no other version.
        QVERIFY(db().exec(QStringLiteral("DELETE FROM smaterials WHERE smaterial_id=") + QString::number(m_a1)));
        chooseLanguage(QStringLiteral("Russian"));
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(shownTexts(), LanguageTexts());
        // The switch finds no row to read, so it shows empty texts without a message and marks
        // them as not loaded.
        QVERIFY(!ed().descriptionTextsLoaded());
        click("btnSmaterialSave");
        // The save reports that the row is gone instead of writing into another version.
        QCOMPARE(p.messages, QStringList{qv::db::RowGoneMessage()});
        QCOMPARE(col(a2, QStringLiteral("smaterial_Keywords_Russian")), QStringLiteral("второй ру"));
        QCOMPARE(col(a2, QStringLiteral("smaterial_Keywords_English")), QStringLiteral("второй en"));
    }

    // Text edits alone bring no save question when leaving the tab, and returning to the tab does
    // not reload over them. They stay pending until the page's save writes them.
    void pendingTextsSurviveReload()
    {
        ScriptedPrompt p;
        open();
        line("edtKeywords1")->setText(QStringLiteral("только описание"));
        // No prompt of the editor for the texts alone; coming back keeps them.
        qv::test::clickTab(&ed(), "pcMaterials", TfrmProjectMaterials::SiteTab);
        qv::test::clickTab(&ed(), "pcMaterials", TfrmProjectMaterials::SoftTab);
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(line("edtKeywords1")->text(), QStringLiteral("только описание"));
        QVERIFY(b().ctx.DescriptionsChanged);
        click("btnSmaterialSave");
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Keywords_English")), QStringLiteral("только описание"));
    }

    // "<BR>" is read as a line break in any letter case, but only in the memo texts.
    void brStorage()
    {
        ScriptedPrompt p;
        set(m_a1, QStringLiteral("smaterial_Keywords_English='a<Br>b', smaterial_Description450_English='x<br>y<BR>z'"));
        open();
        qv::test::clickTab(&ed(), "PageControl2", 2);
        // In the keywords "<BR>" is text; in the descriptions a line break.
        QCOMPARE(line("edtKeywords1")->text(), QStringLiteral("a<Br>b"));
        QCOMPARE(memo("mem450Description1")->displayText(), QStringLiteral("x\ny\nz"));
        memo("mem250Description1")->clear();
        QTest::keyClicks(memo("mem250Description1"), QStringLiteral("one"));
        QTest::keyClick(memo("mem250Description1"), Qt::Key_Return);
        QTest::keyClicks(memo("mem250Description1"), QStringLiteral("two"));
        click("btnSmaterialSave");
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Description250_English")), QStringLiteral("one<BR>two"));
        // The 450 text was not edited, yet the save writes it back with both breaks in uppercase.
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Description450_English")), QStringLiteral("x<BR>y<BR>z"));
        // In the keywords "<Br>" is plain text, so it is stored exactly as it was.
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Keywords_English")), QStringLiteral("a<Br>b"));
        reload();
        QCOMPARE(memo("mem250Description1")->displayText(), QStringLiteral("one\ntwo"));
    }

    // Limits apply to typing and pasting, not to text that was loaded.
    void limits()
    {
        ScriptedPrompt p;
        // Fifty copies of one character, five more than the 45 limit.
        const QString long50(50, QChar(0x0434));
        set(m_a1, QStringLiteral("smaterial_Description45_English='") + long50 + QStringLiteral("', ")
                      + QStringLiteral("smaterial_Description250_English='") + QString(300, QLatin1Char('z'))
                      + QLatin1Char('\''));
        open();
        qv::test::clickTab(&ed(), "PageControl2", 2);
        // Loaded text is kept whole; typing cannot make it longer, deleting works.
        QCOMPARE(line("edt45Description1")->text(), long50);
        line("edt45Description1")->setFocus();
        // end(false) puts the cursor after the last character without selecting, so the typed "x"
        // would be appended.
        line("edt45Description1")->end(false);
        QTest::keyClicks(line("edt45Description1"), QStringLiteral("x"));
        QCOMPARE(line("edt45Description1")->text(), long50);
        QTest::keyClick(line("edt45Description1"), Qt::Key_Backspace);
        // Backspace is accepted even above the limit: 50 drops to 49.
        QCOMPARE(line("edt45Description1")->text().size(), 49);
        // The 250 memo keeps all 300 loaded characters.
        QCOMPARE(memo("mem250Description1")->displayText().size(), 300);

        const QList<std::pair<MaterialLineEdit *, int>> edits = {
            {line("edtKeywords1"), 128}, {line("edt45Description1"), 45}, {line("edt80Description1"), 80}};
        for (const auto &[e, limit] : edits) {
            e->clear();
            // Three characters more than the limit are typed, and the field keeps exactly the
            // limit. For the keywords that is 131 typed and 128 kept.
            QTest::keyClicks(e, QString(limit + 3, QLatin1Char('j')));
            QCOMPARE(e->text().size(), limit);
        }
        // A line break counts two; a paste stops at the limit.
        const QList<std::pair<MaterialMemo *, int>> memos = {
            {memo("mem250Description1"), 250}, {memo("mem450Description1"), 450}, {memo("mem2000Description1"), 2000}};
        for (const auto &[m, limit] : memos) {
            m->clear();
            // limit - 1 characters leave room for one more character but not for a line break,
            // which counts two. For the 250 memo: 249 + 2 = 251, which is over 250, so Return is
            // refused.
            m->insertPlainText(QString(limit - 1, QLatin1Char('m')));
            QTest::keyClick(m, Qt::Key_Return);
            QCOMPARE(m->displayText(), QString(limit - 1, QLatin1Char('m')));
            m->clear();
            // A paste ten characters over the limit is cut at the limit. countedLength is the
            // measure the limit uses, with breaks counted as two.
            m->insertPlainText(QString(limit + 10, QLatin1Char('p')));
            QCOMPARE(m->countedLength(), limit);
        }
    }

    // Adds versions through the main window's New button and checks name uniqueness per project.
    void newVersion()
    {
        ScriptedPrompt p;
        open();
        // The name carries quotes, an ampersand and a backslash, so the INSERT's quoting is
        // checked. db::Sql quotes it the same way for the lookup.
        const QString name = QStringLiteral("Версия \"2\" & 'б' \\");
        const QString countA =
            QStringLiteral("SELECT COUNT(*) FROM smaterials WHERE smaterial_project_id=") + QString::number(m_a);
        p.inputs = {name};
        askNewVersion();
        // The input dialog's caption confirms that the software kind was chosen.
        QCOMPARE(p.inputCaptions, QStringList{QStringLiteral("Добавления новой версии")});
        QCOMPARE(one(countA), QStringLiteral("2"));
        QCOMPARE(one(QStringLiteral("SELECT smaterial_project_id FROM smaterials WHERE smaterial_name=") + db::Sql(name)),
                 QString::number(m_a));
        // After the addition the hidden version list holds just the new name, selected.
        QCOMPARE(comboItems(combo("cbSMaterials")), QStringList{name});
        QCOMPARE(combo("cbSMaterials")->currentIndex(), 0);
        // The page goes on showing the first version.
        QCOMPARE(ed().loaded(TfrmProjectMaterials::SoftTab).id, m_a1);
        QCOMPARE(b().ctx.CurrentMaterialId(), m_a1);

        // The same name in the project is refused; cancel and empty do nothing.
        p.inputs = {name, std::nullopt, QString()};
        askNewVersion();
        QCOMPARE(p.messages, QStringList{kNameTaken});
        askNewVersion();
        askNewVersion();
        QCOMPARE(one(countA), QStringLiteral("2"));
        QCOMPARE(p.messages.size(), 1);

        // In another project the name is free.
        QVERIFY(b().choose(m_b));
        p.inputs = {name};
        askNewVersion();
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM smaterials WHERE smaterial_project_id=") + QString::number(m_b)),
                 QStringLiteral("2"));
        QCOMPARE(ed().loaded(TfrmProjectMaterials::SoftTab).id, m_b1);
    }

    // Stored values that differ from the page's own form are matched when they load and written
    // back in the page's form by the next save.
    void listsAndCheckLists()
    {
        ScriptedPrompt p;
        set(m_a1, QStringLiteral("smaterial_OS='OS/2 Warp 4,', smaterial_Languages='Russian,English,', "
                                 "smaterial_type='freeware', smaterial_install='Нет такого', "
                                 "smaterial_CategoryClass='audio & multimedia::audio file player'"));
        // A choice made before the load counts as an edit, so open asks whether to save it; the
        // answer below is no.
        combo("cmbInstall1")->setCurrentIndex(2);
        // That choice is an edit: dropped before the load, it stays chosen.
        p.answers = {false};
        open();
        // Whole items only.
        QCOMPARE(checkedTexts(widget<QListWidget>("clbOS1")), QStringList{QStringLiteral("OS/2 Warp 4")});
        // Stored order does not matter; the ticks read back in list order.
        QCOMPARE(checkedTexts(widget<QListWidget>("clbLanguages1")), (QStringList{"English", "Russian"}));
        // Letter case does not count; no match keeps the selection.
        QCOMPARE(combo("cmbType1")->currentText(), QStringLiteral("FreeWare"));
        // "Нет такого" matches no item, so the index chosen before the load stays.
        QCOMPARE(combo("cmbInstall1")->currentIndex(), 2);
        QCOMPARE(combo("cmbCategoryClass1")->currentText(), QStringLiteral("Audio & Multimedia::Audio File Player"));
        click("btnSmaterialSave");
        // The save writes the page's forms: list order, the item's own case, and the text of
        // install index 2.
        QCOMPARE(db().rows(QStringLiteral("SELECT smaterial_OS, smaterial_Languages, smaterial_type, smaterial_install, "
                                          "smaterial_CategoryClass FROM smaterials WHERE smaterial_id=")
                           + QString::number(m_a1)),
                 QStringList{row({"OS/2 Warp 4,", "English,Russian,", "FreeWare", "No Install Support",
                                  "Audio & Multimedia::Audio File Player"})});
        // Ticking a language is an edit.
        QVERIFY(!ed().MaterialChanged);
        check(widget<QListWidget>("clbLanguages1"), QStringLiteral("Urdu"));
        QVERIFY(ed().MaterialChanged);
    }

    // The expiry switch governs its group, both on load and on save.
    void expiry()
    {
        ScriptedPrompt p;
        set(m_a1, QStringLiteral("smaterial_ExpExists='1', smaterial_ExpDays='30', smaterial_ExpUses='7', "
                                 "smaterial_ExpOther='прочее', smaterial_ExpDate='0000-00-00'"));
        open();
        QVERIFY(widget<QCheckBox>("cbExpExists")->isChecked());
        QVERIFY(widget<QGroupBox>("gbExp")->isEnabled());
        QCOMPARE(line("edtExpUses")->text(), QStringLiteral("7"));
        // The zero date is no date.
        QVERIFY(!widget<QCheckBox>("cbExpDate")->isChecked());
        // Unticking the switch clears and disables days, uses and other info, and counts as an
        // edit.
        qv::test::clickBox(&ed(), "cbExpExists");
        QVERIFY(!widget<QGroupBox>("gbExp")->isEnabled());
        QCOMPARE(line("edtExpDays")->text(), QString());
        QCOMPARE(line("edtExpUses")->text(), QString());
        QCOMPARE(line("edtExpOther")->text(), QString());
        QVERIFY(ed().MaterialChanged);
        click("btnSmaterialSave");
        // A cleared switch is saved as "0", with days, uses, other info and date saved empty.
        QCOMPARE(db().rows(QStringLiteral("SELECT smaterial_ExpExists, smaterial_ExpDays, smaterial_ExpUses, "
                                          "smaterial_ExpOther, smaterial_ExpDate FROM smaterials WHERE smaterial_id=")
                           + QString::number(m_a1)),
                 QStringList{row({"0", "", "", "", ""})});

        set(m_a1, QStringLiteral("smaterial_ExpExists='1', smaterial_ExpDate='2030-01-15'"));
        reload();
        // A real stored date ticks the date box and fills the date control.
        QVERIFY(widget<QCheckBox>("cbExpDate")->isChecked());
        QCOMPARE(widget<QDateEdit>("dtpExpDate")->date(), QDate(2030, 1, 15));
        // A date without the expiry switch is not saved.
        qv::test::clickBox(&ed(), "cbExpExists");
        widget<QCheckBox>("cbExpDate")->setChecked(true);
        click("btnSmaterialSave");
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_ExpDate")), QString());
        set(m_a1, QStringLiteral("smaterial_ExpExists='0'"));
        reload();
        QVERIFY(!widget<QCheckBox>("cbExpExists")->isChecked());
        QVERIFY(!widget<QGroupBox>("gbExp")->isEnabled());
    }

    // Two versions of one project: "Сохранить версию" on the version shown
    // writes that version alone; the other keeps its name, number, company
    // and texts.
    void saveWritesOnlyTheLoadedVersion()
    {
        // The second version holds its own values in every column the edit touches, so any write
        // into it would show.
        ScriptedPrompt p;
        const int a2 = b().addMaterial(QStringLiteral("smaterials"), QStringLiteral("Вторая версия"), m_a,
                                       QStringLiteral("smaterial_softname='Вторая программа', smaterial_version='2.0', "
                                                      "smaterial_company='ООО Два', smaterial_Keywords_English='второй en', "
                                                      "smaterial_Description250_English='второе описание'"));
        open();
        QCOMPARE(ed().loaded(TfrmProjectMaterials::SoftTab).id, m_a1);
        // The page's tab shown, the field's text replaced by a paste.
        const auto retype = [this](int page, QLineEdit *edit, const QString &text) {
            qv::test::clickTab(&ed(), "PageControl2", page);
            qv::test::paste(edit, text);
        };
        retype(0, line("edtOrganization1"), QStringLiteral("ООО Один"));
        retype(1, line("edtName1"), QStringLiteral("Первая программа"));
        retype(1, line("edtVersion1"), QStringLiteral("1.5"));
        retype(2, line("edtKeywords1"), QStringLiteral("первый en"));
        click("btnSmaterialSave");
        QVERIFY(p.messages.isEmpty());
        const QString columns = QStringLiteral("smaterial_name, smaterial_softname, smaterial_version, smaterial_company, "
                                               "smaterial_Keywords_English, smaterial_Description250_English");
        const auto version = [&](int id) {
            return db().rows(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM smaterials WHERE smaterial_id=")
                             + QString::number(id));
        };
        // m_a1 gets all four edits, and its 250 text is rewritten in the page's form with "<BR>".
        // Its version name is kept.
        QCOMPARE(version(m_a1), QStringList{QStringLiteral("Основная версия|Первая программа|1.5|ООО Один|первый en|en<BR>250")});
        QCOMPARE(version(a2),
                 QStringList{QStringLiteral("Вторая версия|Вторая программа|2.0|ООО Два|второй en|второе описание")});
        QCOMPARE(col(m_b1, QStringLiteral("smaterial_softname")), QStringLiteral("Программа Б"));
    }

    void projectChangeSavesIntoLoadedProject()
    {
        // Changing project while edits are pending saves them into the version that was loaded,
        // not into the new project's version.
        ScriptedPrompt p;
        open();
        line("edtName1")->setText(QStringLiteral("Правка для А"));
        QVERIFY(ed().MaterialChanged);
        p.answers = {true};
        // Yes to the save question, which comes before project B is loaded.
        QVERIFY(b().choose(m_b));
        QCOMPARE(p.questions, QStringList{kSavePrompt});
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_softname")), QStringLiteral("Правка для А"));
        QCOMPARE(col(m_b1, QStringLiteral("smaterial_softname")), QStringLiteral("Программа Б"));
        // The editor, open, shows project B's version, loaded: its save keeps B's row.
        QCOMPARE(ed().loaded(TfrmProjectMaterials::SoftTab).projectId, m_b);
        QCOMPARE(line("edtName1")->text(), QStringLiteral("Программа Б"));
        // Saving B's freshly loaded version must write B's own values back unchanged.
        click("btnSmaterialSave");
        QCOMPARE(col(m_b1, QStringLiteral("smaterial_softname")), QStringLiteral("Программа Б"));
        QCOMPARE(col(m_b1, QStringLiteral("smaterial_Keywords_English")), QStringLiteral("en Б"));
        // A project without a version: the load says so and keeps the page.
        QVERIFY(db().exec(QStringLiteral("DELETE FROM smaterials WHERE smaterial_id=") + QString::number(m_b1)));
        open();
        QCOMPARE(p.messages.size(), 1);
        // The message joins its text and the failing query with a bare CR.
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Ошибка! Row=nil после выполнения запроса:\rSELECT * FROM "
                                                        "smaterials WHERE smaterial_project_id=")));
        // The failed load keeps what the page showed before.
        QCOMPARE(line("edtName1")->text(), QStringLiteral("Программа Б"));
    }

    // Writes a PAD file from the loaded version through the page's button and parses it back as
    // XML. Afterwards it checks cancel, a bad stored size, a missing template and a project
    // without a version.
    void padExport()
    {
        ScriptedPrompt p;
        QDir dir(b().dir.path());
        // The export reads Pad_File.xml from the bench's directory; the missing-template case
        // later removes this copy.
        QVERIFY(QFile::copy(qv::test::sourcePath(QStringLiteral("data/Pad_File.xml")), dir.filePath("Pad_File.xml")));
        const QString name = QStringLiteral("Редактор «Текст» & Co <beta> \"кавычки\" 'апостроф'");
        const QString company = QStringLiteral("ООО \"Рога & Копыта\" <Ко> \\");
        // The city holds "%...%" tokens. The later count of four percent signs shows that only
        // these remain in the file, so filled-in values are not expanded a second time.
        const QString city = QStringLiteral("%Name% и %City%");
        // Line breaks are CR LF here, to check that they are written once and not doubled.
        const QString changes = QStringLiteral("строка 1\r\nстрока 2 & <b>\r\nстрока 3");
        const QString klass = QStringLiteral("Audio & Multimedia::Audio File Player");
        const QString kwRu = QStringLiteral("текст, редактор & <кл>");
        const QString d45Ru = QStringLiteral("Короткое \"описание\"");
        const QString d2000Ru = QStringLiteral("Первая<BR>вторая & <третья>");
        set(m_a1, QStringLiteral("smaterial_softname=") + db::Sql(name) + QStringLiteral(", smaterial_company=")
                      + db::Sql(company) + QStringLiteral(", smaterial_City=") + db::Sql(city)
                      + QStringLiteral(", smaterial_Changes=") + db::Sql(changes) + QStringLiteral(", smaterial_CategoryClass=")
                      + db::Sql(klass) + QStringLiteral(", smaterial_Keywords_Russian=") + db::Sql(kwRu)
                      + QStringLiteral(", smaterial_Description45_Russian=") + db::Sql(d45Ru)
                      + QStringLiteral(", smaterial_Description2000_Russian=") + db::Sql(d2000Ru)
                      + QStringLiteral(", smaterial_version='3.1', smaterial_releasedate='2026-03-07', "
                                       "smaterial_bsize='1234567', smaterial_ExpExists='1', smaterial_ExpDays='15', "
                                       "smaterial_ExpOther='Условия & <прочее>', smaterial_ExpDate='2027-01-31'"));
        open();
        // The expiry counts and the agreements are read from the screen.
        line("edtExpDays")->setText(QStringLiteral("30"));
        line("edtExpUses")->setText(QStringLiteral("10"));
        memo("memDAgree1")->setStoredText(QStringLiteral("Можно & нужно\r\nвторая строка"));
        memo("memLAgree1")->setStoredText(QStringLiteral("EULA 'text' <b>"));
        // Unsaved edits of the version itself are not exported.
        line("edtName1")->setText(QStringLiteral("не сохранено"));

        const QString out = dir.filePath(QStringLiteral("Мой PAD.xml"));
        // The save dialog's answer is the next entry of fileNames.
        p.fileNames = {out};
        click("btnPadGenerate");
        // The file is written; one message lists what the catalogs would refuse in it.
        QCOMPARE(p.messages.size(), 1);
        // One message reports the write and lists values the catalogs would refuse, here the "<"
        // in the program name.
        QVERIFY(p.messages[0].startsWith(QStringLiteral("PAD файл записан")));
        QVERIFY(p.messages[0].contains(QStringLiteral("\n- Program Name: содержит знак «<», уберите его\n")));
        p.messages.clear();
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        // Lines end in CR LF only.
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        const Parsed x = parse(bytes);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        // The release date "2026-03-07" is split into "03", "07" and "2026". The file sizes use
        // units of 1024 with a dot and two decimals: 1234567 / 1024 = 1205.63, and 1234567 /
        // 1048576 = 1.18. The stored category class is written in the form ending in "Players".
        const QHash<QString, QString> expected = {
            {"Program_Info/Program_Name", name},
            {"Program_Info/Program_Version", "3.1"},
            {"Program_Info/Program_Release_Month", "03"},
            {"Program_Info/Program_Release_Day", "07"},
            {"Program_Info/Program_Release_Year", "2026"},
            {"Company_Info/Company_Name", company},
            {"Company_Info/City_Town", city},
            {"Program_Info/Program_Change_Info", lf(changes)},
            {"Program_Info/Program_Category_Class", "Audio & Multimedia::Audio File Players"},
            {"Program_Info/File_Info/File_Size_Bytes", "1234567"},
            {"Program_Info/File_Info/File_Size_K", "1205.63"},
            {"Program_Info/File_Info/File_Size_MB", "1.18"},
            {"Program_Info/Expire_Info/Has_Expire_Info", "Y"},
            {"Program_Info/Expire_Info/Expire_Count", "30"},
            {"Program_Info/Expire_Info/Expire_Based_On", "Either/Or"},
            {"Program_Info/Expire_Info/Expire_Other_Info", "Условия & <прочее>"},
            {"Program_Info/Expire_Info/Expire_Month", "01"},
            {"Program_Info/Expire_Info/Expire_Day", "31"},
            {"Program_Info/Expire_Info/Expire_Year", "2027"},
            {"Program_Descriptions/Russian/Keywords", kwRu},
            {"Program_Descriptions/Russian/Char_Desc_45", d45Ru},
            {"Program_Descriptions/Russian/Char_Desc_2000", "Первая\nвторая & <третья>"},
            {"Program_Descriptions/English/Keywords", "en kw"},
            {"Program_Descriptions/English/Char_Desc_250", "en 250"},
            {"Permissions/Distribution_Permissions", "Можно & нужно\nвторая строка"},
            {"Permissions/EULA", "EULA 'text' <b>"},
        };
        // Only the listed paths are compared, so the file may contain other elements.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(x.text.value(it.key()), it.value());
        // Every language has its block, also without texts.
        for (const QString &language : DescriptionLanguages()) {
            QVERIFY2(x.elements.contains(QStringLiteral("Program_Descriptions/") + language), qPrintable(language));
            QVERIFY(x.elements.contains(QStringLiteral("Program_Descriptions/") + language + QStringLiteral("/Char_Desc_450")));
        }
        // A language without texts has empty elements: German has no keywords text.
        QVERIFY(!x.text.contains(QStringLiteral("Program_Descriptions/German/Keywords")));
        // No placeholder is left; the only percent signs are the city's own.
        QCOMPARE(bytes.count('%'), 4);

        // Cancel writes nothing.
        const QStringList before = dir.entryList(QDir::Files);
        const QByteArray written = bytes;
        p.fileNames = {QString()};
        click("btnPadGenerate");
        QCOMPARE(dir.entryList(QDir::Files), before);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
        file.close();
        QVERIFY(p.messages.isEmpty());

        // A size that is not a number: one message, no file.
        set(m_a1, QStringLiteral("smaterial_bsize='12a'"));
        const QString second = dir.filePath(QStringLiteral("second.xml"));
        p.fileNames = {second};
        click("btnPadGenerate");
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].contains(QStringLiteral("12a")));
        QVERIFY(!QFile::exists(second));
        set(m_a1, QStringLiteral("smaterial_bsize=''"));

        // A missing template: one message, no file.
        QVERIFY(QFile::remove(dir.filePath("Pad_File.xml")));
        p.fileNames = {second};
        click("btnPadGenerate");
        QCOMPARE(p.messages.size(), 2);
        QVERIFY(p.messages[1].contains(QStringLiteral("Pad_File.xml")));
        QVERIFY(!QFile::exists(second));

        // A project without a software version: a message, no file.
        QVERIFY(QFile::copy(qv::test::sourcePath(QStringLiteral("data/Pad_File.xml")), dir.filePath("Pad_File.xml")));
        // Deleting every version of project A leaves nothing to export, and the message says so.
        QVERIFY(db().exec(QStringLiteral("DELETE FROM smaterials WHERE smaterial_project_id=") + QString::number(m_a)));
        p.fileNames = {second};
        click("btnPadGenerate");
        QCOMPARE(p.messages.size(), 3);
        QVERIFY(p.messages[2].contains(QStringLiteral("нет описания программы")));
        QVERIFY(!QFile::exists(second));
    }

    // Another copy changed the loaded version after this one loaded it: the
    // save asks before writing over it. "Нет" writes nothing and keeps the
    // edits; "Да" writes them into the loaded version.
    void versionChangedByAnotherCopy()
    {
        // SecondCopy opens its own connection, so its update reaches the row after this editor
        // loaded it.
        ScriptedPrompt p;
        qv::test::SecondCopy other(db());
        QVERIFY2(other.ok(), qPrintable(other.error()));
        const int a2 = b().addMaterial(QStringLiteral("smaterials"), QStringLiteral("Вторая версия"), m_a);
        open();
        line("edtName1")->setText(QStringLiteral("Наша программа"));
        // The other copy changes a field this copy did not edit.
        QVERIFY(other.exec(QStringLiteral("UPDATE smaterials SET smaterial_Keywords_English='их слова' WHERE smaterial_id=")
                           + QString::number(m_a1)));
        p.answers = {false};
        click("btnSmaterialSave");
        QCOMPARE(
            p.questions,
            QStringList{QStringLiteral(
                "Запись изменена в базе после того, как вы её открыли. Записать ваши изменения поверх?\n"
                "В другой копии программы изменено поле \"Keywords(128) (English)\"; его значение в базе будет заменено значением из этого окна.")});
        // No writes nothing into either version, and the name edit stays pending.
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_softname")), QStringLiteral("Программа"));
        QCOMPARE(col(a2, QStringLiteral("smaterial_softname")), QString());
        QCOMPARE(line("edtName1")->text(), QStringLiteral("Наша программа"));
        QVERIFY(ed().MaterialChanged);

        p.answers = {true};
        click("btnSmaterialSave");
        QCOMPARE(p.questions.size(), 2);
        // Yes writes the whole page, so the other copy's keywords are replaced by the shown "en
        // kw".
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_softname")), QStringLiteral("Наша программа"));
        QCOMPARE(col(a2, QStringLiteral("smaterial_softname")), QString());
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Keywords_English")), QStringLiteral("en kw"));
        QVERIFY(!ed().MaterialChanged);
        QVERIFY(p.messages.isEmpty());
    }

    // Two copies load a version whose stored texts the page writes in its own
    // form (a flag stored empty, a list in lower case, "<br>"). The other
    // copy saves first and so writes them in that form; this copy's save then
    // asks only about the field the other user changed.
    void anotherCopysFirstSaveNamesOnlyItsChange()
    {
        ScriptedPrompt p;
        set(m_a1, QStringLiteral("smaterial_ExpExists='', smaterial_Languages='english, russian', smaterial_OS='linux'"));
        open();
        // A second bench is a second copy of the program over the same database, loading the same
        // version.
        Bench other;
        QVERIFY(other.main->fillProjects());
        QVERIFY(other.choose(m_a));
        chooseAction(other.main.get(), "N4");
        auto *theirName = named<QLineEdit>(other.editor, "edtName1");
        QCOMPARE(theirName->text(), QStringLiteral("Программа"));
        theirName->setText(QStringLiteral("Их программа"));
        // The other copy saves first and meets no changes, so it asks nothing.
        clickButton(other.editor, "btnSmaterialSave");
        QCOMPARE(p.questions, QStringList());
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_softname")), QStringLiteral("Их программа"));
        // Their save wrote the page's form of the fields nobody touched.
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_ExpExists")), QStringLiteral("0"));
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_Description250_English")), QStringLiteral("en<BR>250"));

        line("edtVersion1")->setText(QStringLiteral("2.0"));
        p.answers = {false};
        click("btnSmaterialSave");
        // Only Program Name is named. The differences in form written by the other save are not
        // reported as changes.
        QCOMPARE(p.questions, QStringList{QStringLiteral(
                                  "Запись изменена в базе после того, как вы её открыли. Записать ваши изменения поверх?\n"
                                  "В другой копии программы изменено поле \"Program Name\"; его значение в базе "
                                  "будет заменено значением из этого окна.")});
        // No leaves the version column as it was stored.
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_version")), QString());

        // Once written over, the next save of this copy asks nothing.
        p.answers = {true};
        click("btnSmaterialSave");
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_version")), QStringLiteral("2.0"));
        line("edtVersion1")->setText(QStringLiteral("2.1"));
        // After this copy writes over, its copy of the stored values is up to date, so a further
        // save asks nothing.
        click("btnSmaterialSave");
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(col(m_a1, QStringLiteral("smaterial_version")), QStringLiteral("2.1"));
        QVERIFY(p.messages.isEmpty());
    }
};

QTEST_MAIN(TestSoftware)
#include "tst_software.moc"
