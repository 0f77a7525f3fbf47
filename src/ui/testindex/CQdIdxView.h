#pragma once
#include "framework/CView.h"

class CQdIdxDoc;
class QListWidget;

// The section list of a test: one line per section in print order. The
// section commands register here as handlers keyed by command id.
class CQdIdxView : public CView {
    Q_OBJECT
public:
    static constexpr int kListBoxId = 50;

    explicit CQdIdxView(CQdIdxDoc& doc, QWidget* parent = nullptr);

    CQdIdxDoc* GetDocument() const;
    QListWidget* ListBox() const { return m_pList; }

    // Refills the list from the document.
    void OnUpdate(int hint) override;
    // A test cannot close by itself while one of its sections is open.
    bool CanCloseFrame() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QListWidget* m_pList;
};
