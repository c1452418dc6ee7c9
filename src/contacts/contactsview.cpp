/*
 * Builds the contacts pages of the main window and answers the navigator's contacts branch.
 * buildPages puts a tab widget after pcMain in the right splitter, with the list at index 0, the
 * editor at 1 and the add page at 2. connectPages then wires their signals, so the widgets must
 * exist first. The branch's signals rebuild section nodes, list a section or add one. listSection
 * streams the active letter's mailing log, then the section's contacts, into ContactsModel, and
 * updates the status bar counts. Section rename and delete run from pmContacts through workbench's
 * NodeNaming with statements from contactsql.h, and a change of project clears everything shown
 * through forgetSection.
 */
#include "contacts/contactsview.h"
#include "contacts/contactsql.h"
#include "controls/anylength.h"
#include "mainview/mainview.h"
#include "contacts/tfrmemailconfig.h"
#include "contacts/tfrmosubjectadd.h"
#include "controls/elidedheader.h"
#include "controls/tmirztreeview.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "core/check.h"
#include "db/database.h"
#include "db/query.h"
#include "workbench/filtercommands.h"
#include "workbench/navigator.h"
#include "workbench/navigator_names.h"
#include "db/rawrows.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::contacts {

using core::prompt;
using workbench::Navigator;

namespace {
// Column captions indexed by model column: 0 is the mailing status, 1 to 7 come from Item::packed,
// 8 and 9 are never filled by cell(), and the last is IdColumn. The array is sized by Columns, so
// the texts must stay eleven.
const char *const kHeaders[ContactsModel::Columns] = {
    "Статус", "Организация",       "ФИО",           "Отдел",      "Должность", "Телефоны", "email",
    "Адрес",  "Внес пользователь", "Дата внесения", "ID Контакта"};
// A contact section's name: unique in the project, whatever its parent.
workbench::NodeNaming sectionNaming(int projectId)
{
    workbench::NodeNaming n;
    n.blank = QStringLiteral("Название раздела не должно быть пустым!");
    n.taken = QStringLiteral("Раздел с таким названием уже существует!");
    n.what = QStringLiteral("Раздел");
    n.table = QStringLiteral("osubjects");
    n.column = QStringLiteral("osubject_name");
    // The lambda copies projectId, so the naming outlives this call; N18Click replaces takenSql so
    // a rename does not clash with the section's own row.
    n.takenSql = [projectId](const QString &name) { return SectionByNameSql(name, projectId); };
    return n;
}
} // namespace

// Column 0 and IdColumn come from the item's own fields, 1 to 7 from the packed bytes, and
// anything else is empty. For column 3 the loop skips two zero bytes: with packed "A\0BB\0C\0…",
// from moves 0 → 2 → 5, end is 6, and the text is "C". `row` is not range-checked: callers pass
// rows below rowCount().
QString ContactsModel::cell(int row, int column) const
{
    const Item &item = m_items[row];
    if (column == 0)
        return item.status;
    if (column == IdColumn)
        return QString::number(item.id);
    if (column < 1 || column > 7)
        return {};
    qsizetype from = 0;
    for (int c = 1; c < column; ++c)
        from = item.packed.indexOf('\0', from) + 1;
    const qsizetype end = item.packed.indexOf('\0', from);
    return QString::fromUtf8(item.packed.constData() + from, end - from);
}

QVariant ContactsModel::data(const QModelIndex &index, int role) const
{
    // The tooltip gets the same text as the cell, so a value cut off by the narrow column can
    // still be read whole.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return cell(index.row(), index.column());
}

QVariant ContactsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal captions are given; the list hides its vertical header anyway.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns)
        return {};
    return QString::fromUtf8(kHeaders[section]);
}

