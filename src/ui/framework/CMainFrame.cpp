#include "ui/framework/CMainFrame.h"

#include "ui/framework/CMdiChildFrame.h"
#include "ui/framework/CQdArt.h"
#include "ui/framework/CView.h"
#include "ui/framework/CommandIds.h"
#include "core/shell/CProfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

namespace {
const char kCmdProperty[] = "qdCommandId";
// The menu table's text of an item whose text names a step.
const char kTableTextProperty[] = "qdTableText";
constexpr int kToolBarId = Cmd::ViewToolbar;
constexpr int kStatusBarId = Cmd::ViewStatusBar;
// X11 modifier state bits carried by every key event.
constexpr quint32 kX11LockMask = 0x02;
constexpr quint32 kX11NumLockMask = 0x10;
} // namespace

CMainFrame::CMainFrame(const CProfile& profile, CCmdTarget* appTarget)
    : m_profile(profile), m_pAppTarget(appTarget), m_pMdiArea(new QMdiArea(this)), m_pChildWatch(new QObject(this))
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(QString::fromLatin1(kAppTitle));
    setWindowIcon(CQdArt::Icon(2));
    setCentralWidget(m_pMdiArea);
    m_pMdiArea->setBackground(QColor(128, 128, 128));
    setAcceptDrops(true);
    resize(800, 600);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] { SyncWithActiveChild(); });
    RegisterOwnCommands();
}

CMainFrame::~CMainFrame()
{
    if (qApp) qApp->removeEventFilter(this);
    // Child windows die after this body; they must not call back.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    delete m_pChildWatch;
}

bool CMainFrame::Create()
{
    BuildMenus();
    BuildAccelerators();
    if (!BuildToolBar(m_profile.GetInt("Options", "LargeToolBar", 0) != 0) || !BuildStatusBar()) return false;
    qApp->installEventFilter(this);
    SyncWithActiveChild();
    return true;
}

QAction* CMainFrame::MakeAction(int id, const QString& text, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setProperty(kCmdProperty, id);
    action->setStatusTip(QString::fromLatin1(PromptFor(id)));
    action->setWhatsThis(action->statusTip());
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_commandActions.push_back(action);
    return action;
}

void CMainFrame::RefreshWindowList(QMenu* popup)
{
    // The framework's list of open windows under the Window commands.
    for (QAction* action : popup->actions())
        if (action->property("qdWindowList").toBool()) delete action;
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList();
    if (windows.isEmpty()) return;
    QAction* separator = popup->addSeparator();
    separator->setProperty("qdWindowList", true);
    int n = 0;
    for (QMdiSubWindow* sub : windows) {
        ++n;
        const QString text = (n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) + sub->windowTitle();
        QAction* action = popup->addAction(text);
        action->setProperty("qdWindowList", true);
        action->setCheckable(true);
        action->setChecked(sub == m_pMdiArea->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(sub)] {
            if (window) m_pMdiArea->setActiveSubWindow(window);
        });
    }
}

void CMainFrame::BuildMenus()
{
    for (MenuKind kind : {MenuKind::Main, MenuKind::Index, MenuKind::Section}) {
        std::vector<QMenu*>& menus = m_menus[kind];
        QMenu* popup = nullptr;
        for (const MenuRow& row : MenuTable(kind)) {
            switch (row.kind) {
            case MenuRowKind::Popup:
                popup = new QMenu(QString::fromLatin1(row.text), this);
                menus.push_back(popup);
                connect(popup, &QMenu::aboutToShow, this, [this, popup, windows = row.text == std::string("&Window")] {
                    RefreshRecentFiles(popup);
                    if (windows) RefreshWindowList(popup);
                    UpdateCommandUI();
                });
                break;
            case MenuRowKind::Separator: popup->addSeparator(); break;
            case MenuRowKind::RecentFiles: {
                QAction* placeholder = popup->addAction(QString::fromLatin1(row.text));
                placeholder->setEnabled(false);
                placeholder->setProperty(kCmdProperty, row.id);
                placeholder->setStatusTip(QString::fromLatin1(row.prompt));
                m_recentSlots[popup] = {placeholder, {}};
                break;
            }
            case MenuRowKind::Item: {
                QAction* action = MakeAction(row.id, QString::fromLatin1(row.text), popup);
                action->setStatusTip(QString::fromLatin1(row.prompt));
                popup->addAction(action);
                break;
            }
            }
        }
    }
}

