/*
 * Builds the password manager's statements as text. The table and column names of a stored entry
 * come from the KindFacts of the kind. A kind that kindFacts does not know yields an empty string
 * in place of a read, insert or update. The default login lives in the projects table and needs no
 * kind.
 */
#include "workbench/auth_logic.h"
#include "db/query.h"
#include "db/upsert.h"
#include "workbench/kindfacts.h"

namespace qv::workbench {

namespace {
// The key of a resource's entry: " WHERE <resource>=id AND <project>=id".
QString authWhere(const KindFacts &k, int resourceId, int projectId)
{
    return QStringLiteral(" WHERE ") + k.authResource + QLatin1Char('=') + db::SqlInt(resourceId) + QStringLiteral(" AND ")
           + k.authProject + QLatin1Char('=') + db::SqlInt(projectId);
}
} // namespace

QString AuthReadSql(core::Kind kind, int resourceId, int projectId)
{
    const KindFacts *k = kindFacts(kind);
    if (!k)
        return QString();
    // The read is keyed by resource and project together, through the shared WHERE text.
    return db::KeyedRowSql(k->authTable, authWhere(*k, resourceId, projectId));
}

QString AuthUpdateSql(core::Kind kind, qint64 entryId, int resourceId, const QString &login, const QString &password)
{
    const KindFacts *k = kindFacts(kind);
    if (!k)
        return QString();
    // The login, password and id columns are the table name with "_login", "_password" and "_id"
    // added; the update keys on the entry id alone and rewrites the resource, never the project.
    return QStringLiteral("UPDATE ") + k->authTable + QStringLiteral(" SET ") + k->authResource + QLatin1Char('=')
           + db::SqlInt(resourceId) + QLatin1Char(',') + k->authTable + QStringLiteral("_login=") + db::Sql(login)
           + QStringLiteral(", ") + k->authTable + QStringLiteral("_password=") + db::Sql(password) + QStringLiteral(" WHERE ")
           + k->authTable + QStringLiteral("_id=") + db::SqlInt(entryId);
}

QString AuthInsertSql(core::Kind kind, int resourceId, int projectId, const QString &login, const QString &password)
{
    const KindFacts *k = kindFacts(kind);
    if (!k)
        return QString();
    // Columns and values both go project, resource, login, password.
    return QStringLiteral("INSERT INTO ") + k->authTable + QStringLiteral(" (") + k->authProject + QStringLiteral(", ")
           + k->authResource + QStringLiteral(", ") + k->authTable + QStringLiteral("_login, ") + k->authTable
           + QStringLiteral("_password) VALUES (") + db::SqlInt(projectId) + QLatin1Char(',') + db::SqlInt(resourceId)
           + QLatin1Char(',') + db::Sql(login) + QStringLiteral(", ") + db::Sql(password) + QLatin1Char(')');
}

QString DefaultLoginSql(int projectId)
{
    return QStringLiteral("SELECT project_config_deflogin FROM projects WHERE project_id=") + db::SqlInt(projectId);
}

QString DefaultLoginUpdateSql(int projectId, const QString &login)
{
    return QStringLiteral("UPDATE projects SET project_config_deflogin=") + db::Sql(login) + QStringLiteral(" WHERE project_id=")
           + db::SqlInt(projectId);
}

} // namespace qv::workbench
