#pragma once
#include <memory>

#include "qtprint/PdfPrinting.h"

class QGuiApplication;

struct PrintJobOptions;

// Prints the test of `options` into the PDF file options.strOutput on the
// program's own Qt renderer, without windows; `run` says where else it
// goes. A Qt application must exist. False after a message.
bool PrintTestAsPdf(const PrintJobOptions& options, const PdfRunTargets& run = {});

// The Qt application fonts need, on the offscreen platform; null when one
// is running already. A command that prints PDF files starts it once and
// keeps it to its end: starting Qt costs more than a small PDF.
std::unique_ptr<QGuiApplication> StartQtOffscreen();
