// The materials editor's forum press releases (tab 2).
#include "projects/tfrmprojectmaterials.h"
#include "projects/tfrmprojectmaterials_fields.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "mainview/mainview.h"
#include "db/database.h"
#include "db/query.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qv::projects {

using core::prompt;

// Builds tab 2 from the top down: first the header strip, then a FieldGrid that takes the message
// rows before the registration rows, because the grid lays out rows in call order. end() comes
// last so the spare height sits under the final row. Signals are wired only after every field
// exists and edtURL_8 already holds its preset text, so building the page marks nothing edited.
QWidget *TfrmProjectMaterials::buildForumPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(forumHeader(page));

    FieldGrid grid;
    addForumMessageFields(grid);
    addForumRegistrationFields(grid);
    grid.end();

    ScrollBox2 = scrollArea(page, QStringLiteral("ScrollBox2"), grid.content());
    v->addWidget(ScrollBox2, 1);
    connectForumFields();
    return page;
}

// Creates the press release list, the three header buttons and the help link as members, then
// hands them to headerStrip with the tab caption; false is passed here where the site header
// passes true.
QWidget *TfrmProjectMaterials::forumHeader(QWidget *page)
{
    cbFMaterials = new MaterialList;
    cbFMaterials->setObjectName(QStringLiteral("cbFMaterials"));
    FMaterialSave = stripButton(QStringLiteral("FMaterialSave"), QStringLiteral("Сохр. объявление"));
    btnFMaterialNew = stripButton(QStringLiteral("btnFMaterialNew"), QStringLiteral("Новое объявление"));
    btnFMaterialCopy = stripButton(QStringLiteral("btnFMaterialCopy"), QStringLiteral("Копия объявления"));
    Label5 = new LinkLabel(QStringLiteral("Справка и советы >>"));
    Label5->setObjectName(QStringLiteral("Label5"));
    return headerStrip(page, QStringLiteral("Объявления для форумов"), false, cbFMaterials,
                       {FMaterialSave, btnFMaterialNew, btnFMaterialCopy}, Label5);
}

void TfrmProjectMaterials::addForumMessageFields(FieldGrid &grid)
{
    // The title, the extra title and the message text each take a full-width row; none of them has
    // a limit, so no counter is made for them.
    edtTitle_8 = grid.line("edtTitle_8");
    grid.wide(QStringLiteral("Название темы:"), edtTitle_8);
    edtSTitle_8 = grid.line("edtSTitle_8");
    grid.wide(QStringLiteral("Доп. название темы:"), edtSTitle_8);
    memDescription_8 = grid.memo("memDescription_8");
    memDescription_8->setMinimumHeight(220);
    grid.wide(QStringLiteral("Текст объявления (сообщения для форума):"), memDescription_8);
}

void TfrmProjectMaterials::addForumRegistrationFields(FieldGrid &grid)
{
    auto *heading = new QLabel(QStringLiteral("Информация для регистрации на форуме:"), grid.content());
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid.across(heading);
    edtFIO_8 = grid.line("edtFIO_8");
    edtEMail_8 = grid.line("edtEMail_8");
    grid.pair(QStringLiteral("ФИО администратора"), edtFIO_8, QStringLiteral("Email админа:"), edtEMail_8);
    edtOrganization_8 = grid.line("edtOrganization_8");
    edtTel_8 = grid.line("edtTel_8");
    edtFAX_8 = grid.line("edtFAX_8");
    // Telephone and fax share the right-hand cell of one pair row through sideBySide, so the pair
    // still gets one widget on each side.
    grid.pair(QStringLiteral("Организация:"), edtOrganization_8, QStringLiteral("Телефон, факс:"),
              grid.sideBySide(edtTel_8, edtFAX_8));
    edtCity_8 = grid.line("edtCity_8");
    edtCountry_8 = grid.line("edtCountry_8");
    grid.pair(QStringLiteral("Город:"), edtCity_8, QStringLiteral("Страна:"), edtCountry_8);
    edtURL_8 = grid.line("edtURL_8");
    edtURL_8->setText(QStringLiteral("http://"));
    grid.wide(QStringLiteral("Адрес сайта:"), edtURL_8);
}

void TfrmProjectMaterials::connectForumFields()
{
    // Any change in the ten line fields or the message memo flags ForumTab as edited through
    // markEdited; the three buttons go to their click handlers.
    for (MaterialLineEdit *e : {edtTitle_8, edtSTitle_8, edtFIO_8, edtEMail_8, edtOrganization_8, edtTel_8, edtFAX_8, edtCity_8,
                                edtCountry_8, edtURL_8})
        connect(e, &QLineEdit::textChanged, this, [this] { markEdited(ForumTab); });
    connect(memDescription_8, &QPlainTextEdit::textChanged, this, [this] { markEdited(ForumTab); });
    connect(FMaterialSave, &QPushButton::clicked, this, [this] { FMaterialSaveClick(); });
    connect(btnFMaterialNew, &QPushButton::clicked, this, [this] { btnFMaterialNewClick(); });
    connect(btnFMaterialCopy, &QPushButton::clicked, this, [this] { btnFMaterialCopyClick(); });
}