void ContactsModel::reset(QVector<Item> items)
{
    // A full reset makes attached views drop their selection and ask for every cell again; the
    // vector is taken by value and moved in.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

// Parented to the main window's frame, so it is deleted with it. The pages are built first because
// the actions and connections below use their widgets.
ContactsView::ContactsView(mainview::MainView &main, core::AppContext &ctx) : QObject(main.frmMain), m_main(main), m_ctx(ctx)
{
    buildPages();
    N18 = main.pmContacts->addAction(QStringLiteral("Переименовать раздел ..."));
    N18->setObjectName(QStringLiteral("N18"));
    N21 = main.pmContacts->addAction(QStringLiteral("Удалить раздел ..."));
    N21->setObjectName(QStringLiteral("N21"));
    connect(N18, &QAction::triggered, this, &ContactsView::N18Click);
    connect(N21, &QAction::triggered, this, &ContactsView::N21Click);
    // No section of the project left stays shown.
    connect(&m_ctx, &core::AppContext::currentProjectChanged, this, &ContactsView::forgetSection);
    // Without a navigator the check returns here: the pages and the two section actions exist, but
    // the branch's signals stay unconnected.
    QV_CHECK(main.navigator, return);
    connect(main.navigator, &Navigator::contactsExpanded, this, &ContactsView::contactsExpanded);
    connect(main.navigator, &Navigator::contactsClicked, this, &ContactsView::contactsClick);
}

ContactsView::~ContactsView() = default;

void ContactsView::attachWindows(TfrmOSubjectAdd *subjectAdd, TfrmEmailConfig *emailConfig)
{
    // Either window may be null; addSubsection and tbEmailConfigClick then do nothing.
    m_subjectAdd = subjectAdd;
    m_emailConfig = emailConfig;
}

void ContactsView::buildPages()
{
    auto *pcContacts = new QTabWidget(m_main.splRight);
    pcContacts->setObjectName(QStringLiteral("pcContacts"));
    m_main.pcContacts = pcContacts;
    // Inserted right after pcMain and hidden; other code decides when it is shown. Tab indices 0,
    // 1 and 2 are relied on by pcContactsChange and btnContactSaveClick.
    m_main.splRight->insertWidget(m_main.splRight->indexOf(m_main.pcMain) + 1, pcContacts);
    pcContacts->hide();

    pcContacts->addTab(buildListPage(), QStringLiteral("Контакты"));
    // The edit page's tree name ends in an underscore; the add page's does not, matching the field
    // names nameContactFields gives.
    pcContacts->addTab(buildContactPage(edit, QStringLiteral("trvOSubjects_"), QStringLiteral("Сохранить редактирование"),
                                        QStringLiteral("Телефоны (через запятую):")),
                       QStringLiteral("Редактировать"));
    pcContacts->addTab(buildContactPage(add, QStringLiteral("trvOSubjects"), QStringLiteral("Сохранить новый контакт"),
                                        QStringLiteral("Телефоны (можно несколько через запятую):")),
                       QStringLiteral("Добавить контакт"));
    nameContactFields();
    connectPages();
}

QWidget *ContactsView::buildListPage()
{
    auto *listPage = new QWidget(m_main.pcContacts);
    auto *lv = new QVBoxLayout(listPage);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    lv->addWidget(buildMailingTools(listPage));
    lv->addWidget(buildContactList(listPage), 1);
    lv->addWidget(buildStatusPanels(listPage));
    return listPage;
}

QWidget *ContactsView::buildMailingTools(QWidget *listPage)
{
    // The main window's contacts toolbar is borrowed and reparented into this page, and the
    // mailing and settings buttons are added after its own items.
    QToolBar *bar = m_main.tbContacts;
    bar->setParent(listPage);
    bar->show();
    bar->addSeparator();
    tbDaVireza = new QToolButton(bar);
    tbDaVireza->setObjectName(QStringLiteral("tbDaVireza"));
    tbDaVireza->setText(QStringLiteral("Разослать по контактам"));
    tbDaVireza->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pmMailer = new QMenu(tbDaVireza);
    pmMailer->setObjectName(QStringLiteral("pmMailer"));
    N14 = pmMailer->addAction(QStringLiteral("Разослать по всем контактам раздела..."));
    N14->setObjectName(QStringLiteral("N14"));
    N15 = pmMailer->addAction(QStringLiteral("Разослать только  \"Неразосланным\" контактам раздела..."));
    N15->setObjectName(QStringLiteral("N15"));
    N32 = pmMailer->addAction(QStringLiteral("Наклейки для конвертов..."));
    N32->setObjectName(QStringLiteral("N32"));
    tbDaVireza->setMenu(pmMailer);
    // InstantPopup opens the menu on any click; the button has no action of its own, and the
    // mailing starts from N14 or N15.
    tbDaVireza->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(tbDaVireza);
    tbEmailConfig = new QToolButton(bar);
    tbEmailConfig->setObjectName(QStringLiteral("tbEmailConfig"));
    tbEmailConfig->setText(QStringLiteral("Настройка"));
    tbEmailConfig->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(tbEmailConfig);
    return bar;
}

QWidget *ContactsView::buildContactList(QWidget *listPage)
{
    // Single whole-row selection with no editing, so the current row alone tells which contact is
    // chosen. The fixed widths go to status, company, FIO and e-mail (column 6).
    lvContacts = new QTableView(listPage);
    lvContacts->setObjectName(QStringLiteral("lvContacts"));
    contactsModel = new ContactsModel(lvContacts);
    lvContacts->setModel(contactsModel);
    lvContacts->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvContacts->setSelectionMode(QAbstractItemView::SingleSelection);
    lvContacts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list and Ctrl+Tab reaches the tabs, instead of both
    // walking the cells of a list that selects whole rows.
    lvContacts->setTabKeyNavigation(false);
    lvContacts->setShowGrid(true);
    lvContacts->setWordWrap(false);
    lvContacts->verticalHeader()->hide();
    controls::ElideHeaderCaptions(lvContacts->horizontalHeader());
    lvContacts->horizontalHeader()->setHighlightSections(false);
    lvContacts->setColumnWidth(0, 130);
    lvContacts->setColumnWidth(1, 120);
    lvContacts->setColumnWidth(2, 80);
    lvContacts->setColumnWidth(6, 70);
    return lvContacts;
}

QWidget *ContactsView::buildStatusPanels(QWidget *listPage)
{
    sbContacts = new QStatusBar(listPage);
    sbContacts->setObjectName(QStringLiteral("sbContacts"));
    sbContacts->setSizeGripEnabled(false);
    for (const QString &text : {QStringLiteral("Контактов всего:"), QStringLiteral("Новых:"), QString()}) {
        auto *panel = new QLabel(text, sbContacts);
        sbContacts->addWidget(panel);
    }
    // showCounts finds the labels the same way and writes only the first two; the third keeps its
    // empty text.
    const QList<QLabel *> panels = sbContacts->findChildren<QLabel *>();
    const int widths[] = {150, 150, 50};
    for (int i = 0; i < panels.size() && i < 3; ++i)
        panels[i]->setMinimumWidth(widths[i]);
    return sbContacts;
}

QWidget *ContactsView::buildContactPage(Fields &f, const QString &treeName, const QString &saveCaption, const QString &telLabel)
{
    // The `line` lambda puts a caption in column 0 and the edit in column 1, then moves on a row.
    // After the seven fields r is 7: row 7 takes the spare height, the tree spans rows 1 to 7 of
    // column 2, and the save button spans row 8.
    auto *page = new QWidget(m_main.pcContacts);
    auto *g = new QGridLayout(page);
    int r = 0;
    auto line = [&](const QString &label) {
        auto *e = new QLineEdit(page);
        // The edits take any length; lengths are checked on save by db::FieldsFit against the
        // contacts table.
        e->setMaxLength(controls::kNoMaxLength);
        g->addWidget(new QLabel(label, page), r, 0);
        g->addWidget(e, r++, 1);
        return e;
    };
    f.fio = line(QStringLiteral("ФИО:"));
    f.organization = new QComboBox(page);
    f.organization->setEditable(true);
    f.organization->lineEdit()->setMaxLength(controls::kNoMaxLength);
    g->addWidget(new QLabel(QStringLiteral("Организация:"), page), r, 0);
    g->addWidget(f.organization, r++, 1);
    f.tel = line(telLabel);
    f.email = line(QStringLiteral("Email (можно несколько через запятую):"));
    f.address = line(QStringLiteral("Адрес:"));
    // The "Должность:" field is the one kept in `status`.
    f.status = line(QStringLiteral("Должность:"));
    f.department = line(QStringLiteral("Отдел:"));
    // The fields keep together at the top, labels beside them; the room
    // below them goes to the section tree on the right.
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    g->addWidget(new QLabel(QStringLiteral("Выберите разделы контакта:"), page), 0, 2);
    f.tree = new controls::TmirzTreeView(page);
    f.tree->setObjectName(treeName);
    f.tree->setHeaderHidden(true);
    f.tree->SetStateRecursion(true);
    g->addWidget(f.tree, 1, 2, r, 1);
    f.save = new QPushButton(saveCaption, page);
    g->addWidget(f.save, r + 1, 0, 1, 3);
    return page;
}

void ContactsView::nameContactFields()
{
    edit.save->setObjectName(QStringLiteral("btnContactSave_"));
    add.save->setObjectName(QStringLiteral("btnContactSave"));
    // Row i gives the edit-page name, then the add-page name, for the widget at position i of the
    // two lists below; all three must keep the same order of seven.
    const char *names[][2] = {{"edtFIO_", "edtFIO"},
                              {"cmbOrganization_", "cmbOrganization"},
                              {"edtTel_", "edtTel"},
                              {"edtEmail_", "edtEmail"},
                              {"edtAddress_", "edtAddress"},
                              {"edtStatus_", "edtStatus"},
                              {"edtDepartment_", "edtDepartment"}};
    const QList<QWidget *> editWidgets{edit.fio,     edit.organization, edit.tel,       edit.email,
                                       edit.address, edit.status,       edit.department};
    const QList<QWidget *> addWidgets{add.fio, add.organization, add.tel, add.email, add.address, add.status, add.department};
    for (int i = 0; i < 7; ++i) {
        editWidgets[i]->setObjectName(QLatin1String(names[i][0]));
        addWidgets[i]->setObjectName(QLatin1String(names[i][1]));
    }
}

void ContactsView::connectPages()
{
    // Every change of the tab prepares the tab it shows, once: a click on the
    // tab, the keys (Ctrl+Tab from the list among them) and the code that
    // moves it alike.
    connect(m_main.pcContacts, &QTabWidget::currentChanged, this, &ContactsView::pcContactsChange);
    // The current row's contact id, narrowed to the int the field holds; 0 when no row is current.
    connect(lvContacts->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        SelectedContactId = current.isValid() ? static_cast<int>(contactsModel->contactId(current.row())) : 0;
    });
    // A double click or Enter on a contact opens it for editing.
    connect(lvContacts, &QTableView::activated, this, &ContactsView::lvContactsDblClick);
    connect(edit.save, &QPushButton::clicked, this, &ContactsView::btnContactSaveClick);
    connect(add.save, &QPushButton::clicked, this, &ContactsView::btnContactSaveClick);
    connect(tbEmailConfig, &QToolButton::clicked, this, &ContactsView::tbEmailConfigClick);
    connect(N14, &QAction::triggered, this, &ContactsView::N14Click);
    connect(N15, &QAction::triggered, this, &ContactsView::N15Click);
    connect(N32, &QAction::triggered, this, &ContactsView::N32Click);
}

