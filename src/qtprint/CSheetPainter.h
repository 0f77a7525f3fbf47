#pragma once
#include <QPageSize>
#include <QString>

#include <string>
#include <vector>

#include "core/sheets/CSheetLayout.h"
#include "core/sheets/SheetContent.h"

class CQdIdxDoc;
class CSafeFileBatch;
class QPagedPaintDevice;
class QPainter;

// One test's answer sheet, laid out for a paper: what the painter draws.
struct SheetPrintJob {
    SheetContent content;
    CSheetLayout layout;
    QString strFamily; // the test's normal font, else a sans face

    // Reads the test's files and lays the sheet out on paper of `pagePoints`.
    static SheetPrintJob Make(const CQdIdxDoc& doc, const SheetOptions& options, const QSizeF& pagePoints);
};

// Draws answer sheets through Qt: print, preview and PDF alike. The layout
// is in points from the paper's corner; the painter maps it onto whatever
// part of the paper the device paints.
namespace CSheetPainter {

void DrawPage(QPainter& painter, const SheetPrintJob& sheet, int pageIndex);
// Every page of every sheet, `copies` times each sheet, a new page between
// them; false after the message when the device refused.
bool DrawSheets(QPagedPaintDevice& device, const std::vector<SheetPrintJob>& sheets, int copies);
// The sheets as a PDF file of that paper, written whole or not at all
// (staged in `files`, to be committed with a run, when given).
bool SaveSheetsPdf(const std::vector<SheetPrintJob>& sheets, int copies, QPageSize::PageSizeId paper,
                   const std::string& path, CSafeFileBatch* files = nullptr);
// The paper's size in points, as the layout takes it.
QSizeF PaperPoints(QPageSize::PageSizeId paper);

} // namespace CSheetPainter
