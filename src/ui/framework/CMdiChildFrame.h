#pragma once
#include <QMdiSubWindow>

#include "ui/framework/CCmdTarget.h"
#include "ui/framework/MenuTables.h"

class CDocManager;
class CDocTemplate;
class CView;

// One MDI child window holding one view. It handles the document commands
// (Close, Save, Save As) and asks before the last window of a document goes.
class CMdiChildFrame : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT
public:
    CMdiChildFrame(CDocManager& manager, CDocTemplate& tmpl, CView* view);

    CView* View() const { return m_pView; }
    MenuKind GetMenuKind() const;
    void ShowAndActivate();
    // Closes without the refusal check or the save question.
    void CloseWithoutAsking();
    // The template is going away before this window (program end).
    void ForgetTemplate() { m_pTemplate = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CDocManager& m_manager;
    CDocTemplate* m_pTemplate;
    CView* m_pView;
    bool m_bForceClose = false;
};
