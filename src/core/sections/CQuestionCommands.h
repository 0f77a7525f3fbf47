#pragma once
#include <array>
#include <string>

#include "core/sections/SectionTypes.h"

class CQdQuestion;
class CQdSectionDoc;
class CSectionPage;

// What an insert command puts into the section.
enum class NewQuestionKind {
    kQuestion,    // Insert Question
    kAnswerGroup, // Insert Group Answer: a header
};

// The question editing commands of a section window without its widgets:
// which question is current, where a new one goes, and which page and row
// show the section afterwards. The window commits its rows before a command
// that changes the list, then refreshes and gives the focus where it is told.
class CQuestionCommands {
public:
    CQuestionCommands(CQdSectionDoc& doc, CSectionPage& page) : m_doc(doc), m_page(page) {}

    // The row of the field that last had the focus; a Matching answer
    // field stands for its row.
    int CurrentRow() const;
    // First() + the current row; it may name no question (an empty row).
    int CurrentQuestion() const;

    struct InsertResult {
        bool bInserted = false; // false: refused (after a message), nothing changed
        int nFocusRow = 0;      // the row whose question field takes the focus
    };
    // A new record after the current question, or at the end when there is
    // none; the page moves down one when the current row is the last, so
    // the new question stays in sight. Marks the document modified.
    InsertResult InsertQuestion(NewQuestionKind kind);

    // Removes the current question (no confirmation); false when the
    // current row is empty. First() stays, so rows at the end may empty.
    bool DeleteQuestion();

    // Group Choices is offered while the record of the focused row is an
    // answer group header.
    bool CanEditGroupChoices() const;
    // The record Group Choices edits: the current question, or the last
    // record when the list is shorter; null in an empty section.
    CQdQuestion* GroupChoicesRecord() const;
    // Stores the dialog's choices into `record`, keeping its question text
    // and correct letter; marks the document modified.
    void StoreGroupChoices(CQdQuestion* record, const std::array<std::string, 5>& choices);

private:
    CQdSectionDoc& m_doc;
    CSectionPage& m_page;
};

// New Line is a command of the Essay and Identification windows only.
bool OffersNewLine(SectionType type);
