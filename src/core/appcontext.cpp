/*
 * Holds the application's shared session state and configuration. Each setter stores a value and
 * signals only when it differs; material id and name share currentMaterialChanged. readConfig
 * opens the ini file and fills the admin flag and database settings. hostSetting, makerUrl and
 * searchUrl then build addresses from its [Hosts] section, with built-in defaults.
 */
#include "core/appcontext.h"
#include "core/prompt.h"

#include <QCoreApplication>
#include <QDir>

namespace qv::core {

namespace {
const char *const kDefaultMaker = "http://www.quorvantile.ru";

QString withScheme(QString host)
{
    host = host.trimmed();
    if (host.isEmpty())
        return host;
    if (!host.contains(QStringLiteral("://")))
        host.prepend(QStringLiteral("http://"));
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}
} // namespace

QString executableDir()
{
    // Always ends with a slash, so a file name can be appended directly.
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

AppContext::AppContext(QObject *parent) : QObject(parent) {}

AppContext::~AppContext() = default;

void AppContext::setCurrentUserId(std::optional<int> userId)
{
    // Two empty optionals compare equal, so setting no user twice signals once.
    if (m_currentUserId == userId)
        return;
    m_currentUserId = userId;
    Q_EMIT currentUserChanged();
}

void AppContext::setCurrentProjectId(int projectId)
{
    if (m_currentProjectId == projectId)
        return;
    m_currentProjectId = projectId;
    Q_EMIT currentProjectChanged(projectId);
}

void AppContext::setProjectUrl(const QString &url)
{
    if (m_projectUrl == url)
        return;
    m_projectUrl = url;
    Q_EMIT projectUrlChanged();
}

void AppContext::setCurrentKind(Kind kind)
{
    if (m_currentKind == kind)
        return;
    m_currentKind = kind;
    Q_EMIT currentKindChanged(kind);
}

void AppContext::setCurrentMaterialId(int materialId)
{
    if (m_currentMaterialId == materialId)
        return;
    m_currentMaterialId = materialId;
    Q_EMIT currentMaterialChanged();
}

void AppContext::setCurrentMaterialName(const QString &name)
{
    if (m_currentMaterialName == name)
        return;
    m_currentMaterialName = name;
    Q_EMIT currentMaterialChanged();
}

void AppContext::setCurrentContactSectionId(int sectionId)
{
    if (m_currentContactSectionId == sectionId)
        return;
    m_currentContactSectionId = sectionId;
    Q_EMIT currentContactSectionChanged(sectionId);
}

void AppContext::setSelectedResource(int resourceId, const QString &name)
{
    // A change in either part counts; one signal covers both.
    if (m_selectedResourceId == resourceId && m_selectedResourceName == name)
        return;
    m_selectedResourceId = resourceId;
    m_selectedResourceName = name;
    Q_EMIT selectedResourceChanged();
}

void AppContext::readConfig()
{
    // ConfigIni is a member, read again later by hostSetting.
    ConfigIni.open(configPath());
    const IniFile &ini = ConfigIni;
    AdminMode = ini.readBool(QStringLiteral("OTHER"), QStringLiteral("AUserAdmin"), false);
    Db.host = ini.readString(QStringLiteral("SQL"), QStringLiteral("host"), QStringLiteral("localhost"));
    Db.name = ini.readString(QStringLiteral("SQL"), QStringLiteral("dbname"));
    Db.user = ini.readString(QStringLiteral("SQL"), QStringLiteral("username"));
    Db.password = ini.readString(QStringLiteral("SQL"), QStringLiteral("password"));
    // Only a whole number from 1 to 65535: "3306abc" is no port.
    const std::optional<int> port = ini.readWholeNumber(QStringLiteral("SQL"), QStringLiteral("port"), 3304);
    // A value readWholeNumber rejects gives no number, and value_or turns it into 0, which fails
    // the range check below. 70000 fails there too and becomes 3304, with a warning quoting the
    // raw text.
    Db.port = port.value_or(0);
    if (Db.port < 1 || Db.port > 65535) {
        prompt().message(QStringLiteral("В файле config.ini неверное значение ключа port раздела [SQL]: \"")
                             + ini.readString(QStringLiteral("SQL"), QStringLiteral("port"))
                             + QStringLiteral("\". Используется порт 3304."),
                         MessageIcon::Warning);
        Db.port = 3304;
    }
    Db.connectTimeoutSeconds = 10;
    // Only exactly 1 turns the flag on; 2 or any other value leaves it off.
    Db.serverSmall = ini.readInteger(QStringLiteral("SQL"), QStringLiteral("server_small"), 0) == 1;
}

QString AppContext::hostSetting(const QString &key, const QString &def) const
{
    const QString v = withScheme(ConfigIni.readString(QStringLiteral("Hosts"), key));
    // An empty or blank entry falls back to the default, which gets the same normalising.
    return v.isEmpty() ? withScheme(def) : v;
}

QUrl AppContext::makerUrl(const QString &path) const
{
    // The trimmed path is appended directly, so a path without a leading slash runs into the host
    // name.
    return QUrl(hostSetting(QStringLiteral("maker"), QString::fromLatin1(kDefaultMaker)) + path.trimmed());
}

QUrl AppContext::searchUrl(const QString &engine, const QString &pathAndQuery) const
{
    // An unlisted engine keeps an empty default, so without its own [Hosts] key the URL is just
    // pathAndQuery.
    QString def;
    if (engine == QLatin1String("yandex"))
        def = QStringLiteral("http://yandex.ru");
    else if (engine == QLatin1String("rambler"))
        def = QStringLiteral("http://rambler.ru");
    else if (engine == QLatin1String("google"))
        def = QStringLiteral("http://www.google.com");
    else if (engine == QLatin1String("google_ru"))
        def = QStringLiteral("http://www.google.ru");
    else if (engine == QLatin1String("yandex_bar"))
        def = QStringLiteral("http://bar-navig.yandex.ru");
    else if (engine == QLatin1String("google_toolbar"))
        def = QStringLiteral("http://toolbarqueries.google.com");
    return QUrl(hostSetting(engine, def) + pathAndQuery);
}

} // namespace qv::core
