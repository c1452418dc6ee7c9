// The statements of the workbench's windows, run against a real database
// without any window: the record editor's add, lookups and save, the password
// manager's entries, the form filler's reads, the check log, the forums'
// discussion links and the material a registration search needs.
#include "db/query.h"
#include "db/upsert.h"
#include "support/sqltest.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "workbench/auth_logic.h"
#include "workbench/formfill_logic.h"
#include "workbench/kindfacts.h"
#include "workbench/recordeditor_logic.h"
#include "workbench/search_logic.h"

#include <QtTest>

using namespace qv;
using namespace qv::workbench;
using qv::test::TestDb;

namespace {
// A text with both quotes and a backslash: it must arrive as it is.
const QString kAwkward = QStringLiteral("o'k \"shop\" \\ магазин");

const KindFacts &facts(core::Kind kind) { return *kindFacts(kind); }
} // namespace

class TestWorkbenchSql : public qv::test::SqlTest {
    Q_OBJECT
private:
    static bool upsert(const KeyedWrite &w) { return db::Upsert(w.table, w.where, w.set, w.insert); }
    int addCatalog(const QString &name)
    {
        if (!db().exec(QStringLiteral("INSERT INTO catalogs SET catalog_name=") + db::Sql(name)))
            return 0;
        return lastId();
    }

private Q_SLOTS:

    // A resource added by its registration address keeps the address, who
    // added it and when; it is found by its name in any letter case, and
    // only as another resource's name by the other resources.
    void anAddedResourceIsFoundByItsName()
    {
        const KindFacts &k = facts(core::Kind::Catalogs);
        const TypedAddress address{QStringLiteral("shop.example"), kAwkward, QStringLiteral("https://shop.example")};
        const QString typed = QStringLiteral("https://shop.example/add?a='1'");
        QVERIFY(run(ResourceAddSql(k, address, typed, 7, QStringLiteral("2024-05-06 07:08:09"))));
        const int id = lastId();
        QCOMPARE(
            db().rows(QStringLiteral("SELECT catalog_name, catalog_url, catalog_aurl, catalog_user_id_add, "
                                     "catalog_datetime_add FROM catalogs")),
            QStringList{kAwkward + QStringLiteral("|https://shop.example|") + typed + QStringLiteral("|7|2024-05-06 07:08:09")});
        QCOMPARE(first(ResourceIdByNameSql(k, kAwkward)), QString::number(id));
        QCOMPARE(first(ResourceIdByNameSql(k, kAwkward.toUpper())), QString::number(id));
        QCOMPARE(first(ResourceIdByNameSql(k, QStringLiteral("other.example"))), kNoRow);
        QCOMPARE(first(OtherResourceIdByNameSql(k, kAwkward, id)), kNoRow);
        QCOMPARE(first(OtherResourceIdByNameSql(k, kAwkward, id + 1)), QString::number(id));
        // The whole row, by id and by name.
        QCOMPARE(first(ResourceRowSql(k, id), 1), kAwkward);
        QCOMPARE(first(ResourceRowByNameSql(k, kAwkward)), QString::number(id));
        QCOMPARE(first(ResourceRowSql(k, id + 1)), kNoRow);
    }

