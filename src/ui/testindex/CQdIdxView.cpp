#include "testindex/CQdIdxView.h"

#include "common/Cp1252.h"
#include "testindex/CQdIdxDoc.h"

#include <QListWidget>
#include <QResizeEvent>

CQdIdxView::CQdIdxView(CQdIdxDoc& doc, QWidget* parent) : CView(doc, parent), m_pList(new QListWidget(this))
{
    m_pList->setObjectName(QString::number(kListBoxId));
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pList->setSortingEnabled(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setGeometry(0, 0, 20, 20);
    setFocusProxy(m_pList);
    setFocusPolicy(Qt::StrongFocus);
    resize(420, 260);
}

CQdIdxDoc* CQdIdxView::GetDocument() const { return static_cast<CQdIdxDoc*>(CView::GetDocument()); }

void CQdIdxView::OnUpdate(int)
{
    m_pList->clear();
    const CQdIdxDoc* doc = GetDocument();
    if (!doc) return;
    for (int i = 0; i < doc->GetSectionCount(); ++i)
        m_pList->addItem(QString::fromStdString(Cp1252::ToUtf8(FormatSectionLine(*doc->GetSection(i)))));
    m_pList->setCurrentRow(-1);
}

bool CQdIdxView::CanCloseFrame()
{
    CQdIdxDoc* doc = GetDocument();
    return !doc || doc->CanCloseFrame();
}

void CQdIdxView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_pList->setGeometry(0, 0, event->size().width(), event->size().height());
}

void CQdIdxView::focusInEvent(QFocusEvent* event)
{
    CView::focusInEvent(event);
    m_pList->setFocus();
}
