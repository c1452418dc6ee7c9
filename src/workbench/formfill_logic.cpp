/*
 * These helpers hold the form filler's decisions as pure functions over strings. Mapping lines
 * pair each resource column with the comma list of field names it covers. The value list renames
 * material columns to those same column keys. The Decide functions match a page element's name
 * against the mapping to get a key, then read that key's value. MatchKey joins the two lists, so
 * both must be keyed by the same upper-cased names. Option choice, the fill menu's turn and the
 * statements for the rows a fill reads are kept here too.
 */
#include "workbench/formfill_logic.h"
#include "db/query.h"

#include <QRegularExpression>

namespace qv::workbench {

QList<MappingLine> BuildMappingList(const QStringList &columns, const QStringList &values)
{
    QList<MappingLine> lines;
    lines.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // values.value(i) gives an empty string when values is shorter than columns. Blanks are
        // removed so that "A, B" compares as "A,B" in MatchKey.
        QString v = values.value(i);
        v.remove(QLatin1Char(' '));
        lines.append({columns[i].toUpper(), v.toUpper()});
    }
    return lines;
}

QString ValueList::value(const QString &key) const
{
    const qsizetype i = keys.indexOf(key);
    return i < 0 ? QString() : values[i];
}

ValueList BuildValueList(const KindFacts &kind, const QStringList &columns, const QStringList &values)
{
    ValueList list;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        QString key = columns[i];
        // Every occurrence of the material prefix is replaced, e.g. with prefixes "m_" and "r_"
        // the column "m_city" becomes "r_city", then "R_CITY_SITE".
        key.replace(kind.materialPrefix, kind.prefix, Qt::CaseSensitive);
        key = (key + QStringLiteral("_site")).toUpper();
        // A repeated key is skipped, so keys stay unique and value() finds the first column's
        // value.
        if (list.keys.contains(key))
            continue;
        list.keys.append(key);
        list.values.append(values.value(i));
    }
    return list;
}

QString MatchKey(const QList<MappingLine> &mapping, const QString &upperName)
{
    QString key;
    // A value matches when it equals the name, or holds it next to a comma, e.g. "LOGIN,EMAIL"
    // matches "EMAIL" through ",EMAIL".
    const QString withComma = upperName + QLatin1Char(',');
    const QString commaWith = QLatin1Char(',') + upperName;
    for (const MappingLine &line : mapping) {
        if (line.value == upperName || line.value.contains(withComma) || line.value.contains(commaWith))
            key = line.column;
    }
    return key;
}

QString ExpandBreaks(QString text)
{
    // Static, so the expression is built once and reused across calls.
    static const QRegularExpression br(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    return text.replace(br, QStringLiteral("\r\n"));
}

bool IsTextInputType(const QString &type)
{
    // The empty type is listed so that an input without a type attribute counts as text.
    static const QStringList textTypes = {QString(),
                                          QStringLiteral("text"),
                                          QStringLiteral("email"),
                                          QStringLiteral("url"),
                                          QStringLiteral("tel"),
                                          QStringLiteral("search"),
                                          QStringLiteral("number")};
    return textTypes.contains(type.trimmed().toLower());
}

InputDecision DecideInput(const KindFacts &kind, const QList<MappingLine> &mapping, const ValueList &values,
                          const PageElement &element)
{
    InputDecision d;
    d.key = MatchKey(mapping, element.name.toUpper());
    if (!d.key.isEmpty())
        d.value = ExpandBreaks(values.value(d.key));
    const bool isPassword = element.type.trimmed().toLower() == QLatin1String("password");
    // Login is tested first, so a password-type input mapped to the login key is still a Login.
    // The emptiness guards keep an unmatched element, whose key is "", from matching an empty kind
    // key.
    if (!kind.loginKey.isEmpty() && d.key == kind.loginKey)
        d.credential = Credential::Login;
    else if (isPassword || (!kind.passwordKey.isEmpty() && d.key == kind.passwordKey))
        d.credential = Credential::Password;
    return d;
}

bool WritesInput(const PageElement &element, const QString &value)
{
    if (value.isEmpty())
        return false;
    return IsTextInputType(element.type) || element.type.trimmed().toLower() == QLatin1String("password");
}

QString DecideTextArea(const QList<MappingLine> &mapping, const ValueList &values, const PageElement &element)
{
    const QString name = element.name.toUpper();
    // An unnamed area is skipped, since an empty name would match every mapping value holding a
    // comma.
    if (name.isEmpty())
        return QString();
    const QString key = MatchKey(mapping, name);
    return key.isEmpty() ? QString() : ExpandBreaks(values.value(key));
}

std::optional<int> ChooseOption(const QStringList &options, const QString &city, const QString &country,
                                const QString &categories)
{
    const QString c = city.toLower();
    const QString n = country.toLower();
    const QStringList pieces = categories.toLower().split(QLatin1Char(','));
    std::optional<int> chosen;
    // A city or country match returns the first such option at once. A category match only records
    // the option, and a later one replaces it. For example, options "Moscow", "Other", "Books"
    // with no city or country and categories "books,other" give 1, then 2, and return 2.
    for (int i = 0; i < options.size(); ++i) {
        const QString text = options[i].toLower();
        if (!c.isEmpty() && text.contains(c))
            return i;
        if (!n.isEmpty() && text.contains(n))
            return i;
        for (const QString &piece : pieces) {
            if (!piece.isEmpty() && text.contains(piece)) {
                chosen = i;
                break;
            }
        }
    }
    return chosen;
}

std::optional<int> NextFillMenuIndex(int current, int itemCount)
{
    // Items 0 and 1 are not descriptions. For example, with 5 items, 3 goes to 4 and 4 wraps back
    // to 2.
    if (itemCount < 3)
        return std::nullopt;
    return current < itemCount - 1 ? current + 1 : 2;
}

QString SiteDescriptionByNameSql(const QString &name, int projectId)
{
    return QStringLiteral("SELECT * FROM cmaterials WHERE cmaterial_name=") + db::Sql(name)
           + QStringLiteral(" AND cmaterial_project_id=") + db::SqlInt(projectId);
}

QString FillMaterialSql(const KindFacts &kind, int materialId, int projectId)
{
    const QString &mp = kind.materialPrefix;
    QString sql = QStringLiteral("SELECT * FROM ") + kind.materialTable + QStringLiteral(" WHERE ");
    // Soft rows are picked by project alone; other kinds add the id, e.g. "SELECT * FROM t WHERE
    // m_id=7 AND m_project_id=3".
    if (kind.kind != core::Kind::Soft)
        sql += mp + QStringLiteral("id=") + db::SqlInt(materialId) + QStringLiteral(" AND ");
    sql += mp + QStringLiteral("project_id=") + db::SqlInt(projectId);
    return sql;
}

} // namespace qv::workbench
