#include "workbench/baseupdate_store.h"

#include "db/assignments.h"
#include "db/database.h"
#include "db/query.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace qv::workbench {

namespace {

QString key(const QString &name) { return name.trimmed().toCaseFolded(); }

// How much a column takes: characters for CHAR and VARCHAR, bytes (UTF-8) for
// the TEXT types; nothing for the rest.
struct ColumnSize {
    qint64 limit = 0;
    bool bytes = false;
};

ColumnSize columnSize(const QString &type)
{
    static const QRegularExpression chars(QStringLiteral("^(var)?char\\((\\d+)\\)"), QRegularExpression::CaseInsensitiveOption);
    const QString t = type.trimmed().toLower();
    if (const auto m = chars.match(t); m.hasMatch())
        return {m.captured(2).toLongLong(), false};
    if (t.startsWith(QLatin1String("tinytext")))
        return {255, true};
    if (t.startsWith(QLatin1String("text")))
        return {65535, true};
    if (t.startsWith(QLatin1String("mediumtext")))
        return {16777215, true};
    return {};
}

// Why a value does not fit its column; nothing when it does. The server would
// cut trailing blanks off a TEXT value with no more than a note.
std::optional<QString> tooLong(const QString &column, const QString &value, const ColumnSize &size)
{
    if (size.limit <= 0)
        return std::nullopt;
    if (size.bytes) {
        if (value.toUtf8().size() <= size.limit)
            return std::nullopt;
        return QStringLiteral("значение поля %1 длиннее допустимого (не более %2 байт)").arg(column).arg(size.limit);
    }
    const qint64 length = value.size() - std::count_if(value.cbegin(), value.cend(), [](QChar c) { return c.isLowSurrogate(); });
    if (length <= size.limit)
        return std::nullopt;
    return QStringLiteral("значение поля %1 длиннее допустимого (не более %2 символов)").arg(column).arg(size.limit);
}

// Runs one statement; the server's text on failure.
std::optional<QString> run(const QString &sql)
{
    if (db::RunDirect(sql) == 0)
        return std::nullopt;
    const QString text = db::DbConnection().errorText();
    return text.isEmpty() ? QStringLiteral("ошибка сервера") : text;
}

// One kind's lines stored in one transaction, each line all or nothing.
//
// The lines go in batches of up to a hundred, each begun by a savepoint. A
// line's row is written at once (a new row's id is needed, and a write that
// fails has changed nothing: the server takes back a failed statement whole);
// the rubric links of the batch's lines are written when the batch ends, in
// one DELETE and one INSERT. When those fail, the batch is taken back to its
// savepoint and its lines are written again one by one, each with its links
// and behind a savepoint of its own, so that the line that fails is taken
// back alone.
class KindStore {
public:
    KindStore(const KindFacts &kind, const QStringList &lines, const std::function<void(int, const QString &)> &progress)
        : m_kind(kind), m_lines(lines), m_progress(progress)
    {}

    StoreOutcome store();

private:
    enum class Next { Line, Stop };
    // A line read and checked, ready to be written.
    struct Ready {
        int index = 0; // its place among the lines
        QString line;
        QString name;
        QString set;
        std::optional<QList<qint64>> rubrics;
    };
    // How a line written on its own ended: all done, nothing of it done, or
    // it could not be taken back.
    enum class Written { Done, Nothing, Broken };

    bool readTable();
    Next storeLine(int index, const QString &line, QString *name);
    std::optional<QString> assignments(const UpdateRow &row, QString *set) const;
    Next beginBatch(const Ready &first);
    Next endBatch();
    Next writeBatchAgain();
    Written writeAlone(const Ready &ready, QString *error);
    std::optional<QString> writeRow(const Ready &ready, qint64 *id);
    void queueLinks(qint64 id, const QList<qint64> &rubrics);
    std::optional<QString> writeLinks(const QList<qint64> &ids, const QList<QPair<qint64, qint64>> &links);
    Next giveUp(const QString &error);
    void noteSkipped(const QStringList &skipped);
    void lineFailed(const Ready &ready, const QString &error) { lineFailed(ready.index, ready.line, error); }
    void lineFailed(int index, const QString &line, const QString &error);
    void abort(const QString &error);

