// The current context announces each change of its values once, with the new
// value in place, and nothing when a value is set to what it holds; the check
// macro logs a failed condition with its place and runs its action.
#include "core/appcontext.h"
#include "core/check.h"

#include <QSignalSpy>
#include <QtTest>

using namespace qv;

namespace {
QStringList g_messages;

void keepMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg)
        g_messages << text;
}

// The value, or -1 when a failed check ran its action first.
int checkedDouble(const int *value)
{
    QV_CHECK(value, return -1);
    return *value * 2;
}
} // namespace

class TestAppContext : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachChangeIsAnnouncedOnce()
    {
        core::AppContext ctx;
        QSignalSpy project(&ctx, &core::AppContext::currentProjectChanged);
        QSignalSpy url(&ctx, &core::AppContext::projectUrlChanged);
        QSignalSpy kind(&ctx, &core::AppContext::currentKindChanged);
        QSignalSpy material(&ctx, &core::AppContext::currentMaterialChanged);
        QSignalSpy section(&ctx, &core::AppContext::currentContactSectionChanged);
        QSignalSpy resource(&ctx, &core::AppContext::selectedResourceChanged);
        QSignalSpy user(&ctx, &core::AppContext::currentUserChanged);

        // The listener finds the new value in place.
        int seenProject = -1;
        connect(&ctx, &core::AppContext::currentProjectChanged, this, [&] { seenProject = ctx.CurrentProjectId(); });
        ctx.setCurrentProjectId(7);
        QCOMPARE(project.size(), 1);
        QCOMPARE(project.first().first().toInt(), 7);
        QCOMPARE(seenProject, 7);
        ctx.setCurrentProjectId(7);
        ctx.setCurrentProjectId(0);
        QCOMPARE(project.size(), 2);
        QCOMPARE(ctx.CurrentProjectId(), 0);

        ctx.setProjectUrl(QStringLiteral("http://site.example"));
        ctx.setProjectUrl(QStringLiteral("http://site.example"));
        QCOMPARE(url.size(), 1);
        QCOMPARE(ctx.ProjectUrl(), QStringLiteral("http://site.example"));

        ctx.setCurrentKind(core::Kind::Forums);
        ctx.setCurrentKind(core::Kind::Forums);
        QCOMPARE(kind.size(), 1);
        QCOMPARE(kind.first().first().value<core::Kind>(), core::Kind::Forums);

        // The material's id and name each count.
        ctx.setCurrentMaterialName(QStringLiteral("Пресс 1"));
        ctx.setCurrentMaterialId(3);
        ctx.setCurrentMaterialId(3);
        ctx.setCurrentMaterialName(QStringLiteral("Пресс 1"));
        QCOMPARE(material.size(), 2);
        QCOMPARE(ctx.CurrentMaterialId(), 3);
        QCOMPARE(ctx.CurrentMaterialName(), QStringLiteral("Пресс 1"));

        ctx.setCurrentContactSectionId(5);
        ctx.setCurrentContactSectionId(5);
        QCOMPARE(section.size(), 1);

        // The selected resource changes with its id or its name.
        ctx.setSelectedResource(42, QStringLiteral("cat.example"));
        ctx.setSelectedResource(42, QStringLiteral("cat.example"));
        ctx.setSelectedResource(42, QStringLiteral("renamed.example"));
        QCOMPARE(resource.size(), 2);
        QCOMPARE(ctx.SelectedResourceName(), QStringLiteral("renamed.example"));

        // Nobody logged in, then the administrator (0), then nobody again.
        QVERIFY(!ctx.isAdministrator());
        ctx.setCurrentUserId(0);
        ctx.setCurrentUserId(0);
        QVERIFY(ctx.isAdministrator());
        ctx.setCurrentUserId(std::nullopt);
        QCOMPARE(user.size(), 2);
        QVERIFY(!ctx.CurrentUserId());
    }

    void aFailedCheckLogsAndRunsItsAction()
    {
        const int two = 2;
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        QCOMPARE(checkedDouble(&two), 4);
        qInstallMessageHandler(previous);
        QVERIFY(g_messages.isEmpty());
#ifdef QT_NO_DEBUG
        qInstallMessageHandler(keepMessage);
        const int result = checkedDouble(nullptr);
        qInstallMessageHandler(previous);
        QCOMPARE(result, -1);
        QCOMPARE(g_messages.size(), 1);
        QVERIFY2(g_messages[0].contains(QStringLiteral("\"value\""))
                     && g_messages[0].contains(QStringLiteral("tst_appcontext.cpp:")),
                 qPrintable(g_messages[0]));
#else
        QSKIP("A debug build stops at a failed check.");
#endif
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_appcontext.moc"
