// The contacts view on the real base: the sections branch, the contact list
// with the active letter's mailing status, the section commands, the contact
// editor, the SMTP settings and the mailer's launch.
#include "app/program.h"
#include "contacts/contactsview.h"
#include "contacts/tfrmemailconfig.h"
#include "contacts/tfrmosubjectadd.h"
#include "controls/tmirztreeview.h"
#include "db/query.h"
#include "projects/projectchoice.h"
#include "support/paste.h"
#include "support/scriptedprompt.h"
#include "support/secondcopy.h"
#include "support/smtpsink.h"
#include "support/widgets.h"
#include "workbench/navigator.h"
#include "workbench/workbenchfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using namespace qv;
using namespace qv::contacts;
using qv::test::clickButton;
using qv::test::keyDownTo;
using qv::test::named;
using qv::test::paste;
using qv::test::ScriptedPrompt;
using workbench::Navigator;

namespace {
// The new subsection dialog answered: its name typed, its parent chosen with
// the arrow key, then "Создать подраздел".
int createSubsection(QDialog *d, const QString &name, const QString &parent)
{
    // The name is pasted first. If keyDownTo reports that the parent node was never reached, the
    // dialog is rejected without a click, so a missing parent shows up as no new row rather than a
    // row under the wrong parent.
    paste(named<QLineEdit>(d, "edtOsubjectName"), name);
    if (!keyDownTo(d, "trvOSubjects", parent))
        return int(QDialog::Rejected);
    // Button1 is pressed once the name and the parent are set; Accepted is returned whatever the
    // dialog decides, and callers check the database and the tree for the result.
    clickButton(d, "Button1");
    return int(QDialog::Accepted);
}

// Only the node's direct children are read, in their tree order, so the branch checks also catch a
// change in order.
QStringList texts(const QTreeWidgetItem *n)
{
    QStringList out;
    for (int i = 0; i < n->childCount(); ++i)
        out << n->child(i)->text(0);
    return out;
}
} // namespace

// Each test gets a fresh test::Workbench holding the main window, its database and its context. It
// inserts sections, contacts and log rows straight through SQL, then drives the contacts view by
// navigator clicks, direct slot calls, key presses and mouse clicks, and reads back the list
// model, the status bar and the database.
class TestContactsView : public QObject {
    Q_OBJECT
private:
    // Reset in cleanup, so every test starts with a new window and database.
    std::unique_ptr<test::Workbench> m_wb;
    ContactsView *m_view = nullptr;
    // Both dialogs are created with the main window as parent and handed to the view in init;
    // settingsAndLaunch checks that the settings dialog shown is this very instance.
    TfrmOSubjectAdd *m_add = nullptr;
    TfrmEmailConfig *m_mail = nullptr;

    // A project of -1 means the workbench's own project. db::Sql turns the name into an SQL
    // literal, so names with quotes and backslashes go in unchanged, and MAX(osubject_id) returns
    // the row just inserted.
    int section(const QString &name, int parent = 0, int project = -1)
    {
        m_wb->db.exec(QStringLiteral("INSERT INTO osubjects SET osubject_name=%1, osubject_pid=%2, osubject_project_id=%3")
                          .arg(db::Sql(name))
                          .arg(parent)
                          .arg(project < 0 ? m_wb->projectId : project));
        return m_wb->db.scalar(QStringLiteral("SELECT MAX(osubject_id) FROM osubjects")).toInt();
    }
    // Every contact gets the same company and email. One link row is written per entry in
    // sections, so a section listed twice gives two link rows, which branchAndList uses.
    int contact(const QString &fio, const QList<int> &sections)
    {
        m_wb->db.exec(
            QStringLiteral("INSERT INTO contacts SET contact_FIO=%1, contact_company='Орг', contact_email='a@b.example'")
                .arg(db::Sql(fio)));
        const int id = m_wb->db.scalar(QStringLiteral("SELECT MAX(contact_id) FROM contacts")).toInt();
        for (int s : sections)
            m_wb->db.exec(
                QStringLiteral("INSERT INTO osubjects2contacts SET s2o_subject_id=%1, s2o_contact_id=%2").arg(s).arg(id));
        return id;
    }
    // The top node of the contacts branch in the navigator; the open helper and the tests start
    // from it.
    QTreeWidgetItem *top() { return m_wb->main->navigator->top(workbench::TopContacts); }
    // Expands the branch afresh and clicks the node named `name` (the top node when empty).
    QTreeWidgetItem *open(const QString &name = QString())
    {
        top()->setExpanded(false);
        top()->setExpanded(true);
        QTreeWidgetItem *node = top();
        if (!name.isEmpty()) {
            // The whole filter tree is searched, nested nodes included, and the first exact match
            // is taken; found.value(0) yields null when nothing matches, in which case nothing is
            // clicked and null is returned.
            QList<QTreeWidgetItem *> found = m_wb->main->trvFilters->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
            node = found.value(0);
        }
        if (node)
            test::click(*m_wb, node);
        return node;
    }
    // Each entry is the status cell (column 0) and the name cell (column 2) joined by '|'; a
    // contact with no log row for the active letter has an empty status, hence entries like
    // "|Новый".
    QStringList listed()
    {
        QStringList out;
        for (int r = 0; r < m_view->contactsModel->rowCount(); ++r) {
            out << m_view->contactsModel->cell(r, 0) + QLatin1Char('|') + m_view->contactsModel->cell(r, 2);
        }
        return out;
    }
    // Only the first two labels of the contacts status bar are returned, in findChildren order;
    // these are the total and the new-contacts counters.
    QStringList statusBar()
    {
        QStringList out;
        for (QLabel *l : m_view->sbContacts->findChildren<QLabel *>())
            out << l->text();
        return out.mid(0, 2);
    }

private Q_SLOTS:
    void init()
    {
        m_wb = std::make_unique<test::Workbench>();
        QVERIFY2(m_wb->db.ok(), qPrintable(m_wb->db.error()));
        m_view = m_wb->main->contacts;
        QVERIFY(m_view);
        // attachWindows makes the view use these two dialog instances for its subsection and SMTP
        // settings commands.
        m_add = new TfrmOSubjectAdd(m_wb->main.get());
        m_mail = new TfrmEmailConfig(m_wb->main.get());
        m_view->attachWindows(m_add, m_mail);
        m_wb->ctx.setCurrentUserId(0);
    }
    void cleanup() { m_wb.reset(); }

