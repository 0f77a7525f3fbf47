#pragma once
#include <memory>

#include "qtprint/CQtPrintDevice.h"

class QString;

class QPrinter;

// The one place printers are made: every printer works in 1/300 inch, the
// unit of the font heights stored in heading files.
namespace PrinterFactory {
constexpr int kDeviceUnitsPerInch = CQtPrintDevice::kUnitsPerInch;
std::unique_ptr<QPrinter> MakePrinter();
// A printer writing a PDF file, for machines without a printer.
std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path);
// Whether the machine has any printer installed.
bool HasInstalledPrinter();
} // namespace PrinterFactory