// ---- the navigator's branch ----

void ContactsView::contactsExpanded(QTreeWidgetItem *top)
{
    // The children are rebuilt from the table on each expansion, so sections added elsewhere
    // appear. The old nodes are deleted first; when the read fails, the branch stays empty.
    if (!top)
        return;
    qDeleteAll(top->takeChildren());
    const auto rows = ReadSections(m_ctx.CurrentProjectId());
    if (!rows)
        return;
    controls::BuildRowTree(
        m_main.trvFilters, top, controls::PlanTreeRows(*rows, QStringLiteral("Корзина1111")),
        [](const controls::TreeRowNode &r) { return Navigator::makeNode(r.name, 2, Navigator::ContactSectionNode, r.id); });
    // Inserted after the build so the add node is always the first child, which showNewSection
    // relies on.
    top->insertChild(0, Navigator::makeNode(QStringLiteral("Добавить подраздел"), 3, Navigator::AddContactSectionNode));
}

void ContactsView::hideBrowser()
{
    QWidget *panel = m_main.pnlBrowser;
    // -1 means no height is saved yet, so only the first hide records the panel's real height;
    // later hides would otherwise save 0.
    if (m_ctx.SavedBrowserHeight == -1)
        m_ctx.SavedBrowserHeight = panel->height();
    panel->setMaximumHeight(0);
}

void ContactsView::contactsClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // A click on the top node only brings the list tab forward. Any click in the branch hides the
    // browser panel.
    if (!node->parent())
        m_main.pcContacts->setCurrentIndex(0);
    hideBrowser();
    if (!node->parent())
        return;
    if (Navigator::nodeKind(node) == Navigator::AddContactSectionNode) {
        addSubsection();
        return;
    }
    // The list and counts are emptied before reading, so a failed read shows nothing rather than
    // the previous section.
    contactsModel->reset({});
    showCounts({});
    if (const auto id = Navigator::nodeId(node))
        listSection(*id);
}

void ContactsView::showCounts(std::optional<std::pair<int, int>> counts)
{
    const QList<QLabel *> panels = sbContacts->findChildren<QLabel *>();
    // Both count labels must exist; with fewer panels nothing is written.
    if (panels.size() < 2)
        return;
    // No list, no counts: the captions the panels start with.
    panels[0]->setText(counts ? QStringLiteral("Контактов Всего: ") + QString::number(counts->first)
                              : QStringLiteral("Контактов всего:"));
    panels[1]->setText(counts ? QStringLiteral("Контактов Новых: ") + QString::number(counts->second) : QStringLiteral("Новых:"));
}

void ContactsView::listSection(int sectionId)
{
    // The mailing statuses of the active letter, read once; none without one.
    // The letter is the one chosen in the main window for this project, not
    // whatever the editor loaded last.
    QHash<qint64, QString> statuses;
    // Set by activeLetter when its read fails, which is told apart from there being no active
    // letter.
    bool failed = false;
    QV_CHECK(m_main.activeLetter, return);
    const auto active = m_main.activeLetter(&failed);
    if (failed)
        return;
    if (active) {
        // Result columns of the log: 0 contact id, 1 status, 2 time. Any failure returns before
        // the section becomes current.
        if (db::ExecQuery(MailingLogSql(active->id)) != 0)
            return;
        db::RawRows log(db::DbConnection());
        const QString sentAt = QStringLiteral("Разослано ("), failedAt = QStringLiteral("Была ошибка (");
        while (log.next()) {
            const QByteArrayView status = log.bytes(1);
            QString text;
            if (status == "1")
                text = sentAt + log.text(2) + QLatin1Char(')');
            else if (status == "2")
                text = failedAt + log.text(2) + QLatin1Char(')');
            // Statuses other than "1" and "2" are stored as empty text, so those contacts count as
            // new. A later log row for the same contact replaces an earlier one.
            statuses.insert(log.integer(0), text);
        }
        if (log.failed())
            return;
    }
    // Made current once the log is read, before the contacts are, so a failed contacts read still
    // leaves this section current with an empty list.
    m_ctx.setCurrentContactSectionId(sectionId);
    QVector<ContactsModel::Item> items;
    int fresh = 0;
    // The join is streamed and each shown value decoded straight from the
    // client library's buffers: 100,000 contacts cost little more than the transfer.
    if (db::ExecQuery(SectionContactsSql(sectionId)) != 0)
        return;
    db::RawRows rows(db::DbConnection());
    // Cells by position in the list: company, FIO, department, position,
    // telephones, e-mail, address.
    constexpr int fromColumn[] = {2, 1, 4, 3, 5, 6, 7};
    while (rows.next()) {
        ContactsModel::Item item;
        item.id = rows.integer(0);
        item.status = statuses.value(item.id);
        // Starts at 7 for the seven zero bytes; with texts of 3, 5 and five empty ones, 15 bytes
        // are reserved and appended without growing.
        qsizetype size = 7;
        for (int c : fromColumn)
            size += rows.bytes(c).size();
        item.packed.reserve(size);
        for (int c : fromColumn) {
            const QByteArrayView v = rows.bytes(c);
            item.packed.append(v.data(), v.size());
            item.packed.append('\0');
        }
        if (item.status.isEmpty())
            ++fresh;
        items.append(std::move(item));
    }
    const bool ok = !rows.failed();
    // A stream that broke midway replaces nothing and leaves the list emptied by the caller.
    if (!ok)
        return;
    const int total = static_cast<int>(items.size());
    contactsModel->reset(std::move(items));
    // The reset leaves no current row, so no contact is selected.
    SelectedContactId = 0;
    showCounts(std::pair{total, fresh});
}

