// The contact editor's tabs and the mailing commands of the contacts view.
#include "mainview/mainview.h"
#include "contacts/contactsview.h"
#include "contacts/contactsql.h"
#include "contacts/mailingoutcome.h"
#include "contacts/tfrmemailconfig.h"
#include "controls/tmirztreeview.h"
#include "controls/treewalk.h"
#include "core/appcontext.h"
#include "core/launcher.h"
#include "core/prompt.h"
#include "core/check.h"
#include "db/database.h"
#include "db/columnlimits.h"
#include "db/query.h"
#include "db/rowguard.h"

#include <QComboBox>
#include <QPointer>
#include <QSet>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace qv::contacts {

using core::prompt;

namespace {
// Each section tree item keeps its section id under this role; loadEditTab and contactToSave read
// it back.
constexpr int SectionIdRole = Qt::UserRole;

// Rebuilds the whole tree from the rows, all expanded. The build and the expansion are bracketed
// by beginLoad and endLoad, and callers set the tick states after it in a bracket of their own.
void fillSectionTree(controls::TmirzTreeView *tree, const std::vector<controls::TreeRow> &rows)
{
    tree->clear();
    tree->beginLoad();
    controls::BuildRowTree(tree, nullptr, controls::PlanTreeRows(rows), [](const controls::TreeRowNode &r) {
        auto *n = new QTreeWidgetItem(QStringList{r.name});
        n->setData(0, SectionIdRole, r.id);
        return n;
    });
    tree->expandAll();
    tree->endLoad();
}

// The columns of a contacts row the editor writes, in the row's order from
// its second column on.
const QStringList &contactColumns()
{
    // Nine columns: the row read by ContactSql gives column i here at value(i + 1), so
    // contact_site is value(8) and contact_fax value(9). fieldValues writes them in the same
    // order.
    static const QStringList columns{
        QStringLiteral("contact_FIO"),        QStringLiteral("contact_company"), QStringLiteral("contact_status"),
        QStringLiteral("contact_department"), QStringLiteral("contact_tel"),     QStringLiteral("contact_email"),
        QStringLiteral("contact_address"),    QStringLiteral("contact_site"),    QStringLiteral("contact_fax")};
    return columns;
}
} // namespace

void ContactsView::lvContactsDblClick()
{
    // Moving to the tab prepares it.
    if (m_main.pcContacts->currentIndex() == 1)
        pcContactsChange();
    else
        m_main.pcContacts->setCurrentIndex(1);
}

void ContactsView::clearFields(const Fields &f)
{
    // The tree is left alone; callers rebuild or clear it themselves.
    for (QLineEdit *e : {f.fio, f.address, f.status, f.department, f.tel, f.email})
        e->clear();
    f.organization->setEditText(QString());
}

bool ContactsView::loadEditTab()
{
    // Nothing of the contact shown before stays on the tab: it shows the
    // contact once every read has come through, or nothing.
    m_loadedContactId = 0;
    // The id and the row are cleared before any read, so a read that fails leaves no contact
    // loaded, and contactToSave then refuses to save.
    m_loadedRow = db::LoadedRow();
    clearFields(edit);
    edit.tree->clear();
    const int id = SelectedContactId;
    const auto rows = ReadSections(m_ctx.CurrentProjectId());
    // The sections are read first; the tree is built only after every read succeeds.
    if (!rows)
        return false;
    bool failed = false;
    const auto row = db::FirstRow(ContactSql(id), &failed);
    if (failed)
        return false;
    if (!row) {
        // The contact went away meanwhile: back to the list.
        m_main.pcContacts->setCurrentIndex(0);
        return false;
    }
    // The ticks from one statement.
    QSet<int> member;
    if (!db::ForEachRow(ContactSectionsSql(id),
                        [&](const db::Row &r) { member.insert(static_cast<int>(db::ParseInt(r[0]).value_or(0))); }))
        return false;
    // values 1 to 7 are FIO, company, position, department, telephones, e-mail and address, in
    // contactColumns' order.
    edit.fio->setText(row->value(1));
    edit.organization->setEditText(row->value(2));
    edit.status->setText(row->value(3));
    edit.department->setText(row->value(4));
    edit.tel->setText(row->value(5));
    edit.email->setText(row->value(6));
    edit.address->setText(row->value(7));
    // A snapshot of all nine columns as read, which SaveRow compares with the table; it becomes
    // m_loadedRow only at the end.
    db::LoadedRow loaded(QStringLiteral("contacts"), QStringLiteral("contact_id"), id);
    for (qsizetype i = 0; i < contactColumns().size(); ++i)
        loaded.set(contactColumns()[i], row->value(i + 1));
    fillSectionTree(edit.tree, *rows);
    const QList<QTreeWidgetItem *> nodes = controls::TreeItems(edit.tree);
    edit.tree->beginLoad();
    for (QTreeWidgetItem *n : nodes)
        edit.tree->setState(n, member.contains(n->data(0, SectionIdRole).toInt()) ? 2 : 1);
    // Exactly the contact's sections: only a user's click pushes a tick down.
    edit.tree->endLoadAsAssigned();
    m_loadedContactId = id;
    m_loadedRow = loaded;
    return true;
}

