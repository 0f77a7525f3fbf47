#pragma once
#include <string>

#include "core/batch/IBatchPrinter.h"

enum class BatchPrintResult { kNoTests, kDeclined, kPrinted, kFailed };

// Print Batch, for the program and the command line alike: the batch tests
// of `dir` (ending in a separator) by number, each teacher's test named like
// one reported once; the first one's heading file given to the others; then
// for each test in turn the test, its Answer key and its answer sheet as
// `order` asks. kFailed when a heading could not be shared or a job failed
// (every job is still tried); "No batch tests found in this directory" is
// said here.
BatchPrintResult RunBatchPrint(const std::string& dir, BatchPrintOrder order, IBatchPrinter& printer);
