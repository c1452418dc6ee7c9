// The PAD file as a user makes it: the software page filled and saved, then
// "Создать PAD файл" clicked. The file carries the format's spellings of the
// page's lists and prices while the base keeps the page's own texts, and one
// message says what the catalogs would refuse.
#include "bench.h"
#include "padrules.h"
#include "projects/tfrmprojectmaterials.h"
#include "projects/tfrmprojectmaterials_fields.h"
#include "db/query.h"
#include "support/files.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "support/widgets.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace qv;
using namespace qv::projects;
using qv::test::Bench;
using qv::test::clickButton;
using qv::test::named;
using qv::test::readFile;
using qv::test::ScriptedPrompt;
using qv::test::TestDb;

namespace {
// Ticks the entry whose text matches exactly, taking the first match. An entry with that text must
// exist, because the result of findItems is used without a check.
void check(QListWidget *list, const QString &text)
{
    list->findItems(text, Qt::MatchExactly).constFirst()->setCheckState(Qt::Checked);
}

// Picks the entry through the opened drop-down, as a user would, so the combo's own handlers run.
// If the text is missing from the combo, the failure message names it.
void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    QVERIFY(qv::test::chooseInDropDown(combo, index));
}
} // namespace

// Each private slot runs between init and cleanup, so every test gets its own database, bench,
// project and software version.
class TestPadFile : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Bench> m_bench;
    // These are the ids of the project and of its software version (smaterials row) made in init.
    // The version id is the row col reads.
    int m_project = 0, m_version = 0;

    Bench &b() { return *m_bench; }
    // The software page's widgets, by their names.
    template <class T>
    T *widget(const char *name)
    {
        return named<T>(m_bench->editor, name);
    }
    // Reads one column of the version row straight from the base, as text. This shows what was
    // stored, not what the page displays.
    QString col(const QString &column)
    {
        // The column name is spliced into the SQL unquoted, so callers pass a bare column name.
        return m_db->scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM smaterials WHERE smaterial_id=")
                            + QString::number(m_version));
    }

