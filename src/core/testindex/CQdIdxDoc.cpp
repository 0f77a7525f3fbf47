/*
 * Holds a test as an ordered list of section entries plus its page setup, and loads and saves it
 * as an index file, a heading file and numbered section files sharing one base path. Name and
 * directory are set before the base class loads or saves, because the other paths are built from
 * them. A save stages the heading, any section copies and then the index in one batch. Files of
 * deleted sections go after a successful save; m_touchedExts and m_removedFiles remember them, so
 * that an undone deletion can get its file back.
 */
#include "core/testindex/CQdIdxDoc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "core/common/CQdArchive.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/pagesetup/HeadingFile.h"

namespace {

const char kNotAnIndex[] = "The selected file is not a test index (*.idx)";
const char kCloseSectionsFirst[] = "You must close all sections before closing the index";
const char kCloseSectionsBeforeSaveAs[] = "You must close all sections before saving the test under another name";
const char kSectionIsOpen[] = "The section is open";
const char kUnableToDelete[] = "Unable to delete file";
// A section file is a few hundred kilobytes at most; this is far beyond.
constexpr int64_t kMaxKeptBytes = int64_t(64) << 20;
const char kHeadingWriteFailed[] = "Unable to open Page Setup file for write";

constexpr size_t kSectionTitleBytes = 51;
constexpr size_t kExtBytes = 5;

// A fixed-width text field: the text, a zero if there is room, zero fill.
void WriteField(CQdArchive& ar, const std::string& text, size_t width)
{
    // A text as long as the field or longer is cut and has no closing zero, which is why FieldText
    // stops at the width as well as at a zero.
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    ar.Write(field.data(), width);
}

std::string FieldText(const char* data, size_t n)
{
    return std::string(data, strnlen(data, n));
}

bool IsSectionExtension(const std::string& ext)
{
    // The extension is appended to the base path to name the section's file: ".001" passes, while
    // ".1", ".idx" and an empty one fail.
    return ext.size() == 4 && ext[0] == '.' &&
           std::all_of(ext.begin() + 1, ext.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SameFileOnDisk(const std::string& a, const std::string& b)
{
    struct stat sa{}, sb{};
    // Device and inode together identify a file. If stat fails for either path the answer is
    // false, and a save then treats the two as different tests.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string Absolute(const std::string& path)
{
    // With the error code, a file system failure is reported instead of thrown, and the path is
    // used as it came. lexically_normal folds "." and ".." in the text alone and follows no links.
    std::error_code ec;
    const auto abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

// The index file a path really names: through a symbolic link the test's
// other files lie beside the real index file. A loop is left for the read
// or the write to report.
std::string RealPath(const std::string& path)
{
    std::string real;
    return FileUtil::ResolvePath(path, real) ? real : path;
}

using Result = CSafeFileWriter::Result;

// Stages one section file's copy, showing the copy's messages on failure.
bool StageCopy(CSafeFileBatch& batch, const std::string& source, const std::string& dest)
{
    std::string error;
    switch (batch.Copy(source, dest, &error)) {
    case Result::Ok:
        return true;
    case Result::SourceFailed:
        QdMessage("File " + source + "not found\n" + error, MsgIcon::Exclamation);
        return false;
    case Result::CannotCreate:
        QdMessage("Unable to open file " + dest + "\n" + error, MsgIcon::Exclamation);
        return false;
    case Result::WriteFailed:
        break;
    }
    QdMessage("Error adding section to test. Your disk may be full or write protected.\n" + error, MsgIcon::None);
    return false;
}

} // namespace

CQdIdxDoc::CQdIdxDoc() = default;
CQdIdxDoc::~CQdIdxDoc() = default;

void CQdIdxDoc::SetNameAndDirectory(const std::string& name, const std::string& dir)
{
    m_strName = name;
    m_strDir = dir;
}

bool CQdIdxDoc::SplitIndexPath(const std::string& path, std::string& name, std::string& dir)
{
    // Only a period in the file name counts: a directory such as "old.idx"
    // must not pass a file without an extension as an index.
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        FileUtil::ToUpperAscii(path.substr(dot + 1)) != "IDX") {
        QdMessage(kNotAnIndex, MsgIcon::Exclamation);
        return false;
    }
    // "/tests/bio.IDX" gives the name "bio" and the directory "/tests/". The slash is kept so that
    // directory and name can simply be joined; without a slash the directory is empty.
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    name = path.substr(start, dot - start);
    dir = path.substr(0, start);
    return true;
}

bool CQdIdxDoc::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(false);
    return SetNewTestDefaults();
}

bool CQdIdxDoc::OnOpenDocument(const std::string& rawPath)
{
    const std::string path = Absolute(rawPath);
    std::string name, dir;
    // The first split checks the path as given; the second puts in the name and directory of the
    // file a link leads to.
    if (!SplitIndexPath(path, name, dir) || !SplitIndexPath(RealPath(path), name, dir)) return false;
    const std::string oldName = m_strName, oldDir = m_strDir;
    // Set before the base class loads, because ReadHeadingFile looks for its file through these
    // two members.
    SetNameAndDirectory(name, dir);
    if (!CQdDocument::OnOpenDocument(path)) {
        SetNameAndDirectory(oldName, oldDir);
        return false;
    }
    return true;
}

bool CQdIdxDoc::Serialize(CQdArchive& ar)
{
    if (ar.IsStoring()) {
        // A test whose page setup could not be kept is not saved.
        if (!WriteHeadingFile()) {
            m_bReported = true;
            return false;
        }
        return SerializeIndex(ar);
    }
    // Fewer than 10 bytes: the placeholder of a brand-new test.
    if (ar.Size() < 10) {
        // The five bytes "dummy" that WriteNewTestIndex stores end up here: the test gets defaults
        // and no sections, and no heading file is looked for.
        DeleteContents();
        return SetNewTestDefaults();
    }
    // The heading is read into m_pageSetup before the index is known to be good, hence this copy.
    // The sections need none, since SerializeIndex replaces them after the last record has been
    // accepted.
    const PageSetup saved = m_pageSetup;
    // The index comes second so that its title is the one that stays in the page setup.
    if (!ReadHeadingFile() || !SerializeIndex(ar)) {
        m_pageSetup = saved; // nothing half-loaded
        return false;
    }
    return true;
}

bool CQdIdxDoc::SerializeIndex(CQdArchive& ar)
{
    m_bPrintDirect = false;
    if (ar.IsStoring()) {
        WriteField(ar, m_pageSetup.m_strTitle, kIndexTitleBytes);
        // A record takes 60 bytes: two 16-bit numbers, 51 bytes of title and 5 of extension. The
        // reading loop below relies on the same order and widths.
        for (const auto& s : m_sections) {
            ar.WriteInt16(static_cast<int16_t>(s->GetType()));
            ar.WriteInt16(static_cast<int16_t>(s->GetCount()));
            WriteField(ar, s->GetTitle(), kSectionTitleBytes);
            WriteField(ar, s->GetExt(), kExtBytes);
        }
        return true;
    }

    char title[kIndexTitleBytes] = {};
    const size_t got = ar.Read(title, kIndexTitleBytes);
    std::vector<std::unique_ptr<CQdSection>> sections;
    // The file holds no record count, so the loop runs until a record cannot be read in full: 130
    // bytes behind the title give two sections, and the last 10 bytes are ignored.
    for (;;) {
        int16_t type = 0, count = 0;
        char stitle[kSectionTitleBytes] = {}, ext[kExtBytes] = {};
        if (!ar.ReadInt16(type) || !ar.ReadInt16(count) ||
            ar.Read(stitle, kSectionTitleBytes) != kSectionTitleBytes || ar.Read(ext, kExtBytes) != kExtBytes)
            break; // a trailing partial record is dropped
        const std::string extText = FieldText(ext, kExtBytes);
        const int entry = static_cast<int>(sections.size()) + 1;
        std::string problem;
        if (!IsValidSectionType(type))
            problem = "has the type code " + std::to_string(type) + ", which no section type uses";
        else if (count < 0)
            problem = "has a negative question count (" + std::to_string(count) + ")";
        else if (!IsSectionExtension(extText))
            problem = "names no section file (extension \"" + extText + "\")";
        if (!problem.empty()) {
            QdMessage(m_strName + ".idx is not a test index, or it is damaged: section entry " +
                          std::to_string(entry) + " " + problem + ". The file was not opened.",
                      MsgIcon::Stop);
            // The user has just been told the reason, and this flag records it.
            m_bReported = true;
            return false;
        }
        sections.push_back(std::make_unique<CQdSection>(static_cast<SectionType>(type), count, FieldText(stitle, kSectionTitleBytes), extText));
    }
    // Just the bytes really read are used, so a file shorter than the title field gives a short
    // title and no sections.
    m_pageSetup.m_strTitle = FieldText(title, got);
    m_sections = std::move(sections);
    return true;
}

bool CQdIdxDoc::OnSaveDocument(const std::string& rawPath)
{
    const std::string path = Absolute(rawPath);
    std::string name, dir;
    if (!SplitIndexPath(path, name, dir)) return false;
    const std::string real = RealPath(path);
    if (!SplitIndexPath(real, name, dir)) return false;

    // Taken while the members still name the old test: the comparison and the copy sources both
    // need it.
    const std::string oldBase = GetBasePath();
    const std::string newBase = dir + name;
    // Another letter case names the same test only where the file system
    // says so; on a case-sensitive one it is a new test and gets copies.
    const bool sameTest = newBase == oldBase ||
                          (FileUtil::EqualsNoCase(newBase, oldBase) && SameFileOnDisk(oldBase + ".idx", real));
    // Every file of the save is staged first and renamed into place only
    // when all are written: a failure half way through a Save As onto
    // another test must not leave a mix of the two.
    CSafeFileBatch batch;
    if (!sameTest) {
        // An open section window keeps saving into this test's files: the
        // copy's index would count records its own files do not hold.
        if (HasOpenSection()) {
            QdMessage(kCloseSectionsBeforeSaveAs, MsgIcon::Stop);
            return false;
        }
        std::string error;
        // Asked before the section files are staged, so a refused target costs no copying.
        if (!CSafeFileWriter::CheckTarget(path, &error)) {
            QdMessage("Failed to save document.\n" + error, MsgIcon::Exclamation);
            return false;
        }
        // Saving "/tests/bio" as "/tests/chem" stages "/tests/bio.001" for "/tests/chem.001". A
        // failure returns while the document still carries its old name.
        for (const auto& s : m_sections)
            if (!StageCopy(batch, oldBase + s->GetExt(), newBase + s->GetExt())) return false;
    }

    const std::string oldName = m_strName, oldDir = m_strDir;
    SetNameAndDirectory(name, dir);
    // From here WriteHeadingFile and WriteDocumentFile add to this batch instead of writing on
    // their own.
    m_pBatch = &batch;
    // Comes before the index is written, which could otherwise name a section whose file an
    // earlier save deleted.
    if (sameTest && !RestoreRemovedFiles()) {
        SetNameAndDirectory(oldName, oldDir);
        return false;
    }
    const bool saved = CQdDocument::OnSaveDocument(path);
    m_pBatch = nullptr;
    // Under the same name, files of sections no longer listed are deleted. After a Save As the old
    // test keeps its files, and their contents are just remembered for undo.
    if (!saved) SetNameAndDirectory(oldName, oldDir);
    else if (sameTest) SettleSectionFiles();
    else KeepLeftSectionFiles(oldBase);
    // Called last, when the new name is set and the section files have been dealt with.
    if (saved && m_saved) m_saved();
    return saved;
}

bool CQdIdxDoc::WriteDocumentFile(const std::string& path, const std::string& bytes, std::string& error)
{
    // In a batch, the heading and the section copies are already staged, and Commit puts them in
    // place together with the index. If staging the index fails, Commit is not reached and the
    // targets stay as they were.
    if (!m_pBatch) return CQdDocument::WriteDocumentFile(path, bytes, error);
    // The index goes last, after the files it names.
    return m_pBatch->Write(path, bytes, &error) == Result::Ok && m_pBatch->Commit(&error) == Result::Ok;
}

void CQdIdxDoc::DeleteContents() { m_sections.clear(); }

bool CQdIdxDoc::HasOpenSection() const
{
    return std::any_of(m_sections.begin(), m_sections.end(), [](const auto& s) { return s->IsOpen(); });
}

bool CQdIdxDoc::CanCloseFrame()
{
    if (HasOpenSection()) {
        QdMessage(kCloseSectionsFirst, MsgIcon::Stop);
        return false;
    }
    return true;
}

CQdSection* CQdIdxDoc::GetSection(int index) const
{
    // An index outside the list, such as the -1 that IndexOf gives, yields nullptr.
    return index >= 0 && index < GetSectionCount() ? m_sections[static_cast<size_t>(index)].get() : nullptr;
}

int CQdIdxDoc::IndexOf(const CQdSection* section) const
{
    for (size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].get() == section) return static_cast<int>(i);
    return -1;
}

CQdSection* CQdIdxDoc::AddSection(SectionType type, int count, const std::string& title, const std::string& ext)
{
    m_sections.push_back(std::make_unique<CQdSection>(static_cast<SectionType>(type), count, title, ext));
    // While the entry is listed, SettleSectionFiles passes over this extension; if the entry has
    // left the list by a later save, its file is deleted.
    m_touchedExts.insert(ext);
    SetModifiedFlag();
    return m_sections.back().get();
}

void CQdIdxDoc::MoveSection(CQdSection* section, CQdSection* before)
{
    const int from = IndexOf(section);
    if (from < 0 || IndexOf(before) < 0) return;
    auto moved = std::move(m_sections[static_cast<size_t>(from)]);
    m_sections.erase(m_sections.begin() + from);
    // The position is looked up again because the erase may have shifted it: moving A before C in
    // A, B, C leaves B, C, puts A at index 1 and gives B, A, C.
    m_sections.insert(m_sections.begin() + IndexOf(before), std::move(moved));
    SetModifiedFlag();
}

bool CQdIdxDoc::DeleteSection(CQdSection* section)
{
    const int index = IndexOf(section);
    if (index < 0) return false;
    if (section->IsOpen()) {
        QdMessage(kSectionIsOpen, MsgIcon::Stop);
        return false;
    }
    // Noted before the erase destroys the section. The file stays on disk until a save succeeds,
    // so the index already on disk still matches its files.
    m_touchedExts.insert(section->GetExt());
    m_sections.erase(m_sections.begin() + index);
    SetModifiedFlag();
    return true;
}

// Question counts are left out, so two states that differ just in a count are equal; counts change
// through a section's save, not through an edit of the test. The page setup is compared by the
// bytes its heading file would hold, plus the title, which the index stores.
bool TestEditState::SameAs(const TestEditState& o) const
{
    if (entries.size() != o.entries.size() || pageSetup.m_strTitle != o.pageSetup.m_strTitle ||
        HeadingFile::Encode(pageSetup) != HeadingFile::Encode(o.pageSetup))
        return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& a = entries[i];
        const Entry& b = o.entries[i];
        if (a.type != b.type || a.title != b.title || a.ext != b.ext) return false;
    }
    return true;
}

