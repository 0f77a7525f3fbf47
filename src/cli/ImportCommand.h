#pragma once

// quindale-cli import FILE --format moodle|gift|aiken --into TEST.idx
// [--title T]: adds one section per question type found in FILE to the
// test. The summary goes to standard error; the status is 1 when anything
// was skipped or failed. `failures` counts the messages shown so far.
int RunImportCommand(int argc, char* argv[], const int& failures);
