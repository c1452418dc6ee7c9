/*
 * Guards one row's edit against changes made by other copies of the program. LoadedRow keeps a
 * window's loaded values and what it displayed, keyed by lower-cased column name. CheckRow locks
 * the row with SELECT ... FOR UPDATE and compares it against them. RememberRow reads the written
 * values back. SaveRow drives START TRANSACTION, the check, the caller's write, the read-back and
 * COMMIT, rolling back before every question or failure. On "yes" it loops with the row's new
 * values as the baseline.
 */
#include "db/rowguard.h"
#include "db/database.h"
#include "db/query.h"
#include "core/prompt.h"

namespace qv::db {

namespace {
// Every store and lookup goes through this, so "Name" and "NAME" share one entry.
QString key(const QString &column) { return column.toLower(); }

QString selectColumns(const LoadedRow &row, const QStringList &columns, bool lock)
{
    // Example: table "users", id column "uid", id 5, columns {a, b}, lock on gives "SELECT a, b
    // FROM users WHERE uid=5 FOR UPDATE". The callers read value(i) as columns[i], so the column
    // order here is the order of the result.
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + row.table()
           + QStringLiteral(" WHERE ") + row.idColumn() + QLatin1Char('=') + SqlInt(row.id())
           + (lock ? QStringLiteral(" FOR UPDATE") : QString());
}

// The result of ROLLBACK is ignored; each caller returns its own outcome anyway.
void rollback() { RunDirect(QStringLiteral("ROLLBACK")); }
} // namespace

LoadedRow::LoadedRow(const QString &table, const QString &idColumn, qint64 id) : m_table(table), m_idColumn(idColumn), m_id(id) {}

LoadedRow LoadedRow::fromResult(const QString &table, const QString &idColumn, qint64 id, const QueryResult &result,
                                const Row &row)
{
    LoadedRow out(table, idColumn, id);
    const QStringList &names = result.fieldNames().names();
    // Names differing only in letter case also collapse, because set and has go through key().
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The first of two columns of one name is the one read by name.
        if (!out.has(names[i]))
            out.set(names[i], row.value(i));
    }
    return out;
}

LoadedRow LoadedRow::read(const QString &table, const QString &idColumn, qint64 id)
{
    // A negative id gives an empty, invalid row without any query; id 0 is read.
    if (id < 0)
        return LoadedRow();
    const QString sql =
        QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + idColumn + QLatin1Char('=') + SqlInt(id);
    if (ExecQuery(sql) != 0)
        return LoadedRow();
    QueryResult result(DbConnection());
    const auto row = result.FetchRow();
    if (!row)
        return LoadedRow();
    return fromResult(table, idColumn, id, result, *row);
}

void LoadedRow::set(const QString &column, const QString &value) { m_values.insert(key(column), value); }

bool LoadedRow::has(const QString &column) const { return m_values.contains(key(column)); }

QString LoadedRow::value(const QString &column) const { return m_values.value(key(column)); }

void LoadedRow::setShown(const QString &column, const QString &value) { m_shown.insert(key(column), value); }

bool LoadedRow::changedTo(const QString &column, const QString &current) const
{
    // Byte for byte, whatever the column's collation: another copy's change
    // of letter case alone is a change.
    const QString k = key(column);
    if (!m_values.contains(k) || m_values.value(k) == current)
        return false;
    const auto shown = m_shown.constFind(k);
    return shown == m_shown.constEnd() || *shown != current;
}

RowState CheckRow(const LoadedRow &loaded, const QStringList &columns, LoadedRow *now)
{
    // Nothing to compare is a failure, not "same": no statement runs.
    if (!loaded.isValid() || columns.isEmpty())
        return RowState::Failed;
    bool failed = false;
    const auto row = FirstRow(selectColumns(loaded, columns, true), &failed);
    if (failed)
        return RowState::Failed;
    if (!row)
        return RowState::Gone;
    // `now` starts fresh, so it carries no values from a previous check and no shown values.
    if (now)
        *now = LoadedRow(loaded.table(), loaded.idColumn(), loaded.id());
    bool same = true;
    // The loop does not stop at the first difference, so `now` receives every column.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString current = row->value(i);
        if (now)
            now->set(columns[i], current);
        if (loaded.changedTo(columns[i], current))
            same = false;
    }
    return same ? RowState::Same : RowState::Changed;
}

