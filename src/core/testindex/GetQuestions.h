#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/sections/SectionTypes.h"

class CQdIdxDoc;
class CQdSection;
class CQdSectionDoc;

// Get Questions: chosen questions of a section of another test (or of
// this test as last saved) appended to the section being edited. The other
// test's files are only read.

// The test at `indexPath`, read for the command; null after the reader's
// message when it cannot be read.
std::unique_ptr<CQdIdxDoc> ReadOtherTest(const std::string& indexPath);

// The test's sections of `type`, in index order: what the Section List
// offers, and what its selection counts.
std::vector<const CQdSection*> SectionsOfType(const CQdIdxDoc& test, SectionType type);
// Its line there: "%s - %s(%d)", type name, title and count.
std::string SectionChoiceLine(const CQdSection& section);

// The section chosen at `line` of that list, read with its entry's count;
// null after "Empty section" when the entry counts no questions. A file
// that cannot be read is reported by the reader and gives no records.
std::unique_ptr<CQdSectionDoc> ReadChosenSection(const CQdIdxDoc& test, SectionType type, int line);

// The type word of the Questions dialog's caption ("Tf" for True/False),
// which adds " Questions" to it.
std::string QuestionsTypeWord(SectionType type);

struct GetQuestionsResult {
    int nAppended = 0;
    bool bDuplicates = false; // some were skipped as duplicates
};

// Appends copies of the source records at `selected` (ascending, 0-based)
// to `target`. With `checkDup` a record whose question text `target`
// already holds (letter case aside, appended ones included) is skipped.
GetQuestionsResult AppendChosenQuestions(CQdSectionDoc& target, CQdSectionDoc& source,
                                         const std::vector<int>& selected, bool checkDup);

// The notice after duplicates were skipped; nothing otherwise.
void ReportSkippedDuplicates(const GetQuestionsResult& result);
