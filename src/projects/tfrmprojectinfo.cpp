/*
 * The project data dialog gathers ten line edits into a ProjectData and writes it either as a new
 * projects row or as an update of one loaded row. The caller sets EditMode first; for "Edit" it
 * also calls editProject, which fills the edits and records the loaded values in m_loaded so that
 * db::SaveRow can compare the save against them. The save checks the required fields and column
 * lengths, then inserts or updates the row and refreshes the main window's project list and
 * current project. For a new project it also writes the seed rows, and the dialog accepts only
 * after every step succeeds.
 */
#include "projects/tfrmprojectinfo.h"
#include "controls/anylength.h"
#include "projects/projectchoice.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "mainview/mainview.h"
#include "db/database.h"
#include "db/query.h"

#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::projects {

using core::prompt;

TfrmProjectInfo::TfrmProjectInfo(core::AppContext &ctx, mainview::MainView *main, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_ctx(ctx), m_main(main)
{
    setObjectName(QStringLiteral("frmProjectInfo"));
    setWindowTitle(QStringLiteral("Общие данные проекта"));
    auto *layout = new QVBoxLayout(this);

    auto *header = new QLabel(QStringLiteral("Редактирование общих данных проекта"), this);
    QFont headerFont = header->font();
    headerFont.setBold(true);
    header->setFont(headerFont);
    header->setStyleSheet(QStringLiteral("background: white; padding: 8px;"));
    layout->addWidget(header);

    // Each edit is created with kNoMaxLength, so lengths are checked only at save by
    // db::FieldsFit, which names an overlong field by its caption from savedFields.
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(controls::kNoMaxLength);
        return e;
    };
    edtProjectName = edit("edtProjectName");
    edtURL = edit("edtURL");
    edtURL->setText(QStringLiteral("http://"));
    edtFIO = edit("edtFIO");
    edtEMail = edit("edtEMail");
    edtOrganization = edit("edtOrganization");
    edtTel = edit("edtTel");
    edtFAX = edit("edtFAX");
    edtCity = edit("edtCity");
    edtCountry = edit("edtCountry");
    edtAddress = edit("edtAddress");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Введите название проекта:"), edtProjectName);
    form->addRow(QStringLiteral("Адрес продвигаемого сайта:"), edtURL);
    form->addRow(QStringLiteral("ФИО владельца сайта:"), edtFIO);
    form->addRow(QStringLiteral("email администратора сайта:"), edtEMail);
    form->addRow(QStringLiteral("Организация:"), edtOrganization);
    auto *phones = new QHBoxLayout;
    phones->addWidget(edtTel);
    phones->addWidget(edtFAX);
    form->addRow(QStringLiteral("Тел, факс:"), phones);
    form->addRow(QStringLiteral("Город:"), edtCity);
    form->addRow(QStringLiteral("Страна:"), edtCountry);
    form->addRow(QStringLiteral("Адрес:"), edtAddress);
    layout->addLayout(form);

    btnProjectInfoSave = new QPushButton(QStringLiteral("Сохранить"), this);
    btnProjectInfoSave->setObjectName(QStringLiteral("btnProjectInfoSave"));
    // Enter in any field saves, as a click on the button does.
    btnProjectInfoSave->setDefault(true);
    QFont bold = btnProjectInfoSave->font();
    bold.setBold(true);
    btnProjectInfoSave->setFont(bold);
    layout->addWidget(btnProjectInfoSave, 0, Qt::AlignRight);
    connect(btnProjectInfoSave, &QPushButton::clicked, this, [this] { btnProjectInfoSaveClick(); });

    // The width is 460 and the height is the layout's hinted height; the size is then fixed.
    resize(460, sizeHint().height());
    setFixedSize(size());
}

ProjectData TfrmProjectInfo::fields() const
{
    ProjectData p;
    p.name = edtProjectName->text();
    p.url = edtURL->text();
    p.fio = edtFIO->text();
    p.email = edtEMail->text();
    p.company = edtOrganization->text();
    p.tel = edtTel->text();
    p.fax = edtFAX->text();
    p.city = edtCity->text();
    p.country = edtCountry->text();
    p.address = edtAddress->text();
    return p;
}

void TfrmProjectInfo::setFields(const ProjectData &p)
{
    edtProjectName->setText(p.name);
    edtURL->setText(p.url);
    edtFIO->setText(p.fio);
    edtEMail->setText(p.email);
    edtOrganization->setText(p.company);
    edtTel->setText(p.tel);
    edtFAX->setText(p.fax);
    edtCity->setText(p.city);
    edtCountry->setText(p.country);
    edtAddress->setText(p.address);
}

void TfrmProjectInfo::clearFields() { setFields(ProjectData()); }

void TfrmProjectInfo::editProject(int projectId, const ProjectData &loaded)
{
    setFields(loaded);
    EditMode = QStringLiteral("Edit");
    EditProjectId = projectId;
    // The fresh LoadedRow, keyed by project_id, is filled with exactly the column values the save
    // writes, so SaveRow compares the same columns on both sides.
    m_loaded = db::LoadedRow(QStringLiteral("projects"), QStringLiteral("project_id"), projectId);
    for (const db::FieldValue &f : savedFields(loaded))
        m_loaded.set(f.column, f.value);
}

