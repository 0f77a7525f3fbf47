#pragma once
#include <QMdiSubWindow>

#include "ui/framework/CCmdTarget.h"
#include "ui/framework/MenuTables.h"

class CView;

// One MDI child window holding one view of one document. Closing it asks
// the view whether it may go and the document its save question; when it
// has gone it says so (frameClosed) to whoever keeps it.
class CMdiChildFrame : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT
public:
    CMdiChildFrame(CView* view, MenuKind menu, int iconId);

    CView* View() const { return m_pView; }
    MenuKind GetMenuKind() const { return m_menu; }
    void ShowAndActivate();
    // Asks as a close box does; false when the window stays.
    bool CloseAsking();
    // Closes without the refusal check or the save question.
    void CloseWithoutAsking();

signals:
    void frameClosed(CMdiChildFrame* frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool CanClose();

    CView* m_pView;
    MenuKind m_menu;
    bool m_bForceClose = false;
    bool m_bClosed = false;
};
