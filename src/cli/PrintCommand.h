#pragma once

// quindale-cli print TEST.idx --output FILE.txt [--type ...] [--columns N]
// [--lines N] [--font "FACE SIZE"]: the printed pages of the test from the
// text printer. `failures` counts the messages shown so far.
int RunPrintCommand(int argc, char* argv[], const int& failures);