QList<db::FieldValue> TfrmProjectInfo::savedFields(const ProjectData &p) const
{
    // Telephone and fax share one form row, so their captions carry a suffix that tells the two
    // apart in length messages.
    return {{QStringLiteral("project_name"), QStringLiteral("Введите название проекта:"), p.name},
            {QStringLiteral("project_url"), QStringLiteral("Адрес продвигаемого сайта:"), p.url},
            {QStringLiteral("project_address"), QStringLiteral("Адрес:"), p.address},
            {QStringLiteral("project_fio"), QStringLiteral("ФИО владельца сайта:"), p.fio},
            {QStringLiteral("project_email"), QStringLiteral("email администратора сайта:"), p.email},
            {QStringLiteral("project_company"), QStringLiteral("Организация:"), p.company},
            {QStringLiteral("project_tel"), QStringLiteral("Тел, факс (телефон)"), p.tel},
            {QStringLiteral("project_fax"), QStringLiteral("Тел, факс (факс)"), p.fax},
            {QStringLiteral("project_city"), QStringLiteral("Город:"), p.city},
            {QStringLiteral("project_country"), QStringLiteral("Страна:"), p.country}};
}

void TfrmProjectInfo::btnProjectInfoSaveClick()
{
    const ProjectData p = fields();
    if (p.url.isEmpty() || p.name.isEmpty()) {
        prompt().message(QStringLiteral("Вы не заполнили обязательные поля: URL сайта и/или название проекта"));
        return;
    }
    const bool adding = EditMode == QLatin1String("Add");
    // Any other EditMode, including an unset empty one, makes the click do nothing.
    if (!adding && EditMode != QLatin1String("Edit"))
        return;
    const QList<db::FieldValue> written = savedFields(p);
    if (!db::FieldsFit(QStringLiteral("projects"), written))
        return;

    int projectId = EditProjectId;
    if (adding) {
        bool failed = false;
        // A duplicate name is checked only when adding; a failed lookup ends the save with the
        // dialog still open.
        const auto existing = db::FirstRow(ProjectByNameSql(p.name), &failed);
        if (failed)
            return;
        if (existing) {
            prompt().message(QStringLiteral("Проект с таким именем уже есть в базе! Выберите другое имя!"));
            return;
        }
        if (db::ExecQuery(ProjectInsertSql(p)) != 0)
            return;
        // The new project's id is the connection's last insert id, narrowed to int.
        projectId = static_cast<int>(db::DbConnection().lastInsertId());
    } else {
        if (projectId <= 0)
            return;
        // Only over what the window loaded: a change made by another copy
        // meanwhile is written over only when the user says so.
        if (m_loaded.id() != projectId)
            m_loaded = db::LoadedRow();
        const QString sql = ProjectUpdateSql(p, projectId);
        // SaveRow runs the update through the lambda, where success means ExecQuery returned 0.
        // Gone shows the row-gone message, and any outcome but Saved leaves the dialog open.
        const db::SaveOutcome saved = db::SaveRow(m_loaded, written, [&sql] { return db::ExecQuery(sql) == 0; });
        if (saved == db::SaveOutcome::Gone)
            prompt().message(db::RowGoneMessage());
        if (saved != db::SaveOutcome::Saved)
            return;
    }

    // The list is refreshed and the project made current before seeding; if that fails, seeding is
    // not attempted.
    if (!showProject(projectId))
        return;
    // A non-positive id from lastInsertId leaves nothing to seed, so the dialog stays open.
    if (adding && (projectId <= 0 || !seedProject(projectId)))
        return;
    accept();
}

bool TfrmProjectInfo::showProject(int projectId)
{
    // Without a main view there is nothing to refresh, which counts as success.
    if (!m_main)
        return true;
    if (m_main->reloadProjects && !m_main->reloadProjects())
        return false;
    // indexOf gives -1 for an id not in the list, and the current selection is then left as it is.
    const int index = static_cast<int>(m_main->projectIds.indexOf(projectId));
    if (index > 0)
        m_main->cbProjects->setCurrentIndex(index);
    // The project choice makes the project shown current, once the edits
    // pending for the project left are settled.
    if (m_main->projects)
        m_main->projects->cbProjectsChange();
    else if (index > 0)
        m_ctx.setCurrentProjectId(projectId);
    return true;
}

bool TfrmProjectInfo::seedProject(int projectId)
{
    // The seeds carry the project's data as the server stored it.
    if (db::ExecQuery(ProjectByIdSql(projectId)) != 0)
        return false;
    ProjectData stored;
    {
        // The inner scope ends the QueryResult before the seed statements run on the same
        // connection.
        db::QueryResult result(db::DbConnection());
        if (const auto row = result.FetchRow())
            stored = ProjectFromRow(result, *row);
    }
    // Seeds run in order and stop at the first failing statement; those already run stay written.
    for (const QString &sql : ProjectSeedSql(projectId, stored)) {
        if (db::ExecQuery(sql) != 0)
            return false;
    }
    return true;
}

} // namespace qv::projects
