#include "ui/framework/CMdiChildFrame.h"

#include "ui/framework/CDocManager.h"
#include "ui/framework/CDocTemplate.h"
#include "ui/framework/CQdArt.h"
#include "ui/framework/CView.h"
#include "ui/framework/CommandIds.h"

#include <QCloseEvent>
#include <QMdiArea>

CMdiChildFrame::CMdiChildFrame(CDocManager& manager, CDocTemplate& tmpl, CView* view)
    : m_manager(manager), m_pTemplate(&tmpl), m_pView(view)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
    // Icon 3 for test windows, 4 for section windows: the template's own id.
    setWindowIcon(CQdArt::Icon(tmpl.GetResourceId()));
    setFocusProxy(view);
    auto doc = [this]() { return m_pView->GetDocument(); };
    OnCommand(Cmd::FileClose, [this, doc] {
        if (doc()) m_manager.CloseDocument(*doc());
    });
    OnCommand(Cmd::FileSave, [this, doc] {
        if (doc()) m_manager.DoFileSave(*doc());
    });
    OnCommand(Cmd::FileSaveAs, [this, doc] {
        if (doc()) m_manager.DoSave(*doc(), true);
    });
}

MenuKind CMdiChildFrame::GetMenuKind() const { return m_pTemplate ? m_pTemplate->GetMenuKind() : MenuKind::Main; }

void CMdiChildFrame::ShowAndActivate()
{
    show();
    if (mdiArea()) mdiArea()->setActiveSubWindow(this);
    m_pView->setFocus();
}

void CMdiChildFrame::CloseWithoutAsking()
{
    m_bForceClose = true;
    close();
}

void CMdiChildFrame::closeEvent(QCloseEvent* event)
{
    if (!m_bForceClose && m_pTemplate && !m_manager.CanCloseFrame(*this)) {
        event->ignore();
        return;
    }
    m_bForceClose = false;
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && m_pTemplate) {
        CDocTemplate* tmpl = m_pTemplate;
        m_pTemplate = nullptr;
        tmpl->OnFrameClosed(this);
    }
}
