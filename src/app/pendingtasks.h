#pragma once
// "Tasks.sql" beside the executable: statements left by an update, one per
// line, run at the next normal start.
#include <QString>

namespace qv::app {

struct TasksOutcome {
    bool found = false;     // a tasks file was there
    int ran = 0;            // statements that succeeded
    bool failed = false;    // a statement failed (already reported)
    bool fileError = false; // the file could not be read or rewritten (already reported)
};

// Finds the file in `dir` whatever the letter case of its name.
QString FindTasksFile(const QString &dir);

// Runs every non-blank line, in order, through ExecQuery, on the program's
// connection. When all succeed, a transaction the file left open is
// committed and the file is deleted. At the first failure an uncommitted
// transaction is rolled back and the file is rewritten to hold what a later
// start must run again: the failing line and the rest, preceded by every line
// whose work the rollback undid and by the session settings (SET, USE) that
// came before them, so those lines are read as they were. What was committed
// is not replayed. Either way the session is then put back as connecting
// leaves it (autocommit on, no locks, the program's sql_mode, time zone and
// character set).
TasksOutcome RunPendingTasks(const QString &dir);

} // namespace qv::app