void CMainFrame::BuildAccelerators()
{
    // Menu items show their shortcut text only; these actions own the keys,
    // so one key never belongs to two menus at once.
    for (const AccelRow& row : AccelTable()) {
        QAction* action = MakeAction(row.id, QString(), this);
        action->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
    }
}

bool CMainFrame::BuildToolBar(bool large)
{
    m_bLargeButtons = large;
    m_pToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_pToolBar->setObjectName(QStringLiteral("toolbar%1").arg(kToolBarId));
    m_pToolBar->setMovable(false);
    m_pToolBar->setIconSize(CQdArt::ImageSize(large));
    int image = 0;
    for (int id : ToolbarSlots()) {
        if (id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        const QPixmap pixmap = CQdArt::ButtonImage(image++, large);
        if (pixmap.isNull()) return false;
        QAction* action = MakeAction(id, QString::fromLatin1(MenuTextFor(id)), m_pToolBar);
        action->setIcon(QIcon(pixmap));
        m_pToolBar->addAction(action);
        if (QWidget* button = m_pToolBar->widgetForAction(action)) button->setFixedSize(CQdArt::ButtonSize(large));
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    return image == CQdArt::kButtonCount;
}

bool CMainFrame::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusbar%1").arg(kStatusBarId));
    m_pMessage = new QLabel(QString::fromLatin1(kIdlePrompt), bar);
    bar->addWidget(m_pMessage, 1);
    for (const char* text : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(QString::fromLatin1(text), bar);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(pane->text()) + 10);
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
        m_indicators.push_back(pane);
    }
    return true;
}

void CMainFrame::RegisterOwnCommands()
{
    auto toggle = [this](int id, auto widget) {
        OnCommand(
            id, [widget] { widget()->setVisible(widget()->isHidden()); },
            [widget](CCmdUI& ui) { ui.SetCheck(!widget()->isHidden()); });
    };
    toggle(Cmd::ViewToolbar, [this]() -> QWidget* { return m_pToolBar; });
    toggle(Cmd::ViewStatusBar, [this]() -> QWidget* { return statusBar(); });
    OnCommand(Cmd::WindowCascade, [this] { m_pMdiArea->cascadeSubWindows(); });
    OnCommand(Cmd::WindowTile, [this] { m_pMdiArea->tileSubWindows(); });
    OnCommand(Cmd::WindowArrange, [this] { ArrangeIcons(); });
    OnCommand(Cmd::NextPane, [this] { m_pMdiArea->activateNextSubWindow(); });
    OnCommand(Cmd::PrevPane, [this] { m_pMdiArea->activatePreviousSubWindow(); });
}

void CMainFrame::ArrangeIcons()
{
    // Minimised windows line up along the bottom edge, left to right.
    int x = 0;
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList()) {
        if (!sub->isMinimized()) continue;
        sub->move(x, m_pMdiArea->viewport()->height() - sub->height());
        x += sub->width();
    }
}

void CMainFrame::AddChildFrame(CMdiChildFrame* frame)
{
    m_pMdiArea->addSubWindow(frame);
    connect(frame, &QObject::destroyed, m_pChildWatch, [this] { SyncWithActiveChild(); });
}

CMdiChildFrame* CMainFrame::ActiveChild() const
{
    auto* frame = qobject_cast<CMdiChildFrame*>(m_pMdiArea->currentSubWindow());
    return frame && frame->View()->GetDocument() ? frame : nullptr;
}

CView* CMainFrame::ActiveView() const
{
    CMdiChildFrame* frame = ActiveChild();
    return frame ? frame->View() : nullptr;
}

std::array<CCmdTarget*, 4> CMainFrame::Route() const
{
    CMdiChildFrame* frame = ActiveChild();
    return {frame ? frame->View() : nullptr, frame, const_cast<CMainFrame*>(this), m_pAppTarget};
}

bool CMainFrame::HandlesCommand(int id) const
{
    for (const CCmdTarget* target : Route())
        if (target && target->HasHandler(id)) return true;
    return false;
}

CCmdUI CMainFrame::QueryCommand(int id) const
{
    for (const CCmdTarget* target : Route()) {
        CCmdUI ui;
        if (target && target->OnUpdateCmdUI(id, ui)) return ui;
    }
    CCmdUI none;
    none.Enable(false);
    return none;
}

bool CMainFrame::RouteCommand(int id)
{
    bool handled = false;
    for (CCmdTarget* target : Route()) {
        CCmdUI ui;
        if (!target || !target->OnUpdateCmdUI(id, ui)) continue;
        handled = ui.m_bEnabled && target->OnCmdMsg(id);
        break;
    }
    UpdateCommandUI();
    return handled;
}

