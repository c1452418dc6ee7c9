/*
 * Turns the record editor's inputs into plain values and SQL text, with no windows involved. A
 * typed registration address becomes a host, a base name and a site address, and a template file
 * becomes label/column lines. Comma lists of field names are tested and edited without regard to
 * letter case. A KindFacts' table, prefix and link columns are spliced into a record's add, load
 * and save statements. For the upload, a row's fields become one record text, which UploadBody
 * turns into windows-1251 bytes and then form-encodes; the only shared state is a
 * character-to-byte table built on first use.
 */
#include "workbench/recordeditor_logic.h"
#include "core/inifile.h"
#include "db/assignments.h"
#include "db/query.h"
#include "workbench/kindfacts.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace qv::workbench {

std::optional<TypedAddress> AddressOfRegistrationPage(const QString &typed)
{
    QString t = typed.trimmed();
    QString scheme = QStringLiteral("http://");
    if (t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        scheme = QStringLiteral("https://");
        t.remove(0, 8);
    } else {
        const qsizetype at = t.indexOf(QLatin1String("http://"), 0, Qt::CaseInsensitive);
        if (at >= 0)
            t.remove(at, 7);
    }
    if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        t.remove(0, 4);
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        t.truncate(slash);
    // Only the name has '?', ':' and '"' turned into blanks; host and site keep them, so
    // "site.ru:8080" gives the name "site.ru 8080".
    QString name = t;
    name.replace(QLatin1Char('?'), QLatin1Char(' '))
        .replace(QLatin1Char(':'), QLatin1Char(' '))
        .replace(QLatin1Char('"'), QLatin1Char(' '));
    // Blanks and control characters off both ends.
    qsizetype from = 0, to = name.size();
    // Every code point up to 0x20 counts as blank here, so control characters that trimmed() keeps
    // are removed as well.
    while (from < to && name.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && name.at(to - 1).unicode() <= 0x20)
        --to;
    name = name.mid(from, to - from);
    if (name.isEmpty())
        return std::nullopt;
    return TypedAddress{t, name, scheme + t};
}

std::optional<QList<TemplateLine>> ReadFieldTemplate(const QString &path, QString *why)
{
    QFile f(path);
    // The reason goes to `why` only when a pointer was given; it carries the path and Qt's error
    // text.
    if (!f.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QStringLiteral("Не удается открыть файл ") + path + QStringLiteral(": ") + f.errorString();
        return std::nullopt;
    }
    const QString text = core::DecodeLocalText(f.readAll());
    QList<TemplateLine> lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Chopping a trailing '\r' accepts both '\n' and "\r\n" line ends. Empty lines are
        // skipped, but a line of blanks is kept as a label.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // The line is split at the first '='; the label keeps its blanks and the column is
        // trimmed. "Name = res_name" gives the label "Name " and the column "res_name".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            lines.append({line, QString()});
        else
            lines.append({line.left(eq), line.mid(eq + 1).trimmed()});
    }
    return lines;
}

namespace {
// Without this check, split would turn an empty list into one empty item.
QStringList itemsOf(const QString &list) { return list.isEmpty() ? QStringList() : list.split(QLatin1Char(',')); }
} // namespace

