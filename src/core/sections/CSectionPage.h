#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "core/sections/SectionFormInfo.h"

class CQdSectionDoc;

// Codes of the vertical scroll bar that pages a section window.
enum class ScrollCode { kLineUp, kLineDown, kPageUp, kPageDown, kThumbPosition, kThumbTrack, kTop, kBottom };

// What one row of a section window shows for a question.
struct RowContent {
    bool bExists = false;    // false: the row is disabled and empty
    std::string strNumber;   // "%d.", empty for an answer group header
    std::string strQuestion; // blanks collapsed; a header's choice summary
    bool bReadOnly = false;  // an answer group header
    std::string strExtra;    // Multiple Choice summary, Matching answer
    // The answer in view under the row: "Answer: B) Mitochondrion",
    // "Answer: T", an answer's first line; "" when there is none to show.
    std::string strMark;
    int nCorrect = -1; // Multiple Choice: the correct choice, marked in the summary
};

// The page of a section window without its widgets: which questions the
// rows show, paging, focus, and how a row is loaded from and committed to
// its record. Question numbers are 1-based positions in the section.
class CSectionPage {
public:
    explicit CSectionPage(const SectionFormInfo& info) : m_info(info) {}

    const SectionFormInfo& Info() const { return m_info; }
    int Rows() const { return m_info.nRows; }
    // The highest useful First().
    int Last(int count) const { return count - Rows() + 1; }
    // The scroll range 1 .. Last is set only while the section is longer than a page.
    bool WantsRange(int count) const { return count > Rows(); }

    // Step 1 of the refresh: the first load starts at question 1. True when
    // it is the first load and the range is to be set.
    bool BeginRefresh(int count);

    // Paging: true when First() was set, so the window refreshes. The
    // thumb goes back to First() after every code but thumb track.
    bool Scroll(ScrollCode code, int position, int count);

    // A field gained the focus: 0 .. N-1 the question field (or summary) of
    // that row, in Matching 3 .. 5 the answer field of rows 0 .. 2.
    void OnFocus(int field);
    int FocusRow() const { return RowOfField(m_nFocus); }
    int PrevFocusRow() const { return RowOfField(m_nPrevFocus); }
    int RowOfField(int field) const { return field % Rows(); }

    // The question on the top row from the next load (-1 before the first).
    int First() const { return m_nFirst; }
    // Commands that move the page (Insert Question, Find, Go To, Undo)
    // name the question the next load puts on the top row.
    void ShowFrom(int first) { m_nFirst = first; }
    // The question the rows hold now, set by each load.
    int LoadedFirst() const { return m_nLoadedFirst; }
    void MarkLoaded() { m_nLoadedFirst = m_nFirst; }
    int Focus() const { return m_nFocus; }
    int PrevFocus() const { return m_nPrevFocus; }

    // Clean while the document is unmodified since the last load: the
    // first keystroke marks it modified.
    bool IsClean() const { return m_bClean; }
    void SetClean(bool clean) { m_bClean = clean; }
    // The question the answer dialog shows (0: none yet).
    int AnswerShown() const { return m_nAnswerShown; }
    void SetAnswerShown(int number) { m_nAnswerShown = number; }

private:
    const SectionFormInfo& m_info;
    int m_nFirst = -1;
    int m_nLoadedFirst = -1;
    int m_nFocus = 0;
    int m_nPrevFocus = 0;
    bool m_bClean = true;
    int m_nAnswerShown = 0;
};

// The number a teacher sees for question `number`: the position, or in a
// Group Answer section the count of non-headers up to it (0 for a header).
int ShownNumber(CQdSectionDoc& doc, int number);
// Questions before `number` that are not answer group headers.
int NonHeadersBefore(CQdSectionDoc& doc, int number);

// "    %c) " + text for each choice longer than `minLength` - 1 characters.
std::string ChoiceSummary(const std::array<std::string, 5>& choices, size_t minLength);

// The mark line of a question: its correct choice with the choice's text,
// its truth letter, or the first line of its answer; "" for none (a Group
// Answer header, a Matching pair, an empty answer).
std::string AnswerMark(CQdSectionDoc& doc, int number);

// What row shows for question `number` (nothing when it does not exist).
RowContent LoadRow(CQdSectionDoc& doc, int number);

// Stores an edited row into question `number` and marks the document
// modified. Group Answer headers are never changed from the form. An edited
// question text that breaks its picture reference is discarded with a
// message naming the question (not in Matching): the result then holds the
// record's stored text, for the field.
enum class RowCommit { kStored, kReverted, kSkipped };
RowCommit CommitRow(CQdSectionDoc& doc, int number, const std::string& question, const std::string* answer,
                    std::string* storedQuestion = nullptr);
