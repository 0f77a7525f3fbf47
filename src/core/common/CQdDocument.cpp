#include "core/common/CQdDocument.h"

#include "core/common/CQdArchive.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"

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
    std::string bytes;
    if (!FileUtil::Exists(path)) {
        QdMessage(path + kCannotFind, MsgIcon::Exclamation);
        return false;
    }
    if (!FileUtil::ReadWholeFile(path, bytes)) {
        QdMessage(kFailedToOpen, MsgIcon::Exclamation);
        return false;
    }
    CQdArchive ar(std::move(bytes));
    m_bReported = false;
    if (!Serialize(ar)) {
        if (!m_bReported) QdMessage(kFailedToOpen, MsgIcon::Exclamation);
        return false;
    }
    SetModifiedFlag(false);
    SetPathName(path);
    return true;
}

bool CQdDocument::OnSaveDocument(const std::string& path)
{
    CQdArchive ar;
    m_bReported = false;
    std::string error;
    if (!Serialize(ar)) {
        if (!m_bReported) QdMessage(kFailedToSave, MsgIcon::Exclamation);
        return false;
    }
    if (!CSafeFileWriter::Write(path, ar.Data(), &error)) {
        QdMessage(std::string(kFailedToSave) + "\n" + error, MsgIcon::Exclamation);
        return false;
    }
    SetModifiedFlag(false);
    if (path != m_strPathName) SetPathName(path);
    return true;
}

bool CQdDocument::Serialize(CQdArchive&) { return true; }

std::string CQdDocument::SavePromptName() const { return m_strPathName.empty() ? m_strDocTitle : m_strPathName; }

bool CQdDocument::SaveModified()
{
    if (!IsModified()) return true;
    switch (GetPrompter().Prompt("Save Changes to " + SavePromptName() + "?", MsgIcon::Question,
                                 MsgButtons::YesNoCancel)) {
    case MsgAnswer::Cancel: return false;
    case MsgAnswer::No: return true;
    case MsgAnswer::Yes:
    case MsgAnswer::Ok: break;
    }
    return DoFileSave();
}
