/*
 * Builds the texts that the registration check and the site analysis need. Addresses are cut down
 * to a site or a domain, values are percent-encoded, and engine search paths are put together from
 * them. Result pages and metric replies are read by plain substring search, and SQL statements are
 * composed as strings. Each KeyedWrite pairs an update clause with an insert statement so that
 * db::Upsert can choose between them; ids go through db::SqlInt and texts through db::Sql. The
 * functions keep no state between calls.
 */
#include "workbench/search_logic.h"
#include "db/query.h"
#include "db/upsert.h"
#include "workbench/kindfacts.h"

namespace qv::workbench {

namespace {
QString withoutLeadingWww(QString s)
{
    if (s.startsWith(QLatin1String("www.")))
        s.remove(0, 4);
    return s;
}
} // namespace

QString SearchedSite(const QString &projectUrl)
{
    QString site = projectUrl;
    qsizetype at = site.indexOf(QLatin1String("http://"));
    if (at >= 0) {
        site.remove(at, 7);
    } else if ((at = site.indexOf(QLatin1String("https://"))) >= 0) {
        site.remove(at, 8);
    }
    return withoutLeadingWww(site);
}

QString QueryValue(const QString &value)
{
    QString out;
    const QByteArray bytes = value.toUtf8();
    // This is only a lower bound: each escaped byte takes three characters.
    out.reserve(bytes.size());
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes up to and including the space, DEL and above (so every byte of a multi-byte UTF-8
        // sequence), and the four delimiters are escaped; all other bytes are copied. Example: "a
        // b&ё" gives "a%20b%26%D1%91".
        if (u <= 0x20 || u >= 0x7F || c == '&' || c == '#' || c == '+' || c == '%') {
            out += QLatin1Char('%');
            // The high nibble comes first, then the low one: 0x26 gives '2' then '6'.
            out += QLatin1Char(hex[u >> 4]);
            out += QLatin1Char(hex[u & 0xF]);
        } else {
            out += QLatin1Char(c);
        }
    }
    return out;
}

QString YandexSearchPath(const QString &site, const QString &resourceName)
{
    // Both values are encoded, so a site or name that contains "&" cannot add parameters of its
    // own to the path.
    return QStringLiteral("/yandsearch?text=") + QueryValue(site) + QStringLiteral("&serverurl=") + QueryValue(resourceName);
}

QString RamblerSearchPath(const QString &site, const QString &resourceName)
{
    return QStringLiteral("/srch?words=") + QueryValue(site)
           + QStringLiteral("&set=www&news=0&and=1&limitcontext=0&exclude=&dlang=0&mimex=0&st_date=&end_date=&filter=")
           + QueryValue(resourceName);
}

QString GoogleSearchPath(const QString &site, const QString &resourceName)
{
    return QStringLiteral("/search?hl=ru&newwindow=1&as_qdr=all&q=") + QueryValue(site) + QStringLiteral("+site:")
           + QueryValue(resourceName);
}

bool YandexFoundNothing(const QString &page)
{
    // The check is an exact match on the engine's Russian phrase; a page worded in any other way
    // counts as having found something.
    return page.contains(QStringLiteral("Искомая комбинация слов нигде не встречается"));
}

bool GoogleFoundNothing(const QString &page)
{
    return page.contains(QStringLiteral("Не найдено ни одного документа, соответствующего запросу"));
}

QString CheckVerdict(bool yandex, bool google)
{
    // The joint case must be tested before the single-engine ones, or it would never be reached.
    if (yandex && google)
        return QStringLiteral("Подтверждено Яндексом и Гуглом");
    if (yandex)
        return QStringLiteral("Подтверждено только Яндексом");
    if (google)
        return QStringLiteral("Подтверждено только Гуглом");
    return QStringLiteral("Не подтверждено ни Яндексом ни Гуглом");
}

QString MetricDomain(const QString &address)
{
    QString d = address.toLower();
    if (d.startsWith(QLatin1String("http://")))
        d.remove(0, 7);
    else if (d.startsWith(QLatin1String("https://")))
        d.remove(0, 8);
    return withoutLeadingWww(d);
}

QString TicFromReply(const QString &reply)
{
    // Example: a reply holding value="45" gives "45". Only the first occurrence is read.
    const QLatin1String mark("value=\"");
    const qsizetype at = reply.indexOf(mark);
    if (at < 0)
        return QStringLiteral("?");
    const qsizetype from = at + mark.size();
    const qsizetype end = reply.indexOf(QLatin1Char('"'), from);
    // A mark with no closing quote gives an empty string, unlike the "?" returned when the mark is
    // missing.
    return end < 0 ? QString() : reply.mid(from, end - from);
}

QString PageRankFromReply(const QString &reply)
{
    if (reply.isEmpty())
        return QString();
    // Example: "Rank_1:1:6\n" gives "6". A reply with no colon is returned whole, trimmed.
    const qsizetype colon = reply.lastIndexOf(QLatin1Char(':'));
    return (colon < 0 ? reply : reply.mid(colon + 1)).trimmed();
}

KeyedWrite CheckLogWrite(const KindFacts &k, qint64 resource, int projectId, bool yandex, bool google, const QString &stamp)
{
    const QString &px = k.checkPrefix;
    KeyedWrite w;
    w.table = k.checkLog;
    // The key is the resource column plus the kind's prefixed project column, so one row is kept
    // per resource and project.
    w.where = QStringLiteral(" WHERE ") + k.checkResource + QLatin1Char('=') + db::SqlInt(resource) + QStringLiteral(" AND ") + px
              + QStringLiteral("project_id=") + db::SqlInt(projectId);
    // The engine flags go in as bare 0 or 1, while the status and the stamp pass through db::Sql
    // as texts.
    w.set = px + QStringLiteral("yandex=") + (yandex ? QLatin1Char('1') : QLatin1Char('0')) + QStringLiteral(", ") + px
            + QStringLiteral("google=") + (google ? QLatin1Char('1') : QLatin1Char('0')) + QStringLiteral(", ") + px
            + QStringLiteral("status=") + db::Sql(yandex || google ? QStringLiteral("1") : QStringLiteral("0"))
            + QStringLiteral(", ") + px + QStringLiteral("DateTime=") + db::Sql(stamp);
    // The insert repeats the key columns and then appends the same set clause, so both branches
    // write the same values.
    w.insert = QStringLiteral("INSERT INTO ") + k.checkLog + QStringLiteral(" SET ") + k.checkResource + QLatin1Char('=')
               + db::SqlInt(resource) + QStringLiteral(", ") + px + QStringLiteral("project_id=") + db::SqlInt(projectId)
               + QStringLiteral(", ") + w.set;
    return w;
}

namespace {
QString discussionWhere(int releaseId, int forumId)
{
    // DiscussionSql and DiscussionWrite both use this key, so the read and the write address the
    // same row.
    return QStringLiteral(" WHERE flink_material_id=") + db::SqlInt(releaseId) + QStringLiteral(" AND flink_forum_id=")
           + db::SqlInt(forumId);
}
} // namespace

QString DiscussionSql(int releaseId, int forumId)
{
    return db::KeyedRowSql(QStringLiteral("flinks"), discussionWhere(releaseId, forumId));
}

KeyedWrite DiscussionWrite(int releaseId, int forumId, const QString &url)
{
    KeyedWrite w;
    w.table = QStringLiteral("flinks");
    w.where = discussionWhere(releaseId, forumId);
    w.set = QStringLiteral("flink_url=") + db::Sql(url);
    w.insert = QStringLiteral("INSERT INTO flinks SET flink_url=") + db::Sql(url) + QStringLiteral(", flink_material_id=")
               + db::SqlInt(releaseId) + QStringLiteral(", flink_forum_id=") + db::SqlInt(forumId);
    return w;
}

QString SearchMaterialSql(const KindFacts &k, int projectId, int releaseId)
{
    const QString &mp = k.materialPrefix;
    const QString project = mp + QStringLiteral("project_id=") + db::SqlInt(projectId);
    QString sql = QStringLiteral("SELECT ") + mp + QStringLiteral("id FROM ") + k.materialTable + QStringLiteral(" WHERE ");
    // For forums the material is the given release within the project; for the other kinds any one
    // row of the project is enough, hence LIMIT 1 with no id.
    if (k.kind == core::Kind::Forums)
        sql += mp + QStringLiteral("id=") + db::SqlInt(releaseId) + QStringLiteral(" AND ") + project;
    else
        sql += project + QStringLiteral(" LIMIT 1");
    return sql;
}

} // namespace qv::workbench
