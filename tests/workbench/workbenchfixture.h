#pragma once
// A main window over a fresh seeded database with one chosen project, for the
// navigator and resource list tests. The maker's host points at a closed local
// port: nothing reaches the internet.
#include "core/appcontext.h"
#include "app/tfrmmain.h"
#include "workbench/navigator.h"
#include "workbench/resourcelist.h"
#include "workbench/resourcelist_logic.h"
#include "support/httpserver.h"
#include "support/testdb.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <memory>

namespace qv::test {

struct Workbench {
    TestDb db{TestDb::WithSeed};
    QTemporaryDir dir;
    core::AppContext ctx;
    std::unique_ptr<app::TfrmMain> main;
    int projectId = 0;

    Workbench()
    {
        ctx.AppDir = dir.path() + QLatin1Char('/');
        QFile ini(ctx.AppDir + QStringLiteral("config.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Hosts]\nmaker=http://127.0.0.1:" + QByteArray::number(closedLocalPort()) + "\n");
        ini.close();
        ctx.ConfigIni.open(ctx.configPath());
        main = std::make_unique<app::TfrmMain>(ctx);
        if (!db.ok())
            return;
        db.exec(QStringLiteral("INSERT INTO projects SET project_name='Проект', project_url='http://site.example'"));
        projectId = db.scalar(QStringLiteral("SELECT MAX(project_id) FROM projects")).toInt();
        main->fillProjects();
        main->cbProjects->setCurrentIndex(1);
        ctx.setCurrentProjectId(projectId);
    }

    QString makerStart() const { return ctx.makerUrl(QStringLiteral("/program3_start.php")).toString(); }
};

// The child of `n` with the text `text`, or null.
inline QTreeWidgetItem *childNamed(QTreeWidgetItem *n, const QString &text)
{
    for (int i = 0; n && i < n->childCount(); ++i) {
        if (n->child(i)->text(0) == text)
            return n->child(i);
    }
    return nullptr;
}

// The texts of a node's children, in order.
inline QStringList childTexts(const QTreeWidgetItem *n)
{
    QStringList out;
    for (int i = 0; n && i < n->childCount(); ++i)
        out << n->child(i)->text(0);
    return out;
}

// The refusal of a name longer than its column of 255 characters, by the
// field's caption (an input box's prompt).
inline QString tooLongName(const QString &label)
{
    return QStringLiteral("Текст в поле \"%1\" слишком длинный: база данных хранит в нём не больше 255 символов. "
                          "Сократите текст; ничего не записано.")
        .arg(label);
}

// Selects a navigator node the way a click does: a new current node runs its
// click with the change; on the current node Enter runs it again, as a click
// on it does.
inline void click(Workbench &w, QTreeWidgetItem *node)
{
    if (w.main->trvFilters->currentItem() != node)
        w.main->trvFilters->setCurrentItem(node);
    else
        QTest::keyClick(w.main->trvFilters, Qt::Key_Return);
}

// Chooses the project `projectId` (the fixture's by default) in the project
// list with the keyboard: the entry above it, then the arrow key, which runs
// the project choice.
inline bool chooseProject(Workbench &w, int projectId)
{
    QComboBox *cb = w.main->cbProjects;
    const int at = static_cast<int>(w.main->projectIds.indexOf(projectId));
    if (at <= 0)
        return false;
    cb->setCurrentIndex(at - 1);
    QTest::keyClick(cb, Qt::Key_Down);
    return cb->currentIndex() == at && w.ctx.CurrentProjectId() == projectId;
}

inline bool chooseProject(Workbench &w) { return chooseProject(w, w.projectId); }

// Opens the resource list's section menu (pmLvItems) as a right click on the
// list does; the menu, shown unless it holds nothing (Escape shuts it).
inline QMenu *openSectionMenu(Workbench &w)
{
    rightClickMenu(w.main->lvLinks->viewport(), QPoint(5, 5));
    return named<QMenu>(w.main.get(), "pmLvItems");
}

// The section items of that menu: every item after its header, each ticked
// where the selected resource is in the section.
inline QList<QAction *> sectionItems(const QMenu *menu)
{
    QList<QAction *> items = menu->actions();
    if (!items.isEmpty())
        items.removeFirst();
    return items;
}

// Adds another project and chooses it in the project list with the keys.
inline bool chooseAnotherProject(Workbench &w)
{
    w.db.exec(QStringLiteral("INSERT INTO projects SET project_name='Другой', project_url='http://other.example'"));
    const int other = w.db.scalar(QStringLiteral("SELECT MAX(project_id) FROM projects")).toInt();
    w.main->fillProjects();
    return chooseProject(w, other);
}

// A left click on the resource named `name` in the resource list; false when
// the list does not hold it.
inline bool clickResource(Workbench &w, const QString &name)
{
    workbench::ResourceList &list = *w.main->resources;
    QTableView *view = w.main->lvLinks;
    for (int r = 0; r < list.count(); ++r) {
        if (list.subItem(r, workbench::SubName) != name)
            continue;
        const QModelIndex index = view->model()->index(r, workbench::SubName);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        return list.selectedRow() == r;
    }
    return false;
}

} // namespace qv::test
