#pragma once
// A test of the statements the program composes: each test function runs
// them on a fresh, quiet database through the program's own connection and
// reads the rows back.
#include "db/query.h"
#include "support/fixturetest.h"

#include <QString>

namespace qv::test {

class SqlTest : public FixtureTest<QuietDb> {
protected:
    // What first() gives for a statement that gives no row.
    static inline const QString kNoRow = QStringLiteral("<no row>");

    TestDb &db() { return fixture().db; }
    static bool run(const QString &sql) { return db::ExecQuery(sql) == 0; }
    int lastId() { return db().scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt(); }
    // A column of the first row a statement gives; kNoRow when it gives
    // none, "<failed>" when it fails.
    static QString first(const QString &sql, int column = 0)
    {
        bool failed = false;
        const auto row = db::FirstRow(sql, &failed);
        if (failed)
            return QStringLiteral("<failed>");
        return row ? row->value(column) : kNoRow;
    }
};

} // namespace qv::test