bool MappingHas(const QString &list, const QString &name)
{
    // An empty name never matches, not even the empty item between two adjacent commas.
    if (name.isEmpty())
        return false;
    for (const QString &item : itemsOf(list)) {
        if (item.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString MappingAdd(const QString &list, const QString &name)
{
    // The upper-cased name is checked before it is added: "a,B" plus " b " stays "a,B", while "a"
    // plus "c" gives "a,C".
    const QString upper = name.trimmed().toUpper();
    if (upper.isEmpty() || MappingHas(list, upper))
        return list;
    return list.isEmpty() ? upper : list + QLatin1Char(',') + upper;
}

QString MappingRemove(const QString &list, const QString &name)
{
    QStringList kept;
    for (const QString &item : itemsOf(list)) {
        // Every matching item goes, duplicates included, and the kept items are upper-cased with
        // their blanks kept: "a, b,c" minus "C" gives "A, B".
        if (item.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) != 0)
            kept << item.toUpper();
    }
    return kept.join(QLatin1Char(','));
}

QString RubricListText(const QList<int> &ids)
{
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    // For the single id 5 the result is "5 "; the blank follows the last id in every non-empty
    // case.
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral(": ")) + QLatin1Char(' ');
}

QString ResourceRowSql(const KindFacts &k, int id)
{
    return QStringLiteral("SELECT * FROM ") + k.table + QStringLiteral(" WHERE ") + k.idColumn + QLatin1Char('=')
           + db::SqlInt(id);
}

QString ResourceRowByNameSql(const KindFacts &k, const QString &name)
{
    // By name, the column is the prefix plus "name"; by id, it is the kind's idColumn.
    return QStringLiteral("SELECT * FROM ") + k.table + QStringLiteral(" WHERE ") + k.prefix + QStringLiteral("name=")
           + db::Sql(name);
}

QString ResourceIdByNameSql(const KindFacts &k, const QString &name)
{
    return QStringLiteral("SELECT ") + k.prefix + QStringLiteral("id FROM ") + k.table + QStringLiteral(" WHERE ") + k.prefix
           + QStringLiteral("name=") + db::Sql(name);
}

QString OtherResourceIdByNameSql(const KindFacts &k, const QString &name, int id)
{
    // This is the by-name query narrowed to other ids, so the resource `id` itself is never found.
    return ResourceIdByNameSql(k, name) + QStringLiteral(" AND ") + k.prefix + QStringLiteral("id<>") + db::SqlInt(id);
}

QString ResourceAddSql(const KindFacts &k, const TypedAddress &address, const QString &typed, int userId, const QString &time)
{
    const QString &p = k.prefix;
    // The url column gets the site address (scheme plus host), and aurl gets the typed text
    // exactly as given.
    return QStringLiteral("INSERT INTO ") + k.table + QStringLiteral(" SET ") + p + QStringLiteral("name=")
           + db::Sql(address.name) + QStringLiteral(", ") + p + QStringLiteral("user_id_add=") + db::SqlInt(userId)
           + QStringLiteral(", ") + p + QStringLiteral("datetime_add=") + db::Sql(time) + QStringLiteral(", ") + p
           + QStringLiteral("url=") + db::Sql(address.site) + QStringLiteral(", ") + p + QStringLiteral("aurl=") + db::Sql(typed);
}

QString RubricsSql(const KindFacts &k) { return QStringLiteral("SELECT * FROM ") + k.subjects; }

QString LinkedRubricsSql(const KindFacts &k, int resourceId)
{
    return QStringLiteral("SELECT ") + k.subjectLinkSubject + QStringLiteral(" FROM ") + k.subjectLinks
           + QStringLiteral(" WHERE ") + k.subjectLinkResource + QLatin1Char('=') + db::SqlInt(resourceId);
}

QStringList RecordAssignments(const KindFacts &k, const QList<db::FieldValue> &fields, qsizetype recordFields, int userId,
                              const QString &time)
{
    const QString &p = k.prefix;
    QStringList set;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The stamps go in just before field number recordFields. With three fields and
        // recordFields 2, the list is f0, f1, user_id_edit, datetime_edit, f2; when recordFields
        // is not below the field count, no stamps appear.
        if (i == recordFields) {
            set << p + QStringLiteral("user_id_edit=") + db::SqlInt(userId);
            set << p + QStringLiteral("datetime_edit=") + db::Sql(time);
        }
        set << db::Assignment(fields[i].column, fields[i].value);
    }
    return set;
}

