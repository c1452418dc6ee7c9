/*
 * Shows the users table in a stay-on-top window for the administrator. open checks the rights,
 * centres the window over its owner when it is not yet visible and fills the list. Adding, the
 * edit button and row activation each recheck the rights and run the shared TfrmUserEdit through
 * prompt().exec. The editor is reparented to this window at construction, and its saved signal
 * refills the list.
 */
#include "users/tfrmusers.h"
#include "users/tfrmuseredit.h"
#include "users/usersql.h"
#include "core/appcontext.h"
#include "controls/elidedheader.h"
#include "core/prompt.h"
#include "db/database.h"
#include "db/query.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::users {

using core::prompt;

// Qt::Window keeps this a top-level window though it has a parent, and the stay-on-top hint keeps
// it above other windows.
TfrmUsers::TfrmUsers(core::AppContext &ctx, TfrmUserEdit *editor, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_ctx(ctx), m_editor(editor)
{
    setObjectName(QStringLiteral("frmUsers"));
    setWindowTitle(QStringLiteral("Пользователи"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    tbUserAdd = new QToolButton(bar);
    tbUserAdd->setObjectName(QStringLiteral("tbUserAdd"));
    tbUserAdd->setText(QStringLiteral("Добавить пользователя"));
    tbnUserEdit = new QToolButton(bar);
    tbnUserEdit->setObjectName(QStringLiteral("tbnUserEdit"));
    tbnUserEdit->setText(QStringLiteral("Редактировать "));
    tbnHelp = new QToolButton(bar);
    tbnHelp->setObjectName(QStringLiteral("tbnHelp"));
    tbnHelp->setText(QStringLiteral("Справка"));
    for (QToolButton *b : {tbUserAdd, tbnUserEdit, tbnHelp}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
    }
    layout->addWidget(bar);
    lvUsers = new QTreeWidget(this);
    lvUsers->setObjectName(QStringLiteral("lvUsers"));
    lvUsers->setRootIsDecorated(false);
    lvUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvUsers->setHeaderLabels({QStringLiteral("Активность пользователя"), QStringLiteral("User ID"), QStringLiteral("UserName"),
                              QStringLiteral("User Login"), QStringLiteral("ФИО пользователя"),
                              QStringLiteral("email пользователя")});
    layout->addWidget(lvUsers);
    controls::ElideHeaderCaptions(lvUsers->header());
    // No column starts narrower than its caption.
    for (int c = 0; c < lvUsers->columnCount(); ++c)
        lvUsers->setColumnWidth(c, qMax(lvUsers->columnWidth(c), lvUsers->header()->sectionSizeHint(c)));
    resize(720, 360);

    connect(tbUserAdd, &QToolButton::clicked, this, &TfrmUsers::tbUserAddClick);
    connect(tbnUserEdit, &QToolButton::clicked, this, &TfrmUsers::tbnUserEditClick);
    // A double click or Enter on a row opens it.
    connect(lvUsers, &QTreeWidget::itemActivated, this, [this] { lvUsersDblClick(); });
    if (m_editor) {
        // The editor belongs to this window, which stays on top: it opens as
        // its dialog, above it, never behind it.
        m_editor->setParent(this, m_editor->windowFlags());
        connect(m_editor, &TfrmUserEdit::saved, this, [this] { fillList(); });
    }
}

void TfrmUsers::open()
{
    if (!m_ctx.isAdministrator()) {
        prompt().message(QString::fromUtf8(kAdminOnly));
        return;
    }
    // Cleared before showing, so a reopened window never shows the old rows while the query runs
    // or after it fails.
    lvUsers->clear();
    // The window opens over the middle of the window it belongs to.
    if (!isVisible() && parentWidget()) {
        const QRect owner = parentWidget()->window()->frameGeometry();
        // Example: an owner frame centred at (500,400) and a 720x360 frame put the top-left corner
        // at (140,220).
        move(owner.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    show();
    raise();
    fillList();
}

bool TfrmUsers::fillList()
{
    // A failed statement therefore leaves the list empty rather than stale.
    lvUsers->clear();
    const QString sql = UsersSql();
    if (db::RunDirect(sql) != 0) {
        prompt().message(db::RunFailedMessage(sql));
        return false;
    }
    // Rows are gathered apart from the list and added only once the whole result has been read
    // without failure, so a failure partway shows no partial list.
    QList<QTreeWidgetItem *> items;
    db::QueryResult result(db::DbConnection());
    while (const auto row = result.FetchRow()) {
        // Columns by position: id, login, password, active, e-mail, full name.
        // The password is not shown in the list; the editor shows it.
        items.append(
            new QTreeWidgetItem(QStringList{(*row)[3], (*row)[0], (*row)[1], QStringLiteral("***"), (*row)[5], (*row)[4]}));
    }
    if (result.failed()) {
        // The items have no parent yet, so they are freed here.
        qDeleteAll(items);
        prompt().message(db::RunFailedMessage(sql));
        return false;
    }
    lvUsers->addTopLevelItems(items);
    return true;
}

void TfrmUsers::tbUserAddClick()
{
    if (!m_ctx.isAdministrator()) {
        prompt().message(QString::fromUtf8(kAdminOnly));
        return;
    }
    // newUser switches the editor to "INSERT" and blanks it before it opens.
    m_editor->newUser();
    prompt().exec(m_editor);
}

void TfrmUsers::tbnUserEditClick()
{
    if (!m_ctx.isAdministrator()) {
        prompt().message(QString::fromUtf8(kAdminOnly));
        return;
    }
    // The row shown selected; a current row whose selection was cleared
    // (Ctrl+click) is none.
    QTreeWidgetItem *item = lvUsers->currentItem();
    if (!item || !item->isSelected())
        return;
    // The id is read from column 1, "User ID"; text that does not parse opens nothing.
    const auto id = db::ParseInt(item->text(1));
    if (!id)
        return;
    // loadUser does not set the mode, so it is set here first; a failed load, already reported,
    // keeps the editor closed, while a missing row opens it with empty fields.
    m_editor->EditMode = QStringLiteral("UPDATE");
    if (!m_editor->loadUser(static_cast<int>(*id)))
        return;
    prompt().exec(m_editor);
}

} // namespace qv::users
