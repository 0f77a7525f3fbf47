#pragma once

class CQdQuestion;
class CQdSectionDoc;
class ISpellChecker;

// One Check Spelling of a section: every text of every question, in
// order, through the checker; a text in which something was replaced is
// written back into its record (which marks the document modified). A
// cancel or an error stops the run; what was corrected before stays.
class CSpellCheckRun {
public:
    CSpellCheckRun(CQdSectionDoc& doc, ISpellChecker& checker) : m_doc(doc), m_checker(checker) {}

    // The whole run, the closing message included. The window refreshes
    // before (its edits are in the records) and after it.
    void Run();
    // The checker's completion: -3 cancelled, above 0 an error.
    void OnSpellComplete(int resultCode);
    bool IsSpelling() const { return m_bSpelling; }

private:
    void CheckQuestionTexts(CQdQuestion* record);

    CQdSectionDoc& m_doc;
    ISpellChecker& m_checker;
    bool m_bSpelling = false;
};
