#include "PrintBatchCommand.h"

#include <cstdio>
#include <string>

#include "CheckCommand.h"
#include "PrintCommand.h"
#include "PrintJob.h"
#include "SheetCommand.h"
#include "core/batch/BatchFiles.h"
#include "core/common/IPrompter.h"
#include "core/pagesetup/PageSetup.h"

namespace {

struct PrintBatchOptions {
    std::string strDir;
    std::string strOutputDir;
    bool bKey = false;
    bool bSheets = false;
    bool bStrict = false;
    std::string strFormat = "pdf";

    bool Parse(int argc, char* argv[], std::string& error)
    {
        for (int i = 0; i < argc; ++i) {
            const std::string arg = argv[i];
            const bool hasValue = i + 1 < argc;
            if (arg == "--output-dir" && hasValue && strOutputDir.empty()) {
                strOutputDir = argv[++i];
            } else if (arg == "--format" && hasValue) {
                strFormat = argv[++i];
                if (strFormat != "pdf" && strFormat != "txt") {
                    error = "--format takes pdf or txt";
                    return false;
                }
            } else if (arg == "--strict" && !bStrict) {
                bStrict = true;
            } else if (arg == "--key" && !bKey) {
                bKey = true;
            } else if (arg == "--sheets" && !bSheets) {
                bSheets = true;
            } else if (strDir.empty() && arg.compare(0, 2, "--") != 0) {
                strDir = arg;
            } else {
                error = "unexpected argument: " + arg;
                return false;
            }
        }
        if (strDir.empty()) error = "no directory given";
        else if (strOutputDir.empty()) error = "--output-dir is needed";
        return error.empty();
    }
};

std::string WithSlash(std::string dir) { return dir.empty() || dir.back() == '/' ? dir : dir + "/"; }

} // namespace

int RunPrintBatchCommand(int argc, char* argv[], const int& failures)
{
    PrintBatchOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        std::fprintf(stderr, "quindale-cli print-batch: %s\n", error.c_str());
        return 1;
    }
    const std::string dir = WithSlash(options.strDir);
    const std::string out = WithSlash(options.strOutputDir);
    const std::vector<std::string> tests = BatchFiles::FindBatchTests(dir, true);
    if (tests.empty()) {
        QdMessage("No batch tests found in this directory", MsgIcon::Exclamation);
        return 1;
    }
    // As Print Batch does after Cancel: every test prints with the first
    // one's page setup.
    bool ok = BatchFiles::ShareFirstHeading(dir, tests);
    for (const std::string& name : tests) {
        PrintJobOptions job;
        job.strTest = dir + name;
        if (WarnBeforePrinting(job.strTest) > 0 && options.bStrict) ok = false;
        const std::string base = out + "TEMP" + name.substr(4, 2);
        job.strOutput = base + "." + options.strFormat;
        if (!PrintTestToFile(job)) ok = false;
        if (options.bKey) {
            job.nOutputType = kOutputAnswerKey;
            job.strOutput = base + "-key." + options.strFormat;
            if (!PrintTestToFile(job)) ok = false;
        }
        if (options.bSheets && !PrintSheetsToFile({job.strTest}, SheetOptions{}, 1, job.strPaper, out + BatchSheetPdfName(name)))
            ok = false;
    }
    QdMessage("Printing is complete", MsgIcon::Information);
    return ok && failures == 0 ? 0 : 1;
}
