/*
 * Builds the SQL for a kind's registration-status log, reads the stored status of one resource and
 * records a new one. SetRegistrationStatus turns the three button states into a code and list text
 * with StatusFromButtons. It reads the existing log row through readLogRow, which runs
 * StatusFindSql. StatusWriteSql then either updates that row by its id or inserts a new one.
 * logOwner supplies the owner condition that both the lookup and the write share, keyed by
 * material when the kind keeps status per material and by project otherwise.
 */
#include "workbench/statuses.h"
#include "core/appcontext.h"
#include "db/database.h"
#include "db/query.h"
#include "workbench/kindfacts.h"
#include "workbench/resourcelist_logic.h"

namespace qv::workbench {

namespace {
// Whose status a log row keeps: the project's (forums: the press release's).
QString logOwner(const KindFacts &k, int projectId, int materialId)
{
    // With statusPerMaterial set, projectId is ignored and the text is the prefix plus
    // "material_id=" and the material id; otherwise it is the prefix plus "project_id=" and the
    // project id. The same text serves as a WHERE condition in StatusFindSql and as a SET
    // assignment in StatusWriteSql.
    return k.statusPerMaterial ? k.statusPrefix + QStringLiteral("material_id=") + db::SqlInt(materialId)
                               : k.statusPrefix + QStringLiteral("project_id=") + db::SqlInt(projectId);
}
} // namespace

StatusChoice StatusFromButtons(bool checking, bool added, bool refused, const QString &time)
{
    // The flags are tested in order, so checking beats added and refused: checking=true with
    // added=true gives code "1".
    if (checking)
        return {QStringLiteral("1"), QStringLiteral("Проверка (") + time + QLatin1Char(')')};
    if (added)
        return {QStringLiteral("2"), QStringLiteral("Добавлен (") + time + QLatin1Char(')')};
    if (refused)
        return {QStringLiteral("3"), QStringLiteral("Отказано (") + time + QLatin1Char(')')};
    // No button set gives code "0" with empty text, which is stored like any other code.
    return {QStringLiteral("0"), QString()};
}

std::optional<QString> StatusFindSql(core::Kind kind, int resourceId, int projectId, int materialId)
{
    const KindFacts *k = kindFacts(kind);
    if (!k)
        return std::nullopt;
    // SELECT * is read by column position in StoredStatusText and SetRegistrationStatus, so the
    // log table's column order matters.
    return QStringLiteral("SELECT * FROM ") + k->statusLog + QStringLiteral(" WHERE ") + k->statusResource + QLatin1Char('=')
           + db::SqlInt(resourceId) + QStringLiteral(" AND ") + logOwner(*k, projectId, materialId);
}

std::optional<QString> StatusWriteSql(core::Kind kind, std::optional<int> rowId, int resourceId, const QString &time, int userId,
                                      int projectId, int materialId, const QString &code)
{
    const KindFacts *k = kindFacts(kind);
    if (!k)
        return std::nullopt;
    const QString &p = k->statusPrefix;
    // One SET list serves both the UPDATE and the INSERT, so both statements write the same
    // columns.
    const QString set = k->statusResource + QLatin1Char('=') + db::SqlInt(resourceId) + QStringLiteral(", ") + p
                        + QStringLiteral("datetime=") + db::Sql(time) + QStringLiteral(", ") + p + QStringLiteral("user_id=")
                        + db::SqlInt(userId) + QStringLiteral(", ") + logOwner(*k, projectId, materialId) + QStringLiteral(", ")
                        + p + QStringLiteral("status=") + db::Sql(code);
    // A known row id rewrites that row, so a resource keeps a single log row per owner instead of
    // gaining one per change.
    if (rowId)
        return QStringLiteral("UPDATE ") + k->statusLog + QStringLiteral(" SET ") + set + QStringLiteral(" WHERE ") + p
               + QStringLiteral("id=") + db::SqlInt(*rowId);
    return QStringLiteral("INSERT INTO ") + k->statusLog + QStringLiteral(" SET ") + set;
}

namespace {
// The log row of one resource into `row` (none when there is none); false when
// the kind has no log or the read failed (reported).
bool readLogRow(core::Kind kind, int resourceId, int projectId, int materialId, std::optional<db::Row> &row)
{
    const auto find = StatusFindSql(kind, resourceId, projectId, materialId);
    if (!find)
        return false;
    bool failed = false;
    // FirstRow leaves `row` empty when the lookup matches nothing; only the failed flag separates
    // "no row" from a failed read.
    row = db::FirstRow(*find, &failed);
    return !failed;
}
} // namespace

std::optional<QString> StoredStatusText(core::Kind kind, int resourceId, int projectId, int materialId)
{
    std::optional<db::Row> row;
    // A failed read gives nothing, while a missing row gives an empty string, so callers can tell
    // the two apart.
    if (!readLogRow(kind, resourceId, projectId, materialId, row))
        return std::nullopt;
    // The log's columns: id, resource, project (press release), user, time, status.
    return row ? StatusText(row->value(5), row->value(4)) : QString();
}

std::optional<QString> SetRegistrationStatus(const core::AppContext &ctx, int materialId, bool checking, bool added, bool refused,
                                             const QDateTime &now)
{
    // A selected resource id above zero and a current user are both needed before anything is read
    // or written.
    if (ctx.SelectedResourceId() <= 0 || !ctx.CurrentUserId())
        return std::nullopt;
    if (ctx.CurrentKind() == core::Kind::Forums && materialId <= 0)
        return std::nullopt;
    // The same timestamp goes into the log row and into the returned list text.
    const QString time = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const StatusChoice choice = StatusFromButtons(checking, added, refused, time);
    std::optional<db::Row> row;
    // The read comes first so the write can pick UPDATE over INSERT. When the read fails, nothing
    // is written.
    if (!readLogRow(ctx.CurrentKind(), ctx.SelectedResourceId(), ctx.CurrentProjectId(), materialId, row))
        return std::nullopt;
    std::optional<int> rowId;
    if (row)
        rowId = static_cast<int>(db::ParseInt(row->value(0)).value_or(0));
    const auto write = StatusWriteSql(ctx.CurrentKind(), rowId, ctx.SelectedResourceId(), time, *ctx.CurrentUserId(),
                                      ctx.CurrentProjectId(), materialId, choice.code);
    // `write` always holds a value here, because readLogRow succeeds only when kindFacts found the
    // kind, and StatusWriteSql checks the same thing.
    if (db::ExecQuery(*write) != 0)
        return std::nullopt;
    return choice.text;
}

} // namespace qv::workbench
