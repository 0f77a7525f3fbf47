#pragma once

// quindale-cli print TEST.idx --output FILE.txt [--type ...] [--columns N]
// [--lines N] [--font "FACE SIZE"]: the printed pages of the test from the
// text printer; with --output FILE.pdf [--paper letter|a4], from the Qt
// renderer. `failures` counts the messages shown so far.
int RunPrintCommand(int argc, char* argv[], const int& failures);

struct PrintJobOptions;
// The test of `options` printed into options.strOutput (.txt on the text
// printer, .pdf on the Qt renderer). False after a message.
bool PrintTestToFile(const PrintJobOptions& options);
