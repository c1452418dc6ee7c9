/*
 * Builds the SQL text for the contacts part of the program, covering: sections (osubjects) stored
 * as a tree within each project, contacts, the osubjects2contacts table linking contacts to
 * sections, the mailing log of a letter, and a project's SMTP settings. Text values pass through
 * db::Sql and numbers through db::SqlInt. Most functions only return a statement. ReadSections is
 * the one that runs its query, turning rows into tree rows. Assignment lists built by
 * ContactAssignments serve both the contact insert and the contact update.
 */
#include "contacts/contactsql.h"
#include "db/assignments.h"
#include "db/query.h"

#include <QStringList>

namespace qv::contacts {

QString SectionsOfProjectSql(int projectId)
{
    return QStringLiteral("SELECT * FROM osubjects WHERE osubject_project_id=") + db::SqlInt(projectId);
}

std::optional<std::vector<controls::TreeRow>> ReadSections(int projectId)
{
    std::vector<controls::TreeRow> rows;
    const bool ok = db::ForEachRow(SectionsOfProjectSql(projectId), [&](const db::Row &r) {
        const int parent = static_cast<int>(db::ParseInt(r[1]).value_or(0));
        // Column 0 is read as the id, 1 as the parent and 2 as the name. A text that cannot be
        // parsed becomes 0. Rows with no parent and an empty name are dropped.
        if (parent == 0 && r[2].isEmpty())
            return;
        rows.push_back({static_cast<int>(db::ParseInt(r[0]).value_or(0)), parent, r[2]});
    });
    // A failed query gives nullopt, while a project with no sections gives an empty vector, so
    // callers can tell the two cases apart.
    if (!ok)
        return std::nullopt;
    return rows;
}

QString SectionByNameSql(const QString &name, int projectId)
{
    return QStringLiteral("SELECT osubject_id FROM osubjects WHERE osubject_name=") + db::Sql(name)
           + QStringLiteral(" AND osubject_project_id=") + db::SqlInt(projectId);
}

// Looks for a section with this name in the project while leaving out `id` itself, so a section
// renamed to its current name does not count as a duplicate.
QString OtherSectionByNameSql(const QString &name, int projectId, int id)
{
    return SectionByNameSql(name, projectId) + QStringLiteral(" AND osubject_id<>") + db::SqlInt(id);
}

QString SectionInsertSql(const QString &name, int projectId, int parentId)
{
    return QStringLiteral("INSERT INTO osubjects SET osubject_name=") + db::Sql(name) + QStringLiteral(" , osubject_project_id=")
           + db::SqlInt(projectId) + QStringLiteral(", osubject_pid=") + db::SqlInt(parentId);
}

QString SectionRenameSql(int id, const QString &name)
{
    return QStringLiteral("UPDATE osubjects SET osubject_name=") + db::Sql(name) + QStringLiteral(" WHERE osubject_id=")
           + db::SqlInt(id);
}

QString SubsectionSql(int id)
{
    // LIMIT 1 is there because one child row is enough to show that the section has subsections.
    return QStringLiteral("SELECT osubject_id FROM osubjects WHERE osubject_pid=") + db::SqlInt(id) + QStringLiteral(" LIMIT 1");
}

QString SectionDeleteSql(int id) { return QStringLiteral("DELETE FROM osubjects WHERE osubject_id=") + db::SqlInt(id); }

QString MailingLogSql(int letterId)
{
    return QStringLiteral("SELECT orl_contact_id, orl_status, orl_datetime FROM oreglog WHERE orl_material_id=")
           + db::SqlInt(letterId);
}

QString SectionContactsSql(int sectionId)
{
    // The join through osubjects2contacts returns only the contacts linked to this section, giving
    // eight columns in the listed order.
    return QStringLiteral("SELECT contact_id, contact_FIO, contact_company, contact_status, contact_department, "
                          "contact_tel, contact_email, contact_address FROM contacts, osubjects2contacts WHERE "
                          "contacts.contact_id = osubjects2contacts.s2o_contact_id AND osubjects2contacts.s2o_subject_id=")
           + db::SqlInt(sectionId);
}

QString ContactSql(qint64 id) { return QStringLiteral("SELECT * FROM contacts WHERE contact_id=") + db::SqlInt(id); }

QString ContactSectionsSql(qint64 id)
{
    return QStringLiteral("SELECT s2o_subject_id FROM osubjects2contacts WHERE s2o_contact_id=") + db::SqlInt(id);
}

QString ContactAssignments(const QList<db::FieldValue> &fields)
{
    QStringList assigned;
    // Each field becomes one column=value piece, and the pieces are joined with ", ". The result
    // goes after SET in both ContactUpdateSql and ContactInsertSql.
    for (const db::FieldValue &v : fields)
        assigned << db::Assignment(v.column, v.value);
    return assigned.join(QStringLiteral(", "));
}

QString ContactUpdateSql(const QString &assignments, qint64 id)
{
    return QStringLiteral("UPDATE contacts SET ") + assignments + QStringLiteral(" WHERE contact_id=") + db::SqlInt(id);
}

QString ContactInsertSql(const QString &assignments) { return QStringLiteral("INSERT INTO contacts SET ") + assignments; }

QString ContactUnlinkSql(qint64 id, int projectId)
{
    // The multi-table DELETE removes only the contact's links to sections of `projectId`; its
    // links to other projects' sections and the contact row itself remain.
    return QStringLiteral("DELETE osubjects2contacts FROM osubjects2contacts JOIN osubjects ON "
                          "osubjects.osubject_id=osubjects2contacts.s2o_subject_id WHERE s2o_contact_id=")
           + db::SqlInt(id) + QStringLiteral(" AND osubjects.osubject_project_id=") + db::SqlInt(projectId);
}

QString ContactLinkSql(const QList<int> &sections, qint64 id)
{
    QString links;
    // Builds one VALUES tuple per section. Example: sections {3, 7} with id 12 give
    // "(3,12),(7,12)".
    for (int section : sections)
        links += (links.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("(%1,%2)").arg(section).arg(id);
    return QStringLiteral("INSERT INTO osubjects2contacts (s2o_subject_id,s2o_contact_id) VALUES ") + links;
}

QString SmtpSettingsSql(int projectId)
{
    return QStringLiteral("SELECT project_smtp_username, project_smtp_password, project_smtp_host, "
                          "project_smtp_port FROM projects WHERE project_id=")
           + db::SqlInt(projectId);
}

QString SmtpSettingsUpdateSql(int projectId, const QString &userName, const QString &password, const QString &host,
                              const QString &port)
{
    // The port is stored as quoted text through db::Sql, unlike the project id, which goes through
    // db::SqlInt.
    return QStringLiteral("UPDATE projects SET project_smtp_username=") + db::Sql(userName)
           + QStringLiteral(",project_smtp_password=") + db::Sql(password) + QStringLiteral(",project_smtp_host=") + db::Sql(host)
           + QStringLiteral(",project_smtp_port=") + db::Sql(port) + QStringLiteral(" WHERE project_id=") + db::SqlInt(projectId);
}

} // namespace qv::contacts