TestEditState CQdIdxDoc::GetEditState() const
{
    TestEditState state;
    for (const auto& s : m_sections) state.entries.push_back({s->GetType(), s->GetCount(), s->GetTitle(), s->GetExt()});
    state.pageSetup = m_pageSetup;
    return state;
}

bool CQdIdxDoc::RestoreEditState(const TestEditState& state)
{
    // The open sections are checked before anything is changed, so a refusal leaves the document
    // as it was. Without it a section window could lose its entry in the list.
    for (const auto& s : m_sections) {
        if (!s->IsOpen()) continue;
        bool stays = false;
        for (const auto& e : state.entries) stays = stays || e.ext == s->GetExt();
        if (!stays) {
            QdMessage(kSectionIsOpen, MsgIcon::Stop);
            return false;
        }
    }
    std::vector<std::unique_ptr<CQdSection>> sections;
    for (const auto& e : state.entries) {
        auto entry = std::make_unique<CQdSection>(e.type, e.count, e.title, e.ext);
        // A section window saved since keeps the count it wrote.
        if (const CQdSection* now = FindSectionByExt(e.ext)) {
            entry->SetCount(now->GetCount());
            entry->SetOpen(now->IsOpen());
        }
        m_touchedExts.insert(e.ext);
        sections.push_back(std::move(entry));
    }
    // Outgoing extensions are noted as well as incoming ones: going from .001 and .002 back to
    // .001 leaves .002 for the next save to delete.
    for (const auto& s : m_sections) m_touchedExts.insert(s->GetExt());
    // The old section objects are destroyed here, so pointers obtained earlier from GetSection or
    // AddSection must not be used after a restore.
    m_sections = std::move(sections);
    m_pageSetup = state.pageSetup;
    return true;
}

