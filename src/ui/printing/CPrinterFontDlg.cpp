#include "ui/printing/CPrinterFontDlg.h"

#include <QPrinter>

#include "core/common/IPrompter.h"
#include "ui/printing/PrinterFactory.h"
#include "qtprint/QtPrintFont.h"

CPrinterFontDlg::CPrinterFontDlg(QWidget* parent) : QFontDialog(parent)
{
    setOption(QFontDialog::DontUseNativeDialog);
    setOption(QFontDialog::ScalableFonts);
}

void CPrinterFontDlg::accept()
{
    const qreal points = currentFont().pointSizeF();
    if (points < kMinPoints || points > kMaxPoints) {
        QdMessage("Size must be between " + std::to_string(kMinPoints) + " and " + std::to_string(kMaxPoints) +
                      " points.",
                  MsgIcon::Exclamation);
        return;
    }
    QFontDialog::accept();
}

bool CPrinterFontDlg::ChoosePrinterFont(QdLogFont& font, QWidget* parent)
{
    // With no printer installed the fonts are still chosen at 300 units
    // per inch, for PDF output; only a printer that cannot be had at all
    // stops here.
    const auto printer = PrinterFactory::MakePrinter();
    if (!printer || !printer->isValid()) {
        QdMessage("No default printer.Use control panel to install and select a default printer.", MsgIcon::Stop);
        return false;
    }
    const int printerDpiX = printer->logicalDpiX(), printerDpiY = printer->logicalDpiY();
    const int screenDpiX = parent ? parent->logicalDpiX() : 96, screenDpiY = parent ? parent->logicalDpiY() : 96;

    CPrinterFontDlg dlg(parent);
    if (font.IsSelected()) {
        const QdLogFont screen = QtPrintFont::ScaleLogFont(font, printerDpiX, printerDpiY, screenDpiX, screenDpiY);
        dlg.setCurrentFont(QtPrintFont::FontFromScreenLogFont(screen, screenDpiY));
    } else {
        // Without a font the dialog would offer its smallest size.
        QFont start = dlg.currentFont();
        start.setPointSize(12);
        dlg.setCurrentFont(start);
    }
    if (dlg.exec() != QDialog::Accepted) return false;
    const QdLogFont screen = QtPrintFont::ScreenLogFontFromFont(dlg.selectedFont(), screenDpiY);
    font = QtPrintFont::ScaleLogFont(screen, screenDpiX, screenDpiY, printerDpiX, printerDpiY);
    return true;
}
