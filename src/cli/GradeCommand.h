#pragma once

// quindale-cli grade --tests PATH... --scans FILE... --output SCORES.csv
// [--review REVIEW.json] [--details DETAILS.csv] [--analysis ANALYSIS.csv]
// [--threads N] [--id-digits D] [--open-points ESSAY,IDENT] [--no-open]
// [--paper letter|a4]: the scanned answer sheets of a class graded against
// the tests (an index file, or a folder of batch tests). Each page that
// cannot be read is named on standard error; the status is 1 then.
int RunGradeCommand(int argc, char* argv[], const int& failures);
