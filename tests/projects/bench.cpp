/*
 * Sets up a test bench: a temporary AppDir whose config.ini points the maker host at a closed
 * local port, an AppContext read from that file, an optional main window, and the materials editor
 * and project data window registered in an AppWindows. The helpers insert project and material
 * rows through the shared connection and return lastInsertId(), and turn menus and combo boxes
 * into string lists for comparisons.
 */
#include "bench.h"
#include "projects/tfrmprojectinfo.h"
#include "projects/tfrmprojectmaterials.h"
#include "db/database.h"
#include "db/query.h"
#include "support/httpserver.h"
#include "support/widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>

namespace qv::test {

Bench::Bench(bool withMain)
{
    // No page of the maker's site is reached from a test.
    QFile config(dir.path() + QStringLiteral("/config.ini"));
    // If config.ini cannot be written, the context is still read from AppDir.
    if (config.open(QIODevice::WriteOnly))
        config.write("[Hosts]\nmaker=http://127.0.0.1:" + QByteArray::number(closedLocalPort()) + "\n");
    config.close();
    ctx.AppDir = dir.path() + QLatin1Char('/');
    ctx.readConfig();
    if (withMain)
        main = std::make_unique<app::TfrmMain>(ctx);
    // With withMain false, main.get() is null and both windows are built without a main window.
    editor = new projects::TfrmProjectMaterials(ctx, main.get(), main.get());
    info = new projects::TfrmProjectInfo(ctx, main.get(), main.get());
    windows.frmProjectMaterials = editor;
    windows.frmProjectInfo = info;
    if (main)
        main->attachWindows(&windows);
}

Bench::~Bench()
{
    // With a main window, the destructor leaves the lifetime of editor and info to the main
    // window; without one, it deletes them here.
    if (!main) {
        delete editor;
        delete info;
    }
}

int Bench::addProject(const QString &name, const QString &url)
{
    db::ExecQuery(QStringLiteral("INSERT INTO projects SET project_name=") + db::Sql(name) + QStringLiteral(", project_url=")
                  + db::Sql(url));
    // The id comes from the shared connection's last insert, right after the INSERT.
    const int id = static_cast<int>(db::DbConnection().lastInsertId());
    if (main)
        main->fillProjects();
    return id;
}

bool Bench::choose(int projectId)
{
    // Needs a main window. An id not in projectIds gives index -1.
    return chooseInDropDown(main->cbProjects, static_cast<int>(main->projectIds.indexOf(projectId)));
}

int Bench::addMaterial(const QString &table, const QString &name, int projectId, const QString &more)
{
    // The column prefix is the table name minus its last character plus '_', so "articles" gives
    // article_name and article_project_id.
    const QString prefix = table.left(table.size() - 1) + QLatin1Char('_');
    db::ExecQuery(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" SET ") + prefix + QStringLiteral("name=")
                  + db::Sql(name) + QStringLiteral(", ") + prefix + QStringLiteral("project_id=") + db::SqlInt(projectId)
                  + (more.isEmpty() ? QString() : QStringLiteral(", ") + more));
    return static_cast<int>(db::DbConnection().lastInsertId());
}

QStringList menuKeys(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->data().toString());
    return out;
}

QStringList menuTexts(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

QStringList comboItems(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace qv::test
