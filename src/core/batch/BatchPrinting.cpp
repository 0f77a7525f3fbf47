#include "core/batch/BatchPrinting.h"

#include "core/batch/BatchFiles.h"
#include "core/common/IPrompter.h"

BatchPrintResult RunBatchPrint(const std::string& dir, BatchPrintOrder order, IBatchPrinter& printer)
{
    std::vector<std::string> tests = BatchFiles::FindBatchTests(dir, true);
    bool ok = true;
    if (!tests.empty()) {
        printer.BeforeSharing(dir, tests.front(), order);
        // Shared whether or not the teacher changed the first heading.
        ok = BatchFiles::ShareFirstHeading(dir, tests);
        tests = BatchFiles::FindBatchTests(dir);
    }
    if (tests.empty()) {
        QdMessage("No batch tests found in this directory", MsgIcon::Exclamation);
        return BatchPrintResult::kNoTests;
    }
    if (!printer.ConfirmTests(dir, tests)) return BatchPrintResult::kDeclined;
    const auto print = [&](BatchPrintJob::Kind kind, const std::string& index) {
        ok = printer.Print({kind, dir, index}) && ok;
    };
    for (const std::string& index : tests) {
        print(BatchPrintJob::kTest, index);
        if (order.bKeys) print(BatchPrintJob::kAnswerKey, index);
        if (order.bSheets) print(BatchPrintJob::kAnswerSheet, index);
    }
    return ok ? BatchPrintResult::kPrinted : BatchPrintResult::kFailed;
}