bool RememberRow(LoadedRow &loaded, const QStringList &columns)
{
    if (!loaded.isValid() || columns.isEmpty())
        return false;
    bool failed = false;
    // No FOR UPDATE: this runs inside the transaction in which CheckRow already locked the row.
    const auto row = FirstRow(selectColumns(loaded, columns, false), &failed);
    // `loaded` is only touched after a successful read, so on false it is unchanged.
    if (failed || !row)
        return false;
    for (qsizetype i = 0; i < columns.size(); ++i)
        loaded.set(columns[i], row->value(i));
    return true;
}

QString RowChangedQuestion(const QStringList &changed)
{
    QString text = QStringLiteral("Запись изменена в базе после того, как вы её открыли. Записать ваши изменения поверх?");
    if (changed.isEmpty())
        return text;
    QStringList quoted;
    for (const QString &caption : changed)
        quoted << QLatin1Char('"') + caption + QLatin1Char('"');
    text += QLatin1Char('\n');
    // One caption takes the singular sentence, several take the plural one joined by ", ".
    if (changed.size() == 1)
        return text + QStringLiteral("В другой копии программы изменено поле ") + quoted[0]
               + QStringLiteral("; его значение в базе будет заменено значением из этого окна.");
    return text + QStringLiteral("В другой копии программы изменены поля ") + quoted.join(QStringLiteral(", "))
           + QStringLiteral("; их значения в базе будут заменены значениями из этого окна.");
}

QStringList ChangedCaptions(const LoadedRow &loaded, const LoadedRow &now, const QList<FieldValue> &fields)
{
    QStringList out;
    for (const FieldValue &f : fields) {
        const QString caption = ShownCaption(f.label);
        // Columns the loaded row lacks never count as changed, and a caption shared by several
        // fields is listed once.
        if (caption.isEmpty() || !loaded.changedTo(f.column, now.value(f.column)) || out.contains(caption))
            continue;
        out << caption;
    }
    return out;
}

QString RowGoneMessage()
{
    return QStringLiteral("Запись удалена из базы после того, как вы её открыли. Ваши изменения не записаны.");
}

SaveOutcome SaveRow(LoadedRow &loaded, const QList<FieldValue> &fields, const std::function<bool()> &write)
{
    QStringList columns;
    for (const FieldValue &f : fields)
        columns << f.column;
    // An invalid row is saved unchecked: still in a transaction, but with no CheckRow and no
    // read-back.
    const bool guarded = loaded.isValid();
    // The baseline for the check. After a "yes" it becomes the row as then found, which carries no
    // shown values. Example: another copy changed "a" to "b"; after "yes", a later "b" is Same,
    // while a "c" written meanwhile asks again.
    LoadedRow expected = loaded;
    for (;;) {
        if (ExecQuery(QStringLiteral("START TRANSACTION")) != 0)
            return SaveOutcome::Failed;
        if (guarded) {
            LoadedRow now;
            switch (CheckRow(expected, columns, &now)) {
            case RowState::Same: break;
            case RowState::Changed:
                rollback();
                if (!core::prompt().question(RowChangedQuestion(ChangedCaptions(expected, now, fields))))
                    return SaveOutcome::Declined;
                // Written over only what the user was asked about: a change
                // made while the question was shown is asked about again.
                expected = now;
                continue;
            case RowState::Gone: rollback(); return SaveOutcome::Gone;
            case RowState::Failed: rollback(); return SaveOutcome::Failed;
            }
        }
        // `write` runs inside the transaction and under the lock, so a failure rolls back every
        // statement it already ran.
        if (!write()) {
            rollback();
            return SaveOutcome::Failed;
        }
        // Built from `loaded`, not `expected`, so table, id and columns outside `fields` stay as
        // first loaded.
        LoadedRow written = loaded;
        if (guarded && !RememberRow(written, columns)) {
            rollback();
            return SaveOutcome::Failed;
        }
        // The window now shows what it wrote.
        for (const FieldValue &f : fields)
            written.setShown(f.column, f.value);
        // A failed COMMIT still rolls back, ending the transaction.
        if (ExecQuery(QStringLiteral("COMMIT")) != 0) {
            rollback();
            return SaveOutcome::Failed;
        }
        // `loaded` changes only here; every other path leaves it as the caller passed it.
        loaded = written;
        return SaveOutcome::Saved;
    }
}

} // namespace qv::db
