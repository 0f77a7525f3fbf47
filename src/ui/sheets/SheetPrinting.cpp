#include "ui/sheets/SheetPrinting.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "core/common/IPrompter.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/printing/PrinterFactory.h"

namespace SheetPrinting {

SheetPrintJob Make(const CQdIdxDoc& doc, const SheetOptions& options, const QPrinter& printer)
{
    return SheetPrintJob::Make(doc, options, printer.pageLayout().pageSize().sizePoints());
}

bool ConfirmUnprintedAnswers(const std::vector<SheetPrintJob>& sheets)
{
    std::string list;
    for (const SheetPrintJob& sheet : sheets)
        for (const std::string& line : UnprintedAnswers(sheet.content)) list += "\n" + line;
    if (list.empty()) return true;
    return GetPrompter().Prompt("The correct answer of these questions does not print on the test:" + list +
                                    "\n\nMake the answer sheets anyway?",
                                MsgIcon::Exclamation, MsgButtons::OkCancel) == MsgAnswer::Ok;
}

bool Print(QPrinter& printer, const std::vector<SheetPrintJob>& sheets, int copies, QWidget* parent)
{
    QPrintDialog dlg(&printer, parent);
    if (dlg.exec() != QDialog::Accepted) return false;
    // A PDF chosen in the dialog is written whole or not at all.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return SavePdf(printer, sheets, copies, QFileInfo(printer.outputFileName()).absoluteFilePath().toStdString());
    return CSheetPainter::DrawSheets(printer, sheets, copies);
}

void Preview(QPrinter& printer, const std::vector<SheetPrintJob>& sheets, int copies, QWidget* parent)
{
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("Answer Sheets"));
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [&sheets, copies](QPrinter* target) { CSheetPainter::DrawSheets(*target, sheets, copies); });
    dlg.exec();
}

bool SavePdf(const QPrinter& printer, const std::vector<SheetPrintJob>& sheets, int copies, const std::string& path)
{
    return CSheetPainter::SaveSheetsPdf(sheets, copies, printer.pageLayout().pageSize().id(), path);
}

bool PrintDirect(QPrinter& printer, const std::vector<SheetPrintJob>& sheets, int copies, const std::string& pdfPath)
{
    // A printer writing a file has that file for the test itself.
    if (printer.outputFormat() == QPrinter::PdfFormat || !PrinterFactory::HasInstalledPrinter())
        return SavePdf(printer, sheets, copies, pdfPath);
    return CSheetPainter::DrawSheets(printer, sheets, copies);
}

bool PrintBatchSheet(QPrinter& printer, const std::string& dir, const std::string& name, const SheetOptions& options)
{
    CQdIdxDoc test;
    if (!test.OnOpenDocument(dir + name)) return false;
    return PrintDirect(printer, {Make(test, options, printer)}, 1, dir + BatchSheetPdfName(name));
}

} // namespace SheetPrinting
