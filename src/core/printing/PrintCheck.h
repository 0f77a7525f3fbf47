#pragma once
#include <string>
#include <vector>

#include "core/printing/CPrintLayout.h"

class CQdIdxDoc;

// What would print wrong, found before printing so that a wrong page never
// reaches the students without a word.
enum class PrintProblem {
    kUnreadablePicture,  // "Error reading bitmap" and the raw reference would print
    kBadScale,           // the picture's scale is no number
    kCorrectChoiceHidden, // the key names a letter whose choice does not print
    kCodeInsideWord,     // a formatting code that changes no font
    kEmptyQuestion,
    kUnreadableSection,  // the section would print without its questions
};

struct PrintFinding {
    int nSection = 0;  // index of the section entry, from 0
    int nRecord = 0;   // record of the section, from 1; 0: the whole section
    int nNumber = 0;   // the question's printed number in its section; 0 for none
    std::string strSectionTitle;
    PrintProblem problem = PrintProblem::kEmptyQuestion;
    std::string strText; // what is wrong, in words (Windows-1252 like the test)
};

// Every finding of the test, section by section, record by record. Open
// sections are checked as `open` hands them out, the others from their files.
std::vector<PrintFinding> CheckTestForPrinting(const CQdIdxDoc& doc, const OpenSectionLookup& open = {});

// A short fixed name of the problem, for JSON.
const char* PrintProblemName(PrintProblem problem);
// "Section 2 (Chemistry), question 3: ..." on one line.
std::string FormatPrintFinding(const PrintFinding& finding);
