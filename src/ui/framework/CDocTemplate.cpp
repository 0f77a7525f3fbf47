#include "ui/framework/CDocTemplate.h"

#include "core/common/CQdDocument.h"
#include "ui/framework/CMdiChildFrame.h"
#include "ui/framework/CView.h"
#include "ui/framework/DialogText.h"
#include "ui/framework/DocPaths.h"

#include <QStringList>

#include <algorithm>

CDocTemplate::CDocTemplate(int resourceId, MenuKind menu, const char* docString, DocFactory docFactory,
                           ViewFactory viewFactory)
    : m_nResourceId(resourceId), m_menu(menu), m_docStrings(QString::fromLatin1(docString).split('\n')),
      m_docFactory(std::move(docFactory)), m_viewFactory(std::move(viewFactory))
{
}

CDocTemplate::~CDocTemplate()
{
    // Windows still open at this point belong to a main window being torn
    // down; their views must not reach the documents going away here.
    for (auto& entry : m_entries) {
        entry->doc->SetStateChangedHandler(nullptr);
        if (entry->frame) {
            disconnect(entry->frame, nullptr, this, nullptr);
            entry->frame->View()->DetachDocument();
        }
    }
}

QString CDocTemplate::GetDocString(DocStringIndex index) const
{
    return index < m_docStrings.size() ? m_docStrings[index] : QString();
}

CQdDocument* CDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible)
{
    if (!CanCreate()) return nullptr;
    std::unique_ptr<CQdDocument> doc = m_docFactory();
    if (!doc || !doc->OnOpenDocument(path)) return nullptr;
    auto entry = std::make_unique<Entry>();
    entry->doc = std::move(doc);
    CQdDocument& ref = *entry->doc;
    m_entries.push_back(std::move(entry));
    ref.SetStateChangedHandler([this, &ref] { UpdateTitle(ref); });
    CMdiChildFrame* frame = CreateNewFrame(ref);
    if (makeVisible) frame->ShowAndActivate();
    emit documentOpened(&ref);
    return &ref;
}

CMdiChildFrame* CDocTemplate::CreateNewFrame(CQdDocument& doc)
{
    CView* view = m_viewFactory(doc);
    auto* frame = new CMdiChildFrame(view, m_menu, m_nResourceId);
    FindEntry(&doc)->frame = frame;
    connect(frame, &CMdiChildFrame::frameClosed, this, &CDocTemplate::OnFrameClosed);
    emit frameCreated(frame);
    UpdateTitle(doc);
    view->OnInitialUpdate();
    return frame;
}

void CDocTemplate::UpdateTitle(CQdDocument& doc)
{
    if (CMdiChildFrame* frame = GetFrame(&doc)) {
        QString title = DialogText::ToWidget(doc.GetCaption());
        if (DocPaths::IsReadOnlyFile(doc.GetPathName())) title += QStringLiteral(" (read-only)");
        frame->setWindowTitle(title);
    }
    emit documentStateChanged();
}

CQdDocument* CDocTemplate::FindDocument(const std::string& path) const
{
    for (const auto& entry : m_entries)
        if (DocPaths::SamePath(entry->doc->GetPathName(), path)) return entry->doc.get();
    return nullptr;
}

std::vector<CQdDocument*> CDocTemplate::GetDocuments() const
{
    std::vector<CQdDocument*> docs;
    for (const auto& entry : m_entries) docs.push_back(entry->doc.get());
    return docs;
}

bool CDocTemplate::Holds(const CQdDocument* doc) const { return FindEntry(doc) != nullptr; }

CMdiChildFrame* CDocTemplate::GetFrame(const CQdDocument* doc) const
{
    const Entry* entry = FindEntry(doc);
    return entry ? entry->frame : nullptr;
}

CDocTemplate::Entry* CDocTemplate::FindEntry(const CQdDocument* doc) const
{
    for (const auto& entry : m_entries)
        if (entry->doc.get() == doc) return entry.get();
    return nullptr;
}

void CDocTemplate::OnFrameClosed(CMdiChildFrame* frame)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [frame](const auto& entry) { return entry->frame == frame; });
    if (it == m_entries.end()) return;
    frame->View()->DetachDocument();
    // Keep the document alive until it is out of the list, so that nothing
    // sees a half-destroyed entry.
    std::unique_ptr<CQdDocument> doc = std::move((*it)->doc);
    m_entries.erase(it);
    doc->SetStateChangedHandler(nullptr);
    emit documentClosing(doc.get());
    doc.reset();
    emit documentStateChanged();
}