    // Seven sections are made: A, B, one more top section, an orphan whose parent 100000 does not
    // exist, A1 under A, a nameless one and one in another project. Only the add node, B, A and
    // the third top section show, so the orphan, the nameless row and the foreign one are left
    // out.
    void branchAndList()
    {
        ScriptedPrompt p;
        const int a = section(QStringLiteral("A"));
        const int b = section(QStringLiteral("B"));
        section(QStringLiteral("Корзина1111"));
        const int orphanParent = 100000;
        section(QStringLiteral("сирота"), orphanParent);
        const int a1 = section(QStringLiteral("A1"), a);
        section(QString());
        section(QStringLiteral("чужой"), 0, m_wb->projectId + 1);
        QTreeWidgetItem *t = open();
        QCOMPARE(texts(t), (QStringList{"Добавить подраздел", "B", "A", "Корзина1111"}));
        // The add node is recognised by its kind, not by its text.
        QCOMPARE(Navigator::nodeKind(t->child(0)), Navigator::AddContactSectionNode);
        QCOMPARE(texts(t->child(2)), QStringList{"A1"});
        // The A1 node carries its section id, so the node's identity, not only its text, is
        // checked.
        QCOMPARE(Navigator::nodeId(t->child(2)->child(0)).value_or(-1), a1);
        QCOMPARE(m_view->pcContacts->currentIndex(), 0);
        // With the list page current, the browser panel is collapsed to zero height.
        QCOMPARE(m_wb->main->pnlBrowser->maximumHeight(), 0);

        // A letter with a mailing log: statuses, counts, a contact linked twice listed twice.
        m_wb->db.exec(
            QStringLiteral("INSERT INTO omaterials SET omaterial_name='Письмо', omaterial_project_id=%1").arg(m_wb->projectId));
        const int letter = m_wb->db.scalar(QStringLiteral("SELECT MAX(omaterial_id) FROM omaterials")).toInt();
        // A letter inserted under the project counts only once the project is chosen again, which
        // is why every insert or delete of a letter in these tests is followed by this call.
        QVERIFY(m_wb->chooseProjectAgain());
        const int sent = contact(QStringLiteral("Отправлен"), {b});
        const int failed = contact(QStringLiteral("Ошибка"), {b});
        // A contact linked twice to the same section appears as two list rows and counts twice in
        // the total.
        contact(QStringLiteral("Новый"), {b, b});
        // Status '1' is shown as "Разослано" and status '2' as "Была ошибка", each followed by the
        // log time in brackets.
        m_wb->db.exec(QStringLiteral("INSERT INTO oreglog SET orl_contact_id=%1, orl_material_id=%2, orl_status='1', "
                                     "orl_datetime='2026-01-02 03:04:05'")
                          .arg(sent)
                          .arg(letter));
        m_wb->db.exec(QStringLiteral("INSERT INTO oreglog SET orl_contact_id=%1, orl_material_id=%2, orl_status='2', "
                                     "orl_datetime='2026-01-02 03:04:06'")
                          .arg(failed)
                          .arg(letter));
        // Clicking section B makes it the current contact section of the context.
        open(QStringLiteral("B"));
        QCOMPARE(m_wb->ctx.CurrentContactSectionId(), b);
        QStringList rows = listed();
        // The rows are sorted before comparing because their order is not what is being checked.
        rows.sort();
        QCOMPARE(rows, (QStringList{"|Новый", "|Новый", "Была ошибка (2026-01-02 03:04:06)|Ошибка",
                                    "Разослано (2026-01-02 03:04:05)|Отправлен"}));
        // Worked count: four rows are listed (the twice-linked contact counts twice), and the two
        // rows with no log row for the letter are the two new ones.
        QCOMPARE(statusBar(), (QStringList{"Контактов Всего: 4", "Контактов Новых: 2"}));
        // For the sent contact all eleven cells are read: status, company, FIO, three empty
        // columns, email, three more empty columns, and the contact id in the last one. The empty
        // ones are fields the contact helper never fills.
        for (int r = 0; r < m_view->contactsModel->rowCount(); ++r) {
            if (m_view->contactsModel->contactId(r) != sent)
                continue;
            QStringList cells;
            for (int c = 0; c < 11; ++c)
                cells << m_view->contactsModel->cell(r, c);
            QCOMPARE(cells, (QStringList{"Разослано (2026-01-02 03:04:05)", "Орг", "Отправлен", "", "", "", "a@b.example", "", "",
                                         "", QString::number(sent)}));
        }
        // Without a letter: every contact is new, no message.
        m_wb->db.exec(QStringLiteral("DELETE FROM omaterials"));
        QVERIFY(m_wb->chooseProjectAgain());
        // Choosing the project again after the letter is gone also resets the current section to
        // 0, so B has to be opened again.
        QCOMPARE(m_wb->ctx.CurrentContactSectionId(), 0);
        open(QStringLiteral("B"));
        // With no active letter, no log row can match, so all four rows count as new and no
        // message is shown.
        QCOMPARE(statusBar(), (QStringList{"Контактов Всего: 4", "Контактов Новых: 4"}));
        QVERIFY(p.messages.isEmpty());
    }

