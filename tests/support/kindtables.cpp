/*
 * Keeps one fixed table of the three resource kinds: each kind's table, prefixes, rubric and
 * section link tables and columns, and filter names. Two lookups find an entry by kind or by the
 * kind's name. Both walk the same static array and end the run on a kind that is not in it, so a
 * caller only ever gets a filled-in entry. addResource builds its statements from an entry's
 * names: it inserts the resource row, reads the new id on the same connection, then inserts one
 * link row per rubric.
 */
#include "support/kindtables.h"
#include "db/query.h"
#include "support/testdb.h"
#include "workbench/navigator_logic.h"

#include <array>

namespace qv::test {

namespace {

// Spelled out rather than taken from the program's facts: the rows a test
// writes are its own statement of where each kind lives.
const std::array<KindTables, 3> &allKinds()
{
    // A function-local static is built once, on the first call, and kept for the whole run, so the
    // references the lookups return stay valid. Each kind appears once, so which entry a lookup
    // meets first never matters.
    static const std::array<KindTables, 3> kinds = {
        KindTables{
            .kind = core::Kind::Catalogs,
            .top = workbench::TopCatalogs,
            .table = QStringLiteral("catalogs"),
            .prefix = QStringLiteral("catalog_"),
            .rubrics = QStringLiteral("csubjects"),
            .rubricPrefix = QStringLiteral("csubject_"),
            .rubricLinks = QStringLiteral("csubjects2catalogs"),
            .rubricLinkResource = QStringLiteral("s2c_catalog_id"),
            .rubricLinkRubric = QStringLiteral("s2c_subject_id"),
            .sections = QStringLiteral("cgroups"),
            .sectionPrefix = QStringLiteral("cgroup_"),
            .sectionLinks = QStringLiteral("cgroups2catalogs"),
            .sectionLinkSection = QStringLiteral("cg2c_cgroup_id"),
            .sectionLinkResource = QStringLiteral("cg2c_catalog_id"),
            .filters = QStringLiteral("cfilters"),
            .filterPrefix = QStringLiteral("cfilter_"),
        },
        KindTables{
            .kind = core::Kind::Forums,
            .top = workbench::TopForums,
            .table = QStringLiteral("forums"),
            .prefix = QStringLiteral("forum_"),
            .rubrics = QStringLiteral("fsubjects"),
            .rubricPrefix = QStringLiteral("fsubject_"),
            .rubricLinks = QStringLiteral("fsubjects2forums"),
            .rubricLinkResource = QStringLiteral("s2f_forum_id"),
            .rubricLinkRubric = QStringLiteral("s2f_subject_id"),
            .sections = QStringLiteral("fgroups"),
            .sectionPrefix = QStringLiteral("fgroup_"),
            .sectionLinks = QStringLiteral("fgroups2forums"),
            .sectionLinkSection = QStringLiteral("fg2f_fgroup_id"),
            .sectionLinkResource = QStringLiteral("fg2f_forum_id"),
            .filters = QStringLiteral("ffilters"),
            .filterPrefix = QStringLiteral("ffilter_"),
        },
        KindTables{
            .kind = core::Kind::Soft,
            .top = workbench::TopSoft,
            .table = QStringLiteral("soft"),
            .prefix = QStringLiteral("soft_"),
            .rubrics = QStringLiteral("ssubjects"),
            .rubricPrefix = QStringLiteral("ssubject_"),
            .rubricLinks = QStringLiteral("ssubjects2soft"),
            .rubricLinkResource = QStringLiteral("s2s_soft_id"),
            .rubricLinkRubric = QStringLiteral("s2s_subject_id"),
            .sections = QStringLiteral("sgroups"),
            .sectionPrefix = QStringLiteral("sgroup_"),
            .sectionLinks = QStringLiteral("sgroups2soft"),
            .sectionLinkSection = QStringLiteral("sg2s_sgroup_id"),
            .sectionLinkResource = QStringLiteral("sg2s_soft_id"),
            .filters = QStringLiteral("sfilters"),
            .filterPrefix = QStringLiteral("sfilter_"),
        },
    };
    return kinds;
}

} // namespace

const KindTables &kindTables(core::Kind kind)
{
    // A linear walk over three entries with no index by kind value, so the numbering of core::Kind
    // plays no part.
    for (const KindTables &k : allKinds()) {
        if (k.kind == kind)
            return k;
    }
    // qFatal ends the process, so the function never reaches its end without a return; None or any
    // unlisted kind stops the test run instead of giving back empty names.
    qFatal("not a kind of the resource base");
}

const KindTables &kindTables(const QString &name)
{
    for (const KindTables &k : allKinds()) {
        // Matches exactly, case-sensitively, against what core::kindName gives for each entry, so
        // the accepted spellings are that function's.
        if (core::kindName(k.kind) == name)
            return k;
    }
    // The refused string is printed, so a misspelt kind in test data shows in the fatal message.
    qFatal("not a kind of the resource base: %s", qPrintable(name));
}

int addResource(TestDb &db, const KindTables &kind, const QString &name, const QString &columns, const QList<int> &rubrics)
{
    // Example: for catalogs, name x and columns "catalog_url='u'", this runs INSERT INTO catalogs
    // SET catalog_name=<x through db::Sql>, catalog_url='u'. The columns go in as given, and an
    // empty columns adds no comma.
    if (!db.exec(
            QStringLiteral("INSERT INTO %1 SET %2name=%3%4")
                .arg(kind.table, kind.prefix, db::Sql(name), columns.isEmpty() ? QString() : QStringLiteral(", ") + columns)))
        return 0;
    // Read straight after the insert on the same TestDb and before any link insert, since
    // LAST_INSERT_ID() follows the connection's latest insert.
    const int id = db.scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    // One link row per listed rubric, in list order; a repeated id gives a second insert. A
    // failure returns 0, but the resource row and any earlier links stay written.
    for (int rubric : rubrics) {
        // Placeholders fill in order: %1 and %2 from the two-string arg, then %3 to %5 one call at
        // a time, because the multi-argument arg overload takes strings only.
        if (!db.exec(QStringLiteral("INSERT INTO %1 SET %2=%3, %4=%5")
                         .arg(kind.rubricLinks, kind.rubricLinkResource)
                         .arg(id)
                         .arg(kind.rubricLinkRubric)
                         .arg(rubric)))
            return 0;
    }
    // Example: two rubrics mean three statements, and the id comes back only when all three
    // succeeded.
    return id;
}

} // namespace qv::test
