// Storing update lines in a fresh database: local ids kept, inserts, links
// rebuilt, empty lists keep links, a failing line leaves nothing behind.
#include "workbench/baseupdate_store.h"
#include "db/database.h"
#include "db/query.h"
#include "support/fixturetest.h"
#include "support/testdb.h"

#include <QtTest>

using namespace qv::workbench;
using qv::core::Kind;
using qv::test::TestDb;

namespace {
// Dereferences what kindFacts returns for the kind, so each test can hand StoreUpdateLines the
// facts by reference in one short call.
const KindFacts &kindOf(Kind kind) { return *kindFacts(kind); }
} // namespace

// Tests that use fixture() share the fixture's TestDb; the tests that build their own TestDb
// instead check that db.ok() holds first.
class TestBaseUpdateStore : public qv::test::FixtureTest<TestDb> {
    Q_OBJECT
private slots:
    void updatesInPlaceAndInserts()
    {
        TestDb &db = fixture();
        QVERIFY(db.exec("INSERT INTO catalogs SET catalog_id=40, catalog_name='old.ru', catalog_title='Старое'"));
        QVERIFY(db.exec("INSERT INTO csubjects2catalogs VALUES (40, 1), (40, 2)"));
        // The first line names 'old.ru', which already exists as row 40, so it is an update; the
        // second names a resource not yet stored, so it is an insert.
        const auto out = StoreUpdateLines(
            kindOf(Kind::Catalogs),
            {
                "900,catalog_name='old.ru',catalog_title='Новое, \\'в кавычках\\' \\\\ путь',catalog_subjects='3: 7: 12 ",
                "901,catalog_name='new.ru',catalog_title='x\\'); DROP TABLE catalogs; -- ',catalog_subjects='5'",
            });
        QCOMPARE(out.stored, 2);
        QCOMPARE(out.failed, 0);
        // The row is matched by name and keeps its local id 40; the 900 at the head of the update
        // line is not used as the id.
        QCOMPARE(db.scalar("SELECT catalog_id FROM catalogs WHERE catalog_name='old.ru'"), QString("40"));
        QCOMPARE(db.scalar("SELECT catalog_title FROM catalogs WHERE catalog_id=40"), QString("Новое, 'в кавычках' \\ путь"));
        // The rubric list '3: 7: 12' replaces the old links 1 and 2 rather than adding to them.
        QCOMPARE(db.rows("SELECT s2c_subject_id FROM csubjects2catalogs WHERE s2c_catalog_id=40 ORDER BY 1"),
                 QStringList({"3", "7", "12"}));
        const QString newId = db.scalar("SELECT catalog_id FROM catalogs WHERE catalog_name='new.ru'");
        // A new resource gets an id from the database, not the 901 written in its line.
        QVERIFY(!newId.isEmpty() && newId != "901");
        // The SQL text inside the title is stored as plain data, and the catalogs table is still
        // there to be read.
        QCOMPARE(db.scalar("SELECT catalog_title FROM catalogs WHERE catalog_name='new.ru'"),
                 QString("x'); DROP TABLE catalogs; -- "));
        QCOMPARE(db.rows("SELECT s2c_subject_id FROM csubjects2catalogs WHERE s2c_catalog_id=" + newId), QStringList({"5"}));
    }

    // An empty rubric list is not read as "no rubrics": link (8, 4) survives, while the other
    // fields of the same line are still written.
    void emptyListKeepsLinks()
    {
        TestDb &db = fixture();
        QVERIFY(db.exec("INSERT INTO forums SET forum_id=8, forum_name='f.ru'"));
        QVERIFY(db.exec("INSERT INTO fsubjects2forums VALUES (8, 4)"));
        const auto out = StoreUpdateLines(kindOf(Kind::Forums), {"1,forum_name='f.ru',forum_subjects='',forum_title='T'"});
        QCOMPARE(out.stored, 1);
        QCOMPARE(db.rows("SELECT s2f_subject_id FROM fsubjects2forums WHERE s2f_forum_id=8"), QStringList({"4"}));
        QCOMPARE(db.scalar("SELECT forum_title FROM forums WHERE forum_id=8"), QString("T"));
    }

