#include "ui/printing/PrinterFactory.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "qtprint/DefaultPaper.h"

std::unique_ptr<QPrinter> PrinterFactory::MakePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::PrinterResolution);
    printer->setResolution(kDeviceUnitsPerInch);
    // Without a printer the pages become PDF files, on the paper the
    // command line takes too; a printer keeps the paper its driver names.
    if (!HasInstalledPrinter()) printer->setPageSize(QPageSize(DefaultPaper()));
    return printer;
}

std::unique_ptr<QPrinter> PrinterFactory::MakePdfPrinter(const QString& path)
{
    auto printer = MakePrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(DefaultPaper()));
    printer->setOutputFileName(path);
    return printer;
}

bool PrinterFactory::HasInstalledPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }
