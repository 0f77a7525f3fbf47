#include "ui/framework/CDocManager.h"

#include "core/common/CQdDocument.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "ui/framework/CDocTemplate.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CMdiChildFrame.h"
#include "ui/framework/CView.h"
#include "ui/framework/IFileChooser.h"

#include <QDir>
#include <QFileInfo>

CDocManager::CDocManager()
    : m_defaultChooser(std::make_unique<CQtFileChooser>()), m_pFileChooser(m_defaultChooser.get())
{
}

CDocManager::~CDocManager() = default;

CDocTemplate& CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl)
{
    m_templates.push_back(std::move(tmpl));
    return *m_templates.back();
}

CDocTemplate* CDocManager::GetTemplate(int position) const
{
    return position >= 0 && position < GetTemplateCount() ? m_templates[static_cast<size_t>(position)].get()
                                                           : nullptr;
}

CDocTemplate* CDocManager::TemplateOf(const CQdDocument* doc) const
{
    for (const auto& tmpl : m_templates)
        if (tmpl->Holds(doc)) return tmpl.get();
    return nullptr;
}

std::string CDocManager::NormalisePath(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical).toStdString();
}

bool CDocManager::SamePath(const std::string& a, const std::string& b)
{
    return !a.empty() && NormalisePath(a) == NormalisePath(b);
}

CQdDocument* CDocManager::OpenDocumentFile(const std::string& rawPath)
{
    const std::string path = NormalisePath(rawPath);
    if (CQdDocument* open = FindOpenDocument(path, GetTemplateCount() - 1)) {
        ActivateDocument(*open);
        return open;
    }
    CDocTemplate* chosen = GetTemplate(0);
    const std::string ext = FileUtil::ExtensionOf(path);
    for (const auto& tmpl : m_templates)
        if (tmpl->CanCreate() && FileUtil::EqualsNoCase(tmpl->GetDocString(CDocTemplate::FilterExt).toStdString(), ext)) {
            chosen = tmpl.get();
            break;
        }
    return chosen ? chosen->OpenDocumentFile(path) : nullptr;
}

CQdDocument* CDocManager::FindOpenDocument(const std::string& path, int lastTemplate) const
{
    for (int i = 0; i <= lastTemplate && i < GetTemplateCount(); ++i)
        if (CQdDocument* doc = GetTemplate(i)->FindDocument(path)) return doc;
    return nullptr;
}

void CDocManager::ActivateDocument(CQdDocument& doc)
{
    const CDocTemplate* tmpl = TemplateOf(&doc);
    if (!tmpl) return;
    const auto frames = tmpl->GetFrames(&doc);
    if (!frames.empty()) frames.front()->ShowAndActivate();
}

std::vector<CQdDocument*> CDocManager::GetDocuments() const
{
    std::vector<CQdDocument*> docs;
    for (const auto& tmpl : m_templates)
        for (CQdDocument* doc : tmpl->GetDocuments()) docs.push_back(doc);
    return docs;
}

bool CDocManager::DoFileSave(CQdDocument& doc)
{
    const QFileInfo info(QString::fromStdString(doc.GetPathName()));
    // A read-only file is saved under another name, as the old framework did.
    const bool askName = doc.GetPathName().empty() || (info.exists() && !info.isWritable());
    return DoSave(doc, askName);
}

bool CDocManager::DoSave(CQdDocument& doc, bool askName)
{
    std::string path = doc.GetPathName();
    if (askName) {
        const CDocTemplate* tmpl = TemplateOf(&doc);
        const QString filter = tmpl ? tmpl->GetDocString(CDocTemplate::FilterName) : QString();
        const QString ext = tmpl ? tmpl->GetDocString(CDocTemplate::FilterExt) : QString();
        const QString chosen = FileChooser().GetSavePath(m_pMainFrame, QStringLiteral("Save As"), filter, ext,
                                                         QString::fromStdString(path));
        if (chosen.isEmpty()) return false;
        path = chosen.toStdString();
    }
    if (!doc.OnSaveDocument(path)) return false;
    if (askName && m_onAddToRecent) m_onAddToRecent(doc.GetPathName());
    return true;
}

bool CDocManager::SaveModified(CQdDocument& doc) { return doc.SaveModified(); }

bool CDocManager::SaveAllModified()
{
    // Sections before tests: saving a section saves its test's index at
    // once, so asking about the test first could save changes the teacher
    // had just declined.
    const std::vector<CQdDocument*> docs = GetDocuments();
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        if (!SaveModified(**it)) return false;
    return true;
}

bool CDocManager::CloseDocument(CQdDocument& doc)
{
    CDocTemplate* tmpl = TemplateOf(&doc);
    if (!tmpl) return false;
    const auto frames = tmpl->GetFrames(&doc);
    if (frames.empty()) return false;
    if (!frames.front()->View()->CanCloseFrame() || !SaveModified(doc)) return false;
    for (CMdiChildFrame* frame : frames) frame->CloseWithoutAsking();
    return true;
}

bool CDocManager::CanCloseFrame(CMdiChildFrame& frame)
{
    CQdDocument* doc = frame.View()->GetDocument();
    const CDocTemplate* tmpl = TemplateOf(doc);
    if (!doc || !tmpl || tmpl->GetFrames(doc).size() > 1) return true;
    return frame.View()->CanCloseFrame() && SaveModified(*doc);
}

void CDocManager::CloseAllDocuments()
{
    for (const auto& tmpl : m_templates)
        for (CQdDocument* doc : tmpl->GetDocuments())
            for (CMdiChildFrame* frame : tmpl->GetFrames(doc)) frame->CloseWithoutAsking();
}

void CDocManager::AddFrame(CMdiChildFrame* frame)
{
    if (m_pMainFrame) m_pMainFrame->AddChildFrame(frame);
}

void CDocManager::OnDocumentOpened(CQdDocument& doc)
{
    if (m_onAddToRecent) m_onAddToRecent(doc.GetPathName());
}

void CDocManager::OnDocumentClosing(CQdDocument& doc)
{
    if (m_onDocumentClosing) m_onDocumentClosing(doc);
}

void CDocManager::OnDocumentStateChanged()
{
    if (m_pMainFrame) m_pMainFrame->OnDocumentStateChanged();
}
