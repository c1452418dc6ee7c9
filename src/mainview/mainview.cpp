#include "mainview/mainview.h"

#include <QAction>
#include <QMenu>

namespace qv::mainview {

namespace {
QAction *addMenuItem(QMenu *menu, const QString &caption)
{
    auto *a = new QAction(menu);
    // Captions are keys: the raw text stays in the data, "&" shows as itself.
    a->setData(caption);
    if (caption == QLatin1String("-"))
        a->setSeparator(true);
    else
        a->setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    menu->addAction(a);
    return a;
}
} // namespace

QAction *AddFillMenuItem(MainView &main, const QString &name) { return addMenuItem(main.pmFill, name); }

QAction *AddWebMenuItem(MainView &main, const QString &caption) { return addMenuItem(main.pmWeb, caption); }

} // namespace qv::mainview
