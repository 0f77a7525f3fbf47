#pragma once
#include <string>

// quindale-cli print TEST.idx --output FILE.txt [--type ...] [--columns N]
// [--lines N] [--font "FACE SIZE"]: the printed pages of the test from the
// text printer; with --output FILE.pdf [--paper letter|a4], from the Qt
// renderer. `failures` counts the messages shown so far.
int RunPrintCommand(int argc, char* argv[], const int& failures);

struct PrintJobOptions;
struct PdfRunTargets;
// The test of `options` printed into options.strOutput (.txt on the text
// printer, .pdf on the Qt renderer, for which a Qt application must exist);
// as one of a run, staged in run.pFiles and a PDF's pages drawn into
// run.pBook too. False after a message.
bool PrintTestToFile(const PrintJobOptions& options, const PdfRunTargets& run);
// The file name's extension says PDF.
bool IsPdfName(const std::string& path);
