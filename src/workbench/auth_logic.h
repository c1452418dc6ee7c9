#pragma once
// Statements of the password manager, without widgets: the site login and
// password kept per resource and project, and the project's default login.
// Every text is quoted; ids go in as integers.
#include "core/kind.h"

#include <QString>

namespace qv::workbench {

// The stored entry of a resource in a project; empty for a kind without one.
QString AuthReadSql(core::Kind kind, int resourceId, int projectId);
QString AuthInsertSql(core::Kind kind, int resourceId, int projectId, const QString &login, const QString &password);
// The update of the stored entry whose id is `entryId`.
QString AuthUpdateSql(core::Kind kind, qint64 entryId, int resourceId, const QString &login, const QString &password);

// The project's default login, and its change.
QString DefaultLoginSql(int projectId);
QString DefaultLoginUpdateSql(int projectId, const QString &login);

} // namespace qv::workbench