bool CQdIdxDoc::RestoreRemovedFiles()
{
    for (const auto& s : m_sections) {
        auto kept = m_removedFiles.find(s->GetExt());
        const std::string file = GetBasePath() + s->GetExt();
        // A file that is on disk is left alone; kept bytes fill a gap but do not overwrite.
        if (kept == m_removedFiles.end() || FileUtil::Exists(file)) continue;
        std::string error;
        if (!CSafeFileWriter::Write(file, kept->second, &error)) {
            QdMessage("Failed to save document.\n" + error, MsgIcon::Exclamation);
            return false;
        }
        // The kept bytes are dropped after the write has succeeded, so a failed save can be tried
        // again.
        m_removedFiles.erase(kept);
    }
    return true;
}

void CQdIdxDoc::SettleSectionFiles()
{
    // With .001 and .002 noted and just .001 listed, .002 is read into m_removedFiles and deleted,
    // while .001 stays noted for a later save.
    for (auto it = m_touchedExts.begin(); it != m_touchedExts.end();) {
        if (FindSectionByExt(*it)) {
            ++it;
            continue;
        }
        // A file that is already gone needs no deleting.
        const std::string file = GetBasePath() + *it;
        std::string bytes;
        if (FileUtil::Exists(file)) {
            // Read before it is removed, because these bytes are what an undo restores. If either
            // step fails, the extension stays noted and the next save tries again; a file above
            // the size limit is therefore kept on disk.
            if (FileUtil::ReadFile(file, bytes, kMaxKeptBytes) != FileUtil::ReadResult::Ok || !FileUtil::RemoveFile(file)) {
                QdMessage(std::string(kUnableToDelete) + "\n" + file + ": " + FileUtil::LastErrorText(), MsgIcon::Stop);
                ++it;
                continue;
            }
            m_removedFiles[*it] = std::move(bytes);
        }
        // erase hands back the next element; advancing the erased iterator would be undefined.
        it = m_touchedExts.erase(it);
    }
}

