#pragma once
#include <QWidget>

class QTreeWidget;
class QToolButton;

namespace qv::core {
class AppContext;
}
namespace qv::users {

class TfrmUserEdit;

inline const char *kAdminOnly = "С пользователями может работать только администратор программы";

// "Пользователи": the list of program users, for the administrator only.
class TfrmUsers : public QWidget {
    Q_OBJECT
public:
    TfrmUsers(core::AppContext &ctx, TfrmUserEdit *editor, QWidget *parent = nullptr);

    // Opens the list (the main window's "Пользователи").
    void open();
    // Refills lvUsers from the users table; false when the statement failed.
    bool fillList();

private:
    void tbUserAddClick();
    void tbnUserEditClick();
    void lvUsersDblClick() { tbnUserEditClick(); }

    core::AppContext &m_ctx;
    TfrmUserEdit *m_editor;

    QToolButton *tbUserAdd;
    QToolButton *tbnUserEdit;
    QToolButton *tbnHelp;
    QTreeWidget *lvUsers;
};

} // namespace qv::users
