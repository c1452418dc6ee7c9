#pragma once
// Statements of the contacts, their sections and the project's SMTP settings,
// without widgets. Names and texts are quoted; ids go in as integers.
#include "controls/rowtree.h"
#include "db/columnlimits.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace qv::contacts {

// The contact sections of a project, every column.
QString SectionsOfProjectSql(int projectId);
// The project's sections in the order the server gives them, without the
// nameless top ones (never shown, nor anything under them); nothing when the
// statement failed (reported).
std::optional<std::vector<controls::TreeRow>> ReadSections(int projectId);
// The id of the project's section with this name; of one other than `id`.
QString SectionByNameSql(const QString &name, int projectId);
QString OtherSectionByNameSql(const QString &name, int projectId, int id);
QString SectionInsertSql(const QString &name, int projectId, int parentId);
QString SectionRenameSql(int id, const QString &name);
// One subsection of the section, when it has any.
QString SubsectionSql(int id);
QString SectionDeleteSql(int id);

// The mailing log of a letter: contact, status, time.
QString MailingLogSql(int letterId);
// The contacts of a section with the columns the list shows.
QString SectionContactsSql(int sectionId);

// A contact's row, and the ids of the sections it is in.
QString ContactSql(qint64 id);
QString ContactSectionsSql(qint64 id);
// The SET list of a save: "column=value" of every field.
QString ContactAssignments(const QList<db::FieldValue> &fields);
QString ContactUpdateSql(const QString &assignments, qint64 id);
QString ContactInsertSql(const QString &assignments);
// Drops the contact's links to the sections of the project.
QString ContactUnlinkSql(qint64 id, int projectId);
// Links the contact to each of `sections`.
QString ContactLinkSql(const QList<int> &sections, qint64 id);

// The project's SMTP settings: user name, password, host, port.
QString SmtpSettingsSql(int projectId);
QString SmtpSettingsUpdateSql(int projectId, const QString &userName, const QString &password, const QString &host,
                              const QString &port);

} // namespace qv::contacts
