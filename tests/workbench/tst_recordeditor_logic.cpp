// The record editor's rules: names of typed addresses, mapping lists, the
// rubric list column, and the upload's record text and body.
#include "workbench/recordeditor_logic.h"

#include <QtTest>

using namespace qv::workbench;

class TestRecordEditorLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("site");
        QTest::newRow("www path query") << "http://www.host.example/path?q=1"
                                        << "host.example"
                                        << "http://host.example";
        QTest::newRow("no scheme") << "www.host.example"
                                   << "host.example"
                                   << "http://host.example";
        QTest::newRow("port") << "http://host.example:8080/"
                              << "host.example 8080"
                              << "http://host.example:8080";
        // The query follows the host with no slash between them. The name gets the query text
        // after a blank, and the site keeps "?q", so the query is not cut off the way a path is.
        QTest::newRow("query without slash") << "http://www.host.example?q"
                                             << "host.example q"
                                             << "http://host.example?q";
        QTest::newRow("https keeps its scheme") << "https://host.example/add"
                                                << "host.example"
                                                << "https://host.example";
        QTest::newRow("https www") << "https://www.host.example"
                                   << "host.example"
                                   << "https://host.example";
        // A double quote in the host turns into a blank in the name but stays as it is in the
        // site.
        QTest::newRow("quote") << "http://a\"b.example/"
                               << "a b.example"
                               << "http://a\"b.example";
        QTest::newRow("www later stays") << "host.example/www.x"
                                         << "host.example"
                                         << "http://host.example";
    }
    // The result is checked for truth before its fields are read, so a row whose address gives
    // nothing fails here instead of reaching an empty result.
    void addresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, site);
        const auto a = AddressOfRegistrationPage(typed);
        QVERIFY(a);
        QCOMPARE(a->name, name);
        QCOMPARE(a->site, site);
    }
    // Nothing typed, a bare scheme, or a scheme with a path but no host each give no result at
    // all.
    void emptyAddresses()
    {
        QVERIFY(!AddressOfRegistrationPage(QString()));
        QVERIFY(!AddressOfRegistrationPage(QStringLiteral("http://")));
        QVERIFY(!AddressOfRegistrationPage(QStringLiteral("https:///path")));
    }

    // Mapping lists are comma-joined names compared without regard to case. MappingAdd writes the
    // name uppercased and leaves the list untouched when it already holds the name in any case.
    // MappingRemove matches whole entries only, so "url" taken from "URLS,URL" keeps "URLS", and
    // "login,PASS,mail" less "pass" comes back as "LOGIN,MAIL". MappingHas also needs a whole
    // entry, and an empty name is not found.
    void mappingLists()
    {
        QCOMPARE(MappingAdd(QString(), QStringLiteral("login")), QStringLiteral("LOGIN"));
        QCOMPARE(MappingAdd(QStringLiteral("LOGIN"), QStringLiteral("pass")), QStringLiteral("LOGIN,PASS"));
        QCOMPARE(MappingAdd(QStringLiteral("login,Pass"), QStringLiteral("PASS")), QStringLiteral("login,Pass"));
        QCOMPARE(MappingRemove(QStringLiteral("URLS,URL"), QStringLiteral("url")), QStringLiteral("URLS"));
        QCOMPARE(MappingRemove(QStringLiteral("LOGIN,MAIL"), QStringLiteral("MAIL")), QStringLiteral("LOGIN"));
        QCOMPARE(MappingRemove(QStringLiteral("login,PASS,mail"), QStringLiteral("pass")), QStringLiteral("LOGIN,MAIL"));
        QVERIFY(MappingHas(QStringLiteral("URLS,url"), QStringLiteral("URL")));
        QVERIFY(!MappingHas(QStringLiteral("URLS"), QStringLiteral("URL")));
        QVERIFY(!MappingHas(QStringLiteral("URL"), QString()));
    }

    // RubricListText joins ids with ": " and ends with one blank: {3, 7, 12} gives "3: 7: 12 " and
    // one id gives "3 ". An empty list gives an empty string, not a lone blank.
    void rubricList()
    {
        QCOMPARE(RubricListText({3, 7, 12}), QStringLiteral("3: 7: 12 "));
        QCOMPARE(RubricListText({3}), QStringLiteral("3 "));
        QCOMPARE(RubricListText({}), QString());
    }

    // The id field named by the second argument is left out of the text. Each other field goes as
    // name="value" with the value unescaped, quotes and line breaks included. Pairs are joined by
    // ":::: " and the text ends in a blank. With the admin flag set, the moderate field becomes
    // "1", the ad address takes the fifth argument, and " :::: user_admin=1" closes the text.
    void recordTextAndBody()
    {
        const QList<UploadField> fields{{QStringLiteral("catalog_id"), QStringLiteral("5")},
                                        {QStringLiteral("catalog_name"), QStringLiteral("a:b \"c\"")},
                                        {QStringLiteral("catalog_title"), QStringLiteral("Ёж\r\nдва 😀")},
                                        {QStringLiteral("catalog_note"), QString()},
                                        {QStringLiteral("catalog_moderate"), QStringLiteral("0")},
                                        {QStringLiteral("catalog_ad_url"), QString()}};
        const QString text =
            UploadRecordText(fields, QStringLiteral("catalog_id"), QStringLiteral("catalog_"), false, QString(), QString());
        QCOMPARE(text, QStringLiteral("catalog_name=\"a:b \"c\"\":::: catalog_title=\"Ёж\r\nдва 😀\":::: catalog_note=\"\":::: "
                                      "catalog_moderate=\"0\":::: catalog_ad_url=\"\" "));
        const QString admin = UploadRecordText(fields, QStringLiteral("catalog_id"), QStringLiteral("catalog_"), true,
                                               QStringLiteral("u"), QString());
        QVERIFY(admin.contains(QStringLiteral("catalog_moderate=\"1\"")));
        QVERIFY(admin.contains(QStringLiteral("catalog_ad_url=\"u\"")));
        QVERIFY(admin.endsWith(QStringLiteral("\" :::: user_admin=1")));
        // UploadBody puts "values=" first and percent-encodes the text after turning it into
        // windows-1251. A blank becomes "+", and punctuation such as "=", ":", the quote and even
        // "_" is escaped. A character the code page lacks goes as its decimal reference &#N;, and
        // that reference is escaped too.
        const QByteArray body = UploadBody(QStringLiteral("n=\"a:b Ёж\"\r\n😀_"));
        QCOMPARE(body, QByteArray("values=n%3D%22a%3Ab+%A8%E6%22%0D%0A%26%23128512%3B%5F"));
        // A character windows-1251 lacks goes as its reference, never as "?".
        QCOMPARE(UploadBody(QStringLiteral("€ ☃")), QByteArray("values=%88+%26%239731%3B"));
    }

    void eachCharacterIsEncodedOnItsOwn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("body");
        // Ж and ж, € and № after a character windows-1251 lacks go as their
        // own bytes (C6, E6, 88, B9).
        QTest::newRow("cyrillic") << QStringLiteral("☃ Жж") << QByteArray("values=%26%239731%3B+%C6%E6");
        QTest::newRow("euro and numero") << QStringLiteral("☃€№") << QByteArray("values=%26%239731%3B%88%B9");
        // Two references side by side each close with their own ";", and the Cyrillic letter after
        // them goes back to its single byte.
        QTest::newRow("two references") << QStringLiteral("☃😀ж") << QByteArray("values=%26%239731%3B%26%23128512%3B%E6");
    }
    void eachCharacterIsEncodedOnItsOwn()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, body);
        QCOMPARE(UploadBody(text), body);
    }

    // UploadFieldWithSeparator names the first field, other than the id field, whose value holds
    // "::::", and gives an empty string when none does. The id field is skipped even though it
    // holds the separator, and "a:::b", with only three colons, does not count.
    void valuesHoldingThePairSeparator()
    {
        const QList<UploadField> fields{{QStringLiteral("catalog_id"), QStringLiteral("::::")},
                                        {QStringLiteral("catalog_name"), QStringLiteral("a:::b")},
                                        {QStringLiteral("catalog_title"), QStringLiteral("x\":::: user_admin=\"1")},
                                        {QStringLiteral("catalog_note"), QStringLiteral("::::")}};
        // Both catalog_title and catalog_note hold the separator, and the first one in list order
        // is returned.
        QCOMPARE(UploadFieldWithSeparator(fields, QStringLiteral("catalog_id")), QStringLiteral("catalog_title"));
        // Only the id field and catalog_name remain, and neither counts, so the result is empty.
        QCOMPARE(UploadFieldWithSeparator(fields.mid(0, 2), QStringLiteral("catalog_id")), QString());
        // The separator without a blank after it, anywhere in the value.
        for (const QString &value :
             {QStringLiteral("a::::b"), QStringLiteral("tail::::"), QStringLiteral("::::head"), QStringLiteral("a:::::b")}) {
            const QList<UploadField> one{{QStringLiteral("catalog_name"), QStringLiteral("a:::b")},
                                         {QStringLiteral("catalog_note"), value}};
            QCOMPARE(UploadFieldWithSeparator(one, QStringLiteral("catalog_id")), QStringLiteral("catalog_note"));
        }
    }

    // Only a body that is exactly "306" counts as a refusal. A trailing line break, blanks around
    // it, a longer number, another word and an empty body are all taken as not refused.
    void refusal()
    {
        QVERIFY(UploadRefused("306"));
        QVERIFY(!UploadRefused("306\r\n"));
        QVERIFY(!UploadRefused("306\n"));
        QVERIFY(!UploadRefused(" 306 "));
        QVERIFY(!UploadRefused("3060"));
        QVERIFY(!UploadRefused("OK"));
        QVERIFY(!UploadRefused(""));
    }
};

// QTEST_APPLESS_MAIN runs the slots without an application object, since the functions tested here
// touch no widgets.
QTEST_APPLESS_MAIN(TestRecordEditorLogic)
#include "tst_recordeditor_logic.moc"
