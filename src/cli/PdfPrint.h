#pragma once
#include <memory>

class QGuiApplication;

struct PrintJobOptions;

// Prints the test of `options` into the PDF file options.strOutput on the
// program's own Qt renderer, without windows. False after a message.
bool PrintTestAsPdf(const PrintJobOptions& options);

// The Qt application fonts need, on the offscreen platform; null when one
// is running already.
std::unique_ptr<QGuiApplication> StartQtOffscreen();