    void sectionCommands()
    {
        ScriptedPrompt p;
        const int a = section(QStringLiteral("A"));
        // Subsection: an empty name and a missing parent are refused in the dialog.
        open(QStringLiteral("A"));
        // The scripted dialog handlers are used in order, one per dialog shown. The first refuses
        // a preselected parent, presses create with an empty name, then with a name but no parent
        // (one message each), then creates the subsection under A. The second closes without
        // accepting. The third tries the same name under the root.
        p.dialogs = {[&](QDialog *d) -> int {
                         // The dialog opens with no parent chosen.
                         if (named<QTreeWidget>(d, "trvOSubjects")->currentItem())
                             return int(QDialog::Rejected);
                         clickButton(d, "Button1");
                         paste(named<QLineEdit>(d, "edtOsubjectName"), QStringLiteral("Новый \"раздел\""));
                         clickButton(d, "Button1");
                         return createSubsection(d, QStringLiteral("Новый \"раздел\""), QStringLiteral("A"));
                     },
                     [&](QDialog *) -> int { return int(QDialog::Rejected); },
                     [&](QDialog *d) -> int {
                         return createSubsection(d, QStringLiteral("Новый \"раздел\""), QStringLiteral("Корневой раздел"));
                     }};
        // Clicking the add node opens the new subsection dialog.
        test::click(*m_wb, top()->child(0));
        QCOMPARE(p.messages,
                 (QStringList{"Вы не название подраздела!", "Вы не выбрали родительский раздел для создания подраздела!"}));
        // Only the new row has a non-zero parent, so this checks both its exact name and that its
        // parent is A.
        QCOMPARE(m_wb->db.rows(QStringLiteral("SELECT osubject_name, osubject_pid FROM osubjects WHERE osubject_pid<>0")),
                 QStringList{QStringLiteral("Новый \"раздел\"|%1").arg(a)});
        // The new subsection is in the branch at once, under its parent, current.
        QTreeWidgetItem *added = m_wb->main->trvFilters->currentItem();
        QVERIFY(added);
        QCOMPARE(added->text(0), QStringLiteral("Новый \"раздел\""));
        QCOMPARE(added->parent()->text(0), QStringLiteral("A"));
        QCOMPARE(Navigator::nodeId(added).value_or(-1),
                 m_wb->db.scalar(QStringLiteral("SELECT osubject_id FROM osubjects WHERE osubject_pid=%1").arg(a)).toInt());
        // The new node is the only selected item, not just the current one.
        QCOMPARE(m_wb->main->trvFilters->selectedItems(), QList<QTreeWidgetItem *>{added});
        // Closed without accepting: nothing; the same name again: refused.
        p.messages.clear();
        test::click(*m_wb, top()->child(0));
        open();
        // The third handler uses the same name under the root and is refused, so subsection names
        // are unique within the project whatever their parent.
        test::click(*m_wb, top()->child(0));
        QCOMPARE(p.messages, QStringList{"Раздел с таким названием уже существует!"});
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT COUNT(*) FROM osubjects")), QStringLiteral("2"));

        // Rename and delete pass the add node and the top node by.
        p.messages.clear();
        // N18Click and N21Click are called with the add node current, then N18Click with the top
        // node; neither asks for input nor asks a question for these nodes.
        m_wb->main->trvFilters->setCurrentItem(top()->child(0));
        m_view->N18Click();
        m_view->N21Click();
        m_wb->main->trvFilters->setCurrentItem(top());
        m_view->N18Click();
        QVERIFY(p.inputCaptions.isEmpty() && p.questions.isEmpty());
        // A cancelled box and the name given back unchanged write nothing and
        // say nothing; blanks and another section's name in other letters are
        // refused; the section's own name in other letters is its own; a name
        // is written exactly.
        QTreeWidgetItem *nodeA = open(QStringLiteral("A"));
        // The six N18Click calls on A use these answers in order. Cancel and the unchanged name
        // are silent. Blanks are refused as empty. The subsection's name in other letter case is
        // refused as a duplicate. "a 'Б' \\" is written. "A 'б' \\" differs from A's new name only
        // in letter case and is accepted as its own.
        p.inputs = {std::nullopt,
                    QStringLiteral("A"),
                    QStringLiteral("  "),
                    QStringLiteral("новый \"РАЗДЕЛ\""),
                    QStringLiteral("a 'Б' \\"),
                    QStringLiteral("A 'б' \\")};
        for (int i = 0; i < 6; ++i)
            m_view->N18Click();
        QCOMPARE(p.inputCaptions.size(), 6);
        QCOMPARE(p.messages,
                 (QStringList{"Название раздела не должно быть пустым!", "Раздел с таким названием уже существует!"}));
        // The node's text is updated in place, without rebuilding the branch.
        QCOMPARE(nodeA->text(0), QStringLiteral("A 'б' \\"));
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT osubject_name FROM osubjects WHERE osubject_id=%1").arg(a)),
                 QStringLiteral("A 'б' \\"));
        // A subsection added since the build still blocks the delete.
        p.messages.clear();
        m_wb->db.exec(QStringLiteral("DELETE FROM osubjects WHERE osubject_pid=%1").arg(a));
        nodeA = open(QStringLiteral("A 'б' \\"));
        // The subsection is inserted after the branch was built; the delete below is still
        // refused, so the check reads the database at delete time.
        section(QStringLiteral("свежий"), a);
        // The true answer confirms the delete question, so the refusal comes from the subsection
        // check alone.
        p.answers = {true};
        m_view->N21Click();
        QCOMPARE(p.messages,
                 QStringList{"Удаление раздела невозможно, т.к. раздел содержит подразделы! Удалите сперва подразделы."});
        m_wb->db.exec(QStringLiteral("DELETE FROM osubjects WHERE osubject_pid=%1").arg(a));
        contact(QStringLiteral("Остаётся"), {a});
        p.answers = {true};
        m_view->N21Click();
        // After the delete no section is left, but the contact's link row is still there, so
        // deleting a section does not remove its link rows.
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT COUNT(*) FROM osubjects")), QStringLiteral("0"));
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT COUNT(*) FROM osubjects2contacts")), QStringLiteral("1"));
        // The deleted section stops being current, its list is emptied and its node leaves the
        // branch.
        QCOMPARE(m_wb->ctx.CurrentContactSectionId(), 0);
        QCOMPARE(m_view->contactsModel->rowCount(), 0);
        QVERIFY(!texts(top()).contains(QStringLiteral("A 'б' \\")));
    }

    // The contacts branch from the keys: Right on the open top node lands on
    // "Добавить подраздел", which opens its dialog only by Enter or Space.
    // The section the dialog adds is in the tree at once, current and
    // highlighted, and the next move goes on from it. A project change takes
    // the counters below the list away with the list.
    void keysAddSectionsAndCountersLeaveWithTheProject()
    {
        ScriptedPrompt p;
        const int a = section(QStringLiteral("A"));
        contact(QStringLiteral("Первый"), {a});
        QTreeWidget *t = m_wb->main->trvFilters;
        m_wb->main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_wb->main.get()));
        // The top node is scrolled into view first, so its visual rectangle is valid for the
        // click.
        t->scrollToItem(top());
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(top()).center());
        QCOMPARE(t->currentItem(), top());
        QVERIFY(top()->isExpanded());
        auto current = [&] { return t->currentItem() ? t->currentItem()->text(0) : QString(); };
        auto highlighted = [&] {
            QStringList out;
            for (QTreeWidgetItem *n : t->selectedItems())
                out << n->text(0);
            return out;
        };
        // The returned handler captures name and parent by value because it outlives this call
        // inside p.dialogs.
        auto accept = [&](const QString &name, const QString &parent) {
            return [name, parent](QDialog *d) -> int { return createSubsection(d, name, parent); };
        };
        p.dialogs = {accept(QStringLiteral("Новый"), QStringLiteral("A")),
                     accept(QStringLiteral("Корень"), QStringLiteral("Корневой раздел"))};

        t->setFocus();
        // Right on the expanded top node moves to its first child, the add node; just landing
        // there must open no dialog.
        QTest::keyClick(t, Qt::Key_Right);
        QCOMPARE(current(), QStringLiteral("Добавить подраздел"));
        QVERIFY(p.dialogsShown.isEmpty());
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(p.dialogsShown.size(), 1);
        // The new subsection becomes current at once under A, and the only selected item.
        QCOMPARE(current(), QStringLiteral("Новый"));
        QCOMPARE(t->currentItem()->parent()->text(0), QStringLiteral("A"));
        QCOMPARE(highlighted(), QStringList{"Новый"});
        // The counters follow the current node: the new subsection has no contacts, so both are 0.
        QCOMPARE(statusBar(), (QStringList{"Контактов Всего: 0", "Контактов Новых: 0"}));
        // Up from the new node goes to its parent A, whose list has the one contact, so the
        // counters read 1 and 1.
        QTest::keyClick(t, Qt::Key_Up);
        QCOMPARE(current(), QStringLiteral("A"));
        QCOMPARE(statusBar(), (QStringList{"Контактов Всего: 1", "Контактов Новых: 1"}));
        // Moving back onto the add node by key opens nothing; only Space does it below.
        QTest::keyClick(t, Qt::Key_Up);
        QCOMPARE(current(), QStringLiteral("Добавить подраздел"));
        QCOMPARE(p.dialogsShown.size(), 1);
        QTest::keyClick(t, Qt::Key_Space);
        QCOMPARE(p.dialogsShown.size(), 2);
        // The root section is added right after the add node, before A.
        QCOMPARE(texts(top()), (QStringList{"Добавить подраздел", "Корень", "A"}));
        QCOMPARE(current(), QStringLiteral("Корень"));
        QCOMPARE(highlighted(), QStringList{"Корень"});
        // Down from the new root section reaches A and refills the list with its one contact.
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("A"));
        QCOMPARE(m_view->contactsModel->rowCount(), 1);
        QCOMPARE(statusBar(), (QStringList{"Контактов Всего: 1", "Контактов Новых: 1"}));

        // Another project chosen with the keys: the list and its counters go.
        m_wb->db.exec(QStringLiteral("INSERT INTO projects SET project_name='Второй', project_url='http://two.example'"));
        const int second = m_wb->db.scalar(QStringLiteral("SELECT MAX(project_id) FROM projects")).toInt();
        m_wb->main->fillProjects();
        QComboBox *cb = m_wb->main->cbProjects;
        // The combo box is set to the current project's index first, so the Down key picks the
        // next entry, which must be the new project.
        cb->setCurrentIndex(static_cast<int>(m_wb->main->projectIds.indexOf(m_wb->projectId)));
        cb->setFocus();
        QTest::keyClick(cb, Qt::Key_Down);
        QCOMPARE(m_wb->ctx.CurrentProjectId(), second);
        QCOMPARE(m_view->contactsModel->rowCount(), 0);
        // With the list gone, the two labels go back to their captions without numbers.
        QCOMPARE(statusBar(), (QStringList{"Контактов всего:", "Новых:"}));
        QVERIFY(p.messages.isEmpty());
    }

    void editorAddsAndEdits()
    {
        ScriptedPrompt p;
        const int a = section(QStringLiteral("A"));
        const int b = section(QStringLiteral("B"));
        const int other = section(QStringLiteral("Чужой"), 0, m_wb->projectId + 1);
        open(QStringLiteral("A"));
        // Add: validation first.
        m_view->pcContacts->setCurrentIndex(2);
        auto &add = m_view->add;
        // The first save has no data at all; the second has an email but no ticked section; each
        // is refused with its own message and nothing is written.
        m_view->btnContactSaveClick();
        add.email->setText(QStringLiteral("x@y.example"));
        m_view->btnContactSaveClick();
        QCOMPARE(p.messages, (QStringList{"Вы не ввели данных! Внесите хотя бы одно из: ФИО, Название организации, EMail",
                                          "Вы не выбрали раздел куда будете сохранять контакт!"}));
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT COUNT(*) FROM contacts")), QStringLiteral("0"));
        const QString tricky = QStringLiteral("О'Нил \"Ёж\" \\ Иван");
        add.fio->setText(tricky);
        add.organization->setEditText(QStringLiteral("ООО \"Рога\""));
        QTreeWidgetItem *nodeA = add.tree->findItems(QStringLiteral("A"), Qt::MatchExactly).value(0);
        // State 2 ticks a section node and state 1 leaves it unticked, as the edit tree checks
        // below show for linked and unlinked sections.
        add.tree->setState(nodeA, 2);
        m_view->btnContactSaveClick();
        const int id = m_wb->db.scalar(QStringLiteral("SELECT MAX(contact_id) FROM contacts")).toInt();
        QCOMPARE(m_wb->db.rows(QStringLiteral(
                     "SELECT contact_FIO, contact_company, contact_email, contact_site, contact_fax FROM contacts")),
                 QStringList{tricky + QStringLiteral("|ООО \"Рога\"|x@y.example||")});
        QCOMPARE(m_wb->db.rows(QStringLiteral("SELECT s2o_subject_id FROM osubjects2contacts WHERE s2o_contact_id=%1").arg(id)),
                 QStringList{QString::number(a)});
        // A successful save returns to the list page, which already shows the new contact.
        QCOMPARE(m_view->pcContacts->currentIndex(), 0);
        QCOMPARE(m_view->contactsModel->rowCount(), 1);

        // Edit with nothing selected goes back to the list.
        m_view->pcContacts->setCurrentIndex(1);
        // Asking for the edit tab with no contact selected goes straight back to the list page.
        QCOMPARE(m_view->pcContacts->currentIndex(), 0);
        // A second contact, linked to another project's section too.
        const int second = contact(QStringLiteral("Второй"), {a, other});
        m_view->relist();
        QCOMPARE(m_view->contactsModel->rowCount(), 2);
        int row = 0;
        while (m_view->contactsModel->contactId(row) != second)
            ++row;
        // Selecting any cell of the row sets SelectedContactId to that row's contact.
        m_view->lvContacts->setCurrentIndex(m_view->contactsModel->index(row, 2));
        QCOMPARE(m_view->SelectedContactId, second);
        m_view->lvContactsDblClick();
        QCOMPARE(m_view->pcContacts->currentIndex(), 1);
        auto &edit = m_view->edit;
        QCOMPARE(edit.fio->text(), QStringLiteral("Второй"));
        QTreeWidgetItem *editA = edit.tree->findItems(QStringLiteral("A"), Qt::MatchExactly).value(0);
        QTreeWidgetItem *editB = edit.tree->findItems(QStringLiteral("B"), Qt::MatchExactly).value(0);
        QCOMPARE(controls::TmirzTreeView::state(editA), 2);
        QCOMPARE(controls::TmirzTreeView::state(editB), 1);
        // The list refilled and moved meanwhile: the save still goes to the contact loaded.
        m_view->relist();
        m_view->lvContacts->setCurrentIndex(m_view->contactsModel->index(row == 0 ? 1 : 0, 0));
        edit.fio->setText(QStringLiteral("Второй изменён"));
        edit.tree->setState(editA, 1);
        edit.tree->setState(editB, 2);
        m_view->btnContactSaveClick();
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT contact_FIO FROM contacts WHERE contact_id=%1").arg(second)),
                 QStringLiteral("Второй изменён"));
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT contact_FIO FROM contacts WHERE contact_id=%1").arg(id)), tricky);
        QStringList links =
            m_wb->db.rows(QStringLiteral("SELECT s2o_subject_id FROM osubjects2contacts WHERE s2o_contact_id=%1").arg(second));
        links.sort();
        QStringList expected{QString::number(b), QString::number(other)};
        expected.sort();
        // The links are now B and the other project's section: the save replaced only the links
        // within the current project and kept the foreign one.
        QCOMPARE(links, expected);

        // A link insert that fails leaves the contact as it was.
        QVERIFY(m_wb->db.exec(QStringLiteral("CREATE TRIGGER qv_no_links BEFORE INSERT ON osubjects2contacts FOR EACH ROW "
                                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no links'")));
        m_view->relist();
        m_view->lvContacts->setCurrentIndex(m_view->contactsModel->index(0, 0));
        const int target = m_view->SelectedContactId;
        const QString before =
            m_wb->db.rows(QStringLiteral("SELECT contact_FIO FROM contacts WHERE contact_id=%1").arg(target)).join(QString());
        m_view->lvContactsDblClick();
        edit.fio->setText(QStringLiteral("не сохранится"));
        p.messages.clear();
        m_view->btnContactSaveClick();
        QCOMPARE(p.messages.size(), 1);
        // Both the old name and the contact's existing links survive the failed save, so the
        // update and the relink succeed or fail together; the typed text stays in the editor.
        QCOMPARE(
            m_wb->db.rows(QStringLiteral("SELECT contact_FIO FROM contacts WHERE contact_id=%1").arg(target)).join(QString()),
            before);
        QVERIFY(m_wb->db.scalar(QStringLiteral("SELECT COUNT(*) FROM osubjects2contacts WHERE s2o_contact_id=%1").arg(target))
                != "0");
        QCOMPARE(edit.fio->text(), QStringLiteral("не сохранится"));

        // The contact deleted meanwhile: the save says so and goes back to the list.
        QVERIFY(m_wb->db.exec(QStringLiteral("DROP TRIGGER qv_no_links")));
        QVERIFY(m_wb->db.exec(QStringLiteral("DELETE FROM contacts WHERE contact_id=%1").arg(target)));
        p.messages.clear();
        // The contact was deleted behind the editor: the save says so, returns to the list and
        // does not create it again.
        m_view->btnContactSaveClick();
        QCOMPARE(p.messages, QStringList{"Контакт не найден в базе: возможно, он удалён."});
        QCOMPARE(m_view->pcContacts->currentIndex(), 0);
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE contact_id=%1").arg(target)),
                 QStringLiteral("0"));
    }

    // The new contact's section reached with the arrow keys and ticked with
    // Space: the contact is saved into it.
    void newContactSectionTickedBySpace()
    {
        ScriptedPrompt p;
        const QHash<QString, int> ids{{QStringLiteral("A"), section(QStringLiteral("A"))},
                                      {QStringLiteral("B"), section(QStringLiteral("B"))}};
        open(QStringLiteral("A"));
        m_view->pcContacts->setCurrentIndex(2);
        auto &add = m_view->add;
        add.email->setText(QStringLiteral("x@y.example"));
        add.tree->setFocus();
        // Home then Down moves to the second top-level item, whichever of A or B it is; the ids
        // hash maps the node's text back to its section id, so the check does not depend on the
        // tree's order.
        QTest::keyClick(add.tree, Qt::Key_Home);
        QTest::keyClick(add.tree, Qt::Key_Down);
        const QTreeWidgetItem *chosen = add.tree->currentItem();
        QVERIFY(chosen && chosen != add.tree->topLevelItem(0));
        // Space ticks the current node; the save must link the contact to exactly that section.
        QTest::keyClick(add.tree, Qt::Key_Space);
        m_view->btnContactSaveClick();
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(QLatin1Char('\n'))));
        QCOMPARE(m_wb->db.rows(QStringLiteral("SELECT s2o_subject_id FROM osubjects2contacts")),
                 QStringList{QString::number(ids.value(chosen->text(0)))});
    }

    // Ctrl+Tab from the focused list, a click on a tab, Enter and a double
    // click on a contact alike prepare the tab they show: the edit tab holds
    // the contact selected last, the add tab the project's sections, unticked.
    // A load that fails says so once and leaves the tab empty; its save then
    // says why and writes nothing.
    void everyTabChangePreparesItsTab()
    {
        ScriptedPrompt p;
        const int a = section(QStringLiteral("A"));
        const int b = section(QStringLiteral("B"));
        const int first = contact(QStringLiteral("Первый"), {a});
        const int second = contact(QStringLiteral("Второй"), {a, b});
        m_wb->main->show();
        m_wb->main->activateWindow();
        // The window must be active so the key events below reach the focused widget.
        QVERIFY(QTest::qWaitForWindowActive(m_wb->main.get()));
        open(QStringLiteral("A"));
        // Pending events after the click are processed before the list is read and clicked.
        QCoreApplication::processEvents();
        QTableView *list = m_view->lvContacts;
        QTabBar *bar = m_view->pcContacts->tabBar();
        auto &edit = m_view->edit;
        auto &add = m_view->add;
        // Reads each top-level node of a section tree as its name followed by its state, sorted,
        // so "A2" means A ticked and "B1" means B unticked.
        const auto ticks = [](controls::TmirzTreeView *tree) {
            QStringList out;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                out << tree->topLevelItem(i)->text(0) + QString::number(controls::TmirzTreeView::state(tree->topLevelItem(i)));
            out.sort();
            return out;
        };
        // Returns the name cell of the contact's row, or an invalid index when the contact is not
        // listed.
        const auto rowOf = [&](int id) {
            for (int r = 0; r < m_view->contactsModel->rowCount(); ++r) {
                if (m_view->contactsModel->contactId(r) == id)
                    return m_view->contactsModel->index(r, 2);
            }
            return QModelIndex();
        };
        // Ctrl+Tab goes to whichever widget has focus, as a user's key press would.
        const auto ctrlTab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier); };

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(rowOf(first)).center());
        QVERIFY(list->hasFocus());
        // Ctrl+Tab from the focused list opens the edit tab with the clicked contact loaded and
        // its one section ticked.
        ctrlTab();
        QCOMPARE(m_view->pcContacts->currentIndex(), 1);
        QCOMPARE(edit.fio->text(), QStringLiteral("Первый"));
        QCOMPARE(ticks(edit.tree), (QStringList{"A2", "B1"}));
        // Text typed into the add tab beforehand is cleared when Ctrl+Tab prepares that tab, and
        // every section is unticked.
        add.fio->setText(QStringLiteral("набрано раньше"));
        ctrlTab();
        QCOMPARE(m_view->pcContacts->currentIndex(), 2);
        QCOMPARE(add.fio->text(), QString());
        QCOMPARE(ticks(add.tree), (QStringList{"A1", "B1"}));

        // Back to the list by its tab, the next contact by the arrow key.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        list->setFocus();
        // Down in the list selects the next contact, which must update SelectedContactId before
        // the next tab change.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(m_view->SelectedContactId, second);
        ctrlTab();
        QCOMPARE(edit.fio->text(), QStringLiteral("Второй"));
        QCOMPARE(ticks(edit.tree), (QStringList{"A2", "B2"}));
        // End and then the typed text append " 2" to the loaded name, which the save must write as
        // it is.
        QTest::keyClick(edit.fio, Qt::Key_End);
        QTest::keyClicks(edit.fio, QStringLiteral(" 2"));
        QTest::mouseClick(edit.save, Qt::LeftButton);
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT contact_FIO FROM contacts WHERE contact_id=%1").arg(second)),
                 QStringLiteral("Второй 2"));
        QCOMPARE(m_view->pcContacts->currentIndex(), 0);

        // Enter on a contact opens it.
        list->setFocus();
        list->setCurrentIndex(rowOf(first));
        // Enter on the current row opens the edit tab with that contact.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_view->pcContacts->currentIndex(), 1);
        QCOMPARE(edit.fio->text(), QStringLiteral("Первый"));
        QVERIFY(p.messages.isEmpty());

        // The links cannot be read: one message, an empty tab, a save that says why.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        // With the link table renamed, loading a contact's sections fails, so the double click
        // below must produce one failure message and an empty tab.
        QVERIFY(m_wb->db.exec(QStringLiteral("RENAME TABLE osubjects2contacts TO links_away")));
        // A double click as the window system gives it: press, release, press.
        QTest::mouseDClick(m_wb->main->windowHandle(), Qt::LeftButton, {},
                           list->viewport()->mapTo(m_wb->main.get(), list->visualRect(rowOf(second)).center()));
        QCOMPARE(m_view->pcContacts->currentIndex(), 1);
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.messages[0].contains(QStringLiteral("osubjects2contacts")), qPrintable(p.messages[0]));
        QCOMPARE(edit.fio->text(), QString());
        QCOMPARE(edit.tree->topLevelItemCount(), 0);
        QTest::keyClicks(edit.fio, QStringLiteral("lost"));
        QTest::mouseClick(edit.save, Qt::LeftButton);
        // The table is restored before the checks, so a failed check cannot leave the database
        // broken for cleanup.
        QVERIFY(m_wb->db.exec(QStringLiteral("RENAME TABLE links_away TO osubjects2contacts")));
        QCOMPARE(p.messages.size(), 2);
        // The save after a failed load writes nothing and says the contact was not loaded; the
        // typed "lost" never reaches the database.
        QCOMPARE(p.messages[1], QStringLiteral("Контакт не загружен для редактирования: выберите контакт в списке на вкладке "
                                               "\"Контакты\" и откройте эту вкладку снова."));
        QCOMPARE(m_wb->db.rows(QStringLiteral("SELECT contact_FIO FROM contacts ORDER BY contact_id")),
                 (QStringList{"Первый", "Второй 2"}));
    }

    // The add and edit pages keep their seven fields together at the top of
    // the pane, each with its label on its left, at the window's size.
    void editorLoadsExactlyTheContactsSections()
    {
        // A contact in a parent section only, and one in a child section only:
        // opening and saving either of them keeps its sections as they were.
        ScriptedPrompt p;
        const int parent = section(QStringLiteral("Родитель"));
        const int child = section(QStringLiteral("Дочерний"), parent);
        const int inParent = contact(QStringLiteral("В родителе"), {parent});
        const int inChild = contact(QStringLiteral("В дочернем"), {child});
        // Each contact is opened from its own section so that it is listed; the scan is bounded
        // and fails the test when the contact is missing.
        for (const int id : {inParent, inChild}) {
            open(id == inChild ? QStringLiteral("Дочерний") : QStringLiteral("Родитель"));
            int row = 0;
            while (row < m_view->contactsModel->rowCount() && m_view->contactsModel->contactId(row) != id)
                ++row;
            QVERIFY(row < m_view->contactsModel->rowCount());
            m_view->lvContacts->setCurrentIndex(m_view->contactsModel->index(row, 2));
            m_view->lvContactsDblClick();
            QCOMPARE(m_view->pcContacts->currentIndex(), 1);
            auto &edit = m_view->edit;
            // The search is recursive because the child section is nested under its parent.
            QTreeWidgetItem *nodeChild =
                edit.tree->findItems(QStringLiteral("Дочерний"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
            QVERIFY(nodeChild);
            // Opening the parent's contact leaves the child unticked, so a ticked parent does not
            // carry over to its children.
            QCOMPARE(controls::TmirzTreeView::state(nodeChild), id == inChild ? 2 : 1);
            edit.fio->setText(edit.fio->text() + QStringLiteral(" 2"));
            m_view->btnContactSaveClick();
            // Saving either contact leaves it linked to exactly its one section.
            QCOMPARE(
                m_wb->db.rows(QStringLiteral("SELECT s2o_subject_id FROM osubjects2contacts WHERE s2o_contact_id=%1").arg(id)),
                QStringList{QString::number(id == inChild ? child : parent)});
        }
        QVERIFY(p.messages.isEmpty());
    }

    void editorFieldsStayTogetherAtTheTop()
    {
        ScriptedPrompt p;
        const int a = section(QStringLiteral("A"));
        contact(QStringLiteral("Первый"), {a});
        m_wb->main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_wb->main.get()));
        open(QStringLiteral("A"));
        QTabBar *bar = m_view->pcContacts->tabBar();
        auto check = [&](const ContactsView::Fields &f, const QString &telLabel) {
            QWidget *page = m_view->pcContacts->currentWidget();
            // Pending layout events are processed before any geometry is read.
            QCoreApplication::processEvents();
            const QList<QWidget *> fields{f.fio, f.organization, f.tel, f.email, f.address, f.status, f.department};
            const QStringList labels{
                "ФИО:", "Организация:", telLabel, "Email (можно несколько через запятую):", "Адрес:", "Должность:", "Отдел:"};
            // The tallest of the seven fields sets the row height used by both limits below.
            int rowHeight = 0;
            for (QWidget *w : fields)
                rowHeight = qMax(rowHeight, w->height());
            const int span = f.department->geometry().bottom() - f.fio->geometry().top();
            // The pane must be taller than three times the seven rows; otherwise fields spread
            // down the pane could not be told from fields kept together.
            QVERIFY2(page->height() > 3 * 7 * rowHeight, "the pane is too low to tell");
            // Worked limit: with fields 24 px high the first field's top to the last field's
            // bottom must stay under 7 * (24 + 12) = 252 px.
            QVERIFY2(span < 7 * (rowHeight + 12), qPrintable(QStringLiteral("the fields spread over %1 px").arg(span)));
            QVERIFY(f.fio->geometry().top() < page->height() / 8);
            for (int i = 0; i < fields.size(); ++i) {
                QLabel *label = nullptr;
                // A label is found by its exact text; if several match, the last one found is
                // used.
                for (QLabel *l : page->findChildren<QLabel *>()) {
                    if (l->text() == labels[i])
                        label = l;
                }
                QVERIFY2(label, qPrintable(labels[i]));
                const QRect field = fields[i]->geometry();
                // Each label must end left of its field and have its vertical centre within the
                // field's height.
                QVERIFY2(label->geometry().right() < field.left(), qPrintable(labels[i]));
                QVERIFY2(label->geometry().center().y() >= field.top() && label->geometry().center().y() <= field.bottom(),
                         qPrintable(labels[i]));
            }
        };
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(m_view->pcContacts->currentIndex(), 2);
        // The add tab's phone label differs from the edit tab's, so it is passed in for each tab.
        check(m_view->add, QStringLiteral("Телефоны (можно несколько через запятую):"));
        // A failed QVERIFY inside the lambda returns only from the lambda, so the test stops here
        // itself instead of going on to the edit tab.
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        // Clicking the first row's name cell selects the contact, so the edit tab clicked next
        // loads it.
        const QModelIndex first = m_view->lvContacts->model()->index(0, 2);
        QTest::mouseClick(m_view->lvContacts->viewport(), Qt::LeftButton, {}, m_view->lvContacts->visualRect(first).center());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(m_view->pcContacts->currentIndex(), 1);
        QCOMPARE(m_view->edit.fio->text(), QStringLiteral("Первый"));
        check(m_view->edit, QStringLiteral("Телефоны (через запятую):"));
    }

    void settingsAndLaunch()
    {
        ScriptedPrompt p;
        const int a = section(QStringLiteral("A"));
        // No settings: the message, then the settings window, empty.
        int shown = 0;
        QDialog *seen = nullptr;
        bool emptyOnShow = false;
        // The handler records the dialog, checks that its host field starts empty, and saves
        // values with a quote, an apostrophe, a backslash and a non-numeric port. It returns the
        // dialog's own result after the save click, so the dialog decides whether it was accepted.
        p.dialogs = {[&](QDialog *d) -> int {
            ++shown;
            seen = d;
            emptyOnShow = named<QLineEdit>(d, "edtHost")->text().isEmpty();
            paste(named<QLineEdit>(d, "edtUserName"), QStringLiteral("user\"1"));
            paste(named<QLineEdit>(d, "edtPassword"), QStringLiteral("pa'ss\\"));
            paste(named<QLineEdit>(d, "edtHost"), QStringLiteral("127.0.0.1"));
            paste(named<QLineEdit>(d, "edtPort"), QStringLiteral("25x"));
            clickButton(d, "btnSaveEmailConfig");
            return d->result();
        }};
        // With no SMTP settings, N14Click shows the message first and then the settings dialog.
        m_view->N14Click();
        QCOMPARE(p.messages, QStringList{"Для начала рассылки необходимо настроить email сервер"});
        QCOMPARE(shown, 1);
        QCOMPARE(seen, static_cast<QDialog *>(m_mail));
        QVERIFY(emptyOnShow);
        // The four values are stored exactly as typed, the port "25x" included.
        QCOMPARE(m_wb->db.rows(
                     QStringLiteral("SELECT project_smtp_username, project_smtp_password, project_smtp_host, project_smtp_port "
                                    "FROM projects WHERE project_id=%1")
                         .arg(m_wb->projectId)),
                 QStringList{QStringLiteral("user\"1|pa'ss\\|127.0.0.1|25x")});
        // No letter, then no section: refused with their messages.
        p.messages.clear();
        // N15Click with no active letter is refused; after a letter is added and the project
        // chosen again, it is refused for having no section. No program starts either time.
        m_view->N15Click();
        m_wb->db.exec(
            QStringLiteral("INSERT INTO omaterials SET omaterial_name='Письмо', omaterial_project_id=%1").arg(m_wb->projectId));
        const int letter = m_wb->db.scalar(QStringLiteral("SELECT MAX(omaterial_id) FROM omaterials")).toInt();
        QVERIFY(m_wb->chooseProjectAgain());
        m_view->N15Click();
        QCOMPARE(p.messages, (QStringList{"Выберите активное письмо для рассылки", "Выберите раздел контактов для рассылки"}));
        QVERIFY(p.started.isEmpty());
        // With both: the mailer in the program folder, five arguments.
        open(QStringLiteral("A"));
        m_view->N15Click();
        QCOMPARE(p.started.size(), 1);
        // The mailer is started from the program folder with the project, the letter and the
        // section as its first three arguments, then "0" and "1", with the program folder as its
        // working directory.
        QCOMPARE(p.started[0].program, m_wb->ctx.AppDir + QStringLiteral("DAVireza/DAVireza"));
        QCOMPARE(p.started[0].arguments, (QStringList{QString::number(m_wb->projectId), QString::number(letter),
                                                      QString::number(a), QStringLiteral("0"), QStringLiteral("1")}));
        QCOMPARE(p.started[0].workingDir, m_wb->ctx.AppDir);
        // A mailer that cannot start says so.
        p.nextPid = -1;
        p.messages.clear();
        m_view->N14Click();
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages[0].startsWith(QStringLiteral("Не удалось запустить программу рассылки")));
        // N32Click only shows its fixed message.
        m_view->N32Click();
        QCOMPARE(p.messages.last(), QStringLiteral("Возможность вывода наклеек для конвертов будет реализовано в след. версии"));
    }

    // A failed read of the active letter is said once, by the failing
    // statement: no "choose a letter" after it, and no mailer started.
    void launchWithAnUnreadableLetterSaysItOnce()
    {
        ScriptedPrompt p;
        section(QStringLiteral("A"));
        QVERIFY(m_wb->db.exec(QStringLiteral("UPDATE projects SET project_smtp_username='u', project_smtp_password='p', "
                                             "project_smtp_host='127.0.0.1', project_smtp_port='25' WHERE project_id=%1")
                                  .arg(m_wb->projectId)));
        QVERIFY(m_wb->db.exec(
            QStringLiteral("INSERT INTO omaterials SET omaterial_name='Письмо', omaterial_project_id=%1").arg(m_wb->projectId)));
        QVERIFY(m_wb->chooseProjectAgain());
        open(QStringLiteral("A"));
        p.messages.clear();
        // With the letter table renamed, reading the active letter fails inside N15Click; the
        // table is restored right after the call, before any check can stop the test.
        QVERIFY(m_wb->db.exec(QStringLiteral("RENAME TABLE omaterials TO omaterials_away")));
        m_view->N15Click();
        QVERIFY(m_wb->db.exec(QStringLiteral("RENAME TABLE omaterials_away TO omaterials")));
        QCOMPARE(p.messages.size(), 1);
        // The single message comes from the failing statement, so it contains that statement's
        // text.
        QVERIFY2(p.messages[0].contains(QStringLiteral("FROM omaterials")), qPrintable(p.messages[0]));
        QVERIFY(p.started.isEmpty());
    }

    // The whole road: the launch starts the mailer of the program folder, it
    // mails the section through a local SMTP server while the window goes on
    // (the server answers from this event loop), and when it ends the list
    // shows the new statuses by itself and the failure is told with its meaning.
    void mailingShowsInTheList()
    {
        ScriptedPrompt p;
        // realPrograms makes the prompt start the mailer as a real process.
        p.realPrograms = true;
        test::SmtpSink sink;
        QVERIFY(sink.listen());
        // The sink refuses the second contact's address, so exactly one of the two mails is
        // delivered.
        sink.refuseRecipient(QStringLiteral("two@example.ru"));
        const QString programDir = qEnvironmentVariable("QV_PROGRAM_DIR");
        QVERIFY(QFile::exists(programDir + QStringLiteral("/DAVireza/DAVireza")));
        // The mailer's folder is linked into the program folder, so the launch path the view
        // builds points at the real mailer.
        QVERIFY(QFile::link(programDir + QStringLiteral("/DAVireza"), m_wb->ctx.AppDir + QStringLiteral("DAVireza")));
        QFile ini(m_wb->ctx.configPath());
        QVERIFY(ini.open(QIODevice::Append));
        // The appended section gives the configuration file the test database's connection.
        ini.write(QStringLiteral("[SQL]\nhost=%1\nport=%2\ndbname=%3\nusername=%4\npassword=%5\n")
                      .arg(test::TestDb::host())
                      .arg(test::TestDb::fixturePort())
                      .arg(m_wb->db.name(), test::TestDb::user(), test::TestDb::password())
                      .toUtf8());
        ini.close();
        // No WHERE clause: every project's SMTP settings point at the local sink's port.
        QVERIFY(m_wb->db.exec(QStringLiteral("UPDATE projects SET project_smtp_username='mailer@example.org', "
                                             "project_smtp_password='pw', project_smtp_host='127.0.0.1', project_smtp_port='%1'")
                                  .arg(sink.port())));
        QVERIFY(m_wb->db.exec(QStringLiteral("INSERT INTO omaterials SET omaterial_name='Письмо', omaterial_subject='Тема', "
                                             "omaterial_body_text='Текст', omaterial_project_id=%1")
                                  .arg(m_wb->projectId)));
        QVERIFY(m_wb->chooseProjectAgain());
        const int a = section(QStringLiteral("A"));
        const int one = contact(QStringLiteral("Первый"), {a});
        const int two = contact(QStringLiteral("Второй"), {a});
        m_wb->db.exec(QStringLiteral("UPDATE contacts SET contact_email='one@example.ru' WHERE contact_id=%1").arg(one));
        m_wb->db.exec(QStringLiteral("UPDATE contacts SET contact_email='two@example.ru' WHERE contact_id=%1").arg(two));
        open(QStringLiteral("A"));
        QCOMPARE(listed(), (QStringList{"|Первый", "|Второй"}));
        // The action is triggered as the menu would do it, not by calling the slot.
        m_view->N14->trigger();
        QCOMPARE(p.started.size(), 1);
        // QTRY_COMPARE processes events while it waits up to 60 seconds for the end-of-mailing
        // message.
        QTRY_COMPARE_WITH_TIMEOUT(p.messages.size(), 1, 60000);
        QCOMPARE(sink.mails().size(), 1);
        QCOMPARE(sink.mails()[0].recipients, QStringList{QStringLiteral("one@example.ru")});
        const QStringList rows = listed();
        QCOMPARE(rows.size(), 2);
        // The rows carry the new statuses without any relist call from the test; the first contact
        // was delivered, the second refused.
        QVERIFY2(rows[0].startsWith(QStringLiteral("Разослано (")) && rows[0].endsWith(QStringLiteral(")|Первый")),
                 qPrintable(rows[0]));
        QVERIFY2(rows[1].startsWith(QStringLiteral("Была ошибка (")) && rows[1].endsWith(QStringLiteral(")|Второй")),
                 qPrintable(rows[1]));
        QCOMPARE(statusBar(), (QStringList{"Контактов Всего: 2", "Контактов Новых: 0"}));
        // Exit 1 with its meaning, and the mailer's own account of the run.
        QVERIFY2(p.messages[0].startsWith(
                     QStringLiteral("Рассылка завершена с ошибками: письмо отправлено не всем контактам раздела")),
                 qPrintable(p.messages[0]));
        QVERIFY2(p.messages[0].contains(QStringLiteral("DAVireza: разослано 1 из 2")), qPrintable(p.messages[0]));
    }

    // A mailing of every contact that fails at the SMTP login: the message
    // names the contact that never had the letter, not the one an earlier
    // run reached, whose row rightly stays "Разослано".
    void failedMailingNamesOnlyWhoLacksTheLetter()
    {
        ScriptedPrompt p;
        p.realPrograms = true;
        test::SmtpSink sink;
        QVERIFY(sink.listen());
        sink.setRefuseLogin(true);
        const QString programDir = qEnvironmentVariable("QV_PROGRAM_DIR");
        QVERIFY(QFile::link(programDir + QStringLiteral("/DAVireza"), m_wb->ctx.AppDir + QStringLiteral("DAVireza")));
        QFile ini(m_wb->ctx.configPath());
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("[SQL]\nhost=%1\nport=%2\ndbname=%3\nusername=%4\npassword=%5\n")
                      .arg(test::TestDb::host())
                      .arg(test::TestDb::fixturePort())
                      .arg(m_wb->db.name(), test::TestDb::user(), test::TestDb::password())
                      .toUtf8());
        ini.close();
        QVERIFY(m_wb->db.exec(QStringLiteral("UPDATE projects SET project_smtp_username='mailer@example.org', "
                                             "project_smtp_password='pw', project_smtp_host='127.0.0.1', project_smtp_port='%1'")
                                  .arg(sink.port())));
        QVERIFY(m_wb->db.exec(QStringLiteral("INSERT INTO omaterials SET omaterial_name='Письмо', omaterial_subject='Тема', "
                                             "omaterial_body_text='Текст', omaterial_project_id=%1")
                                  .arg(m_wb->projectId)));
        const int letter = m_wb->db.scalar(QStringLiteral("SELECT MAX(omaterial_id) FROM omaterials")).toInt();
        QVERIFY(m_wb->chooseProjectAgain());
        const int a = section(QStringLiteral("A"));
        const int had = contact(QStringLiteral("Получивший"), {a});
        const int lacks = contact(QStringLiteral("Новый"), {a});
        // An earlier run's log row marks the first contact as already sent, with a fixed time that
        // must survive the failed run.
        QVERIFY(m_wb->db.exec(QStringLiteral("INSERT INTO oreglog SET orl_contact_id=%1, orl_material_id=%2, orl_status='1', "
                                             "orl_datetime='2026-02-03 04:05:06'")
                                  .arg(had)
                                  .arg(letter)));
        open(QStringLiteral("A"));
        m_view->N14->trigger();
        QCOMPARE(p.started.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(p.messages.size(), 1, 60000);
        const QStringList rows = listed();
        QCOMPARE(rows.size(), 2);
        // The earlier contact's row keeps its old status and time, while the new contact gets an
        // error row.
        QCOMPARE(rows[0], QStringLiteral("Разослано (2026-02-03 04:05:06)|Получивший"));
        QVERIFY2(rows[1].startsWith(QStringLiteral("Была ошибка (")) && rows[1].endsWith(QStringLiteral(")|Новый")),
                 qPrintable(rows[1]));
        const QString &m = p.messages[0];
        // The message names the contact by id as not having received the letter, and never names
        // the one the earlier run reached.
        QVERIFY2(m.contains(QStringLiteral("контакт %1 не получил письмо").arg(lacks)), qPrintable(m));
        QVERIFY2(!m.contains(QStringLiteral("контакт %1 ").arg(had)), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("DAVireza: разослано 0 из 2")), qPrintable(m));
    }

    // However the mailer ends, the list of the section it mailed is filled
    // again while it is shown, and an end other than 0 says what it means; a
    // mailer that ends after the user moved on leaves the other list alone.
    void mailerEndIsToldWithItsMeaning()
    {
        // Without realPrograms the mailer is not run; p.end later plays its end with a chosen exit
        // code and output.
        ScriptedPrompt p;
        QVERIFY(m_wb->db.exec(QStringLiteral("UPDATE projects SET project_smtp_username='u', project_smtp_password='p', "
                                             "project_smtp_host='127.0.0.1', project_smtp_port='25' WHERE project_id=%1")
                                  .arg(m_wb->projectId)));
        QVERIFY(m_wb->db.exec(
            QStringLiteral("INSERT INTO omaterials SET omaterial_name='Письмо', omaterial_project_id=%1").arg(m_wb->projectId)));
        const int letter = m_wb->db.scalar(QStringLiteral("SELECT MAX(omaterial_id) FROM omaterials")).toInt();
        QVERIFY(m_wb->chooseProjectAgain());
        const int a = section(QStringLiteral("A"));
        const int b = section(QStringLiteral("B"));
        const int one = contact(QStringLiteral("Первый"), {a});
        contact(QStringLiteral("Другой"), {b});
        // Writes the log row a mailer would write; the duplicate-key clause lets the call after
        // the loop overwrite the row the last loop pass left, since the log is not cleared before
        // it.
        const auto mailed = [&](int contactId, const char *status) {
            QVERIFY(
                m_wb->db.exec(QStringLiteral("INSERT INTO oreglog SET orl_contact_id=%1, orl_material_id=%2, orl_status='%3', "
                                             "orl_datetime='2026-02-03 04:05:06' ON DUPLICATE KEY UPDATE orl_status='%3'")
                                  .arg(contactId)
                                  .arg(letter)
                                  .arg(QLatin1String(status))));
        };
        // One scripted end: the exit code, what the mailer printed, and how the message must
        // begin; an empty meaning means no message at all.
        struct End {
            int code;
            QString output, meaning;
        };
        const QList<End> ends{
            {0, QStringLiteral("DAVireza: разослано 1 из 1\n"), QString()},
            {2, QStringLiteral("DAVireza: ожидаются пять чисел\n"),
             QStringLiteral("Рассылка не выполнена: программе рассылки переданы неверные параметры.")},
            {3, QString(), QStringLiteral("Рассылка не выполнена: письмо или раздел контактов не относятся к проекту.")},
            {4,
             QStringLiteral(
                 "DAVireza: письмо отправлено, но не записано в журнал рассылки: контакт %1 \"Первый\" <a@b.example>\n")
                 .arg(one),
             QStringLiteral("Рассылка остановлена: письмо отправлено, но не записано в журнал рассылки.")},
            // A code the mailer does not define is told by its number; only
            // an end by a signal (-1) is a crash.
            {7, QStringLiteral("DAVireza: непредвиденная ошибка\n"), QStringLiteral("Программа рассылки завершилась с кодом 7.")},
            {-1, QString(), QStringLiteral("Программа рассылки завершилась аварийно.")}};
        open(QStringLiteral("A"));
        for (const End &e : ends) {
            // Each pass clears the log and refills the list, so the contact starts out new.
            m_wb->db.exec(QStringLiteral("DELETE FROM oreglog"));
            m_view->relist();
            QCOMPARE(listed(), QStringList{"|Первый"});
            p.messages.clear();
            m_view->N15->trigger();
            mailed(one, e.code == 0 ? "1" : "2");
            // Writing the log row alone does not refresh the list; only the mailer's end does, in
            // the next line.
            QCOMPARE(listed(), QStringList{"|Первый"});
            // The pass ends the process started last, the one its launch began.
            p.end(p.started.size() - 1, e.code, e.output);
            QCOMPARE(listed(), QStringList{e.code == 0 ? "Разослано (2026-02-03 04:05:06)|Первый"
                                                       : "Была ошибка (2026-02-03 04:05:06)|Первый"});
            if (e.meaning.isEmpty()) {
                QCOMPARE(p.messages, QStringList());
                continue;
            }
            QCOMPARE(p.messages.size(), 1);
            QVERIFY2(p.messages[0].startsWith(e.meaning), qPrintable(p.messages[0]));
            // The message must also carry the mailer's own output; for the code-3 and -1 passes it
            // is empty, and any message contains an empty text.
            QVERIFY2(p.messages[0].contains(e.output.trimmed()), qPrintable(p.messages[0]));
        }
        // Another section listed meanwhile: its list stays as it is.
        m_view->N14->trigger();
        // B is opened while the mailer for A still runs; when that mailer ends with code 1, B's
        // list is left alone, yet its message is still shown and B stays the current section.
        open(QStringLiteral("B"));
        QCOMPARE(listed(), QStringList{"|Другой"});
        mailed(one, "1");
        p.messages.clear();
        p.end(p.started.size() - 1, 1);
        QCOMPARE(listed(), QStringList{"|Другой"});
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(m_wb->ctx.CurrentContactSectionId(), b);
    }

    // The editor's fields hold a 40,000-character value whole and save it;
    // a contact another copy changed meanwhile is written over only after
    // asking; a value longer than its column is refused with the field named.
    void editorKeepsLongTextsAndGuardsTheRow()
    {
        ScriptedPrompt p;
        // The second connection plays another copy of the program changing the same contact.
        qv::test::SecondCopy other(m_wb->db);
        QVERIFY2(other.ok(), qPrintable(other.error()));
        const int a = section(QStringLiteral("A"));
        const int id = contact(QStringLiteral("Контакт"), {a});
        const QString where = QStringLiteral(" FROM contacts WHERE contact_id=") + QString::number(id);
        open(QStringLiteral("A"));
        m_view->lvContacts->setCurrentIndex(m_view->contactsModel->index(0, 2));
        m_view->lvContactsDblClick();
        QCOMPARE(m_view->pcContacts->currentIndex(), 1);
        auto &edit = m_view->edit;
        // Each value ends in a character different from the rest, so a value cut short anywhere
        // would show.
        const QString address = QString(39999, QLatin1Char('a')) + QLatin1Char('z');
        const QString company = QString(39999, QLatin1Char('c')) + QLatin1Char('!');
        edit.address->setText(address);
        edit.organization->setEditText(company);
        QCOMPARE(edit.address->text().size(), 40000);
        QCOMPARE(edit.organization->currentText(), company);
        QVERIFY(
            other.exec(QStringLiteral("UPDATE contacts SET contact_tel='их телефон' WHERE contact_id=") + QString::number(id)));

        // Answering no leaves the database as the other copy left it: their phone, no address. The
        // editor stays open with the typed text.
        p.answers = {false};
        edit.save->click();
        QCOMPARE(
            p.questions,
            QStringList{QStringLiteral(
                "Запись изменена в базе после того, как вы её открыли. Записать ваши изменения поверх?\n"
                "В другой копии программы изменено поле \"Телефоны (через запятую)\"; его значение в базе будет заменено значением из этого окна.")});
        QCOMPARE(m_wb->db.rows(QStringLiteral("SELECT contact_address, contact_tel") + where),
                 QStringList{QStringLiteral("|их телефон")});
        QCOMPARE(m_view->pcContacts->currentIndex(), 1);
        QCOMPARE(edit.address->text(), address);

        // Answering yes writes all fields from the window, so the phone the other copy set is
        // replaced by the window's empty value, and the editor returns to the list.
        p.answers = {true};
        edit.save->click();
        QCOMPARE(p.questions.size(), 2);
        QCOMPARE(m_wb->db.rows(QStringLiteral("SELECT CHAR_LENGTH(contact_address), contact_company=") + db::Sql(company)
                               + QStringLiteral(", contact_tel") + where),
                 QStringList{QStringLiteral("40000|1|")});
        QCOMPARE(m_view->pcContacts->currentIndex(), 0);
        QVERIFY(p.messages.isEmpty());

        // A new contact whose name does not fit: refused, nothing written.
        m_view->pcContacts->setCurrentIndex(2);
        auto &add = m_view->add;
        // 70,000 characters exceed the field's 65535-byte limit: the save is refused with a
        // message naming the field and the limit, no contact is added, and the text and the add
        // tab are kept.
        add.fio->setText(QString(70000, QLatin1Char('f')));
        add.tree->setState(add.tree->findItems(QStringLiteral("A"), Qt::MatchExactly).value(0), 2);
        add.save->click();
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.messages[0].contains(QStringLiteral("\"ФИО\"")) && p.messages[0].contains(QStringLiteral("65535 байт")),
                 qPrintable(p.messages[0]));
        QCOMPARE(m_wb->db.scalar(QStringLiteral("SELECT COUNT(*) FROM contacts")), QStringLiteral("1"));
        QCOMPARE(add.fio->text().size(), 70000);
        QCOMPARE(m_view->pcContacts->currentIndex(), 2);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, calling init before and
// cleanup after each test.
QTEST_MAIN(TestContactsView)
#include "tst_contactsview.moc"
