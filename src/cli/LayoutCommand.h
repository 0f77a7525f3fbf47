#pragma once

// quindale-cli layout TEST.idx [--type test|key|answers] [--columns N]
// [--lines N] [--font "FACE SIZE"]: the print items of the test on the text
// printer, as JSON. `failures` counts the messages shown so far.
int RunLayoutCommand(int argc, char* argv[], const int& failures);