void CQdIdxDoc::KeepLeftSectionFiles(const std::string& oldBase)
{
    // The copy holds only the sections listed now; a deleted one that undo
    // brings back gets its file from the test it was copied from, written
    // at the copy's next save.
    for (auto it = m_touchedExts.begin(); it != m_touchedExts.end();) {
        if (FindSectionByExt(*it)) {
            ++it;
            continue;
        }
        std::string bytes;
        // Contents kept by an earlier save are not replaced, and the old test's file is read but
        // not removed.
        if (!m_removedFiles.count(*it) &&
            FileUtil::ReadFile(oldBase + *it, bytes, kMaxKeptBytes) == FileUtil::ReadResult::Ok)
            m_removedFiles[*it] = std::move(bytes);
        it = m_touchedExts.erase(it);
    }
}

CQdSection* CQdIdxDoc::FindSectionByExt(const std::string& ext) const
{
    // The first match counts when an extension is listed twice; loading does not refuse such an
    // index.
    for (const auto& s : m_sections)
        if (s->GetExt() == ext) return s.get();
    return nullptr;
}

bool CQdIdxDoc::OnSectionSaved(const std::string& sectionPath, int count)
{
    // The extension alone picks the entry, so the path must belong to this test; its directory and
    // name are not compared.
    if (CQdSection* s = FindSectionByExt(FileUtil::ExtensionOf(sectionPath))) s->SetCount(count);
    SetModifiedFlag();
    UpdateAllViews();
    // Saved at once, so that the count in the index follows the section file just written. If this
    // save fails, the new count is still held in memory and the result is false.
    return OnSaveDocument(GetPathName());
}

