// The statements of the contacts view, the contact editor and the SMTP
// settings, run against a real database without any window: the sections of
// a project, a contact's row and its links, the mailing log, the settings.
#include "contacts/contactsql.h"
#include "db/query.h"
#include "support/sqltest.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"

#include <QtTest>

using namespace qv;
using namespace qv::contacts;
using qv::test::TestDb;

namespace {
// A text with both quotes and a backslash: it must arrive as it is.
const QString kAwkward = QStringLiteral("O'Neil \"Отдел\" \\ продаж");
} // namespace

class TestContactSql : public qv::test::SqlTest {
    Q_OBJECT
private:
    int addSection(const QString &name, int projectId, int parentId)
    {
        return run(SectionInsertSql(name, projectId, parentId)) ? lastId() : 0;
    }

private Q_SLOTS:

    // A project's sections: found by name in the project only, in any
    // letter case; the nameless top rows are never read as sections; a
    // subsection keeps its parent from being deleted.
    void sectionsBelongToTheirProject()
    {
        const int top = addSection(kAwkward, 1, 0);
        const int sub = addSection(QStringLiteral("Подраздел"), 1, top);
        const int elsewhere = addSection(QStringLiteral("Чужой"), 2, 0);
        QVERIFY(db().exec(QStringLiteral("INSERT INTO osubjects SET osubject_name='', osubject_pid=0, osubject_project_id=1")));
        const auto rows = ReadSections(1);
        QVERIFY(rows);
        QStringList read;
        for (const controls::TreeRow &r : *rows)
            read << QStringLiteral("%1<%2:%3").arg(r.id).arg(r.parentId).arg(r.name);
        QCOMPARE(read,
                 (QStringList{QStringLiteral("%1<0:").arg(top) + kAwkward, QStringLiteral("%1<%2:Подраздел").arg(sub).arg(top)}));

        QCOMPARE(first(SectionByNameSql(kAwkward.toUpper(), 1)), QString::number(top));
        QCOMPARE(first(SectionByNameSql(QStringLiteral("Чужой"), 1)), kNoRow);
        QCOMPARE(first(SectionByNameSql(QStringLiteral("Чужой"), 2)), QString::number(elsewhere));
        QCOMPARE(first(OtherSectionByNameSql(kAwkward, 1, top)), kNoRow);
        QCOMPARE(first(OtherSectionByNameSql(kAwkward, 1, sub)), QString::number(top));

        QCOMPARE(first(SubsectionSql(top)), QString::number(sub));
        QCOMPARE(first(SubsectionSql(sub)), kNoRow);
        QVERIFY(run(SectionRenameSql(sub, QStringLiteral("Новое \"имя\""))));
        QVERIFY(run(SectionDeleteSql(elsewhere)));
        QCOMPARE(db().rows(QStringLiteral("SELECT osubject_name FROM osubjects WHERE osubject_name<>'' ORDER BY osubject_id")),
                 (QStringList{kAwkward, QStringLiteral("Новое \"имя\"")}));
    }

    // A contact is written as typed; a save relinks it within the current
    // project only, and the section's list shows it with its columns.
    void aContactIsRelinkedWithinTheProject()
    {
        const int mine = addSection(QStringLiteral("Мой"), 1, 0);
        const int other = addSection(QStringLiteral("Мой второй"), 1, 0);
        const int foreign = addSection(QStringLiteral("Чужой"), 2, 0);
        QList<db::FieldValue> fields{{QStringLiteral("contact_FIO"), QString(), kAwkward},
                                     {QStringLiteral("contact_company"), QString(), QStringLiteral("ООО \"Ромашка\"")},
                                     {QStringLiteral("contact_email"), QString(), QStringLiteral("a@example.org")}};
        QVERIFY(run(ContactInsertSql(ContactAssignments(fields))));
        const int id = lastId();
        QVERIFY(run(ContactLinkSql({mine, other, foreign}, id)));
        QCOMPARE(first(ContactSql(id), 1), kAwkward);

        fields[0].value = QStringLiteral("Иванов");
        QVERIFY(run(ContactUpdateSql(ContactAssignments(fields), id)));
        QVERIFY(run(ContactUnlinkSql(id, 1)));
        QVERIFY(run(ContactLinkSql({other}, id)));
        QStringList sections;
        QVERIFY(db::ForEachRow(ContactSectionsSql(id), [&](const db::Row &r) { sections << r[0]; }));
        sections.sort();
        QStringList expected{QString::number(other), QString::number(foreign)};
        expected.sort();
        QCOMPARE(sections, expected);

        QStringList listed;
        QVERIFY(
            db::ForEachRow(SectionContactsSql(other), [&](const db::Row &r) { listed << r.values().join(QLatin1Char('|')); }));
        QCOMPARE(listed, QStringList{QStringLiteral("%1|Иванов|ООО \"Ромашка\"||||a@example.org|").arg(id)});
        QCOMPARE(first(SectionContactsSql(mine)), kNoRow);
    }

    // The mailing log of a letter: its own rows only.
    void theMailingLogIsTheLetters()
    {
        QVERIFY(db().exec(QStringLiteral("INSERT INTO oreglog (orl_contact_id, orl_material_id, orl_status, orl_datetime) VALUES "
                                         "(5, 1, '1', '2024-02-03 04:05:06'), (6, 2, '2', '2024-02-03 04:05:07')")));
        QStringList log;
        QVERIFY(db::ForEachRow(MailingLogSql(1), [&](const db::Row &r) { log << r.values().join(QLatin1Char('|')); }));
        QCOMPARE(log, QStringList{QStringLiteral("5|1|2024-02-03 04:05:06")});
    }

    // The SMTP settings are the project's, stored as typed.
    void smtpSettingsAreTheProjects()
    {
        QVERIFY(db().exec(QStringLiteral("INSERT INTO projects (project_id, project_name) VALUES (1, 'a'), (2, 'b')")));
        QVERIFY(run(SmtpSettingsUpdateSql(2, QStringLiteral("user@example.org"), kAwkward, QStringLiteral("smtp.example.org"),
                                          QStringLiteral("587"))));
        bool failed = false;
        const auto row = db::FirstRow(SmtpSettingsSql(2), &failed);
        QVERIFY(!failed && row);
        QCOMPARE(row->values(), (QStringList{QStringLiteral("user@example.org"), kAwkward, QStringLiteral("smtp.example.org"),
                                             QStringLiteral("587")}));
        QCOMPARE(
            db().rows(QStringLiteral("SELECT project_smtp_username, project_smtp_password FROM projects WHERE project_id=1")),
            QStringList{QStringLiteral("|")});
    }
};

QTEST_MAIN(TestContactSql)
#include "tst_contactsql.moc"
