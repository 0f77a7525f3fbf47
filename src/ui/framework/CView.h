#pragma once
#include <QWidget>

#include "ui/framework/CCmdTarget.h"

#include <memory>
#include <optional>
#include <string>

class CQdDocument;
class QPageLayout;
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
    // A job going into a PDF file, made by the view's own writer: whether
    // it was written (after the message when not); nothing when the view
    // has no writer of its own and the job goes through the hooks above.
    virtual std::optional<bool> OnPrintPdf(const QPageLayout& layout, const CPrintInfo& info, const std::string& path)
    {
        (void)layout; (void)info; (void)path;
        return std::nullopt;
    }

private:
    CQdDocument* m_pDocument;
    std::weak_ptr<void> m_docAlive;
    int m_nObserver = 0;
};
