/*
 * Builds the SQL for a project's software descriptions (the smaterials table) and converts their
 * values between what the forms hold and what is stored. SoftwareSaveValues walks SoftSaveColumns
 * in order and inserts the three size columns after smaterial_rcost when a size is typed. It then
 * adds the six per-language columns, each named as a kPrefixes entry followed by the language.
 * SoftwareUpdateSql and LanguageTextsUpdateSql turn such pairs into UPDATE text. Longer
 * descriptions are saved with line breaks as <BR> and read back with <br> as CRLF.
 * SoftFieldCaption gives columns readable names, and PadSourceFromRow keys a whole row by
 * lowercased column name.
 */
#include "projects/softsql.h"
#include "db/assignments.h"
#include "db/query.h"

#include <QRegularExpression>

namespace qv::projects {

namespace {
// Six per-language prefixes in a fixed order. LanguageColumns, StoredLanguageValues,
// LanguageTextsFromRow and SoftFieldCaption's caption list all index them by position, so a change
// here must be made in each of them. No prefix is the start of another, so a lowercased name
// matches at most one.
const char *const kPrefixes[] = {"smaterial_Keywords_",       "smaterial_Description45_",  "smaterial_Description80_",
                                 "smaterial_Description250_", "smaterial_Description450_", "smaterial_Description2000_"};

QString rowValue(const db::QueryResult &result, const db::Row &row, const QString &column) { return result.field(row, column); }
} // namespace

QString SoftwareOfProjectSql(int projectId)
{
    return QStringLiteral("SELECT * FROM smaterials WHERE smaterial_project_id=") + db::SqlInt(projectId);
}

QString SoftwareByIdSql(int id) { return QStringLiteral("SELECT * FROM smaterials WHERE smaterial_id=") + db::SqlInt(id); }

QString SoftwareByNameSql(const QString &name, int projectId)
{
    return QStringLiteral("SELECT * FROM smaterials WHERE smaterial_name=") + db::Sql(name)
           + QStringLiteral(" AND smaterial_project_id=") + db::SqlInt(projectId);
}

QString SoftwareInsertSql(const QString &name, int projectId)
{
    return QStringLiteral("INSERT INTO smaterials SET smaterial_name=") + db::Sql(name)
           + QStringLiteral(", smaterial_project_id=") + db::SqlInt(projectId);
}

// Same rows as SoftwareOfProjectSql (every software row of the project); only the spacing differs.
QString PadSourceSql(int projectId)
{
    return QStringLiteral("SELECT * FROM smaterials WHERE  smaterial_project_id=") + db::SqlInt(projectId);
}

const QStringList &SoftSaveColumns()
{
    // Built on the first call and shared by every later caller. The size columns are absent here
    // because SoftwareSaveValues adds them itself.
    static const QStringList columns = [] {
        QStringList out;
        // clang-format off
        for (const char *c :
             {"smaterial_softname", "smaterial_releasedate", "smaterial_type", "smaterial_releasestatus",
              "smaterial_install", "smaterial_version", "smaterial_cost", "smaterial_rcost", "smaterial_CategoryClass",
              "smaterial_Changes", "smaterial_Req", "smaterial_Languages", "smaterial_OS", "smaterial_URLSite",
              "smaterial_URLDownload", "smaterial_URLSecDownload", "smaterial_URLDownload1", "smaterial_URLDownload2",
              "smaterial_URLScreenShot", "smaterial_URLPAD", "smaterial_URLIcon", "smaterial_URLInfo",
              "smaterial_URLOrder", "smaterial_company", "smaterial_Country", "smaterial_City", "smaterial_State",
              "smaterial_ZIP", "smaterial_ExpExists", "smaterial_ExpDays", "smaterial_ExpUses", "smaterial_ExpOther",
              "smaterial_ExpDate", "smaterial_Address1", "smaterial_Address2", "smaterial_AFirstName",
              "smaterial_ALastName", "smaterial_AEmail", "smaterial_CFirstName", "smaterial_CLastName",
              "smaterial_CEmail", "smaterial_GEmail", "smaterial_GPhone", "smaterial_GFAX", "smaterial_SEmail",
              "smaterial_SPhone", "smaterial_SaEmail", "smaterial_SaPhone", "smaterial_Category",
              "smaterial_CategoryPossible"})
            out << QString::fromLatin1(c);
        // clang-format on
        return out;
    }();
    return columns;
}

QString SizeInUnits(qint64 bytes, qint64 unit)
{
    // The remainder is the fraction's digits: it keeps its leading zeros, so
    // 1050 bytes are "1,050" kilobytes, never "1,50". A sign stands once, in front.
    const quint64 magnitude = bytes < 0 ? 0 - static_cast<quint64>(bytes) : static_cast<quint64>(bytes);
    // Both callers here pass a power of ten (1000 or 1000000). digits is the unit's digit count
    // less one, which is the width the remainder is padded to: 3 for 1000, 6 for 1000000. The
    // magnitude above is negated in unsigned arithmetic, so even the lowest qint64 has a size that
    // fits.
    const auto u = static_cast<quint64>(unit);
    const int digits = static_cast<int>(QString::number(u).size()) - 1;
    // 1050 bytes in 1000000 give 0 and a remainder of 1050 padded to "001050", so the result is
    // "0,001050". -1500 in 1000 gives "-1,500". The comma is fixed and not taken from the locale.
    return (bytes < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / u) + QLatin1Char(',')
           + QStringLiteral("%1").arg(magnitude % u, digits, 10, QLatin1Char('0'));
}

std::optional<SoftSizes> SoftSizesFromText(const QString &text, QString *error)
{
    // bsize is the parsed number printed again, not the typed text, so all three strings describe
    // the same value.
    const std::optional<qint64> n = db::ParseInt(text);
    if (!n) {
        // error is optional: a null pointer only drops the message, and the result is empty all
        // the same.
        if (error)
            *error = QStringLiteral("'%1' is not a valid integer value").arg(text);
        return std::nullopt;
    }
    // For text "1050" the result is "1050", "1,050" and "0,001050".
    return SoftSizes{QString::number(*n), SizeInUnits(*n, 1000), SizeInUnits(*n, 1000000)};
}

// Only languages listed by DescriptionLanguages have columns. SoftwareSaveValues and
// LanguageTextsUpdateSql refuse any other.
bool IsDescriptionLanguage(const QString &language) { return DescriptionLanguages().contains(language); }

// For a language L this gives smaterial_Keywords_L through smaterial_Description2000_L, six names
// in kPrefixes order. The language is appended unchecked here.
QStringList LanguageColumns(const QString &language)
{
    QStringList out;
    for (const char *prefix : kPrefixes)
        out << QString::fromLatin1(prefix) + language;
    return out;
}

QString LineBreaksToBr(const QString &text)
{
    // \r\n is tried before a lone \r or \n, so a CRLF becomes one <BR>, not two: "a\r\nb\nc"
    // becomes "a<BR>b<BR>c". The pattern is compiled once and shared across calls.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString out = text;
    out.replace(lineBreak, QStringLiteral("<BR>"));
    return out;
}

QString BrToLineBreaks(const QString &stored)
{
    // Case is ignored, so the <BR> that LineBreaksToBr writes matches. Only these exact four
    // characters match; a form such as <br/> stays as text. Each match becomes CRLF.
    static const QRegularExpression br(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    QString out = stored;
    out.replace(br, QStringLiteral("\r\n"));
    return out;
}

QStringList StoredLanguageValues(const LanguageTexts &texts)
{
    // Same order as LanguageColumns. The 45- and 80-character descriptions are stored as typed,
    // with no <BR> conversion. The keywords and the three longer texts are converted.
    return {LineBreaksToBr(texts.keywords),
            texts.description45,
            texts.description80,
            LineBreaksToBr(texts.description250),
            LineBreaksToBr(texts.description450),
            LineBreaksToBr(texts.description2000)};
}

LanguageTexts LanguageTextsFromRow(const db::QueryResult &result, const db::Row &row, const QString &language)
{
    const QStringList columns = LanguageColumns(language);
    LanguageTexts t;
    // The keywords keep a stored "<BR>" as text.
    t.keywords = rowValue(result, row, columns[0]);
    // Index i is the column of kPrefixes[i]. The 45 and 80 texts come back unchanged, as
    // StoredLanguageValues left them.
    t.description45 = rowValue(result, row, columns[1]);
    t.description80 = rowValue(result, row, columns[2]);
    t.description250 = BrToLineBreaks(rowValue(result, row, columns[3]));
    t.description450 = BrToLineBreaks(rowValue(result, row, columns[4]));
    t.description2000 = BrToLineBreaks(rowValue(result, row, columns[5]));
    return t;
}

// The result is the ordered column/value pairs of one save. It is empty, with error set, when the
// typed size is not an integer or when texts are given for an unknown language.
std::optional<QList<std::pair<QString, QString>>> SoftwareSaveValues(const QHash<QString, QString> &values,
                                                                     const QString &language,
                                                                     const std::optional<LanguageTexts> &texts, QString *error)
{
    QList<std::pair<QString, QString>> items;
    for (const QString &column : SoftSaveColumns()) {
        // A column missing from values gets an empty string, since QHash::value returns a
        // default-constructed QString. Every listed column is therefore written.
        items.append({column, values.value(column)});
        // The size columns are placed right after smaterial_rcost and nowhere else.
        if (column != QLatin1String("smaterial_rcost"))
            continue;
        const QString typed = values.value(QStringLiteral("smaterial_bsize"));
        // An empty size writes none of the three size columns, so the stored sizes stay as they
        // are.
        if (typed.isEmpty())
            continue;
        // A failed parse ends the whole save with SoftSizesFromText's message; no partial list is
        // returned.
        const std::optional<SoftSizes> sizes = SoftSizesFromText(typed, error);
        if (!sizes)
            return std::nullopt;
        items.append({QStringLiteral("smaterial_bsize"), sizes->bsize});
        items.append({QStringLiteral("smaterial_ksize"), sizes->ksize});
        items.append({QStringLiteral("smaterial_msize"), sizes->msize});
    }
    // Without texts, no per-language column is written.
    if (texts) {
        if (!IsDescriptionLanguage(language)) {
            if (error)
                *error = QStringLiteral("Неизвестный язык описаний: ") + language;
            return std::nullopt;
        }
        const QStringList columns = LanguageColumns(language);
        const QStringList stored = StoredLanguageValues(*texts);
        for (qsizetype i = 0; i < columns.size(); ++i)
            items.append({columns[i], stored[i]});
    }
    return items;
}

std::optional<QString> SoftwareUpdateSql(const QHash<QString, QString> &values, const QString &language,
                                         const std::optional<LanguageTexts> &texts, int id, QString *error)
{
    const auto items = SoftwareSaveValues(values, language, texts, error);
    if (!items)
        return std::nullopt;
    // The pairs are joined with the separator " ,". A failure in SoftwareSaveValues has already
    // returned empty, with its error kept.
    return QStringLiteral("UPDATE smaterials SET ") + db::Assignments(*items, QStringLiteral(" ,"))
           + QStringLiteral(" WHERE smaterial_id=") + db::SqlInt(id);
}

QString SoftFieldCaption(const QString &column)
{
    // Keys are lowercased here and the lookup key is lowercased below, so matching ignores case:
    // smaterial_city and smaterial_City find the same caption.
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> c;
        // The three size columns, bsize, ksize and msize, share one caption.
        const char *const pairs[][2] = {{"smaterial_company", "Company Info, Company Name"},
                                        {"smaterial_Address1", "Company Info, Address1"},
                                        {"smaterial_Address2", "Company Info, Address2"},
                                        {"smaterial_City", "Company Info, City/Town"},
                                        {"smaterial_State", "Company Info, State/Province"},
                                        {"smaterial_ZIP", "Company Info, Zip/Postal Code"},
                                        {"smaterial_Country", "Company Info, Country"},
                                        {"smaterial_AFirstName", "Author Info, First Name"},
                                        {"smaterial_ALastName", "Author Info, Last Name"},
                                        {"smaterial_AEmail", "Author Info, Email"},
                                        {"smaterial_CFirstName", "Contact Info, First Name"},
                                        {"smaterial_CLastName", "Contact Info, Last Name"},
                                        {"smaterial_CEmail", "Contact Info, Email"},
                                        {"smaterial_GEmail", "Support Info, General, Email"},
                                        {"smaterial_GPhone", "Support Info, General, Phone"},
                                        {"smaterial_GFAX", "Support Info, General, FAX"},
                                        {"smaterial_SEmail", "Support Info, Support, Email"},
                                        {"smaterial_SPhone", "Support Info, Support, Phone"},
                                        {"smaterial_SaEmail", "Support Info, Sales, Email"},
                                        {"smaterial_SaPhone", "Support Info, Sales, Phone"},
                                        {"smaterial_softname", "Program Name"},
                                        {"smaterial_version", "Program Version"},
                                        {"smaterial_releasedate", "Release Date"},
                                        {"smaterial_type", "Type"},
                                        {"smaterial_releasestatus", "Release Status"},
                                        {"smaterial_cost", "Cost ($US)"},
                                        {"smaterial_rcost", "Cost (RUB)"},
                                        {"smaterial_install", "Install Support"},
                                        {"smaterial_Languages", "Languages"},
                                        {"smaterial_bsize", "Size(bytes)"},
                                        {"smaterial_ksize", "Size(bytes)"},
                                        {"smaterial_msize", "Size(bytes)"},
                                        {"smaterial_CategoryClass", "Category Class"},
                                        {"smaterial_Changes", "Recent Changes"},
                                        {"smaterial_Req", "System Req"},
                                        {"smaterial_OS", "Supported OS"},
                                        {"smaterial_ExpExists", "Has Expiration Info"},
                                        {"smaterial_ExpDays", "Num of Days"},
                                        {"smaterial_ExpUses", "Num of uses"},
                                        {"smaterial_ExpOther", "Other Expiration Info"},
                                        {"smaterial_ExpDate", "Expiration Date"},
                                        {"smaterial_URLSite", "Company URL"},
                                        {"smaterial_URLDownload", "URL Download"},
                                        {"smaterial_URLScreenShot", "URL Big Screenshot"},
                                        {"smaterial_URLPAD", "URL PAD file"},
                                        {"smaterial_URLOrder", "Order"},
                                        {"smaterial_URLIcon", "Icon"},
                                        {"smaterial_URLInfo", "Application Info"},
                                        {"smaterial_URLSecDownload", "Secondary Download"},
                                        {"smaterial_URLDownload1", "Additional DL URL 1"},
                                        {"smaterial_URLDownload2", "Additional DL URL 2"},
                                        {"smaterial_Category", "Specific Category"},
                                        {"smaterial_CategoryPossible", "Possible Ctegories"}};
        for (const auto &pair : pairs)
            c.insert(QString::fromLatin1(pair[0]).toLower(), QString::fromUtf8(pair[1]));
        return c;
    }();
    const QString key = column.toLower();
    if (const auto it = captions.constFind(key); it != captions.constEnd())
        return *it;
    // The per-language texts: the Description page's field and the language.
    static const char *const languageCaptions[] = {"Keywords(128)", "45 Char Desc",  "80 Char Desc",
                                                   "250 Char Desc", "450 Char Desc", "2000 Char Desc"};
    // 6 is the length of both kPrefixes and languageCaptions, which are matched by position.
    for (qsizetype i = 0; i < 6; ++i) {
        const QString prefix = QString::fromLatin1(kPrefixes[i]).toLower();
        // The prefix is compared in lower case, but the language is cut from the original column,
        // keeping its case: smaterial_description80_Xx gives "80 Char Desc (Xx)".
        if (key.startsWith(prefix))
            return QString::fromLatin1(languageCaptions[i]) + QStringLiteral(" (") + column.mid(prefix.size()) + QLatin1Char(')');
    }
    // Any other column serves as its own caption, unchanged.
    return column;
}

// Writes only the six texts of one language. An unknown language yields an empty string, not a
// statement, so callers have to test the result before running it.
QString LanguageTextsUpdateSql(int id, const QString &language, const LanguageTexts &texts)
{
    if (!IsDescriptionLanguage(language))
        return QString();
    const QStringList columns = LanguageColumns(language);
    const QStringList stored = StoredLanguageValues(texts);
    QString set;
    // Pairs are separated by ", ", and the last one is followed by a single space before WHERE.
    for (qsizetype i = 0; i < columns.size(); ++i)
        set += db::Assignment(columns[i], stored[i]) + (i + 1 < columns.size() ? QStringLiteral(", ") : QStringLiteral(" "));
    return QStringLiteral("UPDATE smaterials SET ") + set + QStringLiteral(" WHERE smaterial_id=") + db::SqlInt(id);
}

// Keeps every column of the row, taking each value by position i and keying it by its lowercased
// field name. Readers must look columns up in lower case.
PadSource PadSourceFromRow(const db::QueryResult &result, const db::Row &row)
{
    PadSource source;
    const QStringList &names = result.fieldNames().names();
    for (qsizetype i = 0; i < names.size(); ++i)
        source.columns.insert(names[i].toLower(), row.value(i));
    return source;
}

} // namespace qv::projects
