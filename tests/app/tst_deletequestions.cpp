// Every question whose Yes deletes has "Нет" as its default button: the
// program asks it as a deleting question, and the real box presses "Нет" on
// Enter.
#include "core/prompt.h"
#include "support/scriptedprompt.h"
#include "support/widgets.h"
#include "workbench/navigator_logic.h"
#include "workbench/workbenchfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace qv;
using qv::test::childNamed;
using qv::test::chooseAction;
using qv::test::chooseInDropDown;
using qv::test::click;
using qv::test::named;
using qv::test::ScriptedPrompt;
using qv::test::Workbench;

namespace {
QString asked(const QString &what, const QString &name)
{
    // The text of a deleting question as the program words it, the kind of thing, a colon, then
    // the name in double quotes: asked("фильтр", "Ф") gives Вы действительно хотите удалить
    // фильтр:"Ф"?
    return QStringLiteral("Вы действительно хотите удалить ") + what + QStringLiteral(":\"") + name + QStringLiteral("\"?");
}

// The node named `name` anywhere under the top node `top`, its branch built.
QTreeWidgetItem *nodeUnder(Workbench &w, int top, const QString &name)
{
    // Clicking the top node makes it current before its branch is expanded, so the rows under it
    // exist when the search below runs.
    QTreeWidgetItem *t = w.main->navigator->top(top);
    click(w, t);
    t->setExpanded(true);
    // The search covers the whole tree, so a node with the same name may turn up under another top
    // node.
    for (QTreeWidgetItem *n : w.main->trvFilters->findItems(name, Qt::MatchExactly | Qt::MatchRecursive)) {
        // Walks up the ancestors: a match counts only if its chain of parents reaches `t`.
        for (QTreeWidgetItem *p = n->parent(); p; p = p->parent()) {
            if (p == t)
                return n;
        }
    }
    // No match under `t`: each caller checks this with QVERIFY before clicking.
    return nullptr;
}
} // namespace

class TestDeleteQuestions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A project, a press release, a filter, a user section and a contact
    // section, each deleted from its menu item: the question is asked as a
    // deleting one, and "Нет" keeps the row.
    void everyDeleteAsksWithNoAsDefault()
    {
        Workbench w;
        // The fixture's database must be reachable; on failure the message is its own error text.
        QVERIFY2(w.db.ok(), qPrintable(w.db.error()));
        ScriptedPrompt p;
        // Every question is answered false, as "Нет" would be, so each delete below is declined
        // and its row must survive.
        p.onQuestion = [](const QString &) { return false; };
        const int pid = w.projectId;
        // A second project, so the closing check expects exactly two rows in projects after the
        // project's own delete is declined.
        w.db.exec(QStringLiteral("INSERT INTO projects SET project_name='Второй', project_url='http://b.example'"));
        w.db.exec(QStringLiteral("INSERT INTO fmaterials SET fmaterial_name='Пресс', fmaterial_project_id=%1").arg(pid));
        w.db.exec(QStringLiteral("INSERT INTO cfilters SET cfilter_name='Фильтр'"));
        w.db.exec(QStringLiteral("INSERT INTO cgroups SET cgroup_name='Раздел', cgroup_project_id=%1").arg(pid));
        w.db.exec(QStringLiteral("INSERT INTO osubjects SET osubject_name='Контакты', osubject_pid=0, osubject_project_id=%1")
                      .arg(pid));
        // The project list is filled again so the rows just inserted are offered before one is
        // chosen.
        w.main->fillProjects();
        // The drop-down index is the position of `pid` in projectIds; indexOf returns qsizetype,
        // hence the cast.
        QVERIFY(chooseInDropDown(w.main->cbProjects, static_cast<int>(w.main->projectIds.indexOf(pid))));
        QCOMPARE(w.ctx.CurrentProjectId(), pid);
        QStringList expected;

        chooseAction(named<QMenu>(w.main.get(), "pmProject"), "N23");
        expected << asked(QStringLiteral("проект"), QStringLiteral("Проект"));

        QTreeWidgetItem *rubric = w.main->navigator->top(workbench::TopForums);
        click(w, rubric);
        QVERIFY(rubric->childCount() > 0);
        // The first child of the forums node is the press release inserted above, as the check on
        // cbFMaterials confirms.
        click(w, rubric->child(0));
        QCOMPARE(w.main->cbFMaterials->currentText(), QStringLiteral("Пресс"));
        chooseAction(w.main->pmForums, "MenuItem3");
        expected << asked(QStringLiteral("пресс-релиз для форумов"), QStringLiteral("Пресс"));

        // The filter and the user section are both looked up under the catalogs node.
        QTreeWidgetItem *filter = nodeUnder(w, workbench::TopCatalogs, QStringLiteral("Фильтр"));
        QVERIFY(filter);
        click(w, filter);
        test::chooseAction(w.main->pmFilter, "N35");
        expected << asked(QStringLiteral("фильтр"), QStringLiteral("Фильтр"));

        QTreeWidgetItem *section = nodeUnder(w, workbench::TopCatalogs, QStringLiteral("Раздел"));
        QVERIFY(section);
        click(w, section);
        test::chooseAction(w.main->pmGroups, "N39");
        expected << asked(QStringLiteral("раздел"), QStringLiteral("Раздел"));

        QTreeWidgetItem *contacts = nodeUnder(w, workbench::TopContacts, QStringLiteral("Контакты"));
        QVERIFY(contacts);
        click(w, contacts);
        test::chooseAction(w.main->pmContacts, "N21");
        // The contact section is also asked about as a "раздел".
        expected << asked(QStringLiteral("раздел"), QStringLiteral("Контакты"));

        // `questions` holds every question asked and `deleteQuestions` those asked as deleting
        // ones; both equal to `expected` means all five went through the deleting form, in this
        // order.
        QCOMPARE(p.questions, expected);
        QCOMPARE(p.deleteQuestions, expected);
        for (const char *table : {"projects", "fmaterials", "cfilters", "cgroups", "osubjects"})
            QVERIFY2(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt() > 0, table);
        // scalar returns the count as text, hence the comparison with "2".
        QCOMPARE(w.db.scalar(QStringLiteral("SELECT COUNT(*) FROM projects")), QStringLiteral("2"));
    }

    // The real box: "Нет" is the default button and Enter answers it; the
    // other questions keep Qt's default.
    void theRealBoxAnswersNoOnEnter()
    {
        // From here the test goes through core::prompt() with no scripted prompt set, which is the
        // real box the comment above names.
        core::setPrompt(nullptr);
        QString defaultText;
        auto pressEnter = [&defaultText] {
            // The box is modal and blocks the call below, so a timer queued beforehand fires
            // inside its event loop, records the default button's text and presses Return.
            QTimer::singleShot(50, [&defaultText] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                // No modal box is up yet: nothing is recorded and no key is pressed.
                if (!box)
                    return;
                defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
                QTest::keyClick(box, Qt::Key_Return);
            });
        };
        pressEnter();
        QVERIFY(!core::prompt().deleteQuestion(asked(QStringLiteral("фильтр"), QStringLiteral("Ф"))));
        // The expected text is whatever Qt labels a No button in a fresh box, so the check holds
        // under any loaded translation.
        QCOMPARE(defaultText, QMessageBox(QMessageBox::Question, {}, {}, QMessageBox::No).button(QMessageBox::No)->text());
        pressEnter();
        // The same Enter on an ordinary question must answer true, so its default is not "Нет".
        QVERIFY(core::prompt().question(QStringLiteral("Сохранить?")));
    }
};

QTEST_MAIN(TestDeleteQuestions)
#include "tst_deletequestions.moc"