    static constexpr int kLinesPerBatch = 100;
    // A batch also ends once its lines name this many links.
    static constexpr int kLinksPerBatch = 10000;

    const KindFacts &m_kind;
    const QStringList &m_lines;
    const std::function<void(int, const QString &)> &m_progress;
    StoreOutcome m_out;
    int m_firstFailedIndex = 0;
    // The table's columns with their sizes, and its names → ids.
    QSet<QString> m_columns;
    QHash<QString, ColumnSize> m_sizes;
    QHash<QString, qint64> m_ids;
    // The batch: whether its savepoint is set, the lines stored in it, the
    // names they added, and the links still to write (the last rubric list
    // of each resource, the resources in the order they came).
    bool m_savepoint = false;
    std::vector<Ready> m_batch;
    QStringList m_added;
    QList<qint64> m_linkOrder;
    QHash<qint64, QList<qint64>> m_links;
    int m_linkCount = 0;
};

StoreOutcome KindStore::store()
{
    if (!readTable())
        return m_out;
    if (const auto err = run(QStringLiteral("START TRANSACTION"))) {
        abort(*err);
        return m_out;
    }
    bool stopped = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (storeLine(i, m_lines[i], &name) == Next::Stop) {
            stopped = true;
            break;
        }
        if (m_progress)
            m_progress(i + 1, name);
    }
    if (!stopped)
        endBatch();
    if (m_out.aborted) // already taken back
        return m_out;
    // Only what the COMMIT took is stored: a transaction lost on the way (its
    // connection dropped) or refused at the end stores nothing of this kind.
    if (const auto err = run(QStringLiteral("COMMIT"))) {
        run(QStringLiteral("ROLLBACK"));
        abort(*err);
        m_out.stored = 0;
    }
    return m_out;
}

// The table's columns and its names → ids, each read once.
bool KindStore::readTable()
{
    if (!db::ForEachRow(QStringLiteral("SHOW COLUMNS FROM ") + m_kind.table,
                        [&](const db::Row &r) {
                            m_columns.insert(r[0].toLower());
                            m_sizes.insert(r[0].toLower(), columnSize(r[1]));
                        })
        || !m_columns.contains(m_kind.nameColumn)) {
        abort(db::DbConnection().errorText());
        return false;
    }
    if (!db::ForEachRow(QStringLiteral("SELECT ") + m_kind.idColumn + ", " + m_kind.nameColumn + " FROM " + m_kind.table,
                        [&](const db::Row &r) {
                            if (const auto id = db::ParseInt(r[0]))
                                m_ids.insert(key(r[1]), *id);
                        })) {
        abort(db::DbConnection().errorText());
        return false;
    }
    return true;
}

// One line all or nothing; `name` gets its resource name once it is read.
// Stop when the transaction is lost.
KindStore::Next KindStore::storeLine(int index, const QString &line, QString *name)
{
    QString error;
    const auto row = ReadUpdateRow(m_kind, line, m_columns, &error);
    if (!row) {
        lineFailed(index, line, error);
        return Next::Line;
    }
    *name = row->name;
    noteSkipped(row->skipped);
    Ready ready{index, line, row->name, QString(), std::nullopt};
    if (row->hasSubjects && !row->subjects.trimmed().isEmpty()) {
        ready.rubrics = RubricPieces(row->subjects);
        if (!ready.rubrics) {
            lineFailed(ready, QStringLiteral("список разделов не из чисел: ") + row->subjects.left(200));
            return Next::Line;
        }
    }
    if (const auto oversize = assignments(*row, &ready.set)) {
        lineFailed(ready, *oversize);
        return Next::Line;
    }
    if (!m_savepoint || m_batch.size() >= kLinesPerBatch || m_linkCount >= kLinksPerBatch) {
        if (beginBatch(ready) == Next::Stop)
            return Next::Stop;
        if (!m_savepoint)
            return Next::Line;
    }
    qint64 id = 0;
    if (const auto err = writeRow(ready, &id)) {
        lineFailed(ready, *err);
        // A lost connection lost the whole transaction: its COMMIT says so.
        return db::DbConnection().transactionLost() ? Next::Stop : Next::Line;
    }
    ++m_out.stored;
    if (ready.rubrics && !ready.rubrics->isEmpty())
        queueLinks(id, *ready.rubrics);
    m_batch.push_back(std::move(ready));
    return Next::Line;
}

