/*
 * Dialog that asks for the parent section and name of a new contact section. prepare fills the
 * tree under a fixed root item and clears the previous answers. The button checks both inputs and,
 * on acceptance, stores them in NewSubjectName and ParentSubjectId for the caller to read.
 */
#include "contacts/tfrmosubjectadd.h"
#include "controls/anylength.h"
#include "core/prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::contacts {

TfrmOSubjectAdd::TfrmOSubjectAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOSubjectAdd"));
    setWindowTitle(QStringLiteral("Создание подраздела"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Выберите родительский раздел нового подраздела:"), this));
    trvOSubjects = new QTreeWidget(this);
    trvOSubjects->setObjectName(QStringLiteral("trvOSubjects"));
    trvOSubjects->setHeaderHidden(true);
    v->addWidget(trvOSubjects, 1);
    v->addWidget(new QLabel(QStringLiteral("Введите название нового подраздела:"), this));
    edtOsubjectName = new QLineEdit(this);
    edtOsubjectName->setObjectName(QStringLiteral("edtOsubjectName"));
    // A pasted name stays whole: the caller checks it against its column.
    controls::AnyLength(edtOsubjectName);
    v->addWidget(edtOsubjectName);
    Button1 = new QPushButton(QStringLiteral("Создать подраздел"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    v->addWidget(Button1);
    resize(380, 420);
    connect(Button1, &QPushButton::clicked, this, &TfrmOSubjectAdd::Button1Click);
}

void TfrmOSubjectAdd::prepare(const std::vector<controls::TreeRow> &sections)
{
    trvOSubjects->clear();
    // The root item carries no UserRole data, so choosing it makes toInt() return 0, the id
    // reserved for the root.
    auto *root = new QTreeWidgetItem(QStringList{QStringLiteral("Корневой раздел")});
    trvOSubjects->addTopLevelItem(root);
    // The section rows go through PlanTreeRows and BuildRowTree, which place them under root using
    // the factory below. Each item stores its section id in UserRole for Button1Click to read.
    controls::BuildRowTree(trvOSubjects, root, controls::PlanTreeRows(sections), [](const controls::TreeRowNode &r) {
        auto *n = new QTreeWidgetItem(QStringList{r.name});
        n->setData(0, Qt::UserRole, r.id);
        return n;
    });
    root->setExpanded(true);
    edtOsubjectName->clear();
    NewSubjectName.clear();
    ParentSubjectId = 0;
}

void TfrmOSubjectAdd::Button1Click()
{
    // The name is checked trimmed but stored as typed, surrounding spaces included.
    const QString name = edtOsubjectName->text();
    if (name.trimmed().isEmpty()) {
        core::prompt().message(QStringLiteral("Вы не название подраздела!"));
        return;
    }
    const QTreeWidgetItem *parent = trvOSubjects->currentItem();
    // With no current item nothing is chosen, not even the root, so the user must click one.
    if (!parent) {
        core::prompt().message(QStringLiteral("Вы не выбрали родительский раздел для создания подраздела!"));
        return;
    }
    NewSubjectName = name;
    ParentSubjectId = parent->data(0, Qt::UserRole).toInt();
    accept();
}

} // namespace qv::contacts
