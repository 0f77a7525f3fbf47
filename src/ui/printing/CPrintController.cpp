#include "ui/printing/CPrintController.h"

#include "core/common/IPrompter.h"
#include "ui/framework/CPrintInfo.h"
#include "ui/framework/CView.h"
#include "qtprint/CPdfFile.h"
#include "ui/printing/PrinterFactory.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace {

const char kCanceled[] = "Print canceled or in error";

// Test, Answer key or Test with answers, for this print only.
QComboBox* OutputTypeChoice(QWidget* parent, int type)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("outputType"));
    combo->addItems({QStringLiteral("Test"), QStringLiteral("Answer key"), QStringLiteral("Test with answers")});
    combo->setCurrentIndex(type >= 0 && type < combo->count() ? type : 0);
    combo->setToolTip(QStringLiteral("What to print this time; the test's Page Setup keeps its own choice"));
    return combo;
}

// The page of the print dialog that chooses the output type.
QWidget* OutputPage(QComboBox*& combo, int type)
{
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("Output"));
    auto* form = new QFormLayout(page);
    combo = OutputTypeChoice(page, type);
    form->addRow(QStringLiteral("Print as:"), combo);
    return page;
}

} // namespace

bool CPrintController::Print(CView& view, QPrinter& printer, QWidget* dialogParent, bool direct)
{
    CPrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bDirect = direct;
    if (!view.OnPreparePrinting(info)) return false;
    if (!info.m_bDirect) {
        ProposeFileName(printer, info.m_strPdfPath);
        QPrintDialog dlg(&printer, dialogParent);
        QComboBox* type = nullptr;
        dlg.setOptionTabs({OutputPage(type, info.m_nOutputType)});
        if (dlg.exec() != QDialog::Accepted) return false;
        info.m_nOutputType = type->currentIndex();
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
                     [&view, &info](QPrinter* target) { Render(view, *target, info); });
    // The output type is chosen on the preview's own tool bar.
    if (auto* bar = dlg.findChild<QToolBar*>()) {
        bar->addSeparator();
        QComboBox* type = OutputTypeChoice(bar, info.m_nOutputType);
        bar->addWidget(type);
        QObject::connect(type, &QComboBox::currentIndexChanged, &dlg, [&dlg, &info](int index) {
            info.m_nOutputType = index;
            if (auto* preview = dlg.findChild<QPrintPreviewWidget*>()) preview->updatePreview();
        });
    }
    dlg.exec();
}

void CPrintController::ProposeFileName(QPrinter& printer, const std::string& pdfPath)
{
    if (pdfPath.empty()) return;
    const QString path = QString::fromStdString(pdfPath);
    printer.setDocName(QFileInfo(path).completeBaseName());
    // A file name makes the printer a file; only where it is one already
    // (or nothing else is installed) is the test's own name proposed.
    if (printer.outputFormat() == QPrinter::PdfFormat || !PrinterFactory::HasInstalledPrinter())
        printer.setOutputFileName(path);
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
    if (const std::optional<bool> written = view.OnPrintPdf(layout, info, path)) return *written;
    CPdfFile pdf(layout, QFileInfo(QString::fromStdString(path)).completeBaseName());
    CPrintInfo pdfInfo = info;
    pdfInfo.m_pPrinter = nullptr;
    return Render(view, pdf.Writer(), pdfInfo) && pdf.Save(path);
}