// Ends the batch under way and sets the savepoint of the next, which begins
// with `first`; that line fails when the savepoint cannot be set.
KindStore::Next KindStore::beginBatch(const Ready &first)
{
    if (m_savepoint && endBatch() == Next::Stop)
        return Next::Stop;
    m_batch.clear();
    m_added.clear();
    const auto err = run(QStringLiteral("SAVEPOINT qv_lines"));
    m_savepoint = !err;
    if (!err)
        return Next::Line;
    lineFailed(first, *err);
    return db::DbConnection().transactionLost() ? Next::Stop : Next::Line;
}

// The links of the batch's lines; when they fail, the batch's lines are
// written again one by one.
KindStore::Next KindStore::endBatch()
{
    if (m_linkOrder.isEmpty())
        return Next::Line;
    QList<QPair<qint64, qint64>> links;
    links.reserve(m_linkCount);
    for (qint64 id : std::as_const(m_linkOrder))
        for (qint64 r : m_links.value(id))
            links.append({id, r});
    const QList<qint64> ids = std::exchange(m_linkOrder, {});
    m_links.clear();
    m_linkCount = 0;
    if (!writeLinks(ids, links))
        return Next::Line;
    // A lost connection lost the whole transaction: its COMMIT says so.
    if (db::DbConnection().transactionLost())
        return Next::Stop;
    return writeBatchAgain();
}

// The batch taken back to its savepoint and its lines written again, each
// on its own: a line that fails now is taken back alone.
KindStore::Next KindStore::writeBatchAgain()
{
    if (const auto err = run(QStringLiteral("ROLLBACK TO SAVEPOINT qv_lines")))
        return giveUp(*err);
    for (const QString &name : std::as_const(m_added))
        m_ids.remove(key(name));
    m_added.clear();
    const std::vector<Ready> again = std::exchange(m_batch, {});
    m_out.stored -= static_cast<int>(again.size());
    for (const Ready &ready : again) {
        QString error;
        switch (writeAlone(ready, &error)) {
        case Written::Done:
            ++m_out.stored;
            m_batch.push_back(ready);
            break;
        case Written::Nothing:
            lineFailed(ready, error);
            if (db::DbConnection().transactionLost())
                return Next::Stop;
            break;
        case Written::Broken: return giveUp(error);
        }
    }
    return Next::Line;
}

// One line's row and links behind a savepoint of its own.
KindStore::Written KindStore::writeAlone(const Ready &ready, QString *error)
{
    if (const auto err = run(QStringLiteral("SAVEPOINT qv_line"))) {
        *error = *err;
        return Written::Nothing;
    }
    const qsizetype added = m_added.size();
    qint64 id = 0;
    if (const auto err = writeRow(ready, &id)) {
        *error = *err;
        return Written::Nothing;
    }
    if (!ready.rubrics || ready.rubrics->isEmpty())
        return Written::Done;
    QList<QPair<qint64, qint64>> links;
    for (qint64 r : *ready.rubrics)
        links.append({id, r});
    const auto err = writeLinks({id}, links);
    if (!err)
        return Written::Done;
    *error = *err;
    if (db::DbConnection().transactionLost())
        return Written::Nothing;
    if (const auto back = run(QStringLiteral("ROLLBACK TO SAVEPOINT qv_line"))) {
        *error = *back;
        return Written::Broken;
    }
    if (m_added.size() > added)
        m_ids.remove(key(m_added.takeLast()));
    return Written::Nothing;
}

// What was stored before cannot be told apart from what was not: nothing of
// this kind is stored (a lost connection's COMMIT says so itself).
KindStore::Next KindStore::giveUp(const QString &error)
{
    if (!db::DbConnection().transactionLost()) {
        run(QStringLiteral("ROLLBACK"));
        abort(error);
        m_out.stored = 0;
    }
    return Next::Stop;
}