void ContactsView::relist()
{
    // Lists again only when the navigator's current node is a section; otherwise the list stays as
    // it is.
    QTreeWidgetItem *node = m_main.trvFilters->currentItem();
    if (Navigator::nodeKind(node) != Navigator::ContactSectionNode)
        return;
    if (const auto id = Navigator::nodeId(node))
        listSection(*id);
}

void ContactsView::forgetSection()
{
    // Clears the current section, the selection and the editor's loaded contact, so a save from
    // tab 1 is refused until a contact is loaded again.
    m_ctx.setCurrentContactSectionId(0);
    SelectedContactId = 0;
    m_loadedContactId = 0;
    contactsModel->reset({});
    showCounts({});
    m_main.pcContacts->setCurrentIndex(0);
}

void ContactsView::addSubsection()
{
    // The dialog gets the project's sections to choose a parent from. An empty NewSubjectName
    // means it was cancelled.
    if (!m_subjectAdd)
        return;
    const auto rows = ReadSections(m_ctx.CurrentProjectId());
    if (!rows)
        return;
    m_subjectAdd->prepare(*rows);
    prompt().exec(m_subjectAdd);
    const QString name = m_subjectAdd->NewSubjectName;
    if (name.isEmpty())
        return;
    workbench::NodeNaming naming = sectionNaming(m_ctx.CurrentProjectId());
    naming.label = QStringLiteral("Введите название нового подраздела:");
    const int parentId = m_subjectAdd->ParentSubjectId;
    // Captures by reference; WriteNodeName runs it before returning, while parentId is still
    // alive.
    naming.writeSql = [&](const QString &newName) { return SectionInsertSql(newName, m_ctx.CurrentProjectId(), parentId); };
    if (workbench::WriteNodeName(naming, name) != workbench::NameWrite::Written)
        return;
    // lastInsertId is read straight after the insert WriteNodeName made, before any other
    // statement can change it.
    showNewSection(name, static_cast<int>(db::DbConnection().lastInsertId()), parentId);
}

