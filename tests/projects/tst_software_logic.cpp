// The software page's rules without a database: the fixed lists, the check
// list texts, the sizes, the "<BR>" storage, the dates and the statements.
#include "projects/softlists.h"
#include "projects/softpage.h"
#include "projects/softsql.h"

#include <QDate>
#include <limits>
#include <QtTest>

using namespace qv::projects;

class TestSoftLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pins each fixed list item for item, because stored values are matched against these exact
    // texts.
    void fixedLists()
    {
        QCOMPARE(SoftTypeItems(), (QStringList{"ShareWare", "FreeWare", "AdWare", "Demo", "Comercial", "Data Only"}));
        QCOMPARE(SoftReleaseStatusItems(),
                 (QStringList{"Major Update", "Minor Update", "New Release", "Beta", "Alpha", "Media Only"}));
        QCOMPARE(SoftInstallItems(),
                 (QStringList{"Install and Uninstall", "Install Only", "No Install Support", "Uninstall Only"}));
        QCOMPARE(SoftCategoryItems().size(), 11);
        QCOMPARE(SoftCategoryItems().at(9), QStringLiteral("Scree Savers"));
        QCOMPARE(SoftCategoryItems().last(), QStringLiteral("Utilites"));
        // The languages: the 23 description languages, then three more.
        QCOMPARE(SoftLanguageItems().size(), 26);
        QCOMPARE(SoftLanguageItems().mid(0, 23), DescriptionLanguages());
        QCOMPARE(SoftLanguageItems().mid(23), (QStringList{"Urdu", "Vietnamese", "Yiddish"}));
        QCOMPARE(SoftOsItems().size(), 39);
        QCOMPARE(SoftOsItems().at(19), QStringLiteral("Mas Other"));
        QCOMPARE(SoftOsItems().at(34), QStringLiteral("Handled/Mobile Other"));
        QCOMPARE(SoftOsItems().last(), QStringLiteral("Not Applicable"));

        const QStringList &classes = SoftCategoryClassItems();
        // 153 entries: 150 grouped "Group::Class" items, one with a single colon, and two empty
        // items at the end.
        QCOMPARE(classes.size(), 153);
        QCOMPARE(classes.first(), QStringLiteral("Audio & Multimedia::Audio Encoders/Decoders"));
        QCOMPARE(classes.at(3), QStringLiteral("Audio & Multimedia::CD Burnes"));
        QVERIFY(classes.contains(QStringLiteral("Development::Basic, VB, VB DotNet")));
        // The item carries a trailing space and its trimmed form is absent, so matching is on the
        // exact text.
        QVERIFY(classes.contains(QStringLiteral("Network & Internet::Search/Lookup Tools ")));
        QVERIFY(!classes.contains(QStringLiteral("Network & Internet::Search/Lookup Tools")));
        QCOMPARE(classes.at(149), QStringLiteral("Web Development::Wizards & Components"));
        // This one has a single colon, so the "::" count below leaves it out.
        QCOMPARE(classes.at(150), QStringLiteral("Web Development:XML/CSS Tools"));
        QCOMPARE(classes.at(151), QString());
        QCOMPARE(classes.at(152), QString());
        int grouped = 0;
        for (const QString &c : classes)
            grouped += c.contains(QLatin1String("::")) ? 1 : 0;
        // 153 items minus the single-colon one and the two empty ones gives 150.
        QCOMPARE(grouped, 150);
    }

    // Matching compares whole items regardless of case, and the index returned is that of the
    // first match.
    void listMatching()
    {
        QCOMPARE(FindItemNoCase(SoftTypeItems(), QStringLiteral("freeware")), 1);
        // A prefix of an item is not a match, so the result is -1.
        QCOMPARE(FindItemNoCase(SoftTypeItems(), QStringLiteral("Free")), -1);
        // An empty string finds the first of the two empty items, index 151.
        QCOMPARE(FindItemNoCase(SoftCategoryClassItems(), QString()), 151);

        // Whole items only: "OS/2 Warp 4" does not tick "OS/2" or "OS/2 Warp".
        const QList<bool> os = CheckedItemsFromText(SoftOsItems(), QStringLiteral("OS/2 Warp 4,"));
        // Exactly one flag is set, for the exact item only.
        QCOMPARE(os.count(true), 1);
        QVERIFY(os.at(SoftOsItems().indexOf(QStringLiteral("OS/2 Warp 4"))));
        // Pieces are trimmed and compared regardless of case; unknown and empty pieces are
        // dropped.
        const QList<bool> langs = CheckedItemsFromText(SoftLanguageItems(), QStringLiteral("Russian, english,Klingon,,Urdu"));
        // The text follows list order, not input order, and every item, the last included, ends
        // with a comma.
        QCOMPARE(CheckedItemsText(SoftLanguageItems(), langs), QStringLiteral("English,Russian,Urdu,"));
        // With nothing checked the text is empty rather than a lone comma.
        QCOMPARE(CheckedItemsText(SoftLanguageItems(), QList<bool>(26, false)), QString());
        // A stored text round-trips unchanged.
        const QString stored = QStringLiteral("Win95,WinXP,Linux,Mac OS X,");
        QCOMPARE(CheckedItemsText(SoftOsItems(), CheckedItemsFromText(SoftOsItems(), stored)), stored);
    }

    // Kilo and mega sizes divide by 1000 and 1000000, then write the quotient, a comma and a
    // remainder padded to 3 or 6 digits.
    void sizes()
    {
        QString error;
        auto sizes = SoftSizesFromText(QStringLiteral("1234567"), &error);
        QVERIFY(sizes);
        QCOMPARE(sizes->bsize, QStringLiteral("1234567"));
        // 1234567 / 1000 = 1234 remainder 567.
        QCOMPARE(sizes->ksize, QStringLiteral("1234,567"));
        // 1234567 / 1000000 = 1 remainder 234567.
        QCOMPARE(sizes->msize, QStringLiteral("1,234567"));
        // The remainder keeps its leading zeros.
        sizes = SoftSizesFromText(QStringLiteral("1050"), &error);
        QCOMPARE(sizes->ksize, QStringLiteral("1,050"));
        // 1050 / 1000000 = 0 remainder 1050, padded to "001050".
        QCOMPARE(sizes->msize, QStringLiteral("0,001050"));
        sizes = SoftSizesFromText(QStringLiteral("0012"), &error);
        // Leading zeros are dropped from the stored byte size.
        QCOMPARE(sizes->bsize, QStringLiteral("12"));
        QCOMPARE(sizes->ksize, QStringLiteral("0,012"));
        QCOMPARE(sizes->msize, QStringLiteral("0,000012"));
        // Past 2 GiB and 4 GiB.
        sizes = SoftSizesFromText(QStringLiteral("5000000001"), &error);
        // Values past the 32-bit range stay exact.
        QCOMPARE(sizes->bsize, QStringLiteral("5000000001"));
        QCOMPARE(sizes->ksize, QStringLiteral("5000000,001"));
        QCOMPARE(sizes->msize, QStringLiteral("5000,000001"));
        // A negative number carries its sign once, in front.
        QCOMPARE(SizeInUnits(-1234567, 1000), QStringLiteral("-1234,567"));
        QCOMPARE(SizeInUnits(-50, 1000), QStringLiteral("-0,050"));
        // The most negative qint64 has no positive counterpart in the type, yet its digits come
        // out whole.
        QCOMPARE(SizeInUnits(std::numeric_limits<qint64>::min(), 1000000), QStringLiteral("-9223372036854,775808"));
        // After the successful conversions above, the error text is still empty.
        QVERIFY(error.isEmpty());
        QVERIFY(!SoftSizesFromText(QStringLiteral("12a"), &error));
        QCOMPARE(error, QStringLiteral("'12a' is not a valid integer value"));
        // Only integers are accepted; a decimal point fails with the same message.
        QVERIFY(!SoftSizesFromText(QStringLiteral("1.5"), &error));
        QCOMPARE(error, QStringLiteral("'1.5' is not a valid integer value"));
    }

    void lineBreaks()
    {
        // Both "\r\n" and a bare "\n" become a single "<BR>".
        QCOMPARE(LineBreaksToBr(QStringLiteral("a\r\nb\nc")), QStringLiteral("a<BR>b<BR>c"));
        // "<BR>" is matched in any case and always becomes "\r\n".
        QCOMPARE(BrToLineBreaks(QStringLiteral("a<br>b<Br>c<BR>d<bR>")), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
        LanguageTexts t;
        t.keywords = QStringLiteral("k1\r\nk2");
        t.description45 = QStringLiteral("d45");
        t.description80 = QStringLiteral("d80");
        t.description250 = QStringLiteral("one\ntwo");
        t.description450 = QStringLiteral("x");
        t.description2000 = QStringLiteral("a\n\nb");
        // Values come in a fixed order: keywords, then descriptions 45, 80, 250, 450 and 2000; a
        // blank line yields two "<BR>"s.
        QCOMPARE(StoredLanguageValues(t), (QStringList{"k1<BR>k2", "d45", "d80", "one<BR>two", "x", "a<BR><BR>b"}));
        // Each column name is "smaterial_", the field, "_" and the language.
        QCOMPARE(LanguageColumns(QStringLiteral("Russian")),
                 (QStringList{"smaterial_Keywords_Russian", "smaterial_Description45_Russian", "smaterial_Description80_Russian",
                              "smaterial_Description250_Russian", "smaterial_Description450_Russian",
                              "smaterial_Description2000_Russian"}));
    }

    void dates()
    {
        // Stored dates are "YYYY-MM-DD"; 2024 is a leap year, so 29 February is valid.
        QCOMPARE(DateFromStored(QStringLiteral("2024-02-29")), std::optional<QDate>(QDate(2024, 2, 29)));
        // A zero date, an empty text, a day that does not exist (2023 is not a leap year) and
        // non-date text all give no date.
        QVERIFY(!DateFromStored(QStringLiteral("0000-00-00")));
        QVERIFY(!DateFromStored(QString()));
        QVERIFY(!DateFromStored(QStringLiteral("2023-02-29")));
        QVERIFY(!DateFromStored(QStringLiteral("garbage!!!")));
        // The year is padded to four digits.
        QCOMPARE(DateForStorage(QDate(987, 1, 2)), QStringLiteral("0987-01-02"));
    }

    void statements()
    {
        QHash<QString, QString> values;
        values.insert(QStringLiteral("smaterial_softname"), QStringLiteral("Ёж \"x\""));
        values.insert(QStringLiteral("smaterial_rcost"), QStringLiteral("100"));
        values.insert(QStringLiteral("smaterial_bsize"), QStringLiteral("1005"));
        QString error;
        // Passing no language texts leaves every language column out of the statement.
        auto sql = SoftwareUpdateSql(values, QStringLiteral("English"), std::nullopt, 7, &error);
        QVERIFY(sql);
        // Double quotes inside a value get a backslash and Cyrillic text is kept as is; columns
        // missing from the map are written as empty strings.
        QVERIFY(sql->startsWith(
            QStringLiteral("UPDATE smaterials SET smaterial_softname=\"Ёж \\\"x\\\"\" ,smaterial_releasedate=\"\" ,")));
        // Columns come in a fixed order, whatever the hash order, and the kilo and mega sizes are
        // derived from the byte size: 1005 gives "1,005" and "0,001005".
        QVERIFY(sql->contains(QStringLiteral(
            "smaterial_rcost=\"100\" ,smaterial_bsize=\"1005\" ,smaterial_ksize=\"1,005\" ,smaterial_msize=\"0,001005\" "
            ",smaterial_CategoryClass=\"\"")));
        QVERIFY(sql->endsWith(QStringLiteral("smaterial_CategoryPossible=\"\" WHERE smaterial_id=7")));
        QVERIFY(!sql->contains(QStringLiteral("Keywords")));

        // An empty size leaves the three size columns out; the texts come last.
        values.insert(QStringLiteral("smaterial_bsize"), QString());
        LanguageTexts t;
        t.keywords = QStringLiteral("a,b");
        t.description250 = QStringLiteral("1\n2");
        sql = SoftwareUpdateSql(values, QStringLiteral("German"), t, 7, &error);
        // No "size" text appears at all, so the byte size goes too, not just the derived ones.
        QVERIFY(!sql->contains(QStringLiteral("size")));
        // The six language columns follow CategoryPossible, just before the WHERE clause.
        QVERIFY(sql->endsWith(QStringLiteral(
            "smaterial_CategoryPossible=\"\" ,smaterial_Keywords_German=\"a,b\" ,smaterial_Description45_German=\"\" "
            ",smaterial_Description80_German=\"\" ,smaterial_Description250_German=\"1<BR>2\" "
            ",smaterial_Description450_German=\"\" ,smaterial_Description2000_German=\"\" WHERE smaterial_id=7")));

        // Nothing for a size that is not a number or a language that names no column.
        values.insert(QStringLiteral("smaterial_bsize"), QStringLiteral("12a"));
        // A bad size yields no statement and reports the same message as the size conversion.
        QVERIFY(!SoftwareUpdateSql(values, QStringLiteral("English"), std::nullopt, 7, &error));
        QCOMPARE(error, QStringLiteral("'12a' is not a valid integer value"));
        values.insert(QStringLiteral("smaterial_bsize"), QString());
        // A language text that cannot form a column name yields no statement.
        QVERIFY(!SoftwareUpdateSql(values, QStringLiteral("English=1,x"), t, 7, &error));

        // This statement separates columns with ", " and has two spaces before WHERE.
        QCOMPARE(LanguageTextsUpdateSql(5, QStringLiteral("Russian"), t),
                 QStringLiteral("UPDATE smaterials SET smaterial_Keywords_Russian=\"a,b\", "
                                "smaterial_Description45_Russian=\"\", smaterial_Description80_Russian=\"\", "
                                "smaterial_Description250_Russian=\"1<BR>2\", smaterial_Description450_Russian=\"\", "
                                "smaterial_Description2000_Russian=\"\"  WHERE smaterial_id=5"));
        // Urdu is one of the three languages past the 23 description languages, so it has no text
        // columns and the statement is empty.
        QCOMPARE(LanguageTextsUpdateSql(5, QStringLiteral("Urdu"), t), QString());
        // The name gets the same quote escaping as the update values.
        QCOMPARE(SoftwareByNameSql(QStringLiteral("В \"1\""), 3),
                 QStringLiteral("SELECT * FROM smaterials WHERE smaterial_name=\"В \\\"1\\\"\" AND smaterial_project_id=3"));
        QCOMPARE(SoftwareInsertSql(QStringLiteral("v2"), 3),
                 QStringLiteral("INSERT INTO smaterials SET smaterial_name=\"v2\", smaterial_project_id=3"));
        QCOMPARE(PadSourceSql(3), QStringLiteral("SELECT * FROM smaterials WHERE  smaterial_project_id=3"));
    }
};

// Runs every private slot of the test object as a test function.
QTEST_MAIN(TestSoftLogic)
#include "tst_software_logic.moc"
