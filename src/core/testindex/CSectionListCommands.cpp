#include "core/testindex/CSectionListCommands.h"

#include <cstdio>

#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/testindex/CQdIdxDoc.h"
#include "core/testindex/SectionReference.h"

namespace {
const char kRearrangeCanceled[] = "Rearrange canceled";
}

CQdSection* CSectionListCommands::Selected(int selected) const { return m_doc.GetSection(selected); }

std::string CSectionListCommands::NewSectionExtension()
{
    std::string ext = NextSectionExtension(m_doc.GetBasePath());
    // A section file removed behind the program's back frees its number on
    // disk while its entry still holds it; two entries must never share a file.
    while (!ext.empty() && m_doc.FindSectionByExt(ext)) {
        const int next = std::stoi(ext.substr(1)) + 1;
        char buf[16];
        std::snprintf(buf, sizeof buf, ".%03d", next);
        ext = next > 999 ? std::string() : std::string(buf);
    }
    if (ext.empty())
        QdMessage("No section can be added: the test's directory already holds a section file numbered .999 for " +
                      m_doc.GetName() + ".",
                  MsgIcon::Stop);
    return ext;
}

int CSectionListCommands::AddSection(SectionType type)
{
    const std::string ext = NewSectionExtension();
    if (ext.empty()) return -1;
    // The file comes first: an entry must never stand without its file.
    const std::string path = m_doc.GetBasePath() + ext;
    std::string error;
    if (!CSafeFileWriter::Write(path, "dummy", &error)) {
        QdMessage("Unable to create the section file " + path +
                      ". The directory may be read-only or the disk full; no section was added.\n" + error,
                  MsgIcon::Stop);
        return -1;
    }
    m_doc.AddSection(type, 0, "", ext);
    m_doc.UpdateAllViews();
    return m_doc.GetSectionCount() - 1;
}

bool CSectionListCommands::CanRetitle(int selected)
{
    if (!Selected(selected)) {
        QdMessage("You must select a section title to change", MsgIcon::Exclamation);
        return false;
    }
    return true;
}

void CSectionListCommands::SetSectionTitle(int line, const std::string& title)
{
    CQdSection* s = Selected(line);
    if (!s) return;
    s->SetTitle(title);
    m_doc.SetModifiedFlag();
    m_doc.UpdateAllViews();
}

CSectionListCommands::OpenResult CSectionListCommands::OpenSection(int selected, ISectionDocumentSource& source)
{
    CQdSection* s = Selected(selected);
    if (!s) {
        QdMessage("You must select a section to view", MsgIcon::Exclamation);
        return {};
    }
    // An index written elsewhere may list one file twice; it is one section.
    if (s->IsOpen() || m_doc.IsSectionFileOpen(s->GetExt())) {
        QdMessage("That section is already open", MsgIcon::Stop);
        return {};
    }
    s->SetOpen(true);
    const std::string path = m_doc.GetBasePath() + s->GetExt();
    const SectionType type = s->GetType();
    const int count = s->GetCount();
    CQdSectionDoc* doc = source.OpenSectionDocument(path, type);
    if (!doc) {
        // Opening may have run anything; the entry may be gone by now.
        if (m_doc.IndexOf(s) >= 0) s->SetOpen(false);
        return {};
    }
    if (doc->GetSectionPath() == path) return {doc, false};
    doc->SetSectionPath(path);
    doc->SetOwner(&m_doc);
    doc->ReadSectionFile(count);
    doc->UpdateAllViews();
    return {doc, true};
}

void CSectionListCommands::DeleteSection(int selected)
{
    CQdSection* s = Selected(selected);
    if (!s) {
        QdMessage("You must select a section to delete", MsgIcon::Exclamation);
        return;
    }
    if (GetPrompter().Prompt("You are about to delete an entire test section. This data CAN NOT be recovered! Continue?",
                             MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const bool deleted = m_doc.DeleteSection(s);
    if (deleted && s == m_pMoveSource) {
        m_pMoveSource = nullptr;
        m_nMoveFrom = 0;
    }
    m_doc.UpdateAllViews();
}

void CSectionListCommands::Rearrange(int selected)
{
    if (m_nMoveFrom > 0) {
        m_nMoveFrom = 0;
        m_pMoveSource = nullptr;
        QdMessage(kRearrangeCanceled, MsgIcon::Information);
        return;
    }
    CQdSection* s = Selected(selected);
    if (!s) {
        QdMessage("You must select a section to move", MsgIcon::Exclamation);
        return;
    }
    if (GetPrompter().Prompt("Double-click on the section BELOW where you wish to move to", MsgIcon::Information,
                             MsgButtons::OkCancel) == MsgAnswer::Ok) {
        m_nMoveFrom = selected + 1;
        m_pMoveSource = s;
    } else {
        QdMessage(kRearrangeCanceled, MsgIcon::Information);
    }
}

CSectionListCommands::DoubleClickResult CSectionListCommands::OnDoubleClick(int line)
{
    OnListChanged();
    if (m_nMoveFrom == 0) return DoubleClickResult::OpenSection;
    CQdSection* target = Selected(line);
    if (!target) return DoubleClickResult::Handled;
    if (line + 1 == m_nMoveFrom) {
        QdMessage("You can not move an item onto itself", MsgIcon::Exclamation);
    } else {
        m_doc.MoveSection(m_pMoveSource, target);
        m_doc.SetModifiedFlag();
    }
    m_nMoveFrom = 0;
    m_pMoveSource = nullptr;
    m_doc.UpdateAllViews();
    return DoubleClickResult::Handled;
}

void CSectionListCommands::OnListChanged()
{
    if (!m_pMoveSource) return;
    const int line = m_doc.IndexOf(m_pMoveSource);
    if (line < 0) {
        m_pMoveSource = nullptr;
        m_nMoveFrom = 0;
    } else {
        m_nMoveFrom = line + 1;
    }
}

bool CSectionListCommands::CopySection(int selected, std::string& text)
{
    const CQdSection* s = Selected(selected);
    if (!s) {
        QdMessage("You must select a section to copy", MsgIcon::Exclamation);
        return false;
    }
    text = FormatSectionReference(m_doc.GetBasePath(), s->GetExt(), s->GetTitle(), s->GetType(), s->GetCount());
    return true;
}

int CSectionListCommands::PasteSection(const std::string* clipboardText)
{
    SectionReference ref;
    if (!clipboardText || !ParseSectionReference(*clipboardText, ref) || !NamesSectionFile(ref)) {
        QdMessage("Nothing to paste", MsgIcon::Exclamation);
        return -1;
    }
    const std::string ext = NewSectionExtension();
    if (ext.empty()) return -1;
    if (!CopyFileContents(ref.sourcePath, m_doc.GetBasePath() + ext)) return -1;
    m_doc.AddSection(ref.type, ref.count, ref.title, ext);
    m_doc.UpdateAllViews();
    return m_doc.GetSectionCount() - 1;
}