private Q_SLOTS:
    void init()
    {
        // WithSeed gives a base with the seed data loaded. ok() is checked first so that a broken
        // base fails here with its error, not later in a widget lookup.
        m_db = std::make_unique<TestDb>(TestDb::WithSeed);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        m_bench = std::make_unique<Bench>();
        // The sample PAD file is copied under the same name into the bench's directory before
        // anything is exported there.
        QVERIFY(QFile::copy(qv::test::sourcePath(QStringLiteral("data/Pad_File.xml")),
                            QDir(b().dir.path()).filePath(QStringLiteral("Pad_File.xml"))));
        m_project = b().addProject(QStringLiteral("Проект"), QStringLiteral("http://example.ru"));
        // A description a catalog takes, as the page stores it.
        QStringList set;
        // Each column/value pair becomes col='value' in one SET list. Backslashes are doubled
        // before single quotes are, so a value like O'N\x ends up as 'O''N\\x' and is read back
        // exactly as written.
        for (const auto &[column, value] : padrules::fullDescription().columns) {
            QString v = value;
            v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("''"));
            set << QString::fromLatin1(column) + QStringLiteral("='") + v + QLatin1Char('\'');
        }
        // The SET text is given as a whole, for example "a='1', b='2'", to fill the new version
        // row's columns.
        m_version = b().addMaterial(QStringLiteral("smaterials"), QStringLiteral("Основная версия"), m_project,
                                    set.join(QStringLiteral(", ")));
        // The project must be chosen before the page can show this project's version.
        QVERIFY(b().choose(m_project));
    }
    void cleanup()
    {
        // The bench is released before the database it uses.
        m_bench.reset();
        m_db.reset();
    }

    void exportFromTheSoftwarePage()
    {
        ScriptedPrompt p;
        // Triggers the action named N4. After it, the software page is expected to show the stored
        // version, which the name field check on the next line confirms.
        b().main->findChild<QAction *>(QStringLiteral("N4"))->trigger();
        QCOMPARE(widget<QLineEdit>("edtName1")->text(), QStringLiteral("Text Tool"));
        widget<MaterialMemo>("memDAgree1")->setPlainText(padrules::fullDescription().distributionAgreement);
        // A few fields as a user might type them: some the rules reject, one
        // they accept though it is no ordinary address.
        for (const char *os : {"Win95", "WinME", "Windows2000", "OS/2", "BEOS"})
            check(widget<QListWidget>("clbOS1"), QString::fromLatin1(os));
        // The category is chosen through the drop-down, not by setting the index, so the page's
        // choice handler runs.
        choose(widget<QComboBox>("cmbCategory1"), QStringLiteral("Home/Hobby"));
        // A comma decimal, as typed. The base keeps "19,9", while the file gets "19.9", which the
        // rules still reject because a price needs two digits after the point.
        widget<QLineEdit>("edtCost1")->setText(QStringLiteral("19,9"));
        widget<QLineEdit>("edtState1")->setText(QStringLiteral("Region #5"));
        // 301 characters is one over the 300-character limit on Recent Changes.
        widget<QLineEdit>("edtChanges1")->setText(QString(301, QLatin1Char('c')));
        widget<QLineEdit>("edtURLIcon1")->setText(QStringLiteral("http://www.example.ru/tool/icon.svg"));
        // A non-ASCII address is accepted by the rules, so it must not appear in the message.
        widget<QLineEdit>("edtGEmail1")->setText(QStringLiteral("почта@пример.рф"));
        // The version is saved first; the message below itself asks the user to save the version
        // before creating the file again.
        clickButton(m_bench->editor, "btnSmaterialSave");
        // Saving alone must raise no message, so the single message counted after export comes
        // from the export.
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(QLatin1Char('\n'))));

        const QString out = QDir(b().dir.path()).filePath(QStringLiteral("tool.xml"));
        // The scripted prompt answers the save-file question with this path.
        p.fileNames = {out};
        clickButton(m_bench->editor, "btnPadGenerate");
        const QByteArray written = readFile(out);
        const QHash<QString, QString> x = padrules::read(QString::fromUtf8(written)).text;
        // The OS list written to the file uses the format's names, not the page's: the five ticked
        // entries plus those already stored are mapped and ordered as shown.
        QCOMPARE(x.value(QStringLiteral("Program_Info/Program_OS_Support")),
                 QStringLiteral("WinOther,Win98,Win2000,WinXP,WinServer,Linux,Other,Mac OS X"));
        QCOMPARE(x.value(QStringLiteral("Program_Info/Program_Specific_Category")), QStringLiteral("Home/Hobby"));
        QCOMPARE(x.value(QStringLiteral("Program_Info/Program_Cost_Dollars")), QStringLiteral("19.9"));
        QCOMPARE(x.value(QStringLiteral("Company_Info/State_Province")), QStringLiteral("Region #5"));
        // The base keeps what the page shows.
        QCOMPARE(col(QStringLiteral("smaterial_OS")),
                 QStringLiteral("Win95,Win98,WinME,Windows2000,WinXP,Windows2003,Linux,OS/2,Mac OS X,BEOS,"));
        // The base keeps the comma as typed; only the file gets the point.
        QCOMPARE(col(QStringLiteral("smaterial_cost")), QStringLiteral("19,9"));
        // The file is written, and one message names exactly the fields the rules reject.
        QCOMPARE(p.messages.size(), 1);
        // The captions named in the message must be the same set that padrules finds rejected in
        // the written file, whatever their order.
        QCOMPARE(padrules::sorted(padrules::namedCaptions(p.messages[0])),
                 padrules::sorted(padrules::rejectedCaptions(QString::fromUtf8(written))));
        QCOMPARE(p.messages[0],
                 QStringLiteral("PAD файл записан, но каталоги программ его не примут из-за этих полей:\n"
                                "- Company Info, State/Province: недопустимый знак «#»: допустимы латинские буквы, "
                                "цифры, пробел и знаки . - , /\n"
                                "- Cost ($US): «19.9» не цена: нужно число с точкой и двумя знаками после неё, "
                                "например 19.95\n"
                                "- Recent Changes: длиннее 300 символов (сейчас 301)\n"
                                "- Icon: «http://www.example.ru/tool/icon.svg» не подходит: адрес должен начинаться "
                                "с http://, кончаться на .gif, .jpg, .png и иметь от 2 до 120 знаков после «//»\n"
                                "Исправьте их на странице «Софт описание», сохраните версию и создайте PAD файл снова."));

        // Mended and saved, the next export says nothing.
        widget<QLineEdit>("edtCost1")->setText(QStringLiteral("19,90"));
        // Without the '#' the State/Province value passes. "19,90" gives 19.90, which has two
        // digits after the point.
        widget<QLineEdit>("edtState1")->setText(QStringLiteral("Region 5"));
        widget<QLineEdit>("edtChanges1")->setText(QStringLiteral("Новый поиск."));
        widget<QLineEdit>("edtURLIcon1")->setText(QStringLiteral("http://www.example.ru/tool/icon.png"));
        clickButton(m_bench->editor, "btnSmaterialSave");
        p.fileNames = {out};
        clickButton(m_bench->editor, "btnPadGenerate");
        // The messages were not cleared, so a count still at 1 means the second export added no
        // message.
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(padrules::rejectedCaptions(QString::fromUtf8(readFile(out))).isEmpty());
        // The mended value reaches the file unchanged.
        QCOMPARE(padrules::read(QString::fromUtf8(readFile(out))).text.value(QStringLiteral("Company_Info/State_Province")),
                 QStringLiteral("Region 5"));
    }
};

// QTEST_MAIN builds the application and runs the class's test slots.
QTEST_MAIN(TestPadFile)
#include "tst_padfile.moc"
