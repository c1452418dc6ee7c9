// The materials editor window: its tabs, the unsaved-edit prompt, the length
// counters, scrolling, the help links and the file-size button. The tabs' own
// loads, saves and new materials are in the files beside this one.
#include "projects/tfrmprojectmaterials.h"
#include "projects/softpage.h"
#include "projects/tfrmprojectmaterials_fields.h"
#include "core/appcontext.h"
#include "core/prompt.h"
#include "mainview/mainview.h"
#include "db/database.h"
#include "db/query.h"

#include <QCloseEvent>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace qv::projects {

using core::prompt;

namespace {
const char *const kSavePrompt = "Вы не сохранили редактирования материала. Сохранить редактирование?";
constexpr int kWheelStep = 20;
} // namespace

TfrmProjectMaterials::TfrmProjectMaterials(core::AppContext &ctx, mainview::MainView *main, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ctx(ctx), m_main(main)
{
    setObjectName(QStringLiteral("frmProjectMaterials"));
    setWindowTitle(QStringLiteral("Редактирование материалов проекта"));
    setFixedSize(700, 641);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcMaterials = new QTabWidget(this);
    pcMaterials->setObjectName(QStringLiteral("pcMaterials"));
    // The four captions, a point smaller than the window's text, stand on the
    // bar whole with the style's own margins: the window is as wide as they
    // need (700 at the least). The bar never scrolls: should a caption still
    // not fit, it is shortened ("…", its whole text in the tip) rather than a
    // tab hidden behind arrows.
    pcMaterials->setStyleSheet(QStringLiteral("QTabBar::tab { height: 27px; }"));
    QTabBar *tabs = pcMaterials->tabBar();
    QFont tabFont = tabs->font();
    if (tabFont.pointSizeF() > 8)
        tabFont.setPointSizeF(tabFont.pointSizeF() - 1);
    tabs->setFont(tabFont);
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideRight);
    tabs->setExpanding(false);
    layout->addWidget(pcMaterials);

    pcMaterials->addTab(buildSoftPage(), QStringLiteral("Софт описание"));
    pcMaterials->addTab(buildSitePage(), QStringLiteral("Описания сайта и объявления для досок объявлений"));
    pcMaterials->addTab(buildForumPage(), QStringLiteral("Объявления для форумов"));
    pcMaterials->addTab(buildLetterPage(), QStringLiteral("Письма для рассылок"));
    for (int i = 0; i < pcMaterials->count(); ++i)
        pcMaterials->setTabToolTip(i, pcMaterials->tabText(i));
    setFixedWidth(qMax(700, tabs->sizeHint().width() + 2 * pcMaterials->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)));
    setTab(SiteTab);

    connect(pcMaterials, &QTabWidget::currentChanged, this, [this] {
        if (!m_settingTab)
            pcMaterialsChange();
    });
    // Ctrl+Tab and Ctrl+Shift+Tab go round the tabs from wherever the focus is
    // in the window (a list box would keep the key to itself): after the last
    // tab comes the first, before the first the last.
    const auto stepTab = [this](int step) {
        const int count = pcMaterials->count();
        pcMaterials->setCurrentIndex((pcMaterials->currentIndex() + step + count) % count);
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this, [stepTab] { stepTab(1); });
    for (const QKeySequence &back :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)})
        connect(new QShortcut(back, this), &QShortcut::activated, this, [stepTab] { stepTab(-1); });
    cbCMaterials->onDropDown = [this] { return cbCMaterialsDropDown(); };
    cbFMaterials->onDropDown = [this] { return cbFMaterialsDropDown(); };
    cbOMaterials->onDropDown = [this] { return cbOMaterialsDropDown(); };
    connect(cbCMaterials, &QComboBox::activated, this, [this] { cbCMaterialsChange(); });
    connect(cbFMaterials, &QComboBox::activated, this, [this] { cbFMaterialsChange(); });
    connect(cbOMaterials, &QComboBox::activated, this, [this] { cbOMaterialsChange(); });
    connect(Label7, &LinkLabel::clicked, this, [this] { Label7Click(); });
    connect(Label5, &LinkLabel::clicked, this, [this] { Label5Click(); });
    connect(Label4, &LinkLabel::clicked, this, [this] { Label4Click(); });

    ScrollBox1->viewport()->installEventFilter(this);
    ScrollBox1->widget()->installEventFilter(this);
    ScrollBox2->viewport()->installEventFilter(this);
    ScrollBox5->viewport()->installEventFilter(this);
    FormCreate();
    connect(&m_ctx, &core::AppContext::currentProjectChanged, this, &TfrmProjectMaterials::followCurrentProject);
}

