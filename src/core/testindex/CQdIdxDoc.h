#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/common/CQdDocument.h"
#include "core/pagesetup/PageSetup.h"
#include "core/testindex/CQdSection.h"
#include "core/sections/ISectionOwner.h"
#include "core/sections/SectionTypes.h"

class CQdArchive;
class CSafeFileBatch;

// What the test window's commands change, for their undo: the entries
// (their counts and open flags belong to the section windows) and the page
// setup record.
struct TestEditState {
    struct Entry {
        SectionType type;
        int count;
        std::string title;
        std::string ext;
    };
    std::vector<Entry> entries;
    PageSetup pageSetup;
    bool SameAs(const TestEditState& o) const;
};

// A test: its section entries in print order and its page setup record.
// The index file (base + ".idx") holds the title and the entries, the
// heading file (base + ".hed") the rest of the page setup.
class CQdIdxDoc : public CQdDocument, public ISectionOwner {
public:
    CQdIdxDoc();
    ~CQdIdxDoc() override;

    // Files.
    std::string GetBasePath() const { return m_strDir + m_strName; }
    const std::string& GetDirectory() const { return m_strDir; }
    const std::string& GetName() const { return m_strName; }
    // `dir` ends with a path separator.
    void SetNameAndDirectory(const std::string& name, const std::string& dir);

    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    void DeleteContents() override;
    bool Serialize(CQdArchive& ar) override;
    // Writes or reads the title and the entries (the index file's bytes).
    // Loading returns false when an entry cannot be one the program wrote.
    bool SerializeIndex(CQdArchive& ar);

    // The message and refusal when a section of this test is still open.
    bool CanCloseFrame();
    bool HasOpenSection() const;

    // Sections.
    int GetSectionCount() const { return static_cast<int>(m_sections.size()); }
    CQdSection* GetSection(int index) const;
    int IndexOf(const CQdSection* section) const; // -1 when not in the list
    bool IsEmpty() const { return m_sections.empty(); }
    CQdSection* AddSection(SectionType type, int count, const std::string& title, const std::string& ext);
    void MoveSection(CQdSection* section, CQdSection* before);
    // Takes the entry out; its file goes at the next save of the test, so
    // that undo can bring the section back until then.
    bool DeleteSection(CQdSection* section);

    // Called after every successful save (the undo history marks it).
    void SetSavedHandler(std::function<void()> handler) { m_saved = std::move(handler); }
    // Undo of the test window's commands.
    TestEditState GetEditState() const;
    // False, after the message, when an entry that would go is open.
    bool RestoreEditState(const TestEditState& state);
    // The first entry whose extension equals `ext` exactly, or null.
    CQdSection* FindSectionByExt(const std::string& ext) const;
    // A section document reports its save: the entry's count is updated
    // and the index saved at once; false when the index could not be saved.
    bool OnSectionSaved(const std::string& sectionPath, int count) override;
    // Whether any entry naming the section file `ext` is open.
    bool IsSectionFileOpen(const std::string& ext) const;
    // A section document closed: the open flag of its entry (of every entry
    // naming its file) is cleared.
    void OnSectionClosed(const std::string& sectionPath) override;
    std::weak_ptr<void> GetOwnerLifeToken() const override { return GetLifeToken(); }
    std::string SectionTitleOf(const std::string& sectionPath) const override;
    std::string TestName() const override { return m_strName; }

    // Page setup.
    bool SetNewTestDefaults();
    bool ReadHeadingFile();
    bool WriteHeadingFile();
    PageSetup GetPageSetup() const { return m_pageSetup; }
    // Copies the title, headings, numbers, flags and standard headings in
    // (not the fonts or instructions) and marks the test modified.
    void SetPageSetup(const PageSetup& ps);
    const PageSetup& PageSetupRecord() const { return m_pageSetup; }
    QdLogFont GetNormalFont() const { return m_pageSetup.m_lfNormal; }
    void SetNormalFont(const QdLogFont& f) { m_pageSetup.m_lfNormal = f; }
    QdLogFont GetInstrFont() const { return m_pageSetup.m_lfInstr; }
    void SetInstrFont(const QdLogFont& f) { m_pageSetup.m_lfInstr = f; }
    // A test made in the program (not read from files) starts with fonts.
    void ApplyNewTestFonts() { m_pageSetup.ApplyNewTestFonts(); }
    std::array<std::string, 6> GetInstructions() const { return m_pageSetup.m_strInstr; }
    void SetInstructions(const std::array<std::string, 6>& instr);
    const std::string& GetTestTitle() const { return m_pageSetup.m_strTitle; }

    // Print to the default printer without the print dialog (batch printing).
    bool m_bPrintDirect = false;

protected:
    // During a save the heading and index files join the batch of the
    // section files' copies.
    bool WriteDocumentFile(const std::string& path, const std::string& bytes, std::string& error) override;

private:
    // Splits an index path into name and directory after the extension
    // check; false (with the message) when it is no index path.
    static bool SplitIndexPath(const std::string& path, std::string& name, std::string& dir);

    std::string m_strName;
    std::string m_strDir;
    std::vector<std::unique_ptr<CQdSection>> m_sections;
    PageSetup m_pageSetup;
    CSafeFileBatch* m_pBatch = nullptr;
    // The section files this test added or let go while it was open: at a
    // save, those no entry names are removed, and their bytes kept so that
    // a section brought back after that save is written again.
    std::function<void()> m_saved;
    std::set<std::string> m_touchedExts;
    std::map<std::string, std::string> m_removedFiles;
    void SettleSectionFiles();
    void KeepLeftSectionFiles(const std::string& oldBase);
    bool RestoreRemovedFiles();
};

// Names and copies of section files.
// The next free section file extension for a test base path: one more than
// the highest three-digit extension of any file base + ".NNN" beside it.
// "" when .999 is already taken.
std::string NextSectionExtension(const std::string& basePath);
// Copies a file, showing the program's messages on failure.
bool CopyFileContents(const std::string& source, const std::string& dest);
// The heading file of test `name` in `dir` (ending in a separator): name +
// ".hed" when it exists, else a file of that name in other letter case
// (tests copied from another system), else name + ".hed".
std::string FindHeadingFile(const std::string& dir, const std::string& name);
// Bytes of the title field at the start of an index file.
constexpr size_t kIndexTitleBytes = 52;
