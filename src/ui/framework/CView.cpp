#include "ui/framework/CView.h"

#include "core/common/CQdDocument.h"

CView::CView(CQdDocument& doc, QWidget* parent)
    : QWidget(parent), m_pDocument(&doc), m_docAlive(doc.GetLifeToken())
{
    m_nObserver = doc.AddObserver([this](int hint) { OnUpdate(hint); });
}

CView::~CView() { DetachDocument(); }

CQdDocument* CView::GetDocument() const { return m_docAlive.expired() ? nullptr : m_pDocument; }

void CView::DetachDocument()
{
    if (CQdDocument* doc = GetDocument()) doc->RemoveObserver(m_nObserver);
    m_pDocument = nullptr;
    m_docAlive.reset();
}
