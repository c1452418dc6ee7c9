/*
 * A login dialog and the loop around it: the dialog collects a login and password, and the Auth
 * section of the config ini keeps or forgets them. prepare fills the fields from that section, and
 * Button1Click only closes the dialog once both fields are filled. After each accepted dialog,
 * RunLoginLoop calls check, which runs TryLogin against the database and remembers the pair only
 * when the login is accepted. TryLogin turns the query's outcome into a LoginResult and sets the
 * context's current user on success. RunLoginLoop keeps showing the dialog until a login is
 * accepted, the dialog is closed, or the user gives up after a database failure.
 */
#include "users/tfrmlogin.h"
#include "users/usersql.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "db/database.h"
#include "db/query.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::users {

using core::prompt;

TfrmLogin::TfrmLogin(core::AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Авторизация"));
    setWindowFlag(Qt::Tool);
    auto *layout = new QVBoxLayout(this);
    auto *banner = new QLabel(QStringLiteral("Для входа в программу введите свой логин и пароль"), this);
    banner->setWordWrap(true);
    layout->addWidget(banner);
    auto *form = new QFormLayout;
    edtLogin = new QLineEdit(this);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Логин:"), edtLogin);
    form->addRow(QStringLiteral("Пароль:"), edtPassword);
    layout->addLayout(form);
    cbAutoSave = new QCheckBox(QStringLiteral("Запомнить логин и пароль"), this);
    cbAutoSave->setObjectName(QStringLiteral("cbAutoSave"));
    layout->addWidget(cbAutoSave);
    btnEnter = new QPushButton(QStringLiteral("Вход"), this);
    btnEnter->setObjectName(QStringLiteral("Button1"));
    btnEnter->setDefault(true);
    layout->addWidget(btnEnter);
    connect(btnEnter, &QPushButton::clicked, this, &TfrmLogin::Button1Click);
    // Unticked, by the mouse or the space bar: the remembered login goes at
    // once, whatever follows.
    connect(cbAutoSave, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            writeAuth(false);
    });
}

// Clears the fields and the box, then refills them only when the stored AutoSave reads exactly
// "1".
void TfrmLogin::prepare()
{
    // Presetting the box is no choice of the user's.
    const QSignalBlocker block(cbAutoSave);
    // Without the blocker, this unticking would fire the toggled handler, and writeAuth(false)
    // would wipe the stored login before the lines below read it.
    cbAutoSave->setChecked(false);
    edtLogin->clear();
    edtPassword->clear();
    const core::IniFile &ini = m_ctx.ConfigIni;
    if (ini.readString(QStringLiteral("Auth"), QStringLiteral("AutoSave")) == QLatin1String("1")) {
        cbAutoSave->setChecked(true);
        edtLogin->setText(ini.readString(QStringLiteral("Auth"), QStringLiteral("Login")));
        edtPassword->setText(ini.readString(QStringLiteral("Auth"), QStringLiteral("Password")));
    }
}

void TfrmLogin::Button1Click()
{
    // Both fields are required; focus goes to the login when it is empty, otherwise to the
    // password.
    if (edtLogin->text().isEmpty() || edtPassword->text().isEmpty()) {
        prompt().message(QStringLiteral("Введите логин и пароль: без них вход в программу невозможен."),
                         core::MessageIcon::Warning);
        (edtLogin->text().isEmpty() ? edtLogin : edtPassword)->setFocus();
        return;
    }
    // Unticked, nothing stays remembered, however the login turns out; a
    // ticked one is remembered once it is accepted.
    if (!cbAutoSave->isChecked())
        writeAuth(false);
    // Accepting only ends the dialog's exec; the credentials are checked afterwards by check in
    // RunLoginLoop.
    accept();
}

LoginResult TfrmLogin::check()
{
    // On Accepted, TryLogin has already set the context's current user id.
    const LoginResult r = TryLogin(m_ctx, edtLogin->text(), edtPassword->text());
    if (r == LoginResult::Accepted)
        writeAuth(cbAutoSave->isChecked());
    return r;
}

