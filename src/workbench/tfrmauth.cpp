/*
 * Dialog for the stored site login and password of the selected resource in the current project.
 * tbnAuthClick reads the stored entry into the edits and keeps a snapshot of it in m_entry. It
 * then runs the dialog modally and repeats while a save keeps the edits. Every close goes through
 * done(), which calls save() while m_showing is set. save() compares the edits with m_entry and
 * inserts a new entry, or updates through db::SaveRow, which reports a stored row that changed or
 * vanished. The radio buttons reload the stored entry, clear the edits or fill a generated
 * password, and the check box writes the login as the project's default.
 */
#include "workbench/tfrmauth.h"
#include "workbench/auth_logic.h"
#include "controls/anylength.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "db/database.h"
#include "db/columnlimits.h"
#include "db/query.h"
#include "workbench/formfill_logic.h"
#include "workbench/kindfacts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace qv::workbench {

using core::prompt;

QString AuthReplaceQuestion()
{
    return QStringLiteral("Логин и пароль в окне отличаются от сохраненных для этого ресурса. "
                          "Заменить сохраненные логин и пароль?");
}

// bounded(999999999) gives 0 through 999999998. The text has no leading zeros, so its length runs
// from 1 to 9 digits.
QString GeneratePassword() { return QString::number(QRandomGenerator::global()->bounded(999999999)); }

