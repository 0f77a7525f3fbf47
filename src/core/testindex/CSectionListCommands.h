#pragma once
#include <string>

#include "core/sections/SectionTypes.h"

class CQdIdxDoc;
class CQdSection;
class CQdSectionDoc;

// Where the section list gets a section's document: the open one of that
// file, or a new one (with its window). Null when none could be made.
class ISectionDocumentSource {
public:
    virtual ~ISectionDocumentSource() = default;
    virtual CQdSectionDoc* OpenSectionDocument(const std::string& path, SectionType type) = 0;
    // Whether sections of `type` can be shown at all.
    virtual bool CanOpenSectionType(SectionType type) const = 0;
    // The open document of that file, its window's edits committed; null
    // when the section is not open (nothing is opened).
    virtual CQdSectionDoc* FindOpenSectionDocument(const std::string&, SectionType) { return nullptr; }
    // Brings question `record` (from 1) of an open section into its window.
    virtual void ShowQuestion(CQdSectionDoc&, int) {}
};

// What the section list window does with whole sections: add, retitle,
// open, delete, rearrange, copy and paste. The window passes the selected
// line (-1 for none) and shows the result; messages go through the prompter.
class CSectionListCommands {
public:
    explicit CSectionListCommands(CQdIdxDoc& doc) : m_doc(doc) {}

    // Adds an empty section of `type` with its placeholder file; returns
    // its line, or -1 (after a message) when no file could be made for it.
    // The window then selects the line and asks for the title.
    int AddSection(SectionType type);

    // Section Title: false, after the message, when no line is selected.
    bool CanRetitle(int selected);
    void SetSectionTitle(int line, const std::string& title);

    // Section: checks the selection, sets the entry's open flag, gets the
    // document from `source`, and binds and reads a new one (the file with
    // the entry's count). A document that was already open is only
    // returned (reading it again would double its questions). The open
    // flag is cleared again when no document came.
    struct OpenResult {
        CQdSectionDoc* pDoc = nullptr; // null after a message
        bool bNew = false;             // bound and read just now
    };
    OpenResult OpenSection(int selected, ISectionDocumentSource& source);

    void DeleteSection(int selected);

    // Rearrange starts or cancels a move; a double-click finishes it, or
    // asks the window to open the section when no move is pending.
    void Rearrange(int selected);
    enum class DoubleClickResult { OpenSection, Handled };
    DoubleClickResult OnDoubleClick(int line);
    // 1 + the line of the section to move, 0 when no move is pending.
    int MoveFrom() const { return m_nMoveFrom; }
    // Keeps a pending move on its section when lines come and go, and
    // drops it when that section is gone.
    void OnListChanged();

    // Copy Section: the clipboard text, or false after the message.
    bool CopySection(int selected, std::string& text);
    // Paste Section from the clipboard's text (null when it holds none).
    // Returns the new line, or -1 when nothing was added.
    int PasteSection(const std::string* clipboardText);

private:
    CQdSection* Selected(int selected) const;
    // The file for a new section: its extension, or "" after a message.
    std::string NewSectionExtension();

    CQdIdxDoc& m_doc;
    int m_nMoveFrom = 0;
    CQdSection* m_pMoveSource = nullptr;
};
