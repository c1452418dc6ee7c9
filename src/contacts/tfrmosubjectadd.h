#pragma once
// "Создание подраздела": the parent section and the name of a new contact
// section. The caller gives the sections and reads the two answers afterwards.
#include "controls/rowtree.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace qv::contacts {

class TfrmOSubjectAdd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOSubjectAdd(QWidget *parent = nullptr);

    // Set only when the user accepts; the parent's section id, 0 for the root.
    QString NewSubjectName;
    int ParentSubjectId = 0;

    // Lists the project's sections (rows of their table) under "Корневой
    // раздел", empties the name and forgets the last answers.
    void prepare(const std::vector<controls::TreeRow> &sections);

private:
    // "Создать подраздел".
    void Button1Click();

    QTreeWidget *trvOSubjects;
    QLineEdit *edtOsubjectName;
    QPushButton *Button1;
};

} // namespace qv::contacts
