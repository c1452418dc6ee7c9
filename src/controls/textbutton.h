#pragma once
// A tool bar's button that shows its caption alone, under the object name
// the windows and the tests find it by.
#include <QString>
#include <QToolButton>

namespace qv::controls {

inline QToolButton *textButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace qv::controls
