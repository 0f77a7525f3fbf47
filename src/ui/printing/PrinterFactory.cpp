#include "ui/printing/PrinterFactory.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

std::unique_ptr<QPrinter> PrinterFactory::MakePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::PrinterResolution);
    printer->setResolution(kDeviceUnitsPerInch);
    return printer;
}

std::unique_ptr<QPrinter> PrinterFactory::MakePdfPrinter(const QString& path)
{
    auto printer = MakePrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

bool PrinterFactory::HasInstalledPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }
