#include "ui/framework/CMdiChildFrame.h"

#include "core/common/CQdDocument.h"
#include "ui/framework/CQdArt.h"
#include "ui/framework/CView.h"

#include <QCloseEvent>
#include <QMdiArea>

CMdiChildFrame::CMdiChildFrame(CView* view, MenuKind menu, int iconId) : m_pView(view), m_menu(menu)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
    // Icon 3 for test windows, 4 for section windows: the template's own id.
    setWindowIcon(CQdArt::Icon(iconId));
    setFocusProxy(view);
}

void CMdiChildFrame::ShowAndActivate()
{
    show();
    if (mdiArea()) mdiArea()->setActiveSubWindow(this);
    m_pView->setFocus();
}

bool CMdiChildFrame::CloseAsking()
{
    close();
    return m_bClosed;
}

void CMdiChildFrame::CloseWithoutAsking()
{
    m_bForceClose = true;
    close();
}

bool CMdiChildFrame::CanClose()
{
    // The view may refuse (with its own message); then the document asks
    // its one save question. Each window shows one document, so this is
    // the document's last window.
    CQdDocument* doc = m_pView->GetDocument();
    return !doc || (m_pView->CanCloseFrame() && doc->SaveModified());
}

void CMdiChildFrame::closeEvent(QCloseEvent* event)
{
    if (m_bClosed) return;
    if (!m_bForceClose && !CanClose()) {
        event->ignore();
        return;
    }
    m_bForceClose = false;
    QMdiSubWindow::closeEvent(event);
    if (!event->isAccepted()) return;
    m_bClosed = true;
    emit frameClosed(this);
}
