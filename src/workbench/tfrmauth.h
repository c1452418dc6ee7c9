#pragma once
// "Менеджер паролей": one site login and password per project and resource.
#include "core/kind.h"
#include "db/rowguard.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv::core {
class AppContext;
}
namespace qv::workbench {

struct SiteLogin {
    QString login;
    QString password;
    db::LoadedRow row; // the entry's row as it was read
};

// Asked when the window is closed without its button over a stored entry that
// the edits would replace with other values.
QString AuthReplaceQuestion();
// A generated password: the decimal text of a number from 0 to 999999998.
QString GeneratePassword();

class TfrmAuth : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAuth(core::AppContext &ctx, QWidget *parent = nullptr);

    // How an opening of the window ended.
    enum Outcome {
        NotShown,     // no resource selected, or the stored entry could not be read
        NothingSaved, // closed with empty edits, the stored entry kept, or the save failed
        Saved,        // saved, the window closed by its close box
        SavedToFill,  // saved by "Сохр. пароль и заполнить поля": the page is to be filled
    };
    // "Пароли" (nothing without a selected resource): loads the stored entry,
    // shows the window, saves what it holds when it is closed. A value too
    // long for its column, or a stored entry another copy changed meanwhile
    // that the user chose not to write over, keeps the window open with the
    // edits.
    Outcome tbnAuthClick();
    bool isShowing() const { return m_showing; }

protected:
    // Every close of the shown window (its button, its close box, Escape)
    // saves first; a save that keeps the edits keeps the window open. A close
    // without the button that would replace a stored entry with other values
    // asks first; "Нет" closes and keeps the stored entry.
    void done(int result) override;

private:
    void rbManualClick();
    void rbOldClick();
    void rbAutoClick();
    void cbDefaultLoginClick();
    void edtLoginChange();
    void Button1Click();

    // The stored entry of the selected resource; nothing when there is none,
    // `failed` set when the statement or the read of its row failed (reported).
    std::optional<SiteLogin> readEntry(bool direct, bool *failed);

    enum class Save {
        NotTried, // the window has not been closed yet
        Saved,
        Empty,    // both edits empty: nothing to save
        Kept,     // refused or declined: the window stays with the edits
        Declined, // the stored entry is kept: the window closes unsaved
        Failed,   // a statement failed (reported)
    };
    Save save();

    QLineEdit *edtLogin;
    QLineEdit *edtPassword;
    QCheckBox *cbDefaultLogin;
    QRadioButton *rbOld;
    QRadioButton *rbManual;
    QRadioButton *rbAuto;
    QPushButton *Button1;

    core::AppContext &m_ctx;
    bool m_showing = false;
    bool m_byButton = false; // the window was closed by its button
    Save m_save = Save::NotTried;
    // The stored entry as the window shows it; none when there was none.
    db::LoadedRow m_entry;
};

} // namespace qv::workbench
