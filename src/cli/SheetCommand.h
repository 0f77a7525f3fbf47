#pragma once
#include <string>
#include <vector>

#include "core/sheets/SheetContent.h"

class CCliParser;

// quindale-cli sheet TEST.idx --output SHEET.pdf [--copies N] [--id-digits D]
// [--open-points ESSAY,IDENT] [--no-open] [--geometry SHEET.json] [--key]
// [--paper letter|a4]: the test's answer sheet as a PDF file, and what it
// holds where as JSON. `failures` counts the messages shown so far.
int RunSheetCommand(int argc, char* argv[], const int& failures);

class CSafeFileBatch;

// The answer sheets of `tests` (index file paths), `copies` of each, into
// one PDF file (staged in `files` when given); the geometry of the last one
// into `geometry` when named. Questions whose correct answer does not print
// are listed on standard error. A Qt application must exist. False after a
// message.
bool PrintSheetsToFile(const std::vector<std::string>& tests, const SheetOptions& options, int copies,
                       const std::string& paper, const std::string& output, const std::string& geometry = {},
                       CSafeFileBatch* files = nullptr);

// The options that decide a sheet's layout, shared by every command that
// prints or reads sheets: --id-digits, --open-points, --no-open and --paper
// ("" until given: the locale's paper).
CCliParser& SheetLayoutOptions(CCliParser& parser, SheetOptions& sheet, std::string& paper);
