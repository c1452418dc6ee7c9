#pragma once
// The current-context values shared by the windows of one run.
#include "core/inifile.h"
#include "core/kind.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace qv::core {

struct DbSettings {
    QString host = QStringLiteral("localhost");
    QString name;
    QString user;
    QString password;
    int port = 3304;
    unsigned connectTimeoutSeconds = 10;
    bool serverSmall = false;
};

// The settings of the run, its flags, and the current context: who is logged
// in, the current project, the navigator's kind, the active material, the
// contact section and the resource selected. The current context is read by
// its getters and changed by its setters only; a setter that changes a value
// announces it with the value's signal, and the parts that hold something of
// the old value (a list, a page, a loaded row) connect to it and follow.
class AppContext : public QObject {
    Q_OBJECT
public:
    explicit AppContext(QObject *parent = nullptr);
    ~AppContext() override;

    // Folder of the running executable, with a trailing slash.
    QString AppDir;
    IniFile ConfigIni;
    bool AdminMode = false;
    DbSettings Db;

    int LastSortColumn = 5;
    bool LinkEditUnsaved = false;
    int FillMenuIndex = 2;
    int LinkClickCounter = 0;
    int SavedBrowserHeight = -1;
    bool ConnectAbandoned = false;
    // Unsaved edits of the software version's per-language texts.
    bool DescriptionsChanged = false;

    // Nothing until a login has been accepted; 0 is the administrator.
    std::optional<int> CurrentUserId() const { return m_currentUserId; }
    void setCurrentUserId(std::optional<int> userId);
    // 0: no project is current.
    int CurrentProjectId() const { return m_currentProjectId; }
    void setCurrentProjectId(int projectId);
    // The current project's site address.
    const QString &ProjectUrl() const { return m_projectUrl; }
    void setProjectUrl(const QString &url);
    Kind CurrentKind() const { return m_currentKind; }
    void setCurrentKind(Kind kind);
    // The active material: a site description, a press release or a letter.
    int CurrentMaterialId() const { return m_currentMaterialId; }
    const QString &CurrentMaterialName() const { return m_currentMaterialName; }
    void setCurrentMaterialId(int materialId);
    void setCurrentMaterialName(const QString &name);
    int CurrentContactSectionId() const { return m_currentContactSectionId; }
    void setCurrentContactSectionId(int sectionId);
    // The resource the buttons of the list and the browser act on (0: none).
    int SelectedResourceId() const { return m_selectedResourceId; }
    const QString &SelectedResourceName() const { return m_selectedResourceName; }
    void setSelectedResource(int resourceId, const QString &name);

    // Reads "config.ini" from AppDir (missing keys give the defaults).
    void readConfig();
    QString configPath() const { return AppDir + QStringLiteral("config.ini"); }

    // Addresses of the outside services, from the [Hosts] section; a host
    // without a scheme gets "http://".
    QString hostSetting(const QString &key, const QString &def) const;
    QUrl makerUrl(const QString &path = QString()) const;
    QUrl searchUrl(const QString &engine, const QString &pathAndQuery) const;

    bool isAdministrator() const { return m_currentUserId && *m_currentUserId == 0; }

Q_SIGNALS:
    // Each after its value has changed, the new value already in place.
    void currentUserChanged();
    // The current project is another one (or none): whatever a part holds of
    // the project left goes.
    void currentProjectChanged(int projectId);
    void projectUrlChanged();
    void currentKindChanged(qv::core::Kind kind);
    // The active material's id or name.
    void currentMaterialChanged();
    void currentContactSectionChanged(int sectionId);
    void selectedResourceChanged();

private:
    std::optional<int> m_currentUserId;
    int m_currentProjectId = 0;
    QString m_projectUrl;
    Kind m_currentKind = Kind::None;
    int m_currentMaterialId = 0;
    QString m_currentMaterialName;
    int m_currentContactSectionId = 0;
    int m_selectedResourceId = 0;
    QString m_selectedResourceName;
};

// Folder of the running executable with a trailing slash.
QString executableDir();

} // namespace qv::core
