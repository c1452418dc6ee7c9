/*
 * Links a search-check tool bar of engine toggle buttons to the main window's browser. A click on
 * an engine, or the pane's registrationCheckWanted signal, loads a site-restricted search for the
 * selected resource. The search runs only when the current kind has material in the current
 * project. A second button on the main web tool bar stores the browser's address as the discussion
 * of the active press release on the selected forum. The object is a child of the pane, so Qt
 * deletes it along with the pane.
 */
#include "workbench/registrationsearch.h"
#include "controls/textbutton.h"
#include "mainview/mainview.h"
#include "controls/browserview.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "db/query.h"
#include "db/upsert.h"
#include "workbench/browserpane.h"
#include "workbench/kindfacts.h"
#include "workbench/search_logic.h"

#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>

namespace qv::workbench {

namespace {
QToolButton *engineButton(QToolBar *bar, const char *name, const QString &caption)
{
    QToolButton *b = controls::textButton(bar, QString::fromLatin1(name), caption);
    // The buttons are checkable so that isChecked() tells SearchRegistration which engine to use.
    // Only releaseAllBut keeps them exclusive, since they are in no button group.
    b->setCheckable(true);
    bar->addWidget(b);
    return b;
}
} // namespace

RegistrationSearch::RegistrationSearch(mainview::MainView &main, core::AppContext &ctx, BrowserPane &pane, QToolBar *bar)
    : QObject(&pane), m_main(main), m_ctx(ctx), m_pane(pane)
{
    auto *caption = new QLabel(QStringLiteral("Проверить регистрацию используя >>"), bar);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    bar->addWidget(caption);
    tbYandex = engineButton(bar, "tbYandex", QStringLiteral("Yandex.ru"));
    tbRambler = engineButton(bar, "tbRambler", QStringLiteral("Rambler.ru"));
    tbGoogle = engineButton(bar, "tbGoogle", QStringLiteral("Google.ru"));
    tbYandex->setChecked(true);
    connect(tbYandex, &QToolButton::clicked, this, &RegistrationSearch::tbYandexClick);
    connect(tbRambler, &QToolButton::clicked, this, &RegistrationSearch::tbRamblerClick);
    connect(tbGoogle, &QToolButton::clicked, this, &RegistrationSearch::tbGoogleClick);

    // This button goes on the main window's web tool bar, not on `bar`.
    SpeedButton3 = new QToolButton(main.tbWeb);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("Сохр. адрес обсуждения объявления"));
    SpeedButton3->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // It is stored on the main view so that code holding only the main view can show or hide it.
    main.SpeedButton3 = SpeedButton3;
    // Shown by the navigator in the forums view only.
    main.tbWeb->addWidget(SpeedButton3)->setVisible(false);
    connect(SpeedButton3, &QToolButton::clicked, this, &RegistrationSearch::SpeedButton3Click);

    // A check the pane asks for uses whichever engine is down at that moment.
    connect(&pane, &BrowserPane::registrationCheckWanted, this, &RegistrationSearch::SearchRegistration);
}

void RegistrationSearch::releaseAllBut(QToolButton *kept)
{
    // Qt has already toggled the clicked button, so clicking the button that is down releases it,
    // and then no engine is down.
    for (QToolButton *b : {tbYandex, tbRambler, tbGoogle}) {
        if (b != kept)
            b->setChecked(false);
    }
}

void RegistrationSearch::tbYandexClick()
{
    releaseAllBut(tbYandex);
    SearchRegistration();
}

void RegistrationSearch::tbRamblerClick()
{
    releaseAllBut(tbRambler);
    SearchRegistration();
}

void RegistrationSearch::tbGoogleClick()
{
    releaseAllBut(tbGoogle);
    SearchRegistration();
}

void RegistrationSearch::tbAportClick()
{
    releaseAllBut(nullptr);
    SearchRegistration();
}

bool RegistrationSearch::projectHasActiveMaterial() const
{
    // The kind's material of the current project: for forums the press
    // release active in the main window, for the others any description.
    const KindFacts *k = kindFacts(m_ctx.CurrentKind());
    if (!k)
        return false;
    int release = 0;
    // For forums the search needs the active press release and passes its id; every other kind
    // passes release 0.
    if (k->kind == core::Kind::Forums) {
        const auto active = m_pane.activePressRelease();
        if (!active)
            return false;
        release = *active;
    }
    bool failed = false;
    // A failing query counts as no material, the same as an empty result.
    const auto row = db::FirstRow(SearchMaterialSql(*k, m_ctx.CurrentProjectId(), release), &failed);
    return !failed && row.has_value();
}

void RegistrationSearch::SearchRegistration()
{
    if (m_ctx.CurrentKind() == core::Kind::None || !projectHasActiveMaterial())
        return;
    const QString site = SearchedSite(m_ctx.ProjectUrl());
    const QString name = m_ctx.SelectedResourceName();
    QUrl address;
    // These tests are independent, so if several buttons were down the last one tested, Google,
    // would win. With none down, the address stays empty.
    if (tbYandex->isChecked())
        address = m_ctx.searchUrl(QStringLiteral("yandex"), YandexSearchPath(site, name));
    if (tbRambler->isChecked())
        address = m_ctx.searchUrl(QStringLiteral("rambler"), RamblerSearchPath(site, name));
    if (tbGoogle->isChecked())
        address = m_ctx.searchUrl(QStringLiteral("google_ru"), GoogleSearchPath(site, name));
    // The browser stops the page it is still loading before the new address is set.
    m_main.Web->stop();
    m_main.Web->setUrl(address);
}

void RegistrationSearch::SpeedButton3Click()
{
    const auto release = m_pane.activePressRelease();
    const int forum = m_ctx.SelectedResourceId();
    // The save needs all three: an active press release, a forum id above zero and the forums
    // kind.
    if (!release || forum <= 0 || m_ctx.CurrentKind() != core::Kind::Forums)
        return;
    // Only a web page is a discussion: never an empty or blank address, nor
    // a page of the program (its local pages, its page standing in for the
    // maker's unreachable site).
    const QUrl shown = m_main.Web->url();
    const QString scheme = shown.scheme().toLower();
    const auto *view = qobject_cast<const controls::BrowserView *>(m_main.Web);
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || shown.host().isEmpty()
        || (view && view->showsOfflinePage())) {
        core::prompt().message(QStringLiteral("Адрес обсуждения не сохранён: в браузере должна быть открыта страница "
                                              "обсуждения на форуме (адрес http:// или https://)."));
        return;
    }
    // toString() keeps the whole address, path and query included.
    const QString url = shown.toString();
    const KeyedWrite w = DiscussionWrite(*release, forum, url);
    // DiscussionWrite builds the parts from the release, forum and address, and db::Upsert takes
    // them as the table, condition, update and insert.
    db::Upsert(w.table, w.where, w.set, w.insert);
}

} // namespace qv::workbench
