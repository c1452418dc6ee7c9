/*
 * Reads an INI text into a list of lines and answers each lookup by scanning that list, so
 * comments, blank lines and key order survive a write. open decodes and checks the file and
 * records m_readError; lookups go through findSection and findKey, case-insensitive, the first
 * match winning. writeString checks the value, edits the list through setValue and saves the whole
 * list with QSaveFile, restoring the list when that fails. valueOfLine and lineOfValue are the
 * pair that makes a written value read back the same. The message builders turn readError and
 * errorString into text for the user.
 */
#include "core/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace qv::core {

namespace {
// A trimmed line opening with '[' that holds a ']'; the name is what lies between, trimmed, and
// text after ']' is ignored: "[ Hosts ] ; x" names "Hosts".
bool isSectionLine(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype end = t.indexOf(QLatin1Char(']'));
    if (end < 0)
        return false;
    if (name)
        *name = t.mid(1, end - 1).trimmed();
    return true;
}

// The key is the text before the first '=', trimmed, and may be empty ("=x"); the value is
// everything after that '=', untrimmed, so "a=b=c" gives "b=c".
bool splitKey(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1);
    return true;
}
} // namespace

namespace {
// Blanks around a value are the file's layout, not the value; a value in
// double quotes is what they enclose (the quotes keep its own blanks).
QString valueOfLine(const QString &text)
{
    // A single '"' stays as it is; `  " x "  ` reads as " x ".
    const QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t;
}

// How a value is written after "key=": in double quotes when reading it bare
// would lose its blanks or its own enclosing quotes.
QString lineOfValue(const QString &value)
{
    // "abc" is written bare; " abc" becomes "\" abc\""; "\"q\"" is quoted once more, so that
    // reading it back removes only the outer pair.
    if (valueOfLine(value) == value)
        return value;
    return QLatin1Char('"') + value + QLatin1Char('"');
}
} // namespace

QString IniFile::whyNotWritable(const QString &value)
{
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        return QStringLiteral("в нём перевод строки");
    if (value.contains(QChar(0)))
        return QStringLiteral("в нём нулевой символ");
    // What the file would hold, read back: lone surrogate halves and the
    // like do not survive.
    const QString line = lineOfValue(value);
    // Both round trips must hold: through UTF-8 (a lone surrogate half comes back as U+FFFD) and
    // through the quoting that lineOfValue and valueOfLine apply.
    if (QString::fromUtf8(line.toUtf8()) != line || valueOfLine(line) != value)
        return QStringLiteral("его символы не записываются в файл без искажения");
    return QString();
}

QString DecodeLocalText(const QByteArray &bytes)
{
    // Stateless, so hasError() covers exactly these bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Files written by older tools and editors are in the Windows code page.
        QStringDecoder cp1251("windows-1251");
        text = cp1251.decode(bytes);
    }
    // The byte-order mark is dropped whichever decoder read the file.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

namespace {
// Why TEXT is not a settings file: the first line that is neither blank, a
// comment, a section header nor key=value; empty when every line is one.
QString notSettings(const QByteArray &bytes, const QStringList &lines)
{
    // A NUL byte marks a binary file before any line is looked at.
    if (bytes.contains('\0'))
        return QStringLiteral("это не текстовый файл");
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        QString key;
        // A line whose key is empty ("=x") is not accepted as a key line.
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')) || isSectionLine(t)
            || (splitKey(t, &key, nullptr) && !key.isEmpty()))
            continue;
        // Line numbers count from 1; the line is shown cut to 60 characters.
        return QStringLiteral("строка %1 (\"%2\") не заголовок раздела и не строка ключ=значение").arg(i + 1).arg(t.left(60));
    }
    return QString();
}
} // namespace

void IniFile::open(const QString &path)
{
    m_path = path;
    m_lines.clear();
    m_readError.clear();
    const QFileInfo info(path);
    // A dangling symbolic link is not reported by exists(), yet counts as present here, so its
    // read error later keeps save() from replacing it.
    m_exists = info.exists() || info.isSymLink();
    if (!m_exists) {
        // A missing file leaves m_exists false, and save() may then create it.
        m_readError = QStringLiteral("файла нет");
        return;
    }
    if (info.isDir()) {
        m_readError = QStringLiteral("это папка, а не файл");
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_readError = QStringLiteral("файл не читается (") + f.errorString() + QLatin1Char(')');
        return;
    }
    const QByteArray bytes = f.readAll();
    // A read that stops on an error is not taken as the file's whole text.
    if (f.error() != QFileDevice::NoError) {
        m_readError = QStringLiteral("файл не читается (") + f.errorString() + QLatin1Char(')');
        return;
    }
    QString text = DecodeLocalText(bytes);
    // Only CRLF pairs are joined; the trailing empty piece left by a final newline is dropped, so
    // "a=1\n" is one line, and save() writes that newline back.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // One bad line rejects the whole file: m_lines stays empty and every lookup gives its default.
    const QString why = notSettings(bytes, lines);
    if (!why.isEmpty()) {
        m_readError = QStringLiteral("это не файл настроек: ") + why;
        return;
    }
    m_lines = lines;
}

