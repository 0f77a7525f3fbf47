#include "ui/framework/CDocTemplate.h"

#include "core/common/CQdDocument.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CMdiChildFrame.h"
#include "ui/framework/CView.h"

#include <QStringList>

#include <algorithm>

CDocTemplate::CDocTemplate(CDocManager& manager, int resourceId, MenuKind menu, const char* docString,
                           DocFactory docFactory, ViewFactory viewFactory)
    : m_manager(manager), m_nResourceId(resourceId), m_menu(menu),
      m_docStrings(QString::fromLatin1(docString).split('\n')), m_docFactory(std::move(docFactory)),
      m_viewFactory(std::move(viewFactory))
{
}

CDocTemplate::~CDocTemplate()
{
    // Windows still open at this point belong to a main window being torn
    // down; their views must not reach the documents going away here.
    for (auto& entry : m_entries)
        for (CMdiChildFrame* frame : entry->frames) frame->ForgetTemplate();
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
    ref.SetStateChangedHandler([this, &ref] { UpdateTitles(ref); });
    CMdiChildFrame* frame = CreateNewFrame(ref);
    if (makeVisible) frame->ShowAndActivate();
    m_manager.OnDocumentOpened(ref);
    return &ref;
}

CMdiChildFrame* CDocTemplate::CreateNewFrame(CQdDocument& doc)
{
    CView* view = m_viewFactory(doc);
    auto* frame = new CMdiChildFrame(m_manager, *this, view);
    FindEntry(&doc)->frames.push_back(frame);
    m_manager.AddFrame(frame);
    UpdateTitles(doc);
    view->OnInitialUpdate();
    return frame;
}

void CDocTemplate::UpdateTitles(CQdDocument& doc)
{
    for (CMdiChildFrame* frame : GetFrames(&doc)) frame->setWindowTitle(QString::fromStdString(doc.GetTitle()));
    m_manager.OnDocumentStateChanged();
}

CQdDocument* CDocTemplate::FindDocument(const std::string& path) const
{
    for (const auto& entry : m_entries)
        if (CDocManager::SamePath(entry->doc->GetPathName(), path)) return entry->doc.get();
    return nullptr;
}

std::vector<CQdDocument*> CDocTemplate::GetDocuments() const
{
    std::vector<CQdDocument*> docs;
    for (const auto& entry : m_entries) docs.push_back(entry->doc.get());
    return docs;
}

bool CDocTemplate::Holds(const CQdDocument* doc) const
{
    return const_cast<CDocTemplate*>(this)->FindEntry(doc) != nullptr;
}

std::vector<CMdiChildFrame*> CDocTemplate::GetFrames(const CQdDocument* doc) const
{
    const Entry* entry = const_cast<CDocTemplate*>(this)->FindEntry(doc);
    return entry ? entry->frames : std::vector<CMdiChildFrame*>{};
}

CDocTemplate::Entry* CDocTemplate::FindEntry(const CQdDocument* doc)
{
    for (auto& entry : m_entries)
        if (entry->doc.get() == doc) return entry.get();
    return nullptr;
}

void CDocTemplate::OnFrameClosed(CMdiChildFrame* frame)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        auto& frames = (*it)->frames;
        const auto pos = std::find(frames.begin(), frames.end(), frame);
        if (pos == frames.end()) continue;
        frames.erase(pos);
        frame->View()->DetachDocument();
        if (frames.empty()) {
            // Keep the document alive until it is out of the list, so that
            // nothing sees a half-destroyed entry.
            std::unique_ptr<CQdDocument> doc = std::move((*it)->doc);
            m_entries.erase(it);
            doc->SetStateChangedHandler(nullptr);
            m_manager.OnDocumentClosing(*doc);
            doc.reset();
        }
        m_manager.OnDocumentStateChanged();
        return;
    }
}