// Collects the tab into a PressRelease: the line fields give their text as shown, while the memo
// gives storedText, with CR LF line breaks as in the stored column.
PressRelease TfrmProjectMaterials::pressReleaseFields() const
{
    PressRelease d;
    d.url = edtURL_8->text();
    d.fio = edtFIO_8->text();
    d.email = edtEMail_8->text();
    d.company = edtOrganization_8->text();
    d.tel = edtTel_8->text();
    d.fax = edtFAX_8->text();
    d.city = edtCity_8->text();
    d.country = edtCountry_8->text();
    d.title = edtTitle_8->text();
    d.stitle = edtSTitle_8->text();
    d.description = memDescription_8->storedText();
    return d;
}

// Each setter that changes a field fires textChanged and so reaches markEdited(ForumTab);
// pressReleaseDeleted clears the flag only after clearing. Text set this way is kept whole even
// past a field's limit.
void TfrmProjectMaterials::setPressReleaseFields(const PressRelease &d)
{
    edtURL_8->setText(d.url);
    edtFIO_8->setText(d.fio);
    edtEMail_8->setText(d.email);
    edtOrganization_8->setText(d.company);
    edtTel_8->setText(d.tel);
    edtFAX_8->setText(d.fax);
    edtCity_8->setText(d.city);
    edtCountry_8->setText(d.country);
    edtTitle_8->setText(d.title);
    edtSTitle_8->setText(d.stitle);
    memDescription_8->setStoredText(d.description);
}

// Clearing is a load of a default PressRelease, so it goes through the same setText and
// setStoredText path as a load.
void TfrmProjectMaterials::clearPressReleaseFields() { setPressReleaseFields(PressRelease()); }

// Loads the row whose id the list shows (0 when it shows none) into ForumTab, turns it into a
// PressRelease with PressReleaseFromRow and puts it on screen through setPressReleaseFields.
void TfrmProjectMaterials::cbFMaterialsChange()
{
    loadMaterial(ForumTab, MaterialKind::Forum, cbFMaterials->currentId(), PressReleaseFromRow,
                 [this](const PressRelease &d) { setPressReleaseFields(d); });
}

namespace {
// The captions of the fields that hold the columns of a save.
const QHash<QString, QString> &pressReleaseCaptions()
{
    // Maps each column to the caption of the field that holds it, so CaptionedFields names each
    // saved value as it appears on screen. The four name columns all point to the one name field,
    // and tel and fax to the shared telephone caption. The table is built once, on the first call.
    static const QHash<QString, QString> captions{
        {QStringLiteral("fmaterial_url"), QStringLiteral("Адрес сайта:")},
        {QStringLiteral("fmaterial_email"), QStringLiteral("Email админа:")},
        {QStringLiteral("fmaterial_company"), QStringLiteral("Организация:")},
        {QStringLiteral("fmaterial_tel"), QStringLiteral("Телефон, факс:")},
        {QStringLiteral("fmaterial_fax"), QStringLiteral("Телефон, факс:")},
        {QStringLiteral("fmaterial_city"), QStringLiteral("Город:")},
        {QStringLiteral("fmaterial_fio"), QStringLiteral("ФИО администратора")},
        {QStringLiteral("fmaterial_f"), QStringLiteral("ФИО администратора")},
        {QStringLiteral("fmaterial_i"), QStringLiteral("ФИО администратора")},
        {QStringLiteral("fmaterial_o"), QStringLiteral("ФИО администратора")},
        {QStringLiteral("fmaterial_country"), QStringLiteral("Страна:")},
        {QStringLiteral("fmaterial_title"), QStringLiteral("Название темы:")},
        {QStringLiteral("fmaterial_stitle"), QStringLiteral("Доп. название темы:")},
        {QStringLiteral("fmaterial_description"), QStringLiteral("Текст объявления (сообщения для форума):")}};
    return captions;
}
} // namespace

void TfrmProjectMaterials::FMaterialSaveClick()
{
    // d is read from the fields once; the update lambda borrows it by reference, and d outlives
    // the saveLoaded call that uses it. The statement is built from the loaded row's id and
    // project id.
    const PressRelease d = pressReleaseFields();
    saveLoaded(ForumTab, MaterialKind::Forum, CaptionedFields(PressReleaseColumns(d), pressReleaseCaptions()),
               [&d](const LoadedMaterial &l) { return PressReleaseUpdateSql(d, l.id, l.projectId); });
}

