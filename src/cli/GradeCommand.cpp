#include "GradeCommand.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliParser.h"
#include "PdfPrint.h"
#include "SheetCommand.h"
#include "core/common/CSafeFileWriter.h"
#include "core/grading/CParallelReader.h"
#include "core/grading/CTestSheets.h"
#include "core/grading/ClassGrading.h"
#include "core/grading/GradingReports.h"
#include "core/grading/ItemAnalysis.h"
#include "qtprint/CSheetPainter.h"
#include "qtprint/DefaultPaper.h"
#include "qtscan/CScanFile.h"

namespace {

struct GradeOptions {
    std::vector<std::string> tests, scans;
    std::string strOutput, strReview, strDetails, strAnalysis;
    std::string strPaper; // "" for the locale's, as the sheets were printed
    int nThreads = CParallelReader::DefaultThreads();
    // The sheets' own options, with the names and defaults of `sheet`:
    // the layout is computed again from them.
    SheetOptions sheet;

    bool Parse(int argc, char* argv[], std::string& error)
    {
        CCliParser parser;
        parser.List("--tests", tests)
            .List("--scans", scans)
            .Text("--output", strOutput)
            .Text("--review", strReview)
            .Text("--details", strDetails)
            .Text("--analysis", strAnalysis)
            .Value("--threads", [this](const std::string& v) { return ParseInt(v, 1, 256, nThreads); },
                   "--threads takes 1 to 256");
        SheetLayoutOptions(parser, sheet, strPaper);
        if (!parser.Parse(argc, argv, error)) return false;
        if (tests.empty()) error = "--tests PATH... is required";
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
    if (!options.Parse(argc, argv, error)) return ArgumentError("grade", error);
    const auto app = StartQtOffscreen();
    const QSizeF paper = CSheetPainter::PaperPoints(PaperNamed(options.strPaper));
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
