#pragma once
#include <string>
#include <vector>

#include "qtprint/CSheetPainter.h"

class CQdIdxDoc;
class QPrinter;
class QWidget;

// Answer sheets on the program's printer: the print dialog, the preview,
// a PDF file, and printing without a dialog for the batch commands.
namespace SheetPrinting {

// The sheet of `doc` laid out on the paper of `printer`.
SheetPrintJob Make(const CQdIdxDoc& doc, const SheetOptions& options, const QPrinter& printer);
// Says which questions' correct answer does not print, as printing warns;
// true to go on (nothing to say, or OK).
bool ConfirmUnprintedAnswers(const std::vector<SheetPrintJob>& sheets);

bool Print(QPrinter& printer, const std::vector<SheetPrintJob>& sheets, int copies, QWidget* parent);
void Preview(QPrinter& printer, const std::vector<SheetPrintJob>& sheets, int copies, QWidget* parent);
bool SavePdf(const QPrinter& printer, const std::vector<SheetPrintJob>& sheets, int copies, const std::string& path);
// Without a dialog: on the printer, or into `pdfPath` on a machine without
// one or when the printer writes a file.
bool PrintDirect(QPrinter& printer, const std::vector<SheetPrintJob>& sheets, int copies, const std::string& pdfPath);
// The sheet of batch test `name` (an index file in `dir`) printed without
// a dialog, into TEMPnn-sheet.pdf beside it without a printer.
bool PrintBatchSheet(QPrinter& printer, const std::string& dir, const std::string& name, const SheetOptions& options);

} // namespace SheetPrinting
