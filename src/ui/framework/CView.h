#pragma once
#include <QWidget>

#include "ui/framework/CCmdTarget.h"

#include <memory>

class CQdDocument;
class QPainter;
struct CPrintInfo;

// The view half of the document/view layer: a widget that shows one
// document, refreshes on UpdateAllViews and is the first command target.
class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    explicit CView(CQdDocument& doc, QWidget* parent = nullptr);
    ~CView() override;

    // Null once the document is gone.
    CQdDocument* GetDocument() const;
    // Stops listening to the document (it is about to go away).
    void DetachDocument();

    // Called once when the window first shows; refreshes by default.
    virtual void OnInitialUpdate() { OnUpdate(0); }
    // Called after every change of the document.
    virtual void OnUpdate(int hint) { (void)hint; }
    // May refuse closing the document's last window (with its own message).
    // Refusal only: the framework asks about unsaved changes afterwards.
    virtual bool CanCloseFrame() { return true; }

    // Printing, called by the print controller for Print, Print Preview
    // and printing without the dialog. A view that prints says so.
    virtual bool CanPrint() const { return false; }
    // Before the print dialog; false cancels the job (with the view's own
    // message).
    virtual bool OnPreparePrinting(CPrintInfo& info) { (void)info; return false; }
    // The layout: the view sets the page count here.
    virtual void OnBeginPrinting(QPainter& painter, CPrintInfo& info) { (void)painter; (void)info; }
    // Draws page info.m_nCurPage.
    virtual void OnPrint(QPainter& painter, CPrintInfo& info) { (void)painter; (void)info; }
    virtual void OnEndPrinting(QPainter& painter, CPrintInfo& info) { (void)painter; (void)info; }

private:
    CQdDocument* m_pDocument;
    std::weak_ptr<void> m_docAlive;
    int m_nObserver = 0;
};