TfrmAuth::TfrmAuth(core::AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmAuth"));
    setWindowTitle(QStringLiteral("Менеджер паролей"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Менеджер паролей"), this);
    QFont f = header->font();
    f.setBold(true);
    header->setFont(f);
    layout->addWidget(header);
    auto *grid = new QGridLayout;
    edtLogin = controls::AnyLength(new QLineEdit(this));
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    edtPassword = controls::AnyLength(new QLineEdit(this));
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    cbDefaultLogin = new QCheckBox(QStringLiteral("Сохранить данный логин как стандартный"), this);
    cbDefaultLogin->setObjectName(QStringLiteral("cbDefaultLogin"));
    grid->addWidget(new QLabel(QStringLiteral("Логин:"), this), 0, 0);
    grid->addWidget(edtLogin, 0, 1);
    grid->addWidget(cbDefaultLogin, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Пароль:"), this), 2, 0);
    grid->addWidget(edtPassword, 2, 1);
    layout->addLayout(grid);
    rbOld = new QRadioButton(QStringLiteral("Оставить уже сохраненные логин и пароль"), this);
    rbManual = new QRadioButton(QStringLiteral("Ввести пароль и логин вручную"), this);
    rbAuto = new QRadioButton(QStringLiteral("Сгенерировать пароль автоматически"), this);
    rbOld->setObjectName(QStringLiteral("rbOld"));
    rbManual->setObjectName(QStringLiteral("rbManual"));
    rbAuto->setObjectName(QStringLiteral("rbAuto"));
    layout->addWidget(rbOld);
    layout->addWidget(rbManual);
    layout->addWidget(rbAuto);
    Button1 = new QPushButton(QStringLiteral("Сохр. пароль и заполнить поля"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    layout->addWidget(Button1);
    // The window is fixed at its natural size, but at least 380 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));

    connect(rbManual, &QRadioButton::clicked, this, &TfrmAuth::rbManualClick);
    connect(rbOld, &QRadioButton::clicked, this, &TfrmAuth::rbOldClick);
    connect(rbAuto, &QRadioButton::clicked, this, &TfrmAuth::rbAutoClick);
    connect(cbDefaultLogin, &QCheckBox::clicked, this, &TfrmAuth::cbDefaultLoginClick);
    connect(edtLogin, &QLineEdit::textChanged, this, &TfrmAuth::edtLoginChange);
    connect(Button1, &QPushButton::clicked, this, &TfrmAuth::Button1Click);
}

// `direct` picks RunDirect, with its failure reported here, over ExecQuery. Either way the row is
// then fetched from the connection's current result.
std::optional<SiteLogin> TfrmAuth::readEntry(bool direct, bool *failed)
{
    *failed = false;
    const QString sql = AuthReadSql(m_ctx.CurrentKind(), m_ctx.SelectedResourceId(), m_ctx.CurrentProjectId());
    // An empty statement from AuthReadSql counts as a failure, not as "no entry".
    if (sql.isEmpty()) {
        *failed = true;
        return std::nullopt;
    }
    if (direct) {
        if (db::RunDirect(sql) != 0) {
            prompt().message(db::RunFailedMessage(sql), core::MessageIcon::Error);
            *failed = true;
            return std::nullopt;
        }
    } else if (db::ExecQuery(sql) != 0) {
        *failed = true;
        return std::nullopt;
    }
    db::QueryResult result(db::DbConnection());
    if (!result.isValid()) {
        prompt().message(db::StatementFailedMessage(sql, db::DbConnection().errorText()), core::MessageIcon::Error);
        *failed = true;
        return std::nullopt;
    }
    const auto row = result.FetchRow();
    if (!row) {
        // A read that broke off is no "no entry": nothing may be inserted
        // over an entry that could not be read.
        *failed = result.failed();
        return std::nullopt;
    }
    const KindFacts *k = kindFacts(m_ctx.CurrentKind());
    // Columns are read by position: 0 is the id (-1 when it does not parse), 1 the login, 2 the
    // password. The LoadedRow keeps the row keyed by the table's "_id" column so a later save can
    // tell whether it changed.
    const qint64 id = db::ParseInt(row->value(0)).value_or(-1);
    return SiteLogin{row->value(1), row->value(2),
                     db::LoadedRow::fromResult(k->authTable, k->authTable + QStringLiteral("_id"), id, result, *row)};
}

TfrmAuth::Outcome TfrmAuth::tbnAuthClick()
{
    if (m_ctx.SelectedResourceId() <= 0)
        return NotShown;
    // Both edits are cleared before the read, so a failed read leaves nothing from an earlier
    // opening in them.
    rbManual->setChecked(true);
    rbManualClick();
    // The stored entry with "Оставить уже сохраненные логин и пароль", else
    // empty edits with "Ввести пароль и логин вручную". One read: when it
    // fails the window is not shown and nothing is saved.
    rbOld->setChecked(true);
    edtLogin->clear();
    edtPassword->clear();
    bool failed = false;
    const auto entry = readEntry(false, &failed);
    if (failed)
        return NotShown;
    // m_entry is what save() later compares with; an empty LoadedRow means no entry was shown, so
    // save() inserts.
    m_entry = entry ? entry->row : db::LoadedRow();
    if (entry) {
        edtLogin->setText(entry->login);
        edtPassword->setText(entry->password);
    } else {
        rbManual->setChecked(true);
    }
    // m_showing lets done() save. m_byButton starts false so only a click on Button1 marks this
    // opening as closed by the button.
    m_showing = true;
    m_byButton = false;
    // A save that returns Kept reopens the dialog with the same edits; any other result ends the
    // loop.
    do {
        m_save = Save::NotTried;
        prompt().exec(this);
        // A window that went without a close of its own is saved now.
        if (m_save == Save::NotTried)
            m_save = save();
    } while (m_save == Save::Kept);
    m_showing = false;
    // Empty, Declined and Failed all count as NothingSaved.
    if (m_save != Save::Saved)
        return NothingSaved;
    return m_byButton ? SavedToFill : Saved;
}

void TfrmAuth::done(int result)
{
    if (m_showing) {
        m_save = save();
        // The close is swallowed so the dialog stays open. m_byButton is reset so a later close by
        // the close box is not taken for a button close.
        if (m_save == Save::Kept) {
            m_byButton = false;
            return;
        }
    }
    QDialog::done(result);
}

TfrmAuth::Save TfrmAuth::save()
{
    const QString login = edtLogin->text();
    const QString password = edtPassword->text();
    // Only both edits empty skip the save; a password with an empty login is still written.
    if (login.isEmpty() && password.isEmpty())
        return Save::Empty;
    const KindFacts *k = kindFacts(m_ctx.CurrentKind());
    if (!k)
        return Save::Failed;
    // The column names are built from the kind's authTable, for example authTable plus "_login".
    // The captions name the fields in any message about their length.
    const QList<db::FieldValue> fields{{k->authTable + QStringLiteral("_login"), QStringLiteral("Логин:"), login},
                                       {k->authTable + QStringLiteral("_password"), QStringLiteral("Пароль:"), password}};
    // Closed without the button (close box, Escape) over a stored entry: the
    // edits may only show a generated password the user looked at, so the
    // site's real one is replaced only when the user says so.
    if (!m_byButton && m_entry.isValid()) {
        bool differs = false;
        for (const db::FieldValue &f : fields)
            differs = differs || m_entry.value(f.column) != f.value;
        if (differs && !prompt().question(AuthReplaceQuestion()))
            return Save::Declined;
    }
    // A value too long for its column keeps the window open, so the user can shorten it.
    if (!db::FieldsFit(k->authTable, fields))
        return Save::Kept;
    // An entry another copy stored while this window showed none is that
    // copy's record of the account: it is written over, like any change of
    // that copy, only when the user says so (compared with the empty entry
    // this window showed).
    db::LoadedRow entry = m_entry;
    // When no entry was shown, the table is read again to catch an entry stored in the meantime.
    // Its login and password are blanked, so SaveRow sees them as changed relative to the empty
    // entry this window showed.
    if (!entry.isValid()) {
        bool failed = false;
        const auto stored = readEntry(false, &failed);
        // If this read fails, nothing is inserted over an entry that could not be read.
        if (failed)
            return Save::Failed;
        if (stored) {
            entry = stored->row;
            for (const db::FieldValue &f : fields)
                entry.set(f.column, QString());
        }
    }
    // Still no entry, so a new row is inserted; there is no stored row to compare with.
    if (!entry.isValid()) {
        const QString sql =
            AuthInsertSql(m_ctx.CurrentKind(), m_ctx.SelectedResourceId(), m_ctx.CurrentProjectId(), login, password);
        return db::ExecQuery(sql) == 0 ? Save::Saved : Save::Failed;
    }
    const QString sql = AuthUpdateSql(m_ctx.CurrentKind(), entry.id(), m_ctx.SelectedResourceId(), login, password);
    // SaveRow runs the UPDATE only after its own check of the stored row. Saved moves the snapshot
    // forward, so a later save compares with what was just written.
    switch (db::SaveRow(entry, fields, [&sql] { return db::ExecQuery(sql) == 0; })) {
    case db::SaveOutcome::Saved: m_entry = entry; return Save::Saved;
    case db::SaveOutcome::Declined: return Save::Kept;
    // The row vanished: m_entry is emptied so the next save, from the still-open window, inserts
    // instead.
    case db::SaveOutcome::Gone:
        prompt().message(db::RowGoneMessage());
        m_entry = db::LoadedRow();
        return Save::Kept;
    case db::SaveOutcome::Failed: break;
    }
    return Save::Failed;
}

void TfrmAuth::rbManualClick()
{
    edtLogin->clear();
    edtPassword->clear();
}

void TfrmAuth::rbOldClick()
{
    edtLogin->clear();
    edtPassword->clear();
    bool failed = false;
    // A direct read reports its own failure; on failure the edits stay cleared and m_entry is
    // kept.
    const auto entry = readEntry(true, &failed);
    if (failed)
        return;
    // What the edits show now is what a save compares with.
    m_entry = entry ? entry->row : db::LoadedRow();
    if (entry) {
        edtLogin->setText(entry->login);
        edtPassword->setText(entry->password);
    } else {
        // With no stored entry, the dialog falls back to manual entry.
        rbManual->setChecked(true);
        rbManualClick();
    }
}

void TfrmAuth::rbAutoClick()
{
    // The clicked signal can arrive without the button being checked; only a checked button fills
    // the edits.
    if (!rbAuto->isChecked())
        return;
    const QString sql = DefaultLoginSql(m_ctx.CurrentProjectId());
    if (db::RunDirect(sql) != 0) {
        prompt().message(db::RunFailedMessage(sql), core::MessageIcon::Error);
        return;
    }
    QString login;
    {
        db::QueryResult result(db::DbConnection());
        // With no row, the login stays empty while a password is still generated. m_entry is not
        // touched, so closing without the button over a stored entry still asks.
        if (const auto row = result.FetchRow())
            login = row->value(0);
    }
    edtLogin->setText(login);
    edtPassword->setText(GeneratePassword());
}

void TfrmAuth::cbDefaultLoginClick()
{
    // Unchecking stores nothing; only checking writes the current login as the project default.
    if (!cbDefaultLogin->isChecked())
        return;
    if (!db::FieldsFit(QStringLiteral("projects"),
                       {{QStringLiteral("project_config_deflogin"), QStringLiteral("Логин:"), edtLogin->text()}})) {
        // Not stored as the default: the box says so.
        cbDefaultLogin->setChecked(false);
        return;
    }
    const QString sql = DefaultLoginUpdateSql(m_ctx.CurrentProjectId(), edtLogin->text());
    if (db::RunDirect(sql) != 0)
        prompt().message(db::RunFailedMessage(sql), core::MessageIcon::Error);
}

void TfrmAuth::edtLoginChange()
{
    // Once the login changes, the check box no longer matches the stored default, so it is
    // unchecked.
    if (cbDefaultLogin->isChecked())
        cbDefaultLogin->setChecked(false);
}

void TfrmAuth::Button1Click()
{
    // The flag is set before accept() because accept() reaches done(), where save() reads it.
    m_byButton = true;
    accept();
}

} // namespace qv::workbench
