// The contact list at scale: 100,000 contacts in one section, mailing log rows
// of the active letter for half of them. Times the list fill through the
// contacts view (a click on the section's node) against streaming its two
// statements through the client library alone, and prints "contacts fill/raw
// ratio: X" last.
//
// Without --host it starts a private MariaDB server in a temporary folder the
// way the test fixture does (tests/fixture/mariadb.sh) and stops it at the end.
#include "app/tfrmmain.h"
#include "benchsupport.h"
#include "core/appcontext.h"
#include "db/database.h"
#include "db/query.h"
#include "projects/projectchoice.h"
#include "workbench/navigator.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTableView>
#include <QTreeWidget>
#include <cstdio>
#include <vector>

using namespace qv;
using bench::out;
using bench::run;

namespace {

// A project with a letter and a section of `n` contacts, half of them in the
// letter's mailing log.
bool createContacts(int n)
{
    bool ok =
        run(QStringLiteral("INSERT INTO projects SET project_id=1, project_name='Проект', project_url='http://site.example'"))
        && run(QStringLiteral("INSERT INTO omaterials SET omaterial_id=1, omaterial_name='Письмо', omaterial_project_id=1"))
        && run(QStringLiteral("INSERT INTO osubjects SET osubject_id=1, osubject_name='Раздел', osubject_project_id=1"));
    for (int from = 1; ok && from <= n; from += 2000) {
        QString contacts = QStringLiteral("INSERT INTO contacts (contact_id, contact_FIO, contact_company, contact_status, "
                                          "contact_department, contact_tel, contact_email, contact_address) VALUES ");
        QString links = QStringLiteral("INSERT INTO osubjects2contacts VALUES ");
        QString log = QStringLiteral("INSERT INTO oreglog (orl_contact_id, orl_material_id, orl_project_id, orl_subject_id, "
                                     "orl_datetime, orl_status) VALUES ");
        bool anyLog = false;
        for (int id = from; id < from + 2000 && id <= n; ++id) {
            const QString sep = id == from ? QString() : QStringLiteral(",");
            contacts += sep
                        + QStringLiteral("(%1,'Иванов Иван %1','ООО «Ромашка %1»','менеджер','отдел продаж','+7 495 000-%1',"
                                         "'user%1@mail.example','Москва, ул. Ленина, д. %1')")
                              .arg(id);
            links += sep + QStringLiteral("(1,%1)").arg(id);
            if (id % 2) {
                log +=
                    (anyLog ? QStringLiteral(",") : QString()) + QStringLiteral("(%1,1,1,1,'2026-01-02 03:04:05','1')").arg(id);
                anyLog = true;
            }
        }
        ok = run(contacts) && run(links) && (!anyLog || run(log));
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareDisplay();
    QApplication app(argc, argv);
    bench::Session session(QStringLiteral("Contact list benchmark"), QStringLiteral("contacts"), QStringLiteral("Contacts."),
                           100000);
    if (!session.open(app))
        return 1;
    const int n = session.count(2);
    if (session.createDatabase(QStringLiteral("qv_bench_ct")).isEmpty() || !createContacts(n))
        return 1;

    core::AppContext ctx;
    bench::ProgramFolder folder;
    folder.prepare(ctx);
    ctx.setCurrentUserId(0);
    app::TfrmMain main(ctx);
    main.fillProjects();
    main.cbProjects->setCurrentIndex(1);
    main.projects->cbProjectsChange();
    QTreeWidgetItem *top = main.navigator->top(workbench::TopContacts);
    top->setExpanded(true);
    QTreeWidgetItem *section = nullptr;
    for (int i = 0; i < top->childCount(); ++i) {
        if (workbench::Navigator::nodeId(top->child(i)).value_or(0) == 1)
            section = top->child(i);
    }
    if (!section) {
        std::fprintf(stderr, "no section node\n");
        return 1;
    }
    main.trvFilters->setCurrentItem(section);
    const QStringList statements{
        QStringLiteral("SELECT orl_contact_id, orl_status, orl_datetime FROM oreglog WHERE orl_material_id=1"),
        QStringLiteral("SELECT contact_id, contact_FIO, contact_company, contact_status, contact_department, contact_tel, "
                       "contact_email, contact_address FROM contacts, osubjects2contacts WHERE contacts.contact_id = "
                       "osubjects2contacts.s2o_contact_id AND osubjects2contacts.s2o_subject_id=1")};
    std::vector<qint64> fill, raw;
    for (int round = 0; round < 5; ++round) {
        raw.push_back(bench::streamRaw(statements));
        QElapsedTimer t;
        t.start();
        // The section's node clicked again, as a user lists it afresh.
        main.navigator->trvFiltersClick();
        fill.push_back(t.nsecsElapsed());
    }
    const auto *list = main.findChild<QTableView *>(QStringLiteral("lvContacts"));
    const int listed = list ? list->model()->rowCount() : 0;
    const double fillMs = bench::medianMs(fill), rawMs = bench::medianMs(raw);
    out(QStringLiteral("contacts listed: %1 of %2").arg(listed).arg(n));
    out(QStringLiteral("contact list fill: %1 ms (median of 5)").arg(fillMs, 0, 'f', 1));
    out(QStringLiteral("raw streaming of its two statements: %1 ms").arg(rawMs, 0, 'f', 1));
    session.close();
    out(QStringLiteral("contacts fill/raw ratio: %1").arg(fillMs / qMax(rawMs, 0.001), 0, 'f', 2));
    return listed == n ? 0 : 1;
}