// The first header with a matching name, case ignored; later sections of the same name are never
// read.
int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (isSectionLine(m_lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Searches only up to the next section header; the first matching key wins.
int IniFile::findKey(int sectionLine, const QString &key) const
{
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines[i]))
            break;
        QString k;
        if (splitKey(m_lines[i], &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

// The default comes only when the section or key is missing; a key with an empty value reads as
// empty.
QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int s = findSection(section);
    if (s < 0)
        return def;
    const int k = findKey(s, key);
    if (k < 0)
        return def;
    QString name, value;
    splitKey(m_lines[k], &name, &value);
    return valueOfLine(value);
}

// Leading sign and digits only: "42abc" gives 42; "abc", "-" or a number too large for int gives
// 0.
int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    if (!contains(section, key))
        return def;
    const QString v = readString(section, key).trimmed();
    qsizetype i = 0;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+')))
        ++i;
    while (i < v.size() && v[i].isDigit())
        ++i;
    bool ok = false;
    const int n = v.left(i).toInt(&ok);
    return ok ? n : 0;
}

// Only ASCII digits after one optional sign: "+7" gives 7; "", "-", "1 2" and an int overflow give
// nothing. A quoted value keeps its blanks, so `" 5"` gives nothing too.
std::optional<int> IniFile::readWholeNumber(const QString &section, const QString &key, int def) const
{
    if (!contains(section, key))
        return def;
    const QString v = readString(section, key);
    qsizetype i = 0;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+')))
        ++i;
    if (i == v.size())
        return std::nullopt;
    for (; i < v.size(); ++i) {
        if (v[i] < QLatin1Char('0') || v[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &text)
{
    // A value is read back exactly as written, or it is not written.
    const QString why = whyNotWritable(text);
    if (!why.isEmpty()) {
        m_error = QStringLiteral("значение ключа ") + key + QStringLiteral(" нельзя записать строкой файла: ") + why;
        return false;
    }
    // What is read back stays what the file holds.
    const QStringList before = m_lines;
    // setValue edits m_lines before saving, so the snapshot is what a failed save puts back.
    if (setValue(section, key, text))
        return true;
    m_lines = before;
    return false;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &text)
{
    // The value is stored as it will be written: quoted when blanks or quotes at its ends need it.
    const QString value = lineOfValue(text);
    int s = findSection(section);
    if (s < 0) {
        // A new section goes at the end, after a blank line unless the file already ends with one.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.append(key + QLatin1Char('=') + value);
        return save();
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        QString name;
        splitKey(m_lines[k], &name, nullptr);
        // The key keeps the spelling it has in the file; its indentation is dropped.
        m_lines[k] = name + QLatin1Char('=') + value;
        return save();
    }
    // After the section's last key line.
    int insertAt = s + 1;
    for (int i = s + 1; i < m_lines.size() && !isSectionLine(m_lines[i]); ++i) {
        QString k;
        if (splitKey(m_lines[i], &k, nullptr))
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, key + QLatin1Char('=') + value);
    return save();
}

bool IniFile::save()
{
    m_error.clear();
    // A file never opened has no path to write to.
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("не указано, где лежит файл");
        return false;
    }
    // What could not be read is not replaced by the few keys written.
    if (m_exists && !m_readError.isEmpty()) {
        m_error = QStringLiteral("файл не прочитан: ") + m_readError;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        m_error = f.errorString();
        return false;
    }
    // Always written as UTF-8 with a final newline, whatever code page the file was read in.
    f.write(m_lines.join(QLatin1Char('\n')).toUtf8());
    f.write("\n");
    if (!f.commit()) {
        m_error = f.errorString();
        return false;
    }
    return true;
}

QString IniWriteFailedMessage(const IniFile &ini, const QString &consequence)
{
    QString text = QStringLiteral("Не удалось записать настройки в файл \"") + QDir::toNativeSeparators(ini.path())
                   + QStringLiteral("\": ") + ini.errorString() + QLatin1Char('.');
    // The consequence follows after a '\r', which these messages use as their line break.
    if (!consequence.isEmpty())
        text += QLatin1Char('\r') + consequence;
    return text;
}

QString SettingsFileProblem(const IniFile &ini, const QString &section, const QStringList &required)
{
    const QString file = QStringLiteral("Файл настроек \"") + QDir::toNativeSeparators(ini.path()) + QStringLiteral("\"");
    QString what;
    // A read error, the missing file included, is reported instead of the keys.
    if (!ini.readError().isEmpty()) {
        what = file + QStringLiteral(": ") + ini.readError() + QLatin1Char('.');
    } else {
        QStringList missing;
        for (const QString &key : required)
            if (!ini.contains(section, key))
                missing << key;
        // Empty when every required key is present.
        if (missing.isEmpty())
            return QString();
        // The singular or plural text follows the number of missing keys, which are joined with
        // commas.
        what = file
               + (missing.size() == 1 ? QStringLiteral(": в разделе [%1] нет ключа %2.")
                                      : QStringLiteral(": в разделе [%1] нет ключей %2."))
                     .arg(section, missing.join(QStringLiteral(", ")));
    }
    return what
           + QStringLiteral("\rБез него программа не может подключиться к базе данных: исправьте файл и запустите "
                            "программу снова.");
}

} // namespace qv::core
