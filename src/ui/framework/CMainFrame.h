#pragma once
#include <QMainWindow>

#include "ui/framework/CCmdTarget.h"
#include "ui/framework/MenuTables.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class CMdiChildFrame;
class CProfile;
class CView;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

// Asked before the main window closes (the program's end).
class ICloseQuery {
public:
    virtual ~ICloseQuery() = default;
    virtual bool QueryClose() = 0;
};

// The main window: MDI area, the menu bar of the active kind of child
// window, the accelerators, the toolbar and the status bar. Commands from
// any of them are routed view -> child frame -> main frame -> application.
class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    CMainFrame(const CProfile& profile, CCmdTarget* appTarget);
    ~CMainFrame() override;

    // Builds menus, accelerators, toolbar (size from the profile) and
    // status bar; false when any of them cannot be made.
    bool Create();

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    void AddChildFrame(CMdiChildFrame* frame);
    CMdiChildFrame* ActiveChild() const;
    CView* ActiveView() const;

    // Routes a command; false when no target handles it or it is disabled.
    bool RouteCommand(int id);
    // The state of a command as its handler sees it; disabled when none.
    CCmdUI QueryCommand(int id) const;
    // True when a target on the route has a handler for `id`, enabled or not.
    bool HandlesCommand(int id) const;
    void UpdateCommandUI();

    MenuKind CurrentMenu() const { return m_currentMenu; }
    const std::vector<QMenu*>& Menus(MenuKind kind) const { return m_menus.at(kind); }
    QToolBar* ToolBar() const { return m_pToolBar; }
    bool HasLargeButtons() const { return m_bLargeButtons; }
    QString MessageText() const;
    // The CAP, NUM and SCRL panes in that order.
    std::vector<QLabel*> IndicatorPanes() const { return m_indicators; }

    void SetCloseQuery(ICloseQuery* query) { m_pCloseQuery = query; }
    // The recent-file entries shown in the File menus.
    void SetRecentFiles(std::vector<std::string> files);
    // Caption, menu bar and command states after a document change.
    void OnDocumentStateChanged();

signals:
    // A file dropped onto the window (a local path).
    void fileDropped(const std::string& path);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* MakeAction(int id, const QString& text, QObject* parent);
    void BuildMenus();
    // The targets a command travels: view, child frame, this, application.
    std::array<CCmdTarget*, 4> Route() const;
    void BuildAccelerators();
    void RefreshWindowList(QMenu* popup);
    bool BuildToolBar(bool large);
    bool BuildStatusBar();
    void RegisterOwnCommands();
    void SyncWithActiveChild();
    void RefreshRecentFiles(QMenu* menu);
    void ArrangeIcons();
    void UpdateKeyIndicators(const QKeyEvent& key);

    const CProfile& m_profile;
    ICloseQuery* m_pCloseQuery = nullptr;
    std::vector<std::string> m_recentFiles;
    CCmdTarget* m_pAppTarget;
    QMdiArea* m_pMdiArea;
    QObject* m_pChildWatch; // receives the child windows' last signals
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pMessage = nullptr;
    std::vector<QLabel*> m_indicators;
    bool m_bLargeButtons = false;
    bool m_bScrollLock = false;
    MenuKind m_currentMenu = MenuKind::Main;
    std::map<MenuKind, std::vector<QMenu*>> m_menus;
    // Per File menu: the grayed "Recent File" placeholder and the entries
    // currently shown before it.
    std::map<QMenu*, std::pair<QAction*, std::vector<QAction*>>> m_recentSlots;
    std::vector<QAction*> m_commandActions;
};
