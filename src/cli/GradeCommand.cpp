#include "GradeCommand.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PdfPrint.h"
#include "core/common/CSafeFileWriter.h"
#include "core/grading/CParallelReader.h"
#include "core/grading/CTestSheets.h"
#include "core/grading/ClassGrading.h"
#include "core/grading/GradingReports.h"
#include "core/grading/ItemAnalysis.h"
#include "qtprint/CSheetPainter.h"
#include "qtscan/CScanFile.h"

namespace {

// A whole number in [min, max], nothing else.
bool WholeNumber(const char* text, int min, int max, int& value)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || n < min || n > max) return false;
    value = static_cast<int>(n);
    return true;
}

struct GradeOptions {
    std::vector<std::string> tests, scans;
    std::string strOutput, strReview, strDetails, strAnalysis;
    std::string strPaper = "letter";
    int nThreads = CParallelReader::DefaultThreads();
    // The sheets' own options, with the names and defaults of `sheet`:
    // the layout is computed again from them.
    SheetOptions sheet;

    bool Parse(int argc, char* argv[], std::string& error)
    {
        std::vector<std::string>* list = nullptr; // --tests and --scans take every value up to the next option
        const std::pair<const char*, std::string*> files[] = {
            {"--output", &strOutput}, {"--review", &strReview}, {"--details", &strDetails},
            {"--analysis", &strAnalysis}, {"--paper", &strPaper}};
        for (int i = 0; i < argc; ++i) {
            const std::string arg = argv[i];
            const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
            if (arg == "--tests" || arg == "--scans") {
                list = arg == "--tests" ? &tests : &scans;
                continue;
            }
            if (arg.compare(0, 2, "--") != 0) {
                if (!list) return error = "unexpected argument: " + arg, false;
                list->push_back(arg);
                continue;
            }
            list = nullptr;
            bool known = false;
            for (const auto& [name, target] : files)
                if (arg == name && value) *target = argv[++i], known = true;
            if (known) continue;
            if (arg == "--threads" && value) {
                if (!WholeNumber(argv[++i], 1, 256, nThreads)) return error = "--threads takes 1 to 256", false;
            } else if (arg == "--id-digits" && value) {
                if (!WholeNumber(argv[++i], 0, SheetOptions::kMaxIdDigits, sheet.nIdDigits))
                    return error = "--id-digits takes 0 to 10", false;
            } else if (arg == "--open-points" && value) {
                const std::string v = argv[++i];
                const size_t comma = v.find(',');
                if (comma == std::string::npos ||
                    !WholeNumber(v.substr(0, comma).c_str(), 1, SheetOptions::kMaxPoints, sheet.nEssayPoints) ||
                    !WholeNumber(v.c_str() + comma + 1, 1, SheetOptions::kMaxPoints, sheet.nIdentPoints))
                    return error = "--open-points takes ESSAY,IDENT points, each 1 to " +
                                   std::to_string(SheetOptions::kMaxPoints),
                           false;
            } else if (arg == "--no-open") {
                sheet.bOpenQuestions = false;
            } else {
                return error = "unexpected argument: " + arg, false;
            }
        }
        if (strPaper != "letter" && strPaper != "a4") error = "--paper takes letter or a4";
        else if (tests.empty()) error = "--tests PATH... is required";
        else if (scans.empty()) error = "--scans FILE... is required";
        else if (strOutput.empty()) error = "--output SCORES.csv is required";
        return error.empty();
    }
};

bool WriteReport(const std::string& path, const std::string& text)
{
    if (path.empty()) return true;
    std::string why;
    if (CSafeFileWriter::Write(path, text, &why)) return true;
    std::fprintf(stderr, "quindale-cli grade: unable to write %s: %s\n", path.c_str(), why.c_str());
    return false;
}

} // namespace

int RunGradeCommand(int argc, char* argv[], const int& failures)
{
    GradeOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        std::fprintf(stderr, "quindale-cli grade: %s\n", error.c_str());
        return 1;
    }
    const auto app = StartQtOffscreen();
    const QSizeF paper = CSheetPainter::PaperPoints(options.strPaper == "a4" ? QPageSize::A4 : QPageSize::Letter);
    CTestSheets sheets(paper.width(), paper.height(), options.sheet);
    for (const std::string& path : options.tests)
        if (!sheets.Add(path)) return 1;

    std::vector<std::string> unreadable;
    CParallelReader reader(sheets, !options.strReview.empty(), options.nThreads);
    ForEachScanPage(
        options.scans, [&reader](ScanPage&& page) { reader.Add(page.strFile, page.nPage, std::move(page.image)); },
        unreadable);
    const GradingResult result = GradeClass(reader.Finish(), sheets, {});
    for (const std::string& line : unreadable) std::fprintf(stderr, "%s\n", line.c_str());
    for (const std::string& line : result.problems) std::fprintf(stderr, "%s\n", line.c_str());

    bool ok = WriteReport(options.strOutput, GradingReports::ScoresCsv(result.students));
    ok = WriteReport(options.strDetails, GradingReports::DetailsCsv(result.students)) && ok;
    ok = WriteReport(options.strReview, GradingReports::ReviewJson(result.students)) && ok;
    if (!options.strAnalysis.empty())
        ok = WriteReport(options.strAnalysis, GradingReports::AnalysisCsv(AnalyseItems(result.students))) && ok;
    const bool everyPageRead = unreadable.empty() && result.nUnread == 0;
    return ok && everyPageRead && failures == 0 ? 0 : 1;
}
