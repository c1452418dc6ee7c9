#pragma once
// The tables and columns of the three kinds of the resource base, for the
// rows a test writes and reads, and a resource of a kind added as a test adds
// one.
#include "core/kind.h"

#include <QList>
#include <QString>

namespace qv::test {

class TestDb;

struct KindTables {
    core::Kind kind = core::Kind::None;
    int top = 0; // the navigator's top node of the kind (TopCatalogs)

    QString table;  // catalogs
    QString prefix; // catalog_

    QString rubrics;            // csubjects
    QString rubricPrefix;       // csubject_
    QString rubricLinks;        // csubjects2catalogs
    QString rubricLinkResource; // s2c_catalog_id
    QString rubricLinkRubric;   // s2c_subject_id

    QString sections;            // cgroups: the user sections
    QString sectionPrefix;       // cgroup_
    QString sectionLinks;        // cgroups2catalogs
    QString sectionLinkSection;  // cg2c_cgroup_id
    QString sectionLinkResource; // cg2c_catalog_id

    QString filters;      // cfilters
    QString filterPrefix; // cfilter_
};

// Catalogs, forums or soft.
const KindTables &kindTables(core::Kind kind);
// By the kind's name: "catalogs", "forums", "soft".
const KindTables &kindTables(const QString &name);

// Adds a resource of the kind named `name`, with the further `columns` as a
// SET clause writes them ("catalog_url='http://a.example', ..."; none when
// empty), linked to `rubrics`. Its id; 0 when a statement failed, and
// db.error() says why.
int addResource(TestDb &db, const KindTables &kind, const QString &name, const QString &columns = QString(),
                const QList<int> &rubrics = {});

} // namespace qv::test
