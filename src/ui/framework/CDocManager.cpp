#include "ui/framework/CDocManager.h"

#include "core/common/CQdDocument.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "ui/framework/CDocTemplate.h"
#include "ui/framework/CMdiChildFrame.h"
#include "ui/framework/DocPaths.h"
#include "ui/framework/IFileChooser.h"

#include "ui/framework/DialogText.h"

#include <QFileInfo>

#include <map>

CDocManager::CDocManager()
    : m_defaultChooser(std::make_unique<CQtFileChooser>()), m_pFileChooser(m_defaultChooser.get())
{
}

CDocManager::~CDocManager() = default;

CDocTemplate& CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl)
{
    CDocTemplate* t = tmpl.get();
    connect(t, &CDocTemplate::frameCreated, this, &CDocManager::frameCreated);
    connect(t, &CDocTemplate::documentOpened, this,
            [this](CQdDocument* doc) { emit addToRecent(doc->GetPathName()); });
    connect(t, &CDocTemplate::documentClosing, this, &CDocManager::documentClosing);
    connect(t, &CDocTemplate::documentStateChanged, this, [this] {
        RefreshCaptions();
        emit documentStateChanged();
    });
    m_templates.push_back(std::move(tmpl));
    return *t;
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

CQdDocument* CDocManager::OpenDocumentFile(const std::string& rawPath)
{
    const std::string path = DocPaths::NormalisePath(rawPath);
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
    if (CMdiChildFrame* frame = tmpl ? tmpl->GetFrame(&doc) : nullptr) frame->ShowAndActivate();
}

void CDocManager::RefreshCaptions()
{
    std::map<std::string, int> shown;
    for (const CQdDocument* doc : GetDocuments()) ++shown[doc->GetCaption()];
    for (const auto& tmpl : m_templates)
        for (CQdDocument* doc : tmpl->GetDocuments())
            if (CMdiChildFrame* frame = tmpl->GetFrame(doc)) {
                const std::string caption = doc->GetCaption();
                frame->setWindowTitle(DialogText::ToWidget(shown[caption] > 1 ? doc->GetLongCaption() : caption));
            }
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
    // A read-only file is saved under another name, as the old framework
    // did; the teacher is told why before the Save As dialog comes.
    const bool readOnly = DocPaths::IsReadOnlyFile(doc.GetPathName());
    if (readOnly)
        QdMessage(doc.GetPathName() + " is read-only. Save it under another name.", MsgIcon::Information);
    return DoSave(doc, doc.GetPathName().empty() || readOnly);
}

bool CDocManager::DoSave(CQdDocument& doc, bool askName)
{
    std::string path = doc.GetPathName();
    if (askName) {
        const CDocTemplate* tmpl = TemplateOf(&doc);
        const QString filter = tmpl ? tmpl->GetDocString(CDocTemplate::FilterName) : QString();
        const QString ext = tmpl ? tmpl->GetDocString(CDocTemplate::FilterExt) : QString();
        const QString chosen = FileChooser().GetSavePath(m_pDialogParent, QStringLiteral("Save As"), filter, ext,
                                                         QString::fromStdString(path));
        if (chosen.isEmpty()) return false;
        path = chosen.toStdString();
    }
    if (!doc.OnSaveDocument(path)) return false;
    if (askName) emit addToRecent(doc.GetPathName());
    return true;
}

bool CDocManager::SaveAllModified()
{
    // Sections before tests: saving a section saves its test's index at
    // once, so asking about the test first could save changes the teacher
    // had just declined.
    const std::vector<CQdDocument*> docs = GetDocuments();
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        if (!(*it)->SaveModified()) return false;
    return true;
}

bool CDocManager::CloseDocument(CQdDocument& doc)
{
    const CDocTemplate* tmpl = TemplateOf(&doc);
    CMdiChildFrame* frame = tmpl ? tmpl->GetFrame(&doc) : nullptr;
    return frame && frame->CloseAsking();
}

void CDocManager::CloseAllDocuments()
{
    for (const auto& tmpl : m_templates)
        for (CQdDocument* doc : tmpl->GetDocuments())
            if (CMdiChildFrame* frame = tmpl->GetFrame(doc)) frame->CloseWithoutAsking();
}