void ContactsView::showNewSection(const QString &name, int id, int parentId)
{
    Navigator *nav = m_main.navigator;
    QV_CHECK(nav, return);
    // No top node for contacts means the navigator has no such branch, and nothing is shown.
    QTreeWidgetItem *top = nav->top(workbench::TopContacts);
    if (!top)
        return;
    // The parent as the branch shows it: the top node for a root section,
    // else the first node of its section, as a build of the branch finds it.
    QTreeWidgetItem *parent = parentId == 0 ? top : nullptr;
    // Depth-first search that stops at the first section node with parentId; a matching node's own
    // children are not searched.
    std::function<void(QTreeWidgetItem *)> find = [&](QTreeWidgetItem *n) {
        for (int i = 0; !parent && i < n->childCount(); ++i) {
            QTreeWidgetItem *c = n->child(i);
            if (Navigator::nodeKind(c) == Navigator::ContactSectionNode && Navigator::nodeId(c) == parentId)
                parent = c;
            else
                find(c);
        }
    };
    if (!parent)
        find(top);
    // Clicking the top node brings the list tab forward, and the next expansion rebuilds the
    // branch with the new section.
    if (!parent || !top->isExpanded()) {
        // Not in the branch shown now: it shows when the branch is built again.
        nav->selectAndClick(top);
        return;
    }
    QTreeWidgetItem *node = Navigator::makeNode(name, 2, Navigator::ContactSectionNode, id);
    // Where the next build puts it: the newest root section first after
    // "Добавить подраздел", a subsection last under its parent.
    if (parent == top && name != QLatin1String("Корзина1111"))
        top->insertChild(Navigator::nodeKind(top->child(0)) == Navigator::AddContactSectionNode ? 1 : 0, node);
    else
        parent->addChild(node);
    // Opens each ancestor below the top node, which the check above already found expanded, so the
    // new node can be seen when selected.
    for (QTreeWidgetItem *a = parent; a && a != top; a = a->parent())
        a->setExpanded(true);
    nav->selectAndClick(node);
}