std::string CQdIdxDoc::SectionTitleOf(const std::string& sectionPath) const
{
    const CQdSection* s = FindSectionByExt(FileUtil::ExtensionOf(sectionPath));
    // A path whose extension is not listed gives an empty title.
    return s ? s->GetTitle() : std::string();
}

bool CQdIdxDoc::IsSectionFileOpen(const std::string& ext) const
{
    return std::any_of(m_sections.begin(), m_sections.end(),
                       [&](const auto& s) { return s->IsOpen() && s->GetExt() == ext; });
}

void CQdIdxDoc::OnSectionClosed(const std::string& sectionPath)
{
    // Not only the first match: with a file listed twice, the entry that was
    // opened may be the second, and a flag left set blocks closing the test.
    const std::string ext = FileUtil::ExtensionOf(sectionPath);
    bool found = false;
    for (const auto& s : m_sections)
        if (s->GetExt() == ext) {
            s->SetOpen(false);
            found = true;
        }
    if (found) UpdateAllViews();
}

bool CQdIdxDoc::SetNewTestDefaults()
{
    m_pageSetup.ApplyNewTestDefaults();
    m_bPrintDirect = false;
    return true;
}

bool CQdIdxDoc::ReadHeadingFile()
{
    const std::string path = FindHeadingFile(m_strDir, m_strName);
    std::string bytes, why;
    const FileUtil::ReadResult read = FileUtil::ReadFile(path, bytes, FileUtil::kMaxWholeFileBytes, &why);
    // A missing heading file is no failure, and the test opens with defaults. Other read errors
    // refuse the load: opening with defaults would let the next save write them over the real
    // settings.
    if (read == FileUtil::ReadResult::Missing) {
        m_pageSetup.ApplyMissingFileDefaults();
        return true;
    }
    if (read != FileUtil::ReadResult::Ok) {
        ReportReadFailure(path, read, why);
        m_bReported = true;
        return false;
    }
    return HeadingFile::Decode(bytes, m_pageSetup);
}