    void failingLineTouchesNothing()
    {
        TestDb &db = fixture();
        QVERIFY(db.exec("INSERT INTO soft SET soft_id=3, soft_name='s.ru', soft_title='keep'"));
        QVERIFY(db.exec("INSERT INTO ssubjects2soft VALUES (3, 9)"));
        // A rubric list that is not numbers, then a value too long for its column.
        const auto out =
            StoreUpdateLines(kindOf(Kind::Soft), {
                                                     "1,soft_name='s.ru',soft_title='changed',soft_subjects='1: 2 OR 1=1'",
                                                     "2,soft_name='" + QString(300, 'a') + "',soft_subjects='1'",
                                                     "3,soft_name='ok.ru',soft_title='ok'",
                                                     "4,soft_title='no name'",
                                                 });
        // Only 'ok.ru' is stored. The non-numeric rubric list, the 300-character name and the line
        // without soft_name each fail.
        QCOMPARE(out.stored, 1);
        QCOMPARE(out.failed, 3);
        // firstFailedLine holds the first failing line in input order, even though later lines
        // fail too.
        QVERIFY(out.firstFailedLine.startsWith("1,soft_name='s.ru'"));
        QCOMPARE(db.scalar("SELECT soft_title FROM soft WHERE soft_id=3"), QString("keep"));
        QCOMPARE(db.rows("SELECT s2s_subject_id FROM ssubjects2soft WHERE s2s_soft_id=3"), QStringList({"9"}));
        // The two rows are the pre-existing s.ru and the new ok.ru.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM soft"), QString("2"));
    }

    // Unlike the test above, this line fails after its update and link deletion have already run.
    // The row and its link must still come out as before.
    void lineFailingAfterItsUpdateLeavesNothing()
    {
        TestDb &db = fixture();
        QVERIFY(db.exec("INSERT INTO soft SET soft_id=3, soft_name='s.ru', soft_title='keep'"));
        QVERIFY(db.exec("INSERT INTO ssubjects2soft VALUES (3, 9)"));
        // The row is updated and its links deleted before a rubric id too big
        // for its column fails the line: all of the line is taken back.
        const auto out =
            StoreUpdateLines(kindOf(Kind::Soft), {
                                                     "1,soft_name='s.ru',soft_title='changed',soft_subjects='5: 99999999999'",
                                                     "2,soft_name='t.ru',soft_title='next'",
                                                 });
        QCOMPARE(out.stored, 1);
        QCOMPARE(out.failed, 1);
        QCOMPARE(db.scalar("SELECT soft_title FROM soft WHERE soft_id=3"), QString("keep"));
        QCOMPARE(db.rows("SELECT s2s_subject_id FROM ssubjects2soft WHERE s2s_soft_id=3"), QStringList({"9"}));
        // The failure of the first line does not stop the next one from being stored.
        QCOMPARE(db.scalar("SELECT soft_title FROM soft WHERE soft_name='t.ru'"), QString("next"));
    }