void ContactsView::pcContactsChange()
{
    const int tab = m_main.pcContacts->currentIndex();
    // The add tab is rebuilt on every visit: the tree comes back unticked and the fields empty, so
    // anything typed before leaving the tab is gone.
    if (tab == 2) {
        const auto rows = ReadSections(m_ctx.CurrentProjectId());
        if (!rows)
            return;
        fillSectionTree(add.tree, *rows);
        add.tree->beginLoad();
        for (QTreeWidgetItem *n : controls::TreeItems(add.tree))
            add.tree->setState(n, 1);
        add.tree->endLoad();
        clearFields(add);
    } else if (tab == 1) {
        // Both a current row and a positive id are needed; otherwise the list tab comes back, and
        // its own change does nothing.
        if (!lvContacts->selectionModel()->currentIndex().isValid() || SelectedContactId <= 0) {
            m_main.pcContacts->setCurrentIndex(0);
            return;
        }
        // A failure is handled inside: the tab stays blank, or the list tab returns.
        loadEditTab();
    }
}

QList<db::FieldValue> ContactsView::fieldValues(const Fields &f, bool editing)
{
    // Site and fax are always empty.
    return {{QStringLiteral("contact_FIO"), QStringLiteral("ФИО:"), f.fio->text()},
            {QStringLiteral("contact_company"), QStringLiteral("Организация:"), f.organization->currentText()},
            {QStringLiteral("contact_status"), QStringLiteral("Должность:"), f.status->text()},
            {QStringLiteral("contact_department"), QStringLiteral("Отдел:"), f.department->text()},
            {QStringLiteral("contact_tel"),
             editing ? QStringLiteral("Телефоны (через запятую):") : QStringLiteral("Телефоны (можно несколько через запятую):"),
             f.tel->text()},
            {QStringLiteral("contact_email"), QStringLiteral("Email (можно несколько через запятую):"), f.email->text()},
            {QStringLiteral("contact_address"), QStringLiteral("Адрес:"), f.address->text()},
            {QStringLiteral("contact_site"), QString(), QString()},
            {QStringLiteral("contact_fax"), QString(), QString()}};
}

std::optional<QList<int>> ContactsView::contactToSave(const Fields &f, bool editing) const
{
    // The checks run in order and each stops with a message: a loaded contact for editing, then at
    // least one of FIO, organization or e-mail, then at least one ticked section.
    if (editing && m_loadedContactId <= 0) {
        prompt().message(QStringLiteral("Контакт не загружен для редактирования: выберите контакт в списке на вкладке "
                                        "\"Контакты\" и откройте эту вкладку снова."));
        return std::nullopt;
    }
    if (f.fio->text().isEmpty() && f.organization->currentText().isEmpty() && f.email->text().isEmpty()) {
        prompt().message(QStringLiteral("Вы не ввели данных! Внесите хотя бы одно из: ФИО, Название организации, EMail"));
        return std::nullopt;
    }
    QList<int> ticked;
    for (QTreeWidgetItem *n : controls::TreeItems(f.tree)) {
        if (controls::TmirzTreeView::state(n) == 2)
            ticked << n->data(0, SectionIdRole).toInt();
    }
    if (ticked.isEmpty()) {
        prompt().message(QStringLiteral("Вы не выбрали раздел куда будете сохранять контакт!"));
        return std::nullopt;
    }
    return ticked;
}

bool ContactsView::writeContact(bool editing, const QString &values, const QList<int> &sections, qint64 &id)
{
    // An update uses the given id; an insert sets it from lastInsertId before the links are
    // written.
    if (editing) {
        if (db::ExecQuery(ContactUpdateSql(values, id)) != 0)
            return false;
    } else {
        if (db::ExecQuery(ContactInsertSql(values)) != 0)
            return false;
        id = static_cast<qint64>(db::DbConnection().lastInsertId());
    }
    // Only the links to this project's sections are dropped and rewritten; links in other projects
    // stay. Any failure returns false at once.
    if (db::ExecQuery(ContactUnlinkSql(id, m_ctx.CurrentProjectId())) != 0)
        return false;
    return db::ExecQuery(ContactLinkSql(sections, id)) == 0;
}