QStringList RecordSaveSql(const KindFacts &k, int id, const QStringList &set, const QList<int> &shown, const QList<int> &rubrics)
{
    QString values;
    // Each rubric becomes an "(id,rubric)" pair, so id 9 with rubrics 4 and 6 gives "(9,4),(9,6)".
    for (int rubric : rubrics)
        values += (values.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("(%1,%2)").arg(id).arg(rubric);
    QStringList inTree;
    for (int rubric : shown)
        inTree << db::SqlInt(rubric);
    // The DELETE touches only links to `shown` rubrics, so a link to a rubric outside that list
    // survives the save.
    return {QStringLiteral("UPDATE ") + k.table + QStringLiteral(" SET ") + set.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE ") + k.prefix + QStringLiteral("id=") + db::SqlInt(id),
            QStringLiteral("DELETE FROM ") + k.subjectLinks + QStringLiteral(" WHERE ") + k.subjectLinkResource + QLatin1Char('=')
                + db::SqlInt(id) + QStringLiteral(" AND ") + k.subjectLinkSubject + QStringLiteral(" IN (")
                + inTree.join(QLatin1Char(',')) + QLatin1Char(')'),
            QStringLiteral("INSERT INTO ") + k.subjectLinks + QStringLiteral(" (") + k.subjectLinkResource + QLatin1Char(',')
                + k.subjectLinkSubject + QStringLiteral(") VALUES ") + values};
}

QString UploadRecordText(const QList<UploadField> &fields, const QString &idColumn, const QString &prefix, bool adminMode,
                         const QString &adUrl, const QString &adName)
{
    QStringList pairs;
    for (const UploadField &f : fields) {
        if (f.name == idColumn)
            continue;
        QString value = f.value;
        // The value is raised only when it is exactly "0", only for a name ending in "moderate",
        // and only in admin mode.
        if (adminMode && f.name.endsWith(QLatin1String("moderate")) && value == QLatin1String("0"))
            value = QStringLiteral("1");
        if (value.isEmpty() && f.name == prefix + QLatin1String("ad_url"))
            value = adUrl;
        else if (value.isEmpty() && f.name == prefix + QLatin1String("ad_nurl"))
            value = adName;
        // The value goes between double quotes as it stands. Two fields a=1 and b=2 give the text
        // a="1":::: b="2" followed by a blank.
        pairs << f.name + QStringLiteral("=\"") + value + QLatin1Char('"');
    }
    QString text = pairs.join(QStringLiteral(":::: ")) + QLatin1Char(' ');
    if (adminMode)
        text += QStringLiteral(":::: user_admin=1");
    return text;
}

QString UploadFieldWithSeparator(const QList<UploadField> &fields, const QString &idColumn)
{
    for (const UploadField &f : fields) {
        // Only the four-colon run is looked for, so a value with fewer colons passes.
        if (f.name != idColumn && f.value.contains(QLatin1String("::::")))
            return f.name;
    }
    return QString();
}

namespace {
// windows-1251 byte by character, for the bytes 0x80 to 0xFF (below 0x80 the
// byte is the character). Built once by decoding every byte on its own.
const QHash<char16_t, char> &cp1251Bytes()
{
    // The lambda runs once, on the first call; a static local's initialisation runs once even when
    // threads call in together.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0x80; b <= 0xFF; ++b) {
            // A new stateless decoder for each byte keeps the state or error of one byte from
            // affecting the next.
            QStringDecoder decode("windows-1251", QStringConverter::Flag::Stateless);
            const QString c = decode(QByteArray(1, static_cast<char>(b)));
            // A byte that decodes with an error or to the replacement character gets no entry, so
            // its character falls through to the numeric reference in UploadBody.
            if (!decode.hasError() && c.size() == 1 && c.at(0) != QChar::ReplacementCharacter)
                t.insert(c.at(0).unicode(), static_cast<char>(b));
        }
        return t;
    }();
    return table;
}
} // namespace

QByteArray UploadBody(const QString &recordText)
{
    // Every character is decided on its own: its windows-1251 byte, or,
    // when windows-1251 lacks it, its numeric reference "&#N;".
    const QHash<char16_t, char> &table = cp1251Bytes();
    QByteArray bytes;
    bytes.reserve(recordText.size());
    for (qsizetype i = 0; i < recordText.size(); ++i) {
        const QChar c = recordText.at(i);
        if (c.unicode() < 0x80) {
            bytes += static_cast<char>(c.unicode());
            continue;
        }
        if (const auto b = table.constFind(c.unicode()); b != table.cend()) {
            bytes += *b;
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair is joined into one reference with the full code point, so U+1F600
        // becomes "&#128512;". A lone surrogate is written with its own 16-bit code.
        if (c.isHighSurrogate() && i + 1 < recordText.size() && recordText.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, recordText.at(++i));
        // The '&', '#' and ';' of the reference are percent-encoded later, like any other byte.
        bytes += "&#" + QByteArray::number(static_cast<uint>(code)) + ';';
    }
    QByteArray body = "values=";
    static const char hex[] = "0123456789ABCDEF";
    for (const char ch : bytes) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == ' ')
            body += '+';
        else if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            body += ch;
        else {
            body += '%';
            // The high nibble is written first, then the low one, always as upper-case hex digits.
            body += hex[u >> 4];
            body += hex[u & 0xF];
        }
    }
    return body;
}

bool UploadRefused(const QByteArray &body) { return body == QByteArrayLiteral("306"); }

} // namespace qv::workbench
