/*
 * Dialog that edits a project's SMTP user name, password, host and port. load records the project
 * and a LoadedRow snapshot of the values it read. Saving checks column lengths, then lets SaveRow
 * compare against that snapshot before running the update. The dialog closes only on Saved.
 */
#include "contacts/tfrmemailconfig.h"
#include "contacts/contactsql.h"
#include "controls/anylength.h"
#include "core/prompt.h"
#include "db/columnlimits.h"
#include "db/query.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::contacts {

namespace {
// The settings in screen order: the edit, the column it feeds, its caption.
struct Setting {
    const char *name;
    const char *column;
    const char *caption;
};
// The constructor, fields() and load() pair these entries with edits and row values by index 0 to
// 3. Reordering one side alone mismatches captions, columns and values.
constexpr Setting kSettings[] = {{"edtUserName", "project_smtp_username", "Имя пользователя (UserName) :"},
                                 {"edtPassword", "project_smtp_password", "Пароль (Password) :"},
                                 {"edtHost", "project_smtp_host", "Имя сервера или IP адрес (Host) :"},
                                 {"edtPort", "project_smtp_port", "Порт (Port) :"}};
} // namespace

TfrmEmailConfig::TfrmEmailConfig(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEmailConfig"));
    setWindowTitle(QStringLiteral("Настройка для подключения к email"));
    auto *v = new QVBoxLayout(this);
    auto *banner = new QLabel(QStringLiteral("Настройки для подключения к email серверу"), this);
    QFont bold = banner->font();
    bold.setBold(true);
    banner->setFont(bold);
    v->addWidget(banner);
    auto *box = new QGroupBox(QStringLiteral("Данные для email рассылки (для подключения к email серверу)"), this);
    auto *form = new QFormLayout(box);
    QLineEdit **edits[] = {&edtUserName, &edtPassword, &edtHost, &edtPort};
    for (int i = 0; i < 4; ++i) {
        // Length is not limited in the edit; FieldsFit checks it at save time instead.
        auto *e = controls::AnyLength(new QLineEdit(box));
        e->setObjectName(QLatin1String(kSettings[i].name));
        form->addRow(QString::fromUtf8(kSettings[i].caption), e);
        *edits[i] = e;
    }
    // The password is masked while typed and when the settings are shown again.
    edtPassword->setEchoMode(QLineEdit::Password);
    v->addWidget(box);
    btnSaveEmailConfig = new QPushButton(QStringLiteral("Сохранить"), this);
    btnSaveEmailConfig->setObjectName(QStringLiteral("btnSaveEmailConfig"));
    v->addWidget(btnSaveEmailConfig);
    connect(btnSaveEmailConfig, &QPushButton::clicked, this, &TfrmEmailConfig::btnSaveEmailConfigClick);
}

QList<db::FieldValue> TfrmEmailConfig::fields() const
{
    const QLineEdit *const edits[] = {edtUserName, edtPassword, edtHost, edtPort};
    QList<db::FieldValue> out;
    for (int i = 0; i < 4; ++i)
        out.append({QLatin1String(kSettings[i].column), QString::fromUtf8(kSettings[i].caption), edits[i]->text()});
    return out;
}

bool TfrmEmailConfig::load(int projectId)
{
    for (QLineEdit *e : {edtUserName, edtPassword, edtHost, edtPort})
        e->clear();
    m_projectId = projectId;
    // Reset before the query, so a failed or empty read keeps no snapshot from an earlier project.
    m_loaded = db::LoadedRow();
    bool failed = false;
    const auto row = db::FirstRow(SmtpSettingsSql(projectId), &failed);
    if (failed)
        return false;
    // A project without a settings row leaves the fields empty and the snapshot default.
    if (row) {
        edtUserName->setText(row->value(0));
        edtPassword->setText(row->value(1));
        edtHost->setText(row->value(2));
        edtPort->setText(row->value(3));
        // What a save compares with: the four settings as they were read.
        m_loaded = db::LoadedRow(QStringLiteral("projects"), QStringLiteral("project_id"), projectId);
        // fields() lists columns in the same order as the row's values, so index i of one matches
        // index i of the other.
        const QList<db::FieldValue> shown = fields();
        for (qsizetype i = 0; i < shown.size(); ++i)
            m_loaded.set(shown[i].column, row->value(i));
    }
    return true;
}

void TfrmEmailConfig::btnSaveEmailConfigClick()
{
    // No project id has been loaded, so there is no row to write.
    if (m_projectId <= 0)
        return;
    const QList<db::FieldValue> written = fields();
    // Checked before any SQL is built, so an overlong value never reaches the update.
    if (!db::FieldsFit(QStringLiteral("projects"), written))
        return;
    const QString sql =
        SmtpSettingsUpdateSql(m_projectId, edtUserName->text(), edtPassword->text(), edtHost->text(), edtPort->text());
    // SaveRow gets the snapshot and the new values, and runs the lambda to write. The lambda
    // counts as success when ExecQuery returns 0.
    const db::SaveOutcome saved = db::SaveRow(m_loaded, written, [&sql] { return db::ExecQuery(sql) == 0; });
    // Only Gone is reported here. Any other outcome except Saved returns with the dialog still
    // open.
    if (saved == db::SaveOutcome::Gone)
        core::prompt().message(db::RowGoneMessage());
    if (saved == db::SaveOutcome::Saved)
        accept();
}

} // namespace qv::contacts