// Writes the Auth section either as remembered (AutoSave "1" with the typed login and password) or
// as forgotten (AutoSave "0" with both values empty).
void TfrmLogin::writeAuth(bool remember)
{
    if (remember) {
        // A login or password the file cannot hold as it is would come back
        // otherwise and fail at every start: it is not remembered at all.
        for (const auto &[what, text] :
             {std::pair{QStringLiteral("логин"), edtLogin->text()}, std::pair{QStringLiteral("пароль"), edtPassword->text()}}) {
            // An empty reason means the text can be written as it is.
            const QString why = core::IniFile::whyNotWritable(text);
            if (why.isEmpty())
                continue;
            prompt().message(QStringLiteral("Логин и пароль не запомнены: ") + what
                                 + QStringLiteral(" нельзя записать в файл настроек \"config.ini\" (") + why
                                 + QStringLiteral("). Вводите их при каждом входе."),
                             core::MessageIcon::Warning);
            // Falls through to the forgetting branch, so a pair that cannot be stored also clears
            // one remembered earlier.
            remember = false;
            break;
        }
    }
    const QString section = QStringLiteral("Auth");
    const QList<QPair<QString, QString>> values{
        {QStringLiteral("AutoSave"), remember ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Login"), remember ? edtLogin->text() : QString()},
        {QStringLiteral("Password"), remember ? edtPassword->text() : QString()}};
    core::IniFile &ini = m_ctx.ConfigIni;
    // Nothing to write when the file already says the same (a missing key
    // reads as nothing remembered): a file the user made read-only is then
    // left alone without a word.
    const bool fileRemembers = ini.readString(section, QStringLiteral("AutoSave")) == QLatin1String("1");
    const QString login = ini.readString(section, QStringLiteral("Login"));
    const QString password = ini.readString(section, QStringLiteral("Password"));
    // For example, forgetting when the file holds AutoSave "0" and empty Login and Password counts
    // as the same, and nothing is written.
    const bool same = remember ? fileRemembers && login == edtLogin->text() && password == edtPassword->text()
                               : !fileRemembers && login.isEmpty() && password.isEmpty();
    if (same)
        return;
    // Keys are written in the order AutoSave, Login, Password, and writing stops at the first
    // failure, so keys written before it stay written.
    for (const auto &[key, value] : values) {
        if (!ini.writeString(section, key, value)) {
            prompt().message(
                core::IniWriteFailedMessage(ini, remember ? QStringLiteral("Логин и пароль не запомнены.")
                                                          : QStringLiteral("Запомненные логин и пароль не удалены из файла.")),
                core::MessageIcon::Warning);
            return;
        }
    }
}

LoginResult TryLogin(core::AppContext &ctx, const QString &login, const QString &password)
{
    if (login.isEmpty() || password.isEmpty())
        return LoginResult::Empty;
    // The password is compared byte for byte (the column's collation is binary, trailing blanks included).
    const QString sql = LoginSql(login, password);
    db::Database &conn = db::DbConnection();
    std::optional<db::Row> row;
    // A nonzero return from query means the statement itself failed.
    bool failed = conn.query(sql) != 0;
    if (!failed) {
        db::QueryResult result(conn);
        row = result.FetchRow();
        // No row and no failed result means no user matched the pair, which is handled below as
        // Refused.
        failed = !row && result.failed();
    }
    if (failed) {
        // The statement is shown without the password.
        if (conn.errorNumber() != 0)
            prompt().message(db::StatementFailedMessage(LoginSqlShown(login), conn.errorText()));
        return LoginResult::StatementFailed;
    }
    if (!row) {
        prompt().message(QStringLiteral("Пользователей с данной комбинацией логина и пароля не существует, попробуйте еще раз!"));
        return LoginResult::Refused;
    }
    const QString id = row->value(0);
    // The inactive check looks at the fourth column; a row whose id is "0" passes even when that
    // column is "0".
    if (row->value(3) == QLatin1String("0") && id != QLatin1String("0")) {
        prompt().message(QStringLiteral("Ваша аккаунт не активизирована!"));
        return LoginResult::Inactive;
    }
    // An id that does not parse as an integer is refused without any message.
    const auto userId = db::ParseInt(id);
    if (!userId)
        return LoginResult::Refused;
    ctx.setCurrentUserId(static_cast<int>(*userId));
    return LoginResult::Accepted;
}

bool RunLoginLoop(core::AppContext &ctx, TfrmLogin &dialog)
{
    // Clears any earlier user, so a false return leaves no one logged in.
    ctx.setCurrentUserId(std::nullopt);
    for (;;) {
        // The dialog is left only through "Вход"; closing it leaves the program.
        if (prompt().exec(&dialog) != QDialog::Accepted)
            return false;
        const LoginResult r = dialog.check();
        if (r == LoginResult::Accepted)
            return true;
        // Only a database failure asks whether to retry; Refused and Inactive show the dialog
        // again at once.
        if (r == LoginResult::StatementFailed
            && !prompt().question(QStringLiteral("Не удалось проверить логин: база данных не отвечает.\r"
                                                 "Попробовать еще раз? (\"Нет\" — выход из программы)")))
            return false;
    }
}

} // namespace qv::users
