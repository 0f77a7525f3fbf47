#include "core/sheets/SheetContent.h"

#include <cstdint>

#include "core/batch/BatchFiles.h"
#include "core/printing/MatchingOrder.h"
#include "core/printing/PrintedChoices.h"
#include "core/printing/QuestionNumbering.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/sheets/TestIdentity.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

const char kLetters[] = "ABCDE";

// The letters of the choices that print, and the place of the correct one
// among them.
void ChoiceRow(const std::array<std::string, 5>& choices, int correct, SheetRow& row)
{
    for (int i = 0; i < 5; ++i) {
        if (!ChoicePrints(choices[static_cast<size_t>(i)])) continue;
        if (i == correct) row.nCorrect = static_cast<int>(row.answers.size());
        row.answers.emplace_back(1, kLetters[i]);
    }
    row.bCorrectPrints = row.nCorrect >= 0;
}

void ScoreRow(int points, SheetRow& row)
{
    row.kind = SheetRow::Kind::Score;
    for (int p = 0; p <= points; ++p) row.answers.push_back(std::to_string(p));
}

// The rows of one section, numbered from base + 1 as the test prints them;
// returns how many questions took a number.
int SectionRows(const CQdSection& entry, int section, const std::string& path, int base, const SheetOptions& options,
                std::vector<SheetRow>& rows)
{
    const SectionType type = entry.GetType();
    auto doc = CreateSectionDoc(type, path);
    if (!doc) return 0;
    // A file that cannot be read has been reported and gives no rows.
    doc->ReadSectionFile(entry.GetCount());
    std::vector<const CQdQuestion*> records;
    for (CQuestionPos pos = doc->GetFirstQuestionPosition(); pos;) records.push_back(doc->GetNextQuestion(pos));
    const int n = static_cast<int>(records.size());

    std::vector<int> matchPlaces;
    if (type == kMatching && n > 0)
        matchPlaces = MatchingPlaces(MatchingOrder(static_cast<uint16_t>(records[0]->GetNumber()), n));

    const std::array<std::string, 5> noChoices{};
    const std::array<std::string, 5>* groupChoices = &noChoices;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const CQdQuestion& q = *records[static_cast<size_t>(i)];
        if (!IsNumberedQuestion(q)) {
            groupChoices = &q.Fields().strChoices;
            continue;
        }
        ++k;
        SheetRow row;
        row.nSection = section;
        row.nNumber = base + k;
        switch (type) {
        case kMultipleChoice: ChoiceRow(q.Fields().strChoices, q.GetNumber(), row); break;
        case kGroupAnswer: ChoiceRow(*groupChoices, q.GetNumber(), row); break;
        case kTrueFalse:
            row.answers = {"T", "F"};
            row.nCorrect = q.IsTrue() ? 0 : 1;
            break;
        case kMatching:
            for (int p = 0; p < n; ++p) row.answers.push_back(MatchLetters(p));
            row.nCorrect = matchPlaces[static_cast<size_t>(i)];
            break;
        case kEssay:
        case kIdentification:
            if (!options.bOpenQuestions) continue;
            ScoreRow(type == kEssay ? options.nEssayPoints : options.nIdentPoints, row);
            break;
        }
        rows.push_back(std::move(row));
    }
    return k;
}

} // namespace

SheetContent ReadSheetContent(const CQdIdxDoc& doc, const SheetOptions& options)
{
    SheetContent content;
    content.strTitle = doc.GetTestTitle();
    content.strTestId = TestIdentity(doc);
    content.nVersion = BatchVersionOf(doc.GetName() + ".idx");
    const bool consecutive = doc.PageSetupRecord().m_bNumberConsecutively != 0;
    content.bGrouped = !consecutive;
    int base = 0;
    for (int s = 0; s < doc.GetSectionCount(); ++s) {
        const CQdSection& entry = *doc.GetSection(s);
        content.sections.push_back({s + 1, entry.GetTitle()});
        const int numbered = SectionRows(entry, s + 1, doc.GetBasePath() + entry.GetExt(), base, options, content.rows);
        base = NextNumberBase(base, numbered, consecutive);
    }
    return content;
}

int BatchVersionOf(const std::string& indexFileName)
{
    if (!BatchFiles::IsBatchFileName(indexFileName)) return 0;
    return std::stoi(indexFileName.substr(4, 2));
}

std::vector<std::string> UnprintedAnswers(const SheetContent& content)
{
    std::vector<std::string> lines;
    for (const SheetRow& row : content.rows) {
        if (row.bCorrectPrints) continue;
        const SheetSection& section = content.sections[static_cast<size_t>(row.nSection - 1)];
        lines.push_back("Question " + std::to_string(row.nNumber) + " of section " + std::to_string(row.nSection) +
                        " (" + section.strTitle + ")");
    }
    return lines;
}

std::string BatchSheetPdfName(const std::string& indexFileName)
{
    return "TEMP" + indexFileName.substr(4, 2) + "-sheet.pdf";
}
