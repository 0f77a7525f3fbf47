#pragma once
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <climits>
#include <string>

#include "core/printing/CPrintLayout.h"

class CPdfBook;
class CQdIdxDoc;
class CSafeFileBatch;

// Where the PDF of one test of a run goes besides its own file.
struct PdfRunTargets {
    CSafeFileBatch* pFiles = nullptr; // staged there, committed with the run's other files
    CPdfBook* pBook = nullptr;        // its pages drawn there too
};

// Which writer makes a test's PDF: the program's own (fonts subset once
// per process, the same pages in a fraction of the time), or Qt's PDF
// engine, which the own writer also leaves a file to when a font or style
// needs it.
enum class PdfWriter { Own, Qt };

// A test's PDF: what prints, which pages (from 1), which writer.
struct PdfPrintJob {
    PrintJobChoices choices;
    QString strTitle;
    int nFromPage = 1;
    int nToPage = INT_MAX;
    PdfWriter writer = PdfWriter::Own;
};

// The test printed into a PDF file at `path` of that page layout, as its
// page setup says (output type and fonts included), without windows; a Qt
// application must exist. False after a message.
bool PrintDocumentPdf(const CQdIdxDoc& doc, const QPageLayout& layout, const std::string& path,
                      const PdfPrintJob& job, const PdfRunTargets& run = {});

// The same on paper without a printer (CPdfFile::DefaultLayout), titled
// by the test.
bool PrintDocumentAsPdf(const CQdIdxDoc& doc, QPageSize::PageSizeId paper, const std::string& path,
                        const PrintJobChoices& choices = {}, const PdfRunTargets& run = {});
