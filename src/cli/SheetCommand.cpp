/*
 * Prints answer sheets for one or more tests into a single PDF, optionally with a JSON description
 * of where things lie on the sheet. RunSheetCommand parses the options and starts Qt;
 * PrintSheetsToFile then opens each test, builds its sheet job, saves the PDF and writes the
 * geometry last. Other commands can share the layout options through SheetLayoutOptions.
 */
#include "SheetCommand.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include "CliParser.h"
#include "PdfPrint.h"
#include "core/common/Cp1252.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/sheets/SheetGeometryJson.h"
#include "core/testindex/CQdIdxDoc.h"
#include "qtprint/CSheetPainter.h"
#include "qtprint/DefaultPaper.h"

namespace {

struct SheetCommandOptions {
    std::string strTest;
    std::string strOutput;
    std::string strGeometry;
    std::string strPaper; // "" for the locale's
    int nCopies = 1;
    SheetOptions sheet;

    bool Parse(int argc, char* argv[], std::string& error)
    {
        const auto number = [](int min, int max, int& target) {
            return [min, max, &target](const std::string& value) { return ParseInt(value, min, max, target); };
        };
        CCliParser parser;
        parser.Positional(strTest)
            .Text("--output", strOutput)
            .Text("--geometry", strGeometry)
            .Value("--copies", number(1, 999, nCopies), "--copies takes 1 to 999")
            .Flag("--key", sheet.bKey);
        // Adds the layout options to the same parser, so this must come before Parse.
        SheetLayoutOptions(parser, sheet, strPaper);
        if (!parser.Parse(argc, argv, error)) return false;
        if (strTest.empty()) error = "no test given";
        else if (strOutput.empty()) error = "--output SHEET.pdf is required";
        return error.empty();
    }
};

} // namespace

// The lambdas keep references to `sheet` and the parser is given `paper` to fill, so both must
// outlive the parser's run.
CCliParser& SheetLayoutOptions(CCliParser& parser, SheetOptions& sheet, std::string& paper)
{
    return parser
        .Value("--id-digits",
               [&sheet](const std::string& v) { return ParseInt(v, 0, SheetOptions::kMaxIdDigits, sheet.nIdDigits); },
               "--id-digits takes 0 to 10")
        .Value(
            "--open-points",
            [&sheet](const std::string& v) {
                // "5,1" gives 5 points to Essay and 1 to Identification; a value without a comma
                // is refused. If the second number is bad, the first may already be stored, but
                // the parse as a whole fails.
                const auto comma = v.find(',');
                return comma != std::string::npos &&
                       ParseInt(v.substr(0, comma), 1, SheetOptions::kMaxPoints, sheet.nEssayPoints) &&
                       ParseInt(v.substr(comma + 1), 1, SheetOptions::kMaxPoints, sheet.nIdentPoints);
            },
            "--open-points takes ESSAY,IDENT points, each 1 to " + std::to_string(SheetOptions::kMaxPoints))
        .Flag("--no-open", sheet.bOpenQuestions, false)
        .Choice("--paper", paper, {"letter", "a4"}, "--paper takes letter or a4");
}

bool PrintSheetsToFile(const std::vector<std::string>& tests, const SheetOptions& options, int copies,
                       const std::string& paper, const std::string& output, const std::string& geometry,
                       CSafeFileBatch* files)
{
    // Resolved once, so the layout and the PDF pages use the same paper size.
    const QPageSize::PageSizeId size = PaperNamed(paper);
    std::vector<SheetPrintJob> sheets;
    for (const std::string& path : tests) {
        CQdIdxDoc doc;
        // One test that does not open ends the call before the PDF is saved, even if earlier tests
        // were fine.
        if (!doc.OnOpenDocument(path)) return false;
        sheets.push_back(SheetPrintJob::Make(doc, options, CSheetPainter::PaperPoints(size)));
        // These lines go straight to standard error rather than through QdMessage, so they are not
        // counted as failures and leave the exit status alone.
        for (const std::string& line : UnprintedAnswers(sheets.back().content))
            std::fprintf(stderr, "warning: %s: %s: its correct answer does not print\n", path.c_str(),
                         Cp1252::ToUtf8(line).c_str());
    }
    if (!CSheetPainter::SaveSheetsPdf(sheets, copies, size, output, files)) return false;
    // The check for no sheets also guards the back() calls below.
    if (geometry.empty() || sheets.empty()) return true;
    std::string why;
    // Written directly, not staged in `files`, and after the PDF: if this fails, the saved or
    // staged PDF is not withdrawn.
    if (!CSafeFileWriter::Write(geometry, SheetGeometryJson(sheets.back().layout, sheets.back().content), &why)) {
        QdMessage("Unable to write " + geometry + ": " + why, MsgIcon::Stop);
        return false;
    }
    return true;
}

int RunSheetCommand(int argc, char* argv[], const int& failures)
{
    SheetCommandOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) return ArgumentError("sheet", error);
    // Must live until the sheets are saved.
    const auto app = StartQtOffscreen();
    const bool ok = PrintSheetsToFile({options.strTest}, options.sheet, options.nCopies, options.strPaper,
                                      options.strOutput, options.strGeometry);
    return ok && failures == 0 ? 0 : 1;
}