void ContactsView::btnContactSaveClick()
{
    // Tab 1 saves over the loaded contact, and any other tab saves a new one.
    const bool editing = m_main.pcContacts->currentIndex() == 1;
    const Fields &f = editing ? edit : add;
    const auto ticked = contactToSave(f, editing);
    if (!ticked)
        return;
    const QList<db::FieldValue> fields = fieldValues(f, editing);
    if (!db::FieldsFit(QStringLiteral("contacts"), fields))
        return;
    const QString values = ContactAssignments(fields);
    // 0 when adding; writeContact overwrites it with the insert's id.
    qint64 id = m_loadedContactId;
    // One transaction: the row, then its links to this project's sections.
    const auto write = [&] { return writeContact(editing, values, *ticked, id); };
    // A new contact has no loaded row to compare with.
    db::LoadedRow unchecked;
    // The loaded row is compared only when it belongs to the contact being saved.
    db::LoadedRow &loaded = editing && m_loadedRow.id() == id ? m_loadedRow : unchecked;
    switch (db::SaveRow(loaded, fields, write)) {
    case db::SaveOutcome::Saved: break;
    case db::SaveOutcome::Gone:
        // The contact went away since it was loaded: back to the list.
        prompt().message(QStringLiteral("Контакт не найден в базе: возможно, он удалён."));
        m_main.pcContacts->setCurrentIndex(0);
        relist();
        return;
    case db::SaveOutcome::Declined:
    case db::SaveOutcome::Failed:
        // The edits stay on the tab, unsaved.
        return;
    }
    m_main.pcContacts->setCurrentIndex(0);
    relist();
}

// ---- SMTP settings and the mailer ----

void ContactsView::tbEmailConfigClick()
{
    // Needs the settings window and a current project; when load fails, the window is not shown.
    if (!m_emailConfig || m_ctx.CurrentProjectId() <= 0)
        return;
    if (!m_emailConfig->load(m_ctx.CurrentProjectId()))
        return;
    prompt().exec(m_emailConfig);
}

void ContactsView::N32Click()
{
    prompt().message(QStringLiteral("Возможность вывода наклеек для конвертов будет реализовано в след. версии"));
}

void ContactsView::launchMailer(int mode)
{
    if (m_ctx.CurrentProjectId() <= 0)
        return;
    bool failed = false;
    const auto row = db::FirstRow(SmtpSettingsSql(m_ctx.CurrentProjectId()), &failed);
    if (failed)
        return;
    // All four values (user name, password, host, port) must be non-empty; otherwise the settings
    // window opens.
    if (!row || row->value(0).isEmpty() || row->value(1).isEmpty() || row->value(2).isEmpty() || row->value(3).isEmpty()) {
        prompt().message(QStringLiteral("Для начала рассылки необходимо настроить email сервер"));
        tbEmailConfigClick();
        return;
    }
    bool letterFailed = false;
    QV_CHECK(m_main.activeLetter, return);
    const auto letter = m_main.activeLetter(&letterFailed);
    if (letterFailed)
        return;
    if (!letter) {
        prompt().message(QStringLiteral("Выберите активное письмо для рассылки"));
        return;
    }
    if (m_ctx.CurrentContactSectionId() <= 0) {
        prompt().message(QStringLiteral("Выберите раздел контактов для рассылки"));
        return;
    }
    const int projectId = m_ctx.CurrentProjectId(), sectionId = m_ctx.CurrentContactSectionId();
    // The order the mailer receives: project, letter, section, user id (0 when no user is set),
    // then the mode, 0 from N14 and 1 from N15.
    const QStringList arguments{QString::number(projectId), QString::number(letter->id), QString::number(sectionId),
                                QString::number(m_ctx.CurrentUserId().value_or(0)), QString::number(mode)};
    // The mailer runs on its own; its end is heard from the event loop.
    const QPointer<ContactsView> view(this);
    const auto ended = [view, projectId, sectionId](int exitCode, const QString &output) {
        if (view)
            view->mailerEnded(projectId, sectionId, exitCode, output);
    };
    // The program path is relative to AppDir; a negative result means it did not start.
    if (core::LaunchWatchedProgram(QStringLiteral("DAVireza/DAVireza"), arguments, m_ctx.AppDir, ended) < 0)
        prompt().message(QStringLiteral("Не удалось запустить программу рассылки: ") + m_ctx.AppDir
                         + QStringLiteral("DAVireza/DAVireza"));
}

void ContactsView::mailerEnded(int projectId, int sectionId, int exitCode, const QString &output)
{
    // The section mailed, while it is the one listed, shows the new statuses.
    if (projectId == m_ctx.CurrentProjectId() && sectionId == m_ctx.CurrentContactSectionId())
        listSection(sectionId);
    const QString outcome = MailerOutcomeMessage(exitCode, output);
    // An empty outcome text means there is nothing to report.
    if (!outcome.isEmpty())
        prompt().message(outcome, core::MessageIcon::Warning);
}

} // namespace qv::contacts