bool CQdIdxDoc::WriteHeadingFile()
{
    const std::string path = GetBasePath() + ".hed";
    const std::string bytes = HeadingFile::Encode(m_pageSetup);
    std::string error;
    // Within a save the heading is merely staged and appears when the batch is committed; without
    // a batch it is written straight away.
    const bool written = m_pBatch ? m_pBatch->Write(path, bytes, &error) == Result::Ok
                                  : CSafeFileWriter::Write(path, bytes, &error);
    if (!written) {
        QdMessage(std::string(kHeadingWriteFailed) + "\n" + error, MsgIcon::Stop);
        return false;
    }
    return true;
}

void CQdIdxDoc::SetPageSetup(const PageSetup& ps)
{
    m_pageSetup.TakeDialogFields(ps);
    SetModifiedFlag();
}

void CQdIdxDoc::SetInstructions(const std::array<std::string, 6>& instr)
{
    m_pageSetup.m_strInstr = instr;
    SetModifiedFlag();
}

// Gives the highest number in use plus one and fills no gaps: bio.001 and bio.004 lead to ".005",
// an empty directory to ".001". The numbers come from the files on disk, not from the section
// list, so a deleted section's file keeps its number until a save removes it. Once 999 is taken
// the result is empty, which callers have to check.
std::string NextSectionExtension(const std::string& basePath)
{
    const auto slash = basePath.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : basePath.substr(0, slash + 1);
    const std::string prefix = FileUtil::ToUpperAscii(basePath.substr(slash == std::string::npos ? 0 : slash + 1) + ".");
    int highest = 0;
    for (const auto& file : FileUtil::ListRegularFiles(dir)) {
        // The length test leaves exactly three characters behind the prefix, so "bio.1000" is
        // passed over and stoi below gets three digits, which it can always convert.
        if (file.size() != prefix.size() + 3 || FileUtil::ToUpperAscii(file.substr(0, prefix.size())) != prefix)
            continue;
        const std::string digits = file.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        highest = std::max(highest, std::stoi(digits));
    }
    if (highest >= 999) return "";
    char ext[16];
    std::snprintf(ext, sizeof ext, ".%03d", highest + 1);
    return ext;
}

std::string FindHeadingFile(const std::string& dir, const std::string& name)
{
    // The exact name is tried first and wins over one in other letter case. If neither exists this
    // path is returned all the same, and reading it gives the Missing result that ReadHeadingFile
    // turns into defaults.
    const std::string path = dir + name + ".hed";
    if (FileUtil::Exists(path)) return path;
    // Tests copied from another system may carry the name in capitals.
    const std::string wanted = FileUtil::ToUpperAscii(name + ".hed");
    for (const auto& file : FileUtil::ListRegularFiles(dir))
        if (FileUtil::ToUpperAscii(file) == wanted) return dir + file;
    return path;
}

bool CopyFileContents(const std::string& source, const std::string& dest)
{
    // Copied in chunks: a section file's size never has to fit in memory.
    CSafeFileBatch batch;
    // StageCopy has already shown its own message when it fails, so just a failed commit is
    // reported below.
    if (!StageCopy(batch, source, dest)) return false;
    std::string error;
    if (batch.Commit(&error) == Result::Ok) return true;
    QdMessage("Error adding section to test. Your disk may be full or write protected.\n" + error, MsgIcon::None);
    return false;
}
