#pragma once

// quindale-cli export TEST.idx --format moodle|gift|qti --output FILE: the
// test's questions for a learning platform (qti: a zipped QTI 1.2 package). The summary goes to standard error;
// the status is 1 when anything was skipped or failed. `failures` counts
// the messages shown so far.
int RunExportCommand(int argc, char* argv[], const int& failures);