void CMainFrame::UpdateCommandUI()
{
    for (QAction* action : m_commandActions) {
        const CCmdUI ui = QueryCommand(action->property(kCmdProperty).toInt());
        action->setEnabled(ui.m_bEnabled);
        action->setCheckable(ui.m_bCheckable);
        if (ui.m_bCheckable) action->setChecked(ui.m_bChecked);
        // Only menu items carry a text; a named step replaces the table's
        // text before the tab, and the table's comes back without one.
        const bool named = action->property(kTableTextProperty).isValid();
        if (action->text().isEmpty() || (ui.m_strText.empty() && !named)) continue;
        if (!named) action->setProperty(kTableTextProperty, action->text());
        const QString table = action->property(kTableTextProperty).toString();
        const int tab = table.indexOf(QLatin1Char('\t'));
        const QString text = ui.m_strText.empty() ? table
                                                  : QString::fromLatin1(ui.m_strText) + (tab >= 0 ? table.mid(tab) : QString());
        if (action->text() != text) action->setText(text);
    }
}

void CMainFrame::SyncWithActiveChild()
{
    CMdiChildFrame* frame = ActiveChild();
    const MenuKind kind = frame ? frame->GetMenuKind() : MenuKind::Main;
    if (kind != m_currentMenu || menuBar()->actions().isEmpty()) {
        m_currentMenu = kind;
        menuBar()->clear();
        for (QMenu* menu : m_menus[kind]) menuBar()->addMenu(menu);
    }
    QString title = QString::fromLatin1(kAppTitle);
    if (frame && !frame->windowTitle().isEmpty()) title += QStringLiteral(" - ") + frame->windowTitle();
    setWindowTitle(title);
    UpdateCommandUI();
}

void CMainFrame::OnDocumentStateChanged() { SyncWithActiveChild(); }

void CMainFrame::SetRecentFiles(std::vector<std::string> files)
{
    m_recentFiles = std::move(files);
    for (auto& [menu, slot] : m_recentSlots) RefreshRecentFiles(menu);
}

void CMainFrame::RefreshRecentFiles(QMenu* menu)
{
    const auto it = m_recentSlots.find(menu);
    if (it == m_recentSlots.end()) return;
    auto& [placeholder, entries] = it->second;
    for (QAction* action : entries) {
        m_commandActions.erase(std::remove(m_commandActions.begin(), m_commandActions.end(), action),
                               m_commandActions.end());
        delete action;
    }
    entries.clear();
    const std::vector<std::string>& files = m_recentFiles;
    placeholder->setVisible(files.empty());
    for (size_t i = 0; i < files.size() && i < 4; ++i) {
        QString path = QString::fromStdString(files[i]);
        path.replace('&', QStringLiteral("&&"));
        QAction* action = MakeAction(Cmd::FileMru1 + static_cast<int>(i), QStringLiteral("&%1 %2").arg(i + 1).arg(path), menu);
        action->setStatusTip(placeholder->statusTip());
        menu->insertAction(placeholder, action);
        entries.push_back(action);
    }
}

QString CMainFrame::MessageText() const { return m_pMessage ? m_pMessage->text() : QString(); }

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (m_pMessage) m_pMessage->setText(tip.isEmpty() ? QString::fromLatin1(kIdlePrompt) : tip);
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        UpdateKeyIndicators(*static_cast<QKeyEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::UpdateKeyIndicators(const QKeyEvent& key)
{
    if (m_indicators.size() != 3) return;
    if (key.type() == QEvent::KeyPress && key.key() == Qt::Key_ScrollLock && !key.isAutoRepeat())
        m_bScrollLock = !m_bScrollLock;
    // The lock states travel in the native modifier bits on X11; other
    // platforms leave the panes as the last key left them.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const quint32 native = key.nativeModifiers();
        bool caps = native & kX11LockMask;
        bool num = native & kX11NumLockMask;
        // The bits describe the state before this key; a lock key flips it.
        if (key.type() == QEvent::KeyPress && key.key() == Qt::Key_CapsLock) caps = !caps;
        if (key.type() == QEvent::KeyPress && key.key() == Qt::Key_NumLock) num = !num;
        m_indicators[0]->setEnabled(caps);
        m_indicators[1]->setEnabled(num);
    }
    m_indicators[2]->setEnabled(m_bScrollLock);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_pCloseQuery && !m_pCloseQuery->QueryClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) emit fileDropped(url.toLocalFile().toStdString());
    event->acceptProposedAction();
}