    // A save writes the fields and the edit stamps into the one row, and of
    // the resource's rubric links changes only those of the rubrics shown:
    // a link to a rubric not shown stays, other resources' links stay.
    void aSaveReplacesOnlyTheLinksOfTheShownRubrics()
    {
        const KindFacts &k = facts(core::Kind::Catalogs);
        const int id = addCatalog(QStringLiteral("old.example"));
        const int other = addCatalog(QStringLiteral("other.example"));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO csubjects2catalogs (s2c_catalog_id, s2c_subject_id) VALUES "
                                         "(%1,1),(%1,2),(%1,9),(%2,1)")
                              .arg(id)
                              .arg(other)));
        const QList<db::FieldValue> fields{{QStringLiteral("catalog_name"), QString(), kAwkward},
                                           {QStringLiteral("catalog_title"), QString(), QStringLiteral("Заголовок")},
                                           {QStringLiteral("catalog_subjects"), QString(), RubricListText({2, 3})}};
        const QStringList set = RecordAssignments(k, fields, 1, 5, QStringLiteral("2024-01-02 03:04:05"));
        for (const QString &sql : RecordSaveSql(k, id, set, {1, 2, 3}, {2, 3}))
            QVERIFY(run(sql));
        QCOMPARE(db().rows(QStringLiteral("SELECT catalog_name, catalog_title, catalog_subjects, catalog_user_id_edit, "
                                          "catalog_datetime_edit FROM catalogs ORDER BY catalog_id")),
                 (QStringList{kAwkward + QStringLiteral("|Заголовок|2: 3 |5|2024-01-02 03:04:05"),
                              QStringLiteral("other.example||||")}));
        QStringList linked;
        QVERIFY(db::ForEachRow(LinkedRubricsSql(k, id), [&](const db::Row &r) { linked << r[0]; }));
        linked.sort();
        QCOMPARE(linked, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("9")}));
        QCOMPARE(db().rows(QStringLiteral("SELECT s2c_subject_id FROM csubjects2catalogs WHERE s2c_catalog_id=%1").arg(other)),
                 QStringList{QStringLiteral("1")});
        // Every rubric of the kind is read.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO csubjects (csubject_pid, csubject_name) VALUES (0, 'a'), (1, 'b')")));
        QStringList rubrics;
        QVERIFY(db::ForEachRow(RubricsSql(k), [&](const db::Row &r) { rubrics << r[2]; }));
        QCOMPARE(rubrics, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // One login and password per resource and project, stored as typed; an
    // update changes that entry alone. The default login is the project's.
    void siteLoginsArePerResourceAndProject()
    {
        const core::Kind kind = core::Kind::Catalogs;
        QVERIFY(run(AuthInsertSql(kind, 42, 1, kAwkward, QStringLiteral("p\\w'\""))));
        QVERIFY(run(AuthInsertSql(kind, 42, 2, QStringLiteral("second"), QStringLiteral("x"))));
        QVERIFY(run(AuthInsertSql(kind, 43, 1, QStringLiteral("third"), QStringLiteral("y"))));
        bool failed = false;
        const auto entry = db::FirstRow(AuthReadSql(kind, 42, 1), &failed);
        QVERIFY(!failed && entry);
        QCOMPARE(entry->value(1), kAwkward);
        QCOMPARE(entry->value(2), QStringLiteral("p\\w'\""));
        QVERIFY(run(
            AuthUpdateSql(kind, db::ParseInt(entry->value(0)).value_or(0), 42, QStringLiteral("new"), QStringLiteral("pw2"))));
        QCOMPARE(db().rows(QStringLiteral("SELECT cauth_catalog_id, cauth_project_id, cauth_login, cauth_password FROM cauth "
                                          "ORDER BY cauth_id")),
                 (QStringList{QStringLiteral("42|1|new|pw2"), QStringLiteral("42|2|second|x"), QStringLiteral("43|1|third|y")}));
        QCOMPARE(first(AuthReadSql(kind, 44, 1)), kNoRow);
        QVERIFY(AuthReadSql(core::Kind::None, 42, 1).isEmpty());

        QVERIFY(db().exec(QStringLiteral("INSERT INTO projects (project_id, project_name) VALUES (1, 'a'), (2, 'b')")));
        QVERIFY(run(DefaultLoginUpdateSql(2, kAwkward)));
        QCOMPARE(first(DefaultLoginSql(2)), kAwkward);
        QCOMPARE(first(DefaultLoginSql(1)), QString());
    }

    // A fill reads the project's own material: a description by its name or
    // id only in the project, the software description by project.
    void aFillReadsTheProjectsOwnMaterial()
    {
        QVERIFY(db().exec(QStringLiteral("INSERT INTO cmaterials SET cmaterial_name=") + db::Sql(kAwkward)
                          + QStringLiteral(", cmaterial_project_id=2")));
        const int description = lastId();
        QCOMPARE(first(SiteDescriptionByNameSql(kAwkward, 2)), QString::number(description));
        QCOMPARE(first(SiteDescriptionByNameSql(kAwkward, 1)), kNoRow);
        const KindFacts &catalogs = facts(core::Kind::Catalogs);
        QCOMPARE(first(FillMaterialSql(catalogs, description, 2)), QString::number(description));
        QCOMPARE(first(FillMaterialSql(catalogs, description, 1)), kNoRow);

        QVERIFY(db().exec(QStringLiteral("INSERT INTO smaterials (smaterial_name, smaterial_project_id) VALUES ('one', 1), "
                                         "('two', 2)")));
        QCOMPARE(first(FillMaterialSql(facts(core::Kind::Soft), 0, 2), 1), QStringLiteral("two"));
        QCOMPARE(first(FillMaterialSql(facts(core::Kind::Soft), 0, 3)), kNoRow);
    }

    // The check log keeps one row per resource and project: a later check
    // writes over it, another project's check has a row of its own.
    void theCheckLogKeepsOneRowPerResourceAndProject()
    {
        const KindFacts &k = facts(core::Kind::Catalogs);
        QVERIFY(upsert(CheckLogWrite(k, 11, 1, true, false, QStringLiteral("2024-01-01 10:00:00"))));
        QVERIFY(upsert(CheckLogWrite(k, 11, 1, false, false, QStringLiteral("2024-01-02 10:00:00"))));
        QVERIFY(upsert(CheckLogWrite(k, 11, 2, false, true, QStringLiteral("2024-01-03 10:00:00"))));
        QCOMPARE(
            db().rows(QStringLiteral("SELECT gcrl_catalog_id, gcrl_project_id, gcrl_yandex, gcrl_google, gcrl_status, "
                                     "gcrl_DateTime FROM gcreglog ORDER BY gcrl_id")),
            (QStringList{QStringLiteral("11|1|0|0|0|2024-01-02 10:00:00"), QStringLiteral("11|2|0|1|1|2024-01-03 10:00:00")}));
    }

    // A press release has one discussion address per forum, written over by
    // the next one.
    void aDiscussionLinkIsKeptPerReleaseAndForum()
    {
        const QString url = QStringLiteral("http://forum.example/t?q=\"a\"\\b'");
        QVERIFY(upsert(DiscussionWrite(1, 2, QStringLiteral("http://forum.example/old"))));
        QVERIFY(upsert(DiscussionWrite(1, 2, url)));
        QVERIFY(upsert(DiscussionWrite(3, 2, QStringLiteral("http://forum.example/other"))));
        QCOMPARE(first(DiscussionSql(1, 2), 3), url);
        QCOMPARE(first(DiscussionSql(3, 2), 3), QStringLiteral("http://forum.example/other"));
        QCOMPARE(first(DiscussionSql(1, 3)), kNoRow);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM flinks")), QStringLiteral("2"));
    }

    // A registration search needs the project's material: for the forums the
    // chosen press release of the project, for the others any description.
    void aSearchNeedsTheProjectsMaterial()
    {
        QVERIFY(db().exec(QStringLiteral("INSERT INTO fmaterials (fmaterial_name, fmaterial_project_id) VALUES ('r1', 1)")));
        const int release1 = lastId();
        QVERIFY(db().exec(QStringLiteral("INSERT INTO fmaterials (fmaterial_name, fmaterial_project_id) VALUES ('r2', 2)")));
        const int release2 = lastId();
        const KindFacts &forums = facts(core::Kind::Forums);
        QCOMPARE(first(SearchMaterialSql(forums, 1, release1)), QString::number(release1));
        QCOMPARE(first(SearchMaterialSql(forums, 1, release2)), kNoRow);

        QVERIFY(db().exec(QStringLiteral("INSERT INTO cmaterials (cmaterial_name, cmaterial_project_id) VALUES ('d1', 2), "
                                         "('d2', 2)")));
        const KindFacts &catalogs = facts(core::Kind::Catalogs);
        QVERIFY(first(SearchMaterialSql(catalogs, 2, 0)) != kNoRow);
        QCOMPARE(first(SearchMaterialSql(catalogs, 1, 0)), kNoRow);
    }
};

QTEST_MAIN(TestWorkbenchSql)
#include "tst_workbenchsql.moc"
