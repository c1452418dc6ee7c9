/*
 * Edits one row of the users table in a dialog. newUser prepares an insert. For an update the
 * caller sets EditMode to "UPDATE" and calls loadUser, which sets EditUserId and keeps the row as
 * loaded. Save runs btnSaveClick, which checks the fields, builds the statement from usersql and,
 * for an update, writes it through db::SaveRow against the loaded row. Success emits saved and
 * accepts the dialog.
 */
#include "users/tfrmuseredit.h"
#include "users/usersql.h"
#include "controls/anylength.h"
#include "core/prompt.h"
#include "db/columnlimits.h"
#include "db/database.h"
#include "db/query.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::users {

using core::prompt;

namespace {
// The same captions label the form rows and travel with the values in fields().
const char *const kLoginCaption = "Логин пользователя:";
const char *const kPasswordCaption = "Пароль пользователя:";
const char *const kFioCaption = "ФИО пользователя:";
const char *const kEmailCaption = "Email пользователя:";
} // namespace

TfrmUserEdit::TfrmUserEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserEdit"));
    setWindowTitle(QStringLiteral("Редактирование пользователя"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtLogin = controls::AnyLength(new QLineEdit(this));
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    edtPassword = controls::AnyLength(new QLineEdit(this));
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtFIO = controls::AnyLength(new QLineEdit(this));
    edtFIO->setObjectName(QStringLiteral("edtFIO"));
    edtEmail = controls::AnyLength(new QLineEdit(this));
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    form->addRow(QString::fromUtf8(kLoginCaption), edtLogin);
    form->addRow(QString::fromUtf8(kPasswordCaption), edtPassword);
    form->addRow(QString::fromUtf8(kFioCaption), edtFIO);
    form->addRow(QString::fromUtf8(kEmailCaption), edtEmail);
    layout->addLayout(form);
    cbActive = new QCheckBox(QStringLiteral("Пользователь активен"), this);
    cbActive->setObjectName(QStringLiteral("cbActive"));
    layout->addWidget(cbActive);
    btnSave = new QPushButton(QStringLiteral("Сохранить"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    layout->addWidget(btnSave);
    // The bool btnSaveClick returns is dropped here; on false the dialog simply stays open with
    // the edits.
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
}

QList<db::FieldValue> TfrmUserEdit::fields() const
{
    // user_active must stay the last entry: btnSaveClick takes the active flag from
    // written.last().
    return {{QStringLiteral("user_login"), QString::fromUtf8(kLoginCaption), edtLogin->text()},
            {QStringLiteral("user_password"), QString::fromUtf8(kPasswordCaption), edtPassword->text()},
            {QStringLiteral("user_fio"), QString::fromUtf8(kFioCaption), edtFIO->text()},
            {QStringLiteral("user_email"), QString::fromUtf8(kEmailCaption), edtEmail->text()},
            {QStringLiteral("user_active"), cbActive->text(), cbActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}};
}

bool TfrmUserEdit::run(const QString &sql)
{
    // RunDirect returns 0 on success; any other value is a failure, shown with the statement
    // itself and an error icon.
    if (db::RunDirect(sql) == 0)
        return true;
    prompt().message(db::RunFailedMessage(sql), core::MessageIcon::Error);
    return false;
}

bool TfrmUserEdit::loadUser(int userId)
{
    EditUserId = userId;
    // Everything is reset before the query, so a failed statement or a missing row leaves nothing
    // of a previously loaded user.
    m_loaded = db::LoadedRow();
    edtLogin->clear();
    edtPassword->clear();
    edtFIO->clear();
    edtEmail->clear();
    cbActive->setChecked(false);
    if (!run(UserByIdSql(userId)))
        return false;
    // Reads the result of the statement just run on the connection, so nothing may run in between;
    // only the first row is used.
    db::QueryResult result(db::DbConnection());
    if (auto row = result.FetchRow()) {
        m_loaded = db::LoadedRow::fromResult(QStringLiteral("users"), QStringLiteral("user_id"), userId, result, *row);
        edtLogin->setText(result.field(*row, QStringLiteral("user_login")));
        edtPassword->setText(result.field(*row, QStringLiteral("user_password")));
        edtFIO->setText(result.field(*row, QStringLiteral("user_fio")));
        edtEmail->setText(result.field(*row, QStringLiteral("user_email")));
        // Only the exact text "1" ticks the box; "0", an empty value or anything else reads as
        // inactive.
        cbActive->setChecked(result.field(*row, QStringLiteral("user_active")) == QLatin1String("1"));
    }
    return true;
}

void TfrmUserEdit::newUser()
{
    EditMode = QStringLiteral("INSERT");
    EditUserId = -1;
    cbActive->setChecked(true);
    edtLogin->clear();
    edtPassword->clear();
    edtFIO->clear();
    edtEmail->clear();
}

bool TfrmUserEdit::btnSaveClick()
{
    if (edtLogin->text().isEmpty() || edtPassword->text().isEmpty()) {
        prompt().message(QStringLiteral("Вы не заполнили обязательные поля: Логин и Пароль пользователя"));
        return false;
    }
    const QList<db::FieldValue> written = fields();
    if (!db::FieldsFit(QStringLiteral("users"), written))
        return false;
    const UserFields user{edtLogin->text(), edtPassword->text(), edtFIO->text(), edtEmail->text(), written.last().value};
    QString sql;
    const bool updating = EditMode == QLatin1String("UPDATE") && EditUserId >= 0;
    if (EditMode == QLatin1String("INSERT")) {
        sql = UserInsertSql(user);
    } else if (updating) {
        sql = UserUpdateSql(user, EditUserId);
    } else {
        // Any other mode, or "UPDATE" with no id, ends here without a message and the editor stays
        // open.
        return false;
    }
    // An insert has no loaded row to compare with and is sent directly.
    if (!updating) {
        if (!run(sql))
            return false;
    } else {
        // Only over the row as loaded: another copy's change is written over
        // only when the user says so.
        if (m_loaded.id() != EditUserId)
            m_loaded = db::LoadedRow();
        // SaveRow gets the write as a callback, so the statement runs only after its check of the
        // loaded row; only Gone is reported here, and every other non-Saved outcome leaves the
        // editor open.
        const db::SaveOutcome outcome = db::SaveRow(m_loaded, written, [&sql] { return run(sql); });
        if (outcome == db::SaveOutcome::Gone)
            prompt().message(db::RowGoneMessage());
        if (outcome != db::SaveOutcome::Saved)
            return false;
    }
    // saved goes out before accept, so a connected users list refills while the dialog is still
    // being closed.
    Q_EMIT saved();
    accept();
    return true;
}

} // namespace qv::users
