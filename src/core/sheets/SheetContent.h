#pragma once
#include <string>
#include <vector>

class CQdIdxDoc;

// What a teacher chooses for a sheet; the layout depends on nothing else
// but the test and the paper.
struct SheetOptions {
    int nIdDigits = 6;          // student number digits, 0 for none
    int nEssayPoints = 5;       // score bubbles 0 to N of an Essay question
    int nIdentPoints = 1;       // ... of an Identification question
    bool bOpenQuestions = true; // score rows for Essay and Identification
    bool bKey = false;          // the correct bubbles filled

    static constexpr int kMaxIdDigits = 10;
    static constexpr int kMaxPoints = 20;
};

// One gradable question as its sheet row shows it.
struct SheetRow {
    enum class Kind { Answer, Score };
    int nSection = 0;                 // the entry's place in the test, from 1
    int nNumber = 0;                  // the number the question prints with
    Kind kind = Kind::Answer;
    std::vector<std::string> answers; // bubble labels: letters, or points 0..N
    int nCorrect = -1;                // index into answers, -1: none on paper
    bool bCorrectPrints = true;       // false: the key names a choice not printed
};

// A section whose rows follow, when the sheet groups rows by section.
struct SheetSection {
    int nSection = 0;
    std::string strTitle; // Windows-1252 bytes
};

// The sheet's content, read from the test's files as they are.
struct SheetContent {
    std::string strTitle;   // Windows-1252 bytes
    std::string strTestId;  // TestIdentity of the files
    int nVersion = 0;       // batch version, 0 for a test of its own
    bool bGrouped = false;  // numbering restarts: rows under section titles
    std::vector<SheetSection> sections; // every entry, in order
    std::vector<SheetRow> rows;
};

// Reads every section file of `doc` (a file that cannot be read has been
// reported and gives no rows).
SheetContent ReadSheetContent(const CQdIdxDoc& doc, const SheetOptions& options);

// The batch version of an index file named TEMPnn.idx (any letter case),
// else 0.
int BatchVersionOf(const std::string& indexFileName);

// "Question 12 of section 2 (Title)" for each row whose correct answer
// does not print on the test; empty when every one prints.
std::vector<std::string> UnprintedAnswers(const SheetContent& content);

// "TEMP03-sheet.pdf": where the answer sheet of batch test "temp03.idx"
// goes when it is not printed on a printer.
std::string BatchSheetPdfName(const std::string& indexFileName);
