#pragma once
#include <string>
#include <vector>

#include "core/exchange/ExchangeQuestion.h"
#include "core/exchange/TestExport.h"
#include "core/sections/CQdQuestion.h"
#include "core/sections/SectionTypes.h"

class CQdIdxDoc;
class CQdSectionDoc;

// Questions read for one section type, as its records.
struct ImportedSection {
    SectionType nType = kEssay;
    std::string strTitle; // the first category's section name, or ""
    std::vector<QuestionFields> records;
};

// Reads an exchange file. False, after the message, when it cannot be read
// or is not of `format` at all.
bool ReadExchangeFile(const std::string& path, ExchangeFormat format, std::vector<ExchangeCategory>& out,
                      ExchangeReport& report);

// The section type each platform question goes to: essay to Essay, short
// answer to Identification, multiple choice to Multiple Choice, true/false
// to True/False and each pair of a matching question to Matching. One entry
// per type found, in the order first found. A question that does not fit
// (too many choices, not exactly one correct, a text too long for a line)
// is reported and left out.
std::vector<ImportedSection> MapImportedQuestions(const std::vector<ExchangeCategory>& categories,
                                                  ExchangeReport& report);

// Adds one section per entry to `doc`, titled `title` (or the entry's own
// title, else the type's name), its file written and the test saved.
// Returns the number of sections added; stops, after the message, at the
// first section that cannot be made.
int ImportIntoTest(CQdIdxDoc& doc, const std::vector<ImportedSection>& sections, const std::string& title,
                   ExchangeReport& report);

// Appends the questions of the open section's type to it (the window shows
// them; saving is the user's). Questions of other types are reported.
int ImportIntoSection(CQdSectionDoc& section, const std::vector<ImportedSection>& sections, ExchangeReport& report);
