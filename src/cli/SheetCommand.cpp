#include "SheetCommand.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include "PdfPrint.h"
#include "core/common/Cp1252.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/sheets/SheetGeometryJson.h"
#include "core/testindex/CQdIdxDoc.h"
#include "qtprint/CSheetPainter.h"

namespace {

bool ParseNumber(const std::string& text, int min, int max, int& value)
{
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < min || n > max) return false;
    value = static_cast<int>(n);
    return true;
}

struct SheetCommandOptions {
    std::string strTest;
    std::string strOutput;
    std::string strGeometry;
    std::string strPaper = "letter";
    int nCopies = 1;
    SheetOptions sheet;

    bool Parse(int argc, char* argv[], std::string& error)
    {
        const std::string points = "--open-points takes ESSAY,IDENT points, each 1 to " +
                                   std::to_string(SheetOptions::kMaxPoints);
        for (int i = 0; i < argc; ++i) {
            const std::string arg = argv[i];
            const bool hasValue = i + 1 < argc;
            if (arg == "--output" && hasValue) {
                strOutput = argv[++i];
            } else if (arg == "--geometry" && hasValue) {
                strGeometry = argv[++i];
            } else if (arg == "--copies" && hasValue) {
                if (!ParseNumber(argv[++i], 1, 999, nCopies)) return error = "--copies takes 1 to 999", false;
            } else if (arg == "--id-digits" && hasValue) {
                if (!ParseNumber(argv[++i], 0, SheetOptions::kMaxIdDigits, sheet.nIdDigits))
                    return error = "--id-digits takes 0 to 10", false;
            } else if (arg == "--open-points" && hasValue) {
                const std::string v = argv[++i];
                const auto comma = v.find(',');
                if (comma == std::string::npos ||
                    !ParseNumber(v.substr(0, comma), 1, SheetOptions::kMaxPoints, sheet.nEssayPoints) ||
                    !ParseNumber(v.substr(comma + 1), 1, SheetOptions::kMaxPoints, sheet.nIdentPoints))
                    return error = points, false;
            } else if (arg == "--no-open") {
                sheet.bOpenQuestions = false;
            } else if (arg == "--key") {
                sheet.bKey = true;
            } else if (arg == "--paper" && hasValue) {
                strPaper = argv[++i];
                if (strPaper != "letter" && strPaper != "a4") return error = "--paper takes letter or a4", false;
            } else if (strTest.empty() && arg.compare(0, 2, "--") != 0) {
                strTest = arg;
            } else {
                return error = "unexpected argument: " + arg, false;
            }
        }
        if (strTest.empty()) error = "no test given";
        else if (strOutput.empty()) error = "--output SHEET.pdf is required";
        return error.empty();
    }
};

} // namespace

bool PrintSheetsToFile(const std::vector<std::string>& tests, const SheetOptions& options, int copies,
                       const std::string& paper, const std::string& output, const std::string& geometry,
                       CSafeFileBatch* files)
{
    const QPageSize::PageSizeId size = PaperOf(paper);
    std::vector<SheetPrintJob> sheets;
    for (const std::string& path : tests) {
        CQdIdxDoc doc;
        if (!doc.OnOpenDocument(path)) return false;
        sheets.push_back(SheetPrintJob::Make(doc, options, CSheetPainter::PaperPoints(size)));
        for (const std::string& line : UnprintedAnswers(sheets.back().content))
            std::fprintf(stderr, "warning: %s: %s: its correct answer does not print\n", path.c_str(),
                         Cp1252::ToUtf8(line).c_str());
    }
    if (!CSheetPainter::SaveSheetsPdf(sheets, copies, size, output, files)) return false;
    if (geometry.empty() || sheets.empty()) return true;
    std::string why;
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
    if (!options.Parse(argc, argv, error)) {
        std::fprintf(stderr, "quindale-cli sheet: %s\n", error.c_str());
        return 1;
    }
    const auto app = StartQtOffscreen();
    const bool ok = PrintSheetsToFile({options.strTest}, options.sheet, options.nCopies, options.strPaper,
                                      options.strOutput, options.strGeometry);
    return ok && failures == 0 ? 0 : 1;
}
