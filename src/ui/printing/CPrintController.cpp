#include "ui/printing/CPrintController.h"

#include "core/common/IPrompter.h"
#include "ui/framework/CPrintInfo.h"
#include "ui/framework/CView.h"
#include "ui/printing/CPdfFile.h"
#include "ui/printing/PrinterFactory.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace {

const char kCanceled[] = "Print canceled or in error";

} // namespace

bool CPrintController::Print(CView& view, QPrinter& printer, QWidget* dialogParent, bool direct)
{
    CPrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bDirect = direct;
    if (!view.OnPreparePrinting(info)) return false;
    if (!info.m_bDirect) {
        QPrintDialog dlg(&printer, dialogParent);
        if (dlg.exec() != QDialog::Accepted) return false;
        if (printer.printRange() == QPrinter::PageRange) {
            info.m_nFromPage = printer.fromPage();
            info.m_nToPage = printer.toPage();
        }
    } else if (printer.outputFileName().isEmpty() && !PrinterFactory::HasInstalledPrinter()) {
        // Nothing to print on: the job goes into a PDF file.
        if (info.m_strPdfPath.empty()) return false;
        return RenderPdf(view, printer.pageLayout(), info, info.m_strPdfPath);
    }
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return RenderPdf(view, printer.pageLayout(), info, QFileInfo(printer.outputFileName()).absoluteFilePath().toStdString());
    return Render(view, printer, info);
}

void CPrintController::Preview(CView& view, QPrinter& printer, QWidget* dialogParent)
{
    CPrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bPreview = true;
    if (!view.OnPreparePrinting(info)) return;
    QPrintPreviewDialog dlg(&printer, dialogParent);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [&view, info](QPrinter* target) { Render(view, *target, info); });
    dlg.exec();
}

bool CPrintController::Render(CView& view, QPagedPaintDevice& device, CPrintInfo info)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        QdMessage(kCanceled, MsgIcon::Information);
        return false;
    }
    view.OnBeginPrinting(painter, info);
    const int last = std::min(info.m_nMaxPage, info.m_nToPage);
    bool first = true;
    bool ok = true;
    for (int page = std::max(info.m_nMinPage, info.m_nFromPage); page <= last && info.m_bContinuePrinting; ++page) {
        if (!first && !device.newPage()) {
            QdMessage(kCanceled, MsgIcon::Information);
            ok = false;
            break;
        }
        first = false;
        info.m_nCurPage = page;
        view.OnPrint(painter, info);
    }
    // A page the view could not draw has been reported there.
    if (!info.m_bContinuePrinting) ok = false;
    view.OnEndPrinting(painter, info);
    if (!painter.end() && ok) {
        QdMessage(kCanceled, MsgIcon::Information);
        ok = false;
    }
    return ok;
}

bool CPrintController::RenderPdf(CView& view, const QPageLayout& layout, const CPrintInfo& info,
                                 const std::string& path)
{
    CPdfFile pdf(layout, QFileInfo(QString::fromStdString(path)).completeBaseName());
    CPrintInfo pdfInfo = info;
    pdfInfo.m_pPrinter = nullptr;
    return Render(view, pdf.Writer(), pdfInfo) && pdf.Save(path);
}