TfrmProjectMaterials::~TfrmProjectMaterials() = default;

void TfrmProjectMaterials::FormCreate()
{
    // The design texts put in while building are no edits.
    for (LoadedMaterial &l : m_loaded)
        l = LoadedMaterial();
    MaterialChanged = false;
    m_shownTab = pcMaterials->currentIndex();
}

QPushButton *TfrmProjectMaterials::stripButton(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    // 130 pixels, or what a longer bold caption needs.
    b->setFixedHeight(25);
    b->setMinimumWidth(130);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

QWidget *TfrmProjectMaterials::headerStrip(QWidget *page, const QString &title, bool boldTitle, MaterialList *list,
                                           const QList<QPushButton *> &buttons, LinkLabel *help)
{
    // Two rows, so that every caption and button is whole at the window's
    // fixed width: the title with its list, then the buttons and the help link.
    auto *strip = new QWidget(page);
    strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *rows = new QVBoxLayout(strip);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto *top = new QHBoxLayout;
    auto *caption = new QLabel(title, strip);
    if (boldTitle) {
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
    }
    top->addWidget(caption);
    list->setParent(strip);
    list->setFixedWidth(178);
    top->addWidget(list);
    top->addStretch(1);
    rows->addLayout(top);
    auto *bottom = new QHBoxLayout;
    for (QPushButton *b : buttons) {
        b->setParent(strip);
        bottom->addWidget(b);
    }
    help->setParent(strip);
    bottom->addWidget(help);
    bottom->addStretch(1);
    rows->addLayout(bottom);
    return strip;
}

QScrollArea *TfrmProjectMaterials::scrollArea(QWidget *page, const QString &name, QWidget *content)
{
    auto *area = new QScrollArea(page);
    area->setObjectName(name);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFocusPolicy(Qt::StrongFocus);
    area->setWidget(content);
    return area;
}

// ---- tabs and the prompt ----

void TfrmProjectMaterials::setTab(int index)
{
    m_settingTab = true;
    pcMaterials->setCurrentIndex(index);
    m_settingTab = false;
    m_shownTab = pcMaterials->currentIndex();
}

void TfrmProjectMaterials::showListedMaterial()
{
    const int tab = pcMaterials->currentIndex();
    if (tab < SoftTab || tab > LetterTab)
        return;
    const LoadedMaterial &l = m_loaded[static_cast<size_t>(tab)];
    const MaterialList *list = listOf(tab);
    // Edits pending on the tab are shown as they are.
    if (hasEdits(tab))
        return;
    if (l.isLoaded() && l.projectId == m_ctx.CurrentProjectId() && (!list || list->currentId() == l.id))
        return;
    const int activeId = m_ctx.CurrentMaterialId();
    const QString activeName = m_ctx.CurrentMaterialName();
    loadTab(tab);
    m_ctx.setCurrentMaterialId(activeId);
    m_ctx.setCurrentMaterialName(activeName);
}

void TfrmProjectMaterials::showEditor()
{
    show();
    raise();
    activateWindow();
}

void TfrmProjectMaterials::scrollToTop()
{
    ScrollBox1->verticalScrollBar()->setValue(0);
    ScrollBox2->verticalScrollBar()->setValue(0);
}

void TfrmProjectMaterials::focusPage()
{
    if (pcMaterials->currentIndex() == SiteTab)
        ScrollBox1->setFocus();
    else if (pcMaterials->currentIndex() == ForumTab)
        ScrollBox2->setFocus();
}

void TfrmProjectMaterials::markEdited(int tab) { setEdited(tab, true); }

void TfrmProjectMaterials::setEdited(int tab, bool edited)
{
    m_loaded[static_cast<size_t>(tab)].edited = edited;
    MaterialChanged = std::any_of(m_loaded.begin(), m_loaded.end(), [](const LoadedMaterial &l) { return l.edited; });
}

bool TfrmProjectMaterials::hasEdits(int tab) const
{
    return m_loaded.at(static_cast<size_t>(tab)).edited || (tab == SoftTab && m_ctx.DescriptionsChanged);
}

void TfrmProjectMaterials::dropEdits(int tab)
{
    setEdited(tab, false);
    if (tab == SoftTab)
        m_ctx.DescriptionsChanged = false;
}

MaterialList *TfrmProjectMaterials::listOf(int tab) const
{
    switch (tab) {
    case SiteTab: return cbCMaterials;
    case ForumTab: return cbFMaterials;
    case LetterTab: return cbOMaterials;
    default: return nullptr;
    }
}

void TfrmProjectMaterials::listMaterials(int tab, const QStringList &names, const QList<int> &ids)
{
    MaterialList *list = listOf(tab);
    if (!list)
        return;
    list->clear();
    for (qsizetype i = 0; i < names.size() && i < ids.size(); ++i)
        list->addItem(names[i], ids[i]);
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void TfrmProjectMaterials::selectMaterial(int tab, int id, const QString &name)
{
    MaterialList *list = listOf(tab);
    if (!list)
        return;
    int index = list->indexOfId(id);
    if (index < 0 && !name.isEmpty())
        index = list->findText(name, Qt::MatchExactly);
    list->setCurrentIndex(index);
}

void TfrmProjectMaterials::selectFirstMaterial(int tab)
{
    if (MaterialList *list = listOf(tab))
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

bool TfrmProjectMaterials::settleEdits(int tab)
{
    if (askAndSave({tab}))
        return true;
    // The edits stay, and so does the entry of the list they belong to.
    MaterialList *list = listOf(tab);
    const int index = list ? list->indexOfId(m_loaded[static_cast<size_t>(tab)].id) : -1;
    if (index >= 0) {
        const QSignalBlocker block(list);
        list->setCurrentIndex(index);
    }
    return false;
}

bool TfrmProjectMaterials::askAndSave(const QList<int> &tabs)
{
    QList<int> pending;
    for (int tab : tabs) {
        if (hasEdits(tab))
            pending << tab;
    }
    if (pending.isEmpty())
        return true;
    if (!prompt().question(QString::fromUtf8(kSavePrompt))) {
        for (int tab : pending)
            dropEdits(tab);
        return true;
    }
    // Each save runs on its own; one that is refused keeps its tab's edits
    // pending.
    bool saved = true;
    for (int tab : pending) {
        saveTab(tab);
        if (hasEdits(tab))
            saved = false;
    }
    return saved;
}

void TfrmProjectMaterials::saveTab(int tab)
{
    switch (tab) {
    case SoftTab: btnSmaterialSaveClick(); break;
    case SiteTab: btnCMaterialSaveClick(); break;
    case ForumTab: FMaterialSaveClick(); break;
    case LetterTab: btnMessageSaveClick(); break;
    default: break;
    }
}

void TfrmProjectMaterials::loadTab(int tab)
{
    switch (tab) {
    case SoftTab: cbSMaterialsChange(); break;
    case SiteTab: cbCMaterialsChange(); break;
    case ForumTab: cbFMaterialsChange(); break;
    case LetterTab: cbOMaterialsChange(); break;
    default: break;
    }
}

void TfrmProjectMaterials::pcMaterialsChange()
{
    const int left = m_shownTab;
    const int shown = pcMaterials->currentIndex();
    m_shownTab = shown;
    // The tab left is asked about its edits (the software page's description
    // texts alone are left for its language list's own question). A refused
    // save keeps them on that tab, pending.
    if (left >= SoftTab && left <= LetterTab && left != shown && m_loaded[static_cast<size_t>(left)].edited)
        askAndSave({left});
    scrollToTop();
    // A tab that holds edits shows them as they are; any other shows what
    // its list names, loaded afresh.
    if (shown >= SoftTab && shown <= LetterTab && !hasEdits(shown))
        loadTab(shown);
    focusPage();
}

bool TfrmProjectMaterials::FormCloseQuery()
{
    // The window only hides: edits whose save was refused stay on their tabs.
    askAndSave({SoftTab, SiteTab, ForumTab, LetterTab});
    return true;
}

void TfrmProjectMaterials::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TfrmProjectMaterials::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_centred && parentWidget()) {
        m_centred = true;
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
}

bool TfrmProjectMaterials::cbCMaterialsDropDown() { return settleEdits(SiteTab); }

bool TfrmProjectMaterials::cbFMaterialsDropDown() { return settleEdits(ForumTab); }

bool TfrmProjectMaterials::cbOMaterialsDropDown() { return settleEdits(LetterTab); }

bool TfrmProjectMaterials::confirmPendingEdits() { return askAndSave({SoftTab, SiteTab, ForumTab, LetterTab}); }

void TfrmProjectMaterials::followCurrentProject(int projectId)
{
    // Nothing of the project left stays: its rows, its fields, its lists (the
    // project choice fills them for the project now current).
    forgetProject();
    for (const int tab : {SiteTab, ForumTab, LetterTab})
        listMaterials(tab, {}, {});
    setWindowTitle(projectId > 0 && m_main
                       ? QStringLiteral("Материалы проекта:\"") + m_main->cbProjects->currentText() + QLatin1Char('"')
                       : QStringLiteral("Редактирование материалов проекта"));
}

void TfrmProjectMaterials::forgetProject()
{
    resetSoftPage();
    clearSiteFields();
    clearPressReleaseFields();
    clearLetterFields();
    for (QLabel *label : {lbTitle50_2, lbTitle100_2, lbTitle200_2, lbDescription100_2, lbDescription250_2, lbDescription500_2,
                          lbKeywords100_2, lbKeywords250_2, lbKeywords500_2})
        label->clear();
    // Nothing shown now belongs to a row.
    for (LoadedMaterial &l : m_loaded)
        l = LoadedMaterial();
    MaterialChanged = false;
    m_ctx.DescriptionsChanged = false;
}

bool TfrmProjectMaterials::projectChosen() const
{
    if (m_ctx.CurrentProjectId() > 0)
        return true;
    prompt().message(QStringLiteral("Для работы с программой нужно выбрать проект"));
    return false;
}

std::optional<QString> TfrmProjectMaterials::askName(const QString &caption, const QString &label) const
{
    const std::optional<QString> name = prompt().input(caption, label, QString());
    if (!name || name->isEmpty())
        return std::nullopt;
    return name;
}

void TfrmProjectMaterials::createMaterial(const NewMaterial &m)
{
    if (m.replaces >= 0 && !settleEdits(m.replaces))
        return;
    const auto name = askName(m.caption, m.label);
    if (!name)
        return;
    // A name too long for its column is refused with the prompt's field named.
    QString nameColumn = m.table;
    nameColumn.chop(1);
    if (!db::FieldsFit(m.table, {{nameColumn + QStringLiteral("_name"), m.label, *name}}))
        return;
    const int projectId = m_ctx.CurrentProjectId();
    bool failed = false;
    const auto existing = db::FirstRow(m.byNameSql(*name, projectId), &failed);
    if (failed)
        return;
    if (existing) {
        prompt().message(m.taken);
        return;
    }
    const std::optional<QString> insert = m.insertSql(*name, projectId);
    if (!insert || db::ExecQuery(*insert) != 0)
        return;
    const int id = static_cast<int>(db::DbConnection().lastInsertId());
    if (m.addToMain)
        m.addToMain(*name, id);
    m.list->addItem(*name, id);
    m.list->setCurrentIndex(m.list->count() - 1);
    m.show(id, projectId);
}

std::optional<ProjectData> TfrmProjectMaterials::currentProjectData() const
{
    if (db::ExecQuery(ProjectByIdSql(m_ctx.CurrentProjectId())) != 0)
        return std::nullopt;
    db::QueryResult result(db::DbConnection());
    ProjectData p;
    if (const auto row = result.FetchRow())
        p = ProjectFromRow(result, *row);
    return p;
}

// ---- counters ----

void TfrmProjectMaterials::counter(QLabel *label, int limit, int length, bool entered)
{
    markEdited(SiteTab);
    label->setText(entered ? EnteredCounterText(length) : RemainingCounterText(limit, length));
}

void TfrmProjectMaterials::edtTitle50_2Change() { counter(lbTitle50_2, 50, edtTitle50_2->countedLength(), false); }
void TfrmProjectMaterials::edtTitle100_2Change() { counter(lbTitle100_2, 100, edtTitle100_2->countedLength(), false); }
void TfrmProjectMaterials::edtTitle200_2Change() { counter(lbTitle200_2, 200, edtTitle200_2->countedLength(), false); }

void TfrmProjectMaterials::memDescription100_2Change()
{
    counter(lbDescription100_2, 100, memDescription100_2->countedLength(), false);
}

void TfrmProjectMaterials::memDescription250_2Change()
{
    counter(lbDescription250_2, 250, memDescription250_2->countedLength(), false);
}

void TfrmProjectMaterials::memDescription500_2Change()
{
    counter(lbDescription500_2, 500, memDescription500_2->countedLength(), false);
}

void TfrmProjectMaterials::memKeywords100_2Change() { counter(lbKeywords100_2, 100, memKeywords100_2->countedLength(), true); }

void TfrmProjectMaterials::memKeywords250_2Change() { counter(lbKeywords250_2, 250, memKeywords250_2->countedLength(), true); }

void TfrmProjectMaterials::memKeywords500_2Change() { counter(lbKeywords500_2, 500, memKeywords500_2->countedLength(), true); }

void TfrmProjectMaterials::memKeywords_2Change()
{
    markEdited(SiteTab);
    const QString text = memKeywords_2->storedText();
    // Each copy that changes a field runs that field's counter.
    for (MaterialMemo *m : {memKeywords500_2, memKeywords250_2, memKeywords100_2}) {
        if (m->storedText() != text)
            m->setStoredText(text);
    }
}

// ---- scrolling ----

void TfrmProjectMaterials::ScrollBox1MouseWheel(int delta)
{
    QScrollBar *bar = ScrollBox1->verticalScrollBar();
    bar->setValue(bar->value() + (delta > 0 ? -kWheelStep : kWheelStep));
}

void TfrmProjectMaterials::ScrollBox2MouseWheel(int delta)
{
    QScrollBar *bar = ScrollBox2->verticalScrollBar();
    bar->setValue(bar->value() + (delta > 0 ? -kWheelStep : kWheelStep));
}

void TfrmProjectMaterials::ScrollBox1Click() { setFocus(Qt::MouseFocusReason); }

bool TfrmProjectMaterials::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (watched == ScrollBox1->viewport()) {
            ScrollBox1MouseWheel(delta);
            return true;
        }
        if (watched == ScrollBox2->viewport()) {
            ScrollBox2MouseWheel(delta);
            return true;
        }
        // The letters' page does not scroll by the wheel.
        if (watched == ScrollBox5->viewport())
            return true;
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == ScrollBox1->viewport() || watched == ScrollBox1->widget()))
        ScrollBox1Click();
    return QWidget::eventFilter(watched, event);
}

