#pragma once

struct PrintJobOptions;

// Prints the test of `options` into the PDF file options.strOutput on the
// program's own Qt renderer, without windows. False after a message.
bool PrintTestAsPdf(const PrintJobOptions& options);