namespace {
// Appends a press release to the main window's list without changing the
// active one (an empty list stays without a choice).
void appendToMainList(mainview::MainView *main, const QString &name, int id)
{
    if (!main)
        return;
    QComboBox *list = main->cbFMaterials;
    // QComboBox makes the first item added to an empty list the current one, so the index is saved
    // and restored. With an empty list, shown is -1, addItem moves it to 0, and
    // setCurrentIndex(-1) puts it back; with the entry at 2 shown, the restore keeps 2.
    const int shown = list->currentIndex();
    list->addItem(name, id);
    list->setCurrentIndex(shown);
}

QString pressReleaseByName(const QString &name, int projectId) { return MaterialByNameSql(MaterialKind::Forum, name, projectId); }
} // namespace

void TfrmProjectMaterials::btnFMaterialNewClick()
{
    if (!projectChosen())
        return;
    // New: the insert statement needs the current project's data and yields no statement when
    // currentProjectData has none. The name goes into the main window's list without changing its
    // choice, and the tab then reloads through cbFMaterialsChange; replaces = ForumTab is set here
    // and not in the copy.
    createMaterial(NewMaterial{.caption = QStringLiteral("Создание нового объявления"),
                               .label = QStringLiteral("Введите название нового объявления:"),
                               .table = MaterialTable(MaterialKind::Forum),
                               .byNameSql = pressReleaseByName,
                               .taken = QStringLiteral("Объявление с таким названием уже существует! Придумайте другое название"),
                               .insertSql = [this](const QString &name, int projectId) -> std::optional<QString> {
                                   const auto project = currentProjectData();
                                   if (!project)
                                       return std::nullopt;
                                   return PressReleaseNewSql(name, projectId, *project);
                               },
                               .addToMain = [this](const QString &name, int id) { appendToMainList(m_main, name, id); },
                               .list = cbFMaterials,
                               .show = [this](int, int) { cbFMaterialsChange(); },
                               .replaces = ForumTab});
}

void TfrmProjectMaterials::btnFMaterialCopyClick()
{
    if (!projectChosen())
        return;
    // The copy carries the fields as they are: each must fit its column.
    if (!db::FieldsFit(QStringLiteral("fmaterials"),
                       CaptionedFields(PressReleaseColumns(pressReleaseFields()), pressReleaseCaptions())))
        return;
    // Copy: unlike New, it sets no replaces and shows the result through showCopy with the new
    // row's id and project id.
    createMaterial(
        NewMaterial{.caption = QStringLiteral("Создание копии пресс-релиза"),
                    .label = QStringLiteral("Введите название копии пресс-оелиза:"),
                    .table = MaterialTable(MaterialKind::Forum),
                    .byNameSql = pressReleaseByName,
                    .taken = QStringLiteral("Пресс-релиз с таким названием в данном проекте уже существует, нужно "
                                            "придумать другое описание!"),
                    .insertSql = [this](const QString &name, int projectId) -> std::optional<QString> {
                        // The statement takes the fields as pressReleaseFields reads them at the
                        // moment createMaterial asks for it.
                        return PressReleaseCopySql(name, projectId, pressReleaseFields());
                    },
                    .addToMain = [this](const QString &name, int id) { appendToMainList(m_main, name, id); },
                    .list = cbFMaterials,
                    .show = [this](int id, int projectId) { showCopy(ForumTab, MaterialKind::Forum, id, projectId); }});
}

void TfrmProjectMaterials::pressReleaseRenamed(int id, const QString &name)
{
    // indexOfId gives -1 for an id that is not in the list, and then the rename leaves the list
    // alone.
    const int index = cbFMaterials->indexOfId(id);
    if (index >= 0)
        cbFMaterials->setItemText(index, name);
}

void TfrmProjectMaterials::pressReleaseDeleted(int id)
{
    const int index = cbFMaterials->indexOfId(id);
    if (index >= 0)
        cbFMaterials->removeItem(index);
    // When another press release, or none, is loaded in the tab, only the list entry goes.
    if (m_loaded[ForumTab].id != id)
        return;
    // The tab showed the deleted row: its edits have nowhere to go.
    clearPressReleaseFields();
    // Clearing fires the change signals that mark the tab edited, so setEdited(false) comes after
    // both the clear and the reset of m_loaded.
    m_loaded[ForumTab] = LoadedMaterial();
    setEdited(ForumTab, false);
}

} // namespace qv::projects
