#pragma once
#include <string>
#include <vector>

#include "core/common/IClock.h"
#include "core/exchange/ExchangeQuestion.h"
#include "core/exchange/TestExport.h"
#include "core/sections/CQdQuestion.h"
#include "core/sections/SectionTypes.h"

class CQdIdxDoc;
class CQdSectionDoc;

// Questions read for one section, as its records.
struct ImportedSection {
    SectionType nType = kEssay;
    std::string strTitle; // the first category's section name (a Matching question's name), or ""
    std::vector<QuestionFields> records;
    // A Matching section is one Matching question: its text (the section's
    // instructions) and its name in the reports (UTF-8).
    std::string strInstruction = {};
    std::string strQuestion = {};
};

// Reads an exchange file. False, after the message, when it cannot be read
// (saying why) or is not of `format` at all (saying which format it looks
// like, when it looks like another).
bool ReadExchangeFile(const std::string& path, ExchangeFormat format, std::vector<ExchangeCategory>& out,
                      ExchangeReport& report);

// The section type each platform question goes to: essay to Essay, short
// answer to Identification, multiple choice to Multiple Choice, true/false
// to True/False; one entry per type found, in the order first found. Each
// matching question becomes a Matching section of its own, its pairs the
// records. A question that does not fit (too many choices, not exactly one
// fully correct, no text, a text too long for a line) is reported and left
// out; what a question loses on the way (partial credit, other accepted
// answers, answers of no item) is reported as converted.
// Matching questions take their shuffle seed from `clock`.
std::vector<ImportedSection> MapImportedQuestions(const std::vector<ExchangeCategory>& categories,
                                                  ExchangeReport& report, const IClock& clock = SystemClock());

// Adds one section per entry to `doc`, titled `title` (or the entry's own
// title, else the type's name), its file written and the test saved. A
// section counts once the saved index lists it; one that could not be
// listed is taken out again, file and all. A Matching question's text
// becomes the test's Matching instructions when the test had no Matching
// section before (else it is reported when it differs from them).
// Returns the number of sections added; stops, after the message, at the
// first section that cannot be made.
int ImportIntoTest(CQdIdxDoc& doc, const std::vector<ImportedSection>& sections, const std::string& title,
                   ExchangeReport& report);

// Appends the questions of the open section's type to it (the window shows
// them; saving is the user's). Questions of other types are reported, and
// so is a Matching question's text, which the section has no place for.
int ImportIntoSection(CQdSectionDoc& section, const std::vector<ImportedSection>& sections, ExchangeReport& report);
