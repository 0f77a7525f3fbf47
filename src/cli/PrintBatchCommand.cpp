#include "PrintBatchCommand.h"

#include <cstdio>
#include <string>

#include "CheckCommand.h"
#include "CliParser.h"
#include "PrintCommand.h"
#include "PrintJob.h"
#include "SheetCommand.h"
#include "core/batch/BatchPrinting.h"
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
        CCliParser parser;
        parser.Positional(strDir)
            .Text("--output-dir", strOutputDir, true)
            .Choice("--format", strFormat, {"pdf", "txt"}, "--format takes pdf or txt")
            .Flag("--strict", bStrict, true, true)
            .Flag("--key", bKey, true, true)
            .Flag("--sheets", bSheets, true, true);
        if (!parser.Parse(argc, argv, error)) return false;
        if (strDir.empty()) error = "no directory given";
        else if (strOutputDir.empty()) error = "--output-dir is needed";
        return error.empty();
    }
};

std::string WithSlash(std::string dir) { return dir.empty() || dir.back() == '/' ? dir : dir + "/"; }

// The batch's jobs as files in the output directory: TEMPnn.pdf,
// TEMPnn-key.pdf, TEMPnn-sheet.pdf.
class CFilePrinter : public IBatchPrinter {
public:
    CFilePrinter(const PrintBatchOptions& options, std::string out) : m_options(options), m_strOut(std::move(out)) {}

    bool Print(const BatchPrintJob& job) override
    {
        PrintJobOptions print;
        print.strTest = job.strDir + job.strIndex;
        const std::string base = m_strOut + "TEMP" + job.strIndex.substr(4, 2);
        switch (job.kind) {
        case BatchPrintJob::kTest: {
            const bool warned = WarnBeforePrinting(print.strTest) > 0 && m_options.bStrict;
            print.strOutput = base + "." + m_options.strFormat;
            return PrintTestToFile(print) && !warned;
        }
        case BatchPrintJob::kAnswerKey:
            print.nOutputType = kOutputAnswerKey;
            print.strOutput = base + "-key." + m_options.strFormat;
            return PrintTestToFile(print);
        case BatchPrintJob::kAnswerSheet:
            return PrintSheetsToFile({print.strTest}, SheetOptions{}, 1, print.strPaper,
                                     m_strOut + BatchSheetPdfName(job.strIndex));
        }
        return false;
    }

private:
    const PrintBatchOptions& m_options;
    std::string m_strOut;
};

} // namespace

int RunPrintBatchCommand(int argc, char* argv[], const int& failures)
{
    PrintBatchOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        std::fprintf(stderr, "quindale-cli print-batch: %s\n", error.c_str());
        return 1;
    }
    // As Print Batch does after Cancel: every test prints with the first
    // one's page setup.
    CFilePrinter printer(options, WithSlash(options.strOutputDir));
    BatchPrintOrder order;
    order.bKeys = options.bKey;
    order.bSheets = options.bSheets;
    const BatchPrintResult result = RunBatchPrint(WithSlash(options.strDir), order, printer);
    if (result == BatchPrintResult::kNoTests) return 1;
    QdMessage("Printing is complete", MsgIcon::Information);
    return result == BatchPrintResult::kPrinted && failures == 0 ? 0 : 1;
}