    void linesAroundALineTakenBackStay()
    {
        TestDb &db = fixture();
        QVERIFY(db.exec("INSERT INTO soft SET soft_id=3, soft_name='s.ru', soft_title='keep'"));
        QVERIFY(db.exec("INSERT INTO ssubjects2soft VALUES (3, 9)"));
        // Many new resources, one line among them failing after its update,
        // then a resource added just before that line named again.
        QStringList lines;
        // Lines n1..n150 each have rubric i; lines[0] to lines[119] are n1 to n120.
        for (int i = 1; i <= 150; ++i)
            lines << QString("%1,soft_name='n%1.ru',soft_title='first',soft_subjects='%1'").arg(i);
        // Inserted at index 120, the failing line sits between n120 and n121, so the lines stored
        // just before and after it must survive its rollback.
        lines.insert(120, "0,soft_name='s.ru',soft_title='changed',soft_subjects='5: 99999999999'");
        // 'N110.ru' differs from 'n110.ru' only in case and is matched to that row, so it updates
        // the row instead of adding a 152nd one.
        lines << "151,soft_name='N110.ru',soft_title='again',soft_subjects='7'";
        const auto out = StoreUpdateLines(kindOf(Kind::Soft), lines);
        // 150 new lines plus the line naming n110 again give 151 stored; only the s.ru line fails.
        QCOMPARE(out.stored, 151);
        QCOMPARE(out.failed, 1);
        QVERIFY(out.firstFailedLine.startsWith("0,soft_name='s.ru'"));
        QCOMPARE(db.scalar("SELECT soft_title FROM soft WHERE soft_id=3"), QString("keep"));
        QCOMPARE(db.rows("SELECT s2s_subject_id FROM ssubjects2soft WHERE s2s_soft_id=3"), QStringList({"9"}));
        // 150 new rows plus the pre-existing s.ru make 151, and the distinct count shows n110 was
        // not inserted twice.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM soft"), QString("151"));
        QCOMPARE(db.scalar("SELECT COUNT(DISTINCT soft_name) FROM soft"), QString("151"));
        QCOMPARE(db.rows("SELECT soft_title FROM soft WHERE soft_name IN ('n1.ru', 'n119.ru', 'n150.ru')"),
                 QStringList({"first", "first", "first"}));
        const QString again = db.scalar("SELECT soft_id FROM soft WHERE soft_name='n110.ru'");
        QCOMPARE(db.scalar("SELECT soft_title FROM soft WHERE soft_id=" + again), QString("again"));
        QCOMPARE(db.rows("SELECT s2s_subject_id FROM ssubjects2soft WHERE s2s_soft_id=" + again), QStringList({"7"}));
        // 149 single-rubric links, n110's replacement link 7 and s.ru's untouched link 9 make 151.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM ssubjects2soft"), QString("151"));
        // No link row points at a soft row that does not exist.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM ssubjects2soft LEFT JOIN soft ON soft_id=s2s_soft_id WHERE soft_id IS NULL"),
                 QString("0"));
    }

    void firstFailedLineIsTheFirstOfTheLines()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The first line fails on the server only once its links are written,
        // the third before anything of it is sent.
        const auto out = StoreUpdateLines(kindOf(Kind::Soft), {
                                                                  "1,soft_name='a.ru',soft_subjects='5: 99999999999'",
                                                                  "2,soft_name='b.ru',soft_subjects='6'",
                                                                  "3,soft_name='" + QString(300, 'c') + "'",
                                                                  "4,soft_name='d.ru',soft_subjects='7: 8'",
                                                              });
        QCOMPARE(out.stored, 2);
        QCOMPARE(out.failed, 2);
        QVERIFY(out.firstFailedLine.startsWith("1,soft_name='a.ru'"));
        // firstError names the column whose value the server refused.
        QVERIFY2(out.firstError.contains("s2s_subject_id"), qPrintable(out.firstError));
        QCOMPARE(db.rows("SELECT soft_name FROM soft ORDER BY 1"), QStringList({"b.ru", "d.ru"}));
        QCOMPARE(db.rows("SELECT CONCAT(soft_name, ':', s2s_subject_id) FROM ssubjects2soft JOIN soft ON soft_id=s2s_soft_id "
                         "ORDER BY 1"),
                 QStringList({"b.ru:6", "d.ru:7", "d.ru:8"}));
    }

    void manyLinksAllStored()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Forum 5 'f5.ru' already exists with links 1000 and 1001. The line for f5 matches it by
        // name and replaces those links.
        QVERIFY(db.exec("INSERT INTO forums SET forum_id=5, forum_name='f5.ru'"));
        QVERIFY(db.exec("INSERT INTO fsubjects2forums VALUES (5, 1000), (5, 1001)"));
        // 250 resources of 120 rubrics each, one of them named again with
        // other rubrics, and one that was there before.
        QStringList rubrics;
        for (int r = 1; r <= 120; ++r)
            rubrics << QString::number(r);
        QStringList lines;
        for (int i = 1; i <= 250; ++i)
            lines << QString("%1,forum_name='f%1.ru',forum_subjects='%2'").arg(i).arg(rubrics.join(": "));
        lines << "251,forum_name='f7.ru',forum_subjects='500: 501'";
        const auto out = StoreUpdateLines(kindOf(Kind::Forums), lines);
        QCOMPARE(out.stored, 251);
        QCOMPARE(out.failed, 0);
        // The 250 names include the existing f5.ru and, once, the repeated f7.ru, so there are 250
        // rows.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM forums"), QString("250"));
        // 249 forums keep 120 links each; f7's last line leaves it with 2. That is 29880 + 2 =
        // 29882.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM fsubjects2forums"), QString::number(249 * 120 + 2));
        // Equal to the plain count, so no link pair was written twice.
        QCOMPARE(db.scalar("SELECT COUNT(DISTINCT s2f_forum_id, s2f_subject_id) FROM fsubjects2forums"),
                 QString::number(249 * 120 + 2));
        QCOMPARE(db.rows("SELECT s2f_subject_id FROM fsubjects2forums WHERE s2f_forum_id=5 ORDER BY s2f_subject_id LIMIT 3"),
                 QStringList({"1", "2", "3"}));
        const QString f7 = db.scalar("SELECT forum_id FROM forums WHERE forum_name='f7.ru'");
        QCOMPARE(db.rows("SELECT s2f_subject_id FROM fsubjects2forums WHERE s2f_forum_id=" + f7 + " ORDER BY 1"),
                 QStringList({"500", "501"}));
    }

    // Each row pairs one oversized line with the column its error must name.
    void tooLongValueNamesItsColumn_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("column");
        // Characters for VARCHAR, bytes for TEXT: trailing blanks past the
        // TEXT limit would otherwise be cut with no more than a note.
        QTest::newRow("varchar") << "1,soft_name='" + QString(256, QChar(0x0444)) + "'"
                                 << "soft_name";
        // 65535 bytes of 'a' plus three blanks is 65538 bytes, over the TEXT limit only by its
        // trailing blanks.
        QTest::newRow("text blanks") << "1,soft_name='x.ru',soft_title='" + QString(65535, 'a') + "   '"
                                     << "soft_title";
        // 40000 characters of two UTF-8 bytes each is 80000 bytes, over the TEXT limit by bytes
        // though not by characters.
        QTest::newRow("text bytes") << "1,soft_name='x.ru',soft_url='" + QString(40000, QChar(0x0444)) + "'"
                                    << "soft_url";
    }
    void tooLongValueNamesItsColumn()
    {
        QFETCH(QString, line);
        QFETCH(QString, column);
        TestDb &db = fixture();
        // The oversized line is followed by a good one, which must still be stored.
        const auto out = StoreUpdateLines(kindOf(Kind::Soft), {line, "2,soft_name='y.ru'"});
        QCOMPARE(out.stored, 1);
        QCOMPARE(out.failed, 1);
        QVERIFY2(out.firstError.contains(column), qPrintable(out.firstError));
        QCOMPARE(db.rows("SELECT soft_name FROM soft"), QStringList({"y.ru"}));
    }

    void killedConnectionStoresNothingOfTheKind_data()
    {
        QTest::addColumn<QStringList>("lines");
        // Compared against the first argument of the progress callback, so the kill happens while
        // lines remain.
        QTest::addColumn<int>("killAt"); // the connection goes once this many lines are done
        QStringList many;
        for (int i = 1; i <= 1000; ++i)
            many << QString("%1,catalog_name='c%1.ru',catalog_subjects='3'").arg(i);
        QTest::newRow("midway") << many << 500;
        // The second line fails on the server and is taken back to its
        // savepoint: the kind's transaction stays open, so the first line goes
        // with the connection and the third is not run on a new one.
        QTest::newRow("after a line taken back") << QStringList{"1,catalog_name='a.ru',catalog_subjects='3'",
                                                                "2,catalog_name='b.ru',catalog_subjects='5: 99999999999'",
                                                                "3,catalog_name='c.ru',catalog_subjects='4'"}
                                                 << 2;
    }
    // A second connection kills the fixture's connection, found by its CONNECTION_ID, from inside
    // the progress callback.
    void killedConnectionStoresNothingOfTheKind()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, killAt);
        TestDb &db = fixture();
        const QString id = db.scalar("SELECT CONNECTION_ID()");
        qv::db::Database killer;
        QVERIFY(killer.create() && killer.connect(TestDb::host(), TestDb::user(), TestDb::password(), TestDb::fixturePort()));
        bool killed = false;
        const auto out = StoreUpdateLines(kindOf(Kind::Catalogs), lines, [&](int done, const QString &) {
            if (done == killAt)
                killed = killer.query("KILL CONNECTION " + id) == 0;
        });
        QVERIFY(killed);
        // What ran before ran in a transaction the server rolled back: nothing is stored, and the outcome says so.
        QVERIFY(out.aborted);
        QCOMPARE(out.stored, 0);
        // After an abort, every line counts as failed, including those that had already run,
        // because the server rolled them back.
        QCOMPARE(out.failed, lines.size());
        QVERIFY(!out.abortError.isEmpty());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM catalogs"), QString("0"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM csubjects2catalogs"), QString("0"));
        // The next kind is stored on a new connection.
        const auto next = StoreUpdateLines(kindOf(Kind::Forums), {"1,forum_name='f.ru'"});
        QCOMPARE(next.stored, 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM forums"), QString("1"));
    }

    // The two names differ only in case and are matched as one new resource, so the second line
    // updates the row the first inserted.
    void oneNewResourceNamedTwiceMakesOneRow()
    {
        TestDb &db = fixture();
        const auto out =
            StoreUpdateLines(kindOf(Kind::Forums), {
                                                       "1,forum_name='twice.ru',forum_title='first',forum_subjects='3'",
                                                       "2,forum_name='Twice.RU',forum_title='second',forum_subjects='4: 5'",
                                                   });
        QCOMPARE(out.stored, 2);
        QCOMPARE(out.failed, 0);
        QCOMPARE(db.rows("SELECT forum_title FROM forums"), QStringList({"second"}));
        const QString id = db.scalar("SELECT forum_id FROM forums");
        QCOMPARE(db.rows("SELECT s2f_subject_id FROM fsubjects2forums WHERE s2f_forum_id=" + id + " ORDER BY 1"),
                 QStringList({"4", "5"}));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM fsubjects2forums"), QString("2"));
    }

    void emojiNearTheLimitCountAsTheColumnCounts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal"); // empty: stored whole
        // A single code point outside the BMP, held in QString as two UTF-16 units and written in
        // UTF-8 as four bytes.
        const QString emoji = QStringLiteral("\U0001F600");
        // VARCHAR(16) counts characters: an emoji is one, however many UTF-16 units.
        QTest::newRow("varchar fits") << "catalog_pr" << emoji.repeated(16) << QString();
        QTest::newRow("varchar over") << "catalog_pr" << emoji.repeated(17)
                                      << "значение поля catalog_pr длиннее допустимого (не более 16 символов)";
        // TEXT counts bytes: an emoji is four.
        QTest::newRow("text fits") << "catalog_title" << emoji.repeated(16383) + "abc" << QString();
        QTest::newRow("text over") << "catalog_title" << emoji.repeated(16383) + "abcd"
                                   << "значение поля catalog_title длиннее допустимого (не более 65535 байт)";
    }
    void emojiNearTheLimitCountAsTheColumnCounts()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        TestDb &db = fixture();
        const auto out = StoreUpdateLines(kindOf(Kind::Catalogs), {"1,catalog_name='e.ru'," + column + "='" + value + "'"});
        if (refusal.isEmpty()) {
            QCOMPARE(out.failed, 0);
            // A value that fits must come back unchanged, with no emoji cut in half.
            QCOMPARE(db.scalar("SELECT " + column + " FROM catalogs WHERE catalog_name='e.ru'"), value);
        } else {
            QCOMPARE(out.failed, 1);
            // The refusal text is compared whole: it names the column and its limit in the
            // column's own unit.
            QCOMPARE(out.firstError, refusal);
            // The refused line stores nothing, not even the catalog_name it carried.
            QCOMPARE(db.scalar("SELECT COUNT(*) FROM catalogs"), QString("0"));
        }
    }

    void unknownColumnsNamedOnce()
    {
        TestDb &db = fixture();
        const auto out = StoreUpdateLines(kindOf(Kind::Catalogs), {
                                                                      "1,catalog_id=77,catalog_name='a.ru',bogus='1'",
                                                                      "2,catalog_name='b.ru',bogus='2'",
                                                                  });
        QCOMPARE(out.stored, 2);
        // catalog_id and bogus are each listed once in the order first seen, although bogus
        // appears on both lines. Both lines are still stored.
        QCOMPARE(out.skippedColumns, QStringList({"catalog_id", "bogus"}));
        // The catalog_id given in the line is skipped, so the row's id comes from the database.
        QVERIFY(db.scalar("SELECT catalog_id FROM catalogs WHERE catalog_name='a.ru'") != "77");
    }
};

QTEST_MAIN(TestBaseUpdateStore)
#include "tst_baseupdate_store.moc"
