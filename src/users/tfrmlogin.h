#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qv::core {
class AppContext;
}
namespace qv::users {

enum class LoginResult { Accepted, Refused, Inactive, StatementFailed, Empty };

// "Авторизация": login and password, with the remembered login in "config.ini".
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(core::AppContext &ctx, QWidget *parent = nullptr);

    // Presets the fields from [Auth] of "config.ini".
    void prepare();
    // Checks the login and password given against the users table
    // (TryLogin); an accepted login is recorded (ticked) or forgotten
    // (unticked) in "config.ini"; unticking the box forgets it at once. A
    // file that cannot be written is reported.
    LoginResult check();

private:
    // "Вход": closes the dialog for the login to be checked; with an empty
    // login or password it says so and stays open.
    void Button1Click();
    // Writes the login and password into [Auth] (`remember`) or empties them.
    void writeAuth(bool remember);

    core::AppContext &m_ctx;

    QLineEdit *edtLogin;
    QLineEdit *edtPassword;
    QCheckBox *cbAutoSave;
    QPushButton *btnEnter;
};

// Checks one login against the users table. On acceptance sets CurrentUserId.
LoginResult TryLogin(core::AppContext &ctx, const QString &login, const QString &password);

// Shows the dialog until a login is accepted (true). Closing the dialog
// (its close button, Escape) leaves the program (false), as does declining
// to try again when the check itself fails.
bool RunLoginLoop(core::AppContext &ctx, TfrmLogin &dialog);

} // namespace qv::users
