#include "ExportCommand.h"

#include <cstdio>
#include <string>

#include "core/exchange/TestExport.h"
#include "core/testindex/CQdIdxDoc.h"

int RunExportCommand(int argc, char* argv[], const int& failures)
{
    std::string test, output, formatName;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--format" && i + 1 < argc) {
            formatName = argv[++i];
        } else if (arg == "--output" && i + 1 < argc) {
            output = argv[++i];
        } else if (test.empty() && arg.compare(0, 2, "--") != 0) {
            test = arg;
        } else {
            std::fprintf(stderr, "quindale-cli export: unexpected argument: %s\n", arg.c_str());
            return 1;
        }
    }
    ExchangeFormat format = ExchangeFormat::kGift;
    if (!ParseExportFormat(formatName, format)) {
        std::fputs("quindale-cli export: --format takes moodle, gift or qti\n", stderr);
        return 1;
    }
    if (test.empty() || output.empty()) {
        std::fputs("quindale-cli export: give the test and --output FILE\n", stderr);
        return 1;
    }
    CQdIdxDoc doc;
    if (!doc.OnOpenDocument(test)) return 1;
    ExchangeReport report;
    const bool written = ExportTest(doc, format, output, report);
    if (written) std::fputs(report.Summary("Exported").c_str(), stderr);
    return written && report.skipped.empty() && failures == 0 ? 0 : 1;
}
