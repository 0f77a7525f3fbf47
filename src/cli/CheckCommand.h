#pragma once
#include <string>

// quindale-cli check TEST.idx [--json]: what would print wrong, one line
// per finding (or a JSON array). Exit status 1 when anything was found.
int RunCheckCommand(int argc, char* argv[], const int& failures);

// The findings of the test at `path` as warnings on standard error, each
// line after "warning: "; returns how many there were.
int WarnBeforePrinting(const std::string& path);
