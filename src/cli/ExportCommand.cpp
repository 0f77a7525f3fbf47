#include "ExportCommand.h"

#include <cstdio>
#include <string>

#include "CliParser.h"
#include "core/exchange/TestExport.h"
#include "core/testindex/CQdIdxDoc.h"

int RunExportCommand(int argc, char* argv[], const int& failures)
{
    std::string test, output, formatName;
    std::string error;
    if (!CCliParser().Positional(test).Text("--format", formatName).Text("--output", output).Parse(argc, argv, error))
        return ArgumentError("export", error);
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
