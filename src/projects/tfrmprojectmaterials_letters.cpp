// The materials editor's mailing letters (tab 3).
#include "projects/materialsnavigation.h"
#include "projects/tfrmprojectmaterials.h"
#include "projects/tfrmprojectmaterials_fields.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "mainview/mainview.h"
#include "db/database.h"
#include "db/query.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qv::projects {

using core::prompt;

// Tab 3 does not use FieldGrid: it is a plain column of caption, subject, caption and body, with
// the body given stretch 1 so it takes the height the scroll area offers. The subject and body
// have no limit, so no counter appears.
QWidget *TfrmProjectMaterials::buildLetterPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    cbOMaterials = new MaterialList;
    cbOMaterials->setObjectName(QStringLiteral("cbOMaterials"));
    btnMessageSave = stripButton(QStringLiteral("btnMessageSave"), QStringLiteral("Сохранить письмо"));
    btnOMaterialNew = stripButton(QStringLiteral("btnOMaterialNew"), QStringLiteral("Новое письмо"));
    Label4 = new LinkLabel(QStringLiteral("Справка и полезные советы по email рассылке >>"));
    Label4->setObjectName(QStringLiteral("Label4"));
    // The letter header has two buttons and the help link, with no copy button.
    v->addWidget(headerStrip(page, QStringLiteral("Письма:"), false, cbOMaterials, {btnMessageSave, btnOMaterialNew}, Label4));

    auto *content = new QWidget;
    auto *c = new QVBoxLayout(content);
    c->addWidget(new QLabel(QStringLiteral("Тема письма:"), content));
    edtSubject = new MaterialLineEdit(content);
    edtSubject->setObjectName(QStringLiteral("edtSubject"));
    c->addWidget(edtSubject);
    c->addWidget(new QLabel(QStringLiteral("Текст письма (в виде текста)"), content));
    memBody = new MaterialMemo(content);
    memBody->setObjectName(QStringLiteral("memBody"));
    c->addWidget(memBody, 1);

    ScrollBox5 = scrollArea(page, QStringLiteral("ScrollBox5"), content);
    v->addWidget(ScrollBox5, 1);

    // Connections come after the widgets exist; each edit of the subject or the body flags
    // LetterTab as edited.
    connect(edtSubject, &QLineEdit::textChanged, this, [this] { markEdited(LetterTab); });
    connect(memBody, &QPlainTextEdit::textChanged, this, [this] { markEdited(LetterTab); });
    connect(btnMessageSave, &QPushButton::clicked, this, [this] { btnMessageSaveClick(); });
    connect(btnOMaterialNew, &QPushButton::clicked, this, [this] { btnOMaterialNewClick(); });
    return page;
}

void TfrmProjectMaterials::clearLetterFields()
{
    edtSubject->clear();
    // The body is emptied through setStoredText, the same path a load takes.
    memBody->setStoredText(QString());
}

void TfrmProjectMaterials::cbOMaterialsChange()
{
    // The name is read from the list before the load; the shared context takes it as the current
    // material name only when loadMaterial reports success.
    const QString name = cbOMaterials->currentText();
    if (loadMaterial(LetterTab, MaterialKind::Letter, cbOMaterials->currentId(), LetterFromRow, [this](const Letter &d) {
            edtSubject->setText(d.subject);
            memBody->setStoredText(d.body);
        }))
        m_ctx.setCurrentMaterialName(name);
}

void TfrmProjectMaterials::btnMessageSaveClick()
{
    // The two captions are built once, on the first call, and name the subject and body columns
    // for CaptionedFields.
    static const QHash<QString, QString> captions{
        {QStringLiteral("omaterial_subject"), QStringLiteral("Тема письма:")},
        {QStringLiteral("omaterial_body_text"), QStringLiteral("Текст письма (в виде текста)")}};
    // The body is taken as storedText, with CR LF breaks; the update lambda borrows d, which
    // outlives the saveLoaded call.
    const Letter d{edtSubject->text(), memBody->storedText()};
    saveLoaded(LetterTab, MaterialKind::Letter, CaptionedFields(LetterColumns(d), captions),
               [&d](const LoadedMaterial &l) { return LetterUpdateSql(d, l.id, l.projectId); });
}

void TfrmProjectMaterials::btnOMaterialNewClick()
{
    if (!projectChosen())
        return;
    // New letter: the insert statement needs only the name and the project id, so it never yields
    // an empty optional, and the name check looks only at letters of the project.
    createMaterial(NewMaterial{
        .caption = QStringLiteral("Создание нового письма"),
        .label = QStringLiteral("Введите название письма:"),
        .table = MaterialTable(MaterialKind::Letter),
        .byNameSql = [](const QString &name, int projectId) { return MaterialByNameSql(MaterialKind::Letter, name, projectId); },
        .taken = QStringLiteral("Такое письмо для данного проекта есть, нужно придумать другое описание!"),
        .insertSql = [](const QString &name, int projectId) -> std::optional<QString> { return LetterNewSql(name, projectId); },
        // The new letter becomes the active one of the main window.
        .addToMain =
            [this](const QString &name, int id) {
                if (!m_main)
                    return;
                m_main->cbOMaterials->addItem(name, id);
                // count() - 1 is the index of the item just added; after that the main window's
                // materials editor, when one exists, reloads its letter tab from this choice.
                m_main->cbOMaterials->setCurrentIndex(m_main->cbOMaterials->count() - 1);
                if (m_main->materials)
                    m_main->materials->cbOMaterialsChange();
            },
        .list = cbOMaterials,
        .show = [this](int, int) { cbOMaterialsChange(); },
        .replaces = LetterTab});
}

} // namespace qv::projects
