#pragma once
#include <memory>

class QString;

class QPrinter;

// The one place printers are made: every printer works in 1/300 inch, the
// unit of the font heights stored in heading files.
namespace PrinterFactory {
constexpr int kDeviceUnitsPerInch = 300;
std::unique_ptr<QPrinter> MakePrinter();
// A printer writing a PDF file, for machines without a printer.
std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path);
} // namespace PrinterFactory
