#pragma once
#include <string>

class CQdQuestion;
class CQdSectionDoc;
class CSectionPage;

// Find in a section window: whether its find dialog is open, where the
// next search starts, and which question a search pages to. Texts are
// searched as they are stored, formatting codes and all.
class CQuestionFind {
public:
    // The Find command: false, and nothing happens, in a section of fewer
    // than two questions. Otherwise the dialog opens and the first search
    // starts at the question in row 0.
    bool Open(int count, int first);
    // The dialog is gone, closed by the user or by a search that failed.
    void Close() { m_bFindOpen = false; }
    bool IsOpen() const { return m_bFindOpen; }

    // Find Next, down or up. The question found goes to row 0 of `page`
    // and the next search starts after it (up: before it, but never before
    // question 1). False, after "String was not found", when no question
    // matched: the page is unchanged and the dialog is to close.
    bool FindNext(CQdSectionDoc& doc, CSectionPage& page, const std::string& text, bool up);

    bool m_bFindOpen = false;
    int m_nFindStart = 0;
};

// `record` holds `text` (exactly, case and all) in one of the texts its
// type searches: its text lines in file order. A True/False statement is
// searched alone, its marker being no text.
bool QuestionContains(const CQdQuestion& record, const std::string& text);