QTreeWidgetItem *ContactsView::selectedSectionNode() const
{
    // Only a node that stands for a section: not the top node, not the add node.
    QTreeWidgetItem *node = m_main.trvFilters->currentItem();
    // The id must be present, so callers can dereference nodeId at once.
    if (!node || !node->parent() || Navigator::nodeKind(node) != Navigator::ContactSectionNode || !Navigator::nodeId(node))
        return nullptr;
    return node;
}

void ContactsView::N18Click()
{
    QTreeWidgetItem *node = selectedSectionNode();
    QV_CHECK(m_main.navigator, return);
    if (!node)
        return;
    // Safe to dereference: selectedSectionNode returned only a node with an id.
    const int id = *Navigator::nodeId(node);
    workbench::NodeNaming naming = sectionNaming(m_ctx.CurrentProjectId());
    naming.caption = QStringLiteral("Переименование раздела");
    naming.label = QStringLiteral("Введите новое название раздела");
    // The section's own name in other letters is no other section's.
    naming.takenSql = [projectId = m_ctx.CurrentProjectId(), id](const QString &name) {
        return OtherSectionByNameSql(name, projectId, id);
    };
    naming.writeSql = [id](const QString &newName) { return SectionRenameSql(id, newName); };
    // A cancelled rename ends silently.
    naming.quietCancel = true;
    m_main.navigator->renameNode(node, naming);
}

void ContactsView::N21Click()
{
    QTreeWidgetItem *node = selectedSectionNode();
    if (!node)
        return;
    const int id = *Navigator::nodeId(node);
    // The question quotes the name the node shows.
    if (!prompt().deleteQuestion(QStringLiteral("Вы действительно хотите удалить раздел:\"") + node->text(0)
                                 + QStringLiteral("\"?")))
        return;
    // Subsections count as they are in the table now, added since the build too.
    bool failed = false;
    // failed tells a broken statement from a section with no subsection; only the first stops the
    // delete.
    const auto child = db::FirstRow(SubsectionSql(id), &failed);
    if (failed)
        return;
    if (child || node->childCount() > 0) {
        prompt().message(
            QStringLiteral("Удаление раздела невозможно, т.к. раздел содержит подразделы! Удалите сперва подразделы."));
        return;
    }
    if (db::ExecQuery(SectionDeleteSql(id)) != 0)
        return;
    // The listed section was the deleted one: the list, counts and ids are cleared before its node
    // goes.
    if (m_ctx.CurrentContactSectionId() == id)
        forgetSection();
    workbench::RemoveNavigatorNode(m_main, node);
}

} // namespace qv::contacts
