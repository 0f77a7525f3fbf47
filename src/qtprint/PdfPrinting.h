#pragma once
#include <QPageSize>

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

// The test printed into a PDF file at `path` on the Qt renderer, as its
// page setup says (output type and fonts included), without windows; a Qt
// application must exist. False after a message.
bool PrintDocumentAsPdf(const CQdIdxDoc& doc, QPageSize::PageSizeId paper, const std::string& path,
                        const PrintJobChoices& choices = {}, const PdfRunTargets& run = {});