// The row's SET list in `set`; why the first value too long for its column
// is, if one is.
std::optional<QString> KindStore::assignments(const UpdateRow &row, QString *set) const
{
    std::optional<QString> oversize;
    for (const auto &f : row.fields) {
        if (!set->isEmpty())
            *set += QLatin1Char(',');
        const QString value = f.first == m_kind.nameColumn ? row.name : f.second;
        if (!oversize)
            oversize = tooLong(f.first, value, m_sizes.value(f.first));
        *set += db::Assignment(f.first, value);
    }
    return oversize;
}

// The resource of the line's name updated, or added when the table has none;
// `id` gets its id.
std::optional<QString> KindStore::writeRow(const Ready &ready, qint64 *id)
{
    const auto found = m_ids.constFind(key(ready.name));
    if (found != m_ids.constEnd()) {
        *id = *found;
        return run("UPDATE " + m_kind.table + " SET " + ready.set + " WHERE " + m_kind.idColumn + '=' + db::SqlInt(*id));
    }
    if (auto err = run("INSERT INTO " + m_kind.table + " SET " + ready.set))
        return err;
    *id = static_cast<qint64>(db::DbConnection().lastInsertId());
    m_ids.insert(key(ready.name), *id);
    m_added << ready.name;
    return std::nullopt;
}

// A resource's rubric links to be replaced by `rubrics` when the batch ends;
// a later line of the same resource replaces them again.
void KindStore::queueLinks(qint64 id, const QList<qint64> &rubrics)
{
    auto found = m_links.find(id);
    if (found == m_links.end()) {
        m_linkOrder.append(id);
        found = m_links.insert(id, {});
    }
    m_linkCount += static_cast<int>(rubrics.size() - found->size());
    *found = rubrics;
}

// The rubric links of the resources `ids` replaced by `links` (resource, rubric).
std::optional<QString> KindStore::writeLinks(const QList<qint64> &ids, const QList<QPair<qint64, qint64>> &links)
{
    QString list;
    for (qint64 id : ids) {
        if (!list.isEmpty())
            list += QLatin1Char(',');
        list += db::SqlInt(id);
    }
    const QString where = ids.size() == 1 ? QStringLiteral("=") + list : QStringLiteral(" IN (") + list + QLatin1Char(')');
    if (const auto err = run("DELETE FROM " + m_kind.subjectLinks + " WHERE " + m_kind.subjectLinkResource + where))
        return err;
    QString values;
    for (const auto &[id, r] : links) {
        if (!values.isEmpty())
            values += QLatin1Char(',');
        values += QLatin1Char('(') + db::SqlInt(id) + QLatin1Char(',') + db::SqlInt(r) + QLatin1Char(')');
    }
    return run("INSERT INTO " + m_kind.subjectLinks + " (" + m_kind.subjectLinkResource + ',' + m_kind.subjectLinkSubject
               + ") VALUES " + values);
}

void KindStore::noteSkipped(const QStringList &skipped)
{
    for (const QString &c : skipped)
        if (!m_out.skippedColumns.contains(c))
            m_out.skippedColumns.append(c);
}

// The first failed line is the first among the lines, also when a line
// before it failed only when its batch was written again.
void KindStore::lineFailed(int index, const QString &line, const QString &error)
{
    if (m_out.failed == 0 || index < m_firstFailedIndex) {
        m_firstFailedIndex = index;
        m_out.firstFailedLine = line;
        m_out.firstError = error;
    }
    ++m_out.failed;
}

// Nothing of this kind is stored: every line counts as failed.
void KindStore::abort(const QString &error)
{
    m_out.aborted = true;
    m_out.abortError = error;
    m_out.failed = static_cast<int>(m_lines.size());
}

} // namespace

StoreOutcome StoreUpdateLines(const KindFacts &kind, const QStringList &lines,
                              const std::function<void(int, const QString &)> &progress)
{
    return KindStore(kind, lines, progress).store();
}

} // namespace qv::workbench
