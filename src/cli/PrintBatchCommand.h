#pragma once

// quindale-cli print-batch DIR --output-dir OUT [--key] [--format pdf|txt]
// [--sheets] [--combined]:
// every batch test of DIR in order of their numbers, after the first one's
// heading file has been copied to the others, printed to OUT/TEMPnn.pdf
// (and with --key its Answer key to OUT/TEMPnn-key.pdf, with --sheets its
// answer sheet to OUT/TEMPnn-sheet.pdf; with --combined every version in
// OUT/TEMPALL.pdf too, and every key in OUT/TEMPALL-key.pdf). `failures`
// counts the messages shown so far.
int RunPrintBatchCommand(int argc, char* argv[], const int& failures);