// ---- help links and the file size ----

void TfrmProjectMaterials::openHelp(const QString &board)
{
    // The support forum lives on the maker's site unless configured apart.
    const QString host = m_ctx.hostSetting(QStringLiteral("forum"), m_ctx.makerUrl().toString());
    prompt().openUrl(QUrl(host + QStringLiteral("/index.php?board=") + board));
}

void TfrmProjectMaterials::Label7Click() { openHelp(QStringLiteral("8.0")); }
void TfrmProjectMaterials::Label5Click() { openHelp(QStringLiteral("9.0")); }
void TfrmProjectMaterials::Label4Click() { openHelp(QStringLiteral("11.0")); }

void TfrmProjectMaterials::Button3Click()
{
    const QString name = prompt().openFileName(QString(), QString(), QString());
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        prompt().message(QStringLiteral("Cannot open file \"%1\". %2").arg(name, file.errorString()), core::MessageIcon::Error);
        return;
    }
    const qint64 size = file.size();
    file.close();
    soft->edtBSize1->setText(QString::number(size));
}

void TfrmProjectMaterials::saveLoaded(int tab, MaterialKind kind, const QList<db::FieldValue> &fields,
                                      const std::function<QString(const LoadedMaterial &)> &sql)
{
    if (!projectChosen())
        return;
    LoadedMaterial &l = m_loaded[static_cast<size_t>(tab)];
    // What the tab shows belongs to no row of the current project: nothing
    // to save it to, and the user is told so, edits kept on screen.
    if (!l.isLoaded() || l.projectId != m_ctx.CurrentProjectId()) {
        prompt().message(QStringLiteral("Материал не сохранён: на этой вкладке нет материала, загруженного для текущего проекта. "
                                        "Выберите материал в списке или создайте новый."));
        return;
    }
    setEdited(tab, false);
    auto keepEdits = [this, tab] { setEdited(tab, true); };
    if (!db::FieldsFit(MaterialTable(kind), fields))
        return keepEdits();
    const QString statement = sql(l);
    switch (db::SaveRow(l.row, fields, [&statement] { return db::ExecQuery(statement) == 0; })) {
    case db::SaveOutcome::Saved: return;
    case db::SaveOutcome::Gone: prompt().message(db::RowGoneMessage()); return keepEdits();
    case db::SaveOutcome::Declined:
    case db::SaveOutcome::Failed: return keepEdits();
    }
}

void TfrmProjectMaterials::showCopy(int tab, MaterialKind kind, int id, int projectId)
{
    LoadedMaterial &l = m_loaded[static_cast<size_t>(tab)];
    // The fields now belong to the copy; the flag stays as it was.
    l = LoadedMaterial{id, projectId, l.edited,
                       db::LoadedRow::read(MaterialTable(kind), MaterialPrefix(kind) + QStringLiteral("id"), id)};
}

} // namespace qv::projects
