#include "ImportCommand.h"

#include <cstdio>
#include <string>

#include "CliParser.h"
#include "core/common/Cp1252.h"
#include "core/common/FileUtil.h"
#include "core/exchange/QuestionImport.h"
#include "core/shell/ShellRules.h"
#include "core/testindex/CQdIdxDoc.h"

int RunImportCommand(int argc, char* argv[], const int& failures)
{
    std::string file, test, formatName, titleUtf8;
    bool hasTitle = false;
    std::string error;
    CCliParser parser;
    parser.Positional(file).Text("--format", formatName).Text("--into", test);
    parser.Value(
        "--title",
        [&](const std::string& value) {
            titleUtf8 = value;
            hasTitle = true;
            return true;
        },
        {});
    if (!parser.Parse(argc, argv, error)) return ArgumentError("import", error);
    ExchangeFormat format = ExchangeFormat::kGift;
    if (!ParseExchangeFormat(formatName, format)) {
        std::fputs("quindale-cli import: --format takes moodle, gift or aiken\n", stderr);
        return 1;
    }
    if (file.empty() || test.empty()) {
        std::fputs("quindale-cli import: give the file and --into TEST.idx\n", stderr);
        return 1;
    }
    std::string title;
    if (hasTitle && (titleUtf8.empty() || !Cp1252::FromUtf8(titleUtf8, title))) {
        std::fputs("quindale-cli import: --title must be a non-empty Windows-1252 text\n", stderr);
        return 1;
    }
    ExchangeReport report;
    std::vector<ExchangeCategory> categories;
    if (!ReadExchangeFile(file, format, categories, report)) return 1;
    const auto sections = MapImportedQuestions(categories, report);
    // A test that is not there yet starts as the program starts a new one:
    // an index file that holds only the placeholder. When nothing could be
    // added to it, the new test goes again.
    const bool created = !FileUtil::Exists(test);
    std::string why;
    if (created && !ShellRules::WriteNewTestIndex(test, &why)) {
        std::fprintf(stderr, "Unable to create %s: %s\n", test.c_str(), why.c_str());
        return 1;
    }
    int added = 0;
    CQdIdxDoc doc;
    if (doc.OnOpenDocument(test)) {
        if (created) doc.ApplyNewTestFonts();
        const std::string heading = doc.GetBasePath() + ".hed";
        const bool hadHeading = FileUtil::Exists(heading);
        added = ImportIntoTest(doc, sections, title, report);
        if (created && added == 0 && doc.GetSectionCount() == 0) {
            FileUtil::RemoveFile(test);
            if (!hadHeading) FileUtil::RemoveFile(heading);
        }
    } else if (created) {
        FileUtil::RemoveFile(test);
    }
    std::fputs(report.Summary("Imported").c_str(), stderr);
    std::fprintf(stderr, "%d section%s added to %s.\n", added, added == 1 ? "" : "s", test.c_str());
    return report.skipped.empty() && added > 0 && failures == 0 ? 0 : 1;
}
