#include "core/common/CQdDocument.h"

#include "core/common/CQdArchive.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"

#include <new>
#include <vector>

namespace {
const char kFailedToOpen[] = "Failed to open document.";
const char kFailedToSave[] = "Failed to save document.";
const char kCannotFind[] = "\nCannot find this file.\nPlease verify that the correct path and file name are given.";
}

CQdDocument::CQdDocument() : m_lifeToken(std::make_shared<int>(0)) {}

CQdDocument::~CQdDocument() = default;

void CQdDocument::SetPathName(const std::string& path)
{
    m_strPathName = path;
    const auto slash = path.rfind('/');
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
}

void CQdDocument::SetTitle(const std::string& title)
{
    m_strDocTitle = title;
    if (m_stateChanged) m_stateChanged();
}

void CQdDocument::SetModifiedFlag(bool modified)
{
    if (m_bModified == modified) return;
    m_bModified = modified;
    if (m_stateChanged) m_stateChanged();
}

int CQdDocument::AddObserver(Observer observer)
{
    const int id = m_nNextObserver++;
    m_observers[id] = std::move(observer);
    return id;
}

void CQdDocument::RemoveObserver(int id) { m_observers.erase(id); }

void CQdDocument::UpdateAllViews(int hint)
{
    // Copy first: an observer may remove itself.
    std::vector<Observer> observers;
    for (auto& [id, obs] : m_observers) observers.push_back(obs);
    for (auto& obs : observers) obs(hint);
}

bool CQdDocument::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool CQdDocument::OnOpenDocument(const std::string& path)
{
    m_bReported = false;
    try {
        std::string bytes, why;
        const FileUtil::ReadResult read = FileUtil::ReadFile(path, bytes, FileUtil::kMaxWholeFileBytes, &why);
        if (read != FileUtil::ReadResult::Ok) {
            ReportReadFailure(path, read, why);
            return false;
        }
        CQdArchive ar(std::move(bytes));
        if (!Serialize(ar)) {
            if (!m_bReported) QdMessage(kFailedToOpen, MsgIcon::Exclamation);
            return false;
        }
    } catch (const std::bad_alloc&) {
        QdMessage(NotEnoughMemoryMessage(path), MsgIcon::Stop);
        return false;
    }
    SetModifiedFlag(false);
    SetPathName(path);
    return true;
}

bool CQdDocument::OnSaveDocument(const std::string& path)
{
    m_bReported = false;
    std::string error;
    try {
        CQdArchive ar;
        if (!Serialize(ar)) {
            if (!m_bReported) QdMessage(kFailedToSave, MsgIcon::Exclamation);
            return false;
        }
        if (!WriteDocumentFile(path, ar.Data(), error)) {
            QdMessage(std::string(kFailedToSave) + "\n" + error, MsgIcon::Exclamation);
            return false;
        }
    } catch (const std::bad_alloc&) {
        QdMessage(NotEnoughMemoryMessage(path), MsgIcon::Stop);
        return false;
    }
    SetModifiedFlag(false);
    if (path != m_strPathName) SetPathName(path);
    return true;
}

bool CQdDocument::WriteDocumentFile(const std::string& path, const std::string& bytes, std::string& error)
{
    return CSafeFileWriter::Write(path, bytes, &error);
}

bool CQdDocument::Serialize(CQdArchive&) { return true; }

std::string CQdDocument::SavePromptName() const { return m_strPathName.empty() ? m_strDocTitle : m_strPathName; }

std::string CQdDocument::SaveQuestion() const { return "Save Changes to " + SavePromptName() + "?"; }

bool CQdDocument::SaveModified()
{
    if (!IsModified()) return true;
    switch (GetPrompter().Prompt(SaveQuestion(), MsgIcon::Question,
                                 MsgButtons::YesNoCancel)) {
    case MsgAnswer::Cancel: return false;
    case MsgAnswer::No: return true;
    case MsgAnswer::Yes:
    case MsgAnswer::Ok: break;
    }
    return DoFileSave();
}

void ReportReadFailure(const std::string& path, FileUtil::ReadResult result, const std::string& why)
{
    switch (result) {
    case FileUtil::ReadResult::Ok: return;
    case FileUtil::ReadResult::Missing: QdMessage(path + kCannotFind, MsgIcon::Exclamation); return;
    case FileUtil::ReadResult::TooLarge:
        QdMessage(std::string(kFailedToOpen) + "\n" + path + " is larger than " +
                      std::to_string(FileUtil::kMaxWholeFileBytes / (1024 * 1024)) +
                      " MB, far larger than any test file.",
                  MsgIcon::Exclamation);
        return;
    case FileUtil::ReadResult::Failed: break;
    }
    QdMessage(std::string(kFailedToOpen) + "\n" + path + ": " + why, MsgIcon::Exclamation);
}

std::string NotEnoughMemoryMessage(const std::string& path)
{
    return "There is not enough memory to work with " + path + ". Close other programs or windows and try again.";
}
