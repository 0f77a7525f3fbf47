// quindale_fakescan: answer sheets filled in and scanned synthetically, for
// the grading tests and scripts.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FakeScan.h"
#include "qtprint/DefaultPaper.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

const char kHelp[] =
    "Usage: quindale_fakescan --output SCANS.pdf|PAGE.png|PAGE.jpg|PAGE.tif [options]\n"
    "         --sheet TEST.idx --student NUMBER [--answers LIST]\n"
    "        [--sheet TEST.idx] --student NUMBER [--answers LIST] ...\n"
    "Fills in answer sheets as students would and scans them: each --student\n"
    "is one student's sheet of the last --sheet given (all its pages), marked\n"
    "with the --answers that follow it.\n"
    "  --output FILE        .pdf: one PDF of JPEG pages; .png/.jpg/.tif: a picture\n"
    "                       per page, FILE-001.png, FILE-002.png, ...\n"
    "  --student NUMBER     digits filled in the student number grid ('' none)\n"
    "  --answers LIST       SECTION:QUESTION=MARK,... with SECTION the entry from\n"
    "                       1 and QUESTION the number printed; MARK a bubble's\n"
    "                       letter or points, filled dark, or KIND:LABEL with KIND\n"
    "                       fill, pencil, light, half, erased or x; or 'line' for\n"
    "                       a stray line across the row; several marks of a row\n"
    "                       joined by '+'. Section 0 is the student number, its\n"
    "                       QUESTION the digit place from 0.\n"
    "                       Example: 1:1=B,1:2=A+light:C,2:1=pencil:T,3:1=4,2:2=line\n"
    "  --dpi N              150 to 600 (default 200)\n"
    "  --seed N             the randomness of the marks and the scan (default 7);\n"
    "                       page k of the output uses N+k\n"
    "  --pose random|none   turned up to 3 degrees, scaled 97-103 %, shifted up to\n"
    "                       5 mm (default random), or placed straight\n"
    "  --noise N            noise, grey levels (default 8)\n"
    "  --quality Q          JPEG quality 1-100 (default 60); 0 for none, with .png\n"
    "                       or .tif output\n"
    "  --paper letter|a4 (the locale's unless given)  --id-digits D  --open-points ESSAY,IDENT  --no-open\n"
    "                       the sheet as quindale-cli sheet makes it\n"
    "Prints the files written. Exit 0 on success, 1 with a message otherwise.\n";

struct Student {
    std::string strSheet;
    FakeAnswers answers;
};

bool Number(const char* text, int min, int max, int& value)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || n < min || n > max) return false;
    value = static_cast<int>(n);
    return true;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "quindale_fakescan: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    std::string output, sheet, paper, error; // paper "": the locale's, as the sheets print
    FakeScanOptions scan;
    SheetOptions options;
    bool randomPose = true;
    int seed = 7;
    std::vector<Student> students;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (arg == "--no-open") {
            options.bOpenQuestions = false;
            continue;
        }
        if (!value) return Fail(arg + " needs a value (see --help)");
        ++i;
        bool ok = true;
        if (arg == "--output") output = value;
        else if (arg == "--sheet") sheet = value;
        else if (arg == "--student") {
            if (sheet.empty()) return Fail("--student before any --sheet");
            if (std::strspn(value, "0123456789") != std::strlen(value)) return Fail("--student takes digits");
            students.push_back({sheet, {}});
            students.back().answers.strStudent = value;
        } else if (arg == "--answers") {
            if (students.empty()) return Fail("--answers before any --student");
            ok = ParseFakeAnswers(value, students.back().answers, error);
            if (!ok) return Fail(error);
        } else if (arg == "--dpi") ok = Number(value, 150, 600, scan.nDpi);
        else if (arg == "--seed") ok = Number(value, 0, 1000000, seed);
        else if (arg == "--noise") ok = Number(value, 0, 100, scan.nNoise);
        else if (arg == "--quality") ok = Number(value, 0, 100, scan.nJpegQuality);
        else if (arg == "--id-digits") ok = Number(value, 0, SheetOptions::kMaxIdDigits, options.nIdDigits);
        else if (arg == "--pose") {
            ok = std::strcmp(value, "random") == 0 || std::strcmp(value, "none") == 0;
            randomPose = std::strcmp(value, "random") == 0;
        } else if (arg == "--paper") {
            paper = value;
            ok = paper == "letter" || paper == "a4";
        } else if (arg == "--open-points") {
            const std::string v = value;
            const size_t comma = v.find(',');
            ok = comma != std::string::npos &&
                 Number(v.substr(0, comma).c_str(), 1, SheetOptions::kMaxPoints, options.nEssayPoints) &&
                 Number(v.substr(comma + 1).c_str(), 1, SheetOptions::kMaxPoints, options.nIdentPoints);
        } else return Fail("unexpected argument: " + arg);
        if (!ok) return Fail("bad value for " + arg + ": " + value);
    }
    if (output.empty()) return Fail("--output is required (see --help)");
    if (students.empty()) return Fail("no --student given");

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QSizeF size = CSheetPainter::PaperPoints(PaperNamed(paper));
    const int quality = scan.nJpegQuality;
    if (WritesJpeg(output) && quality == 0) return Fail("--quality 0 needs a .png or .tif output");
    if (WritesJpeg(output)) scan.nJpegQuality = 0;
    std::vector<QImage> pages;
    for (const Student& student : students) {
        CQdIdxDoc doc;
        if (!doc.OnOpenDocument(student.strSheet)) return Fail("unable to open " + student.strSheet);
        const SheetPrintJob job = SheetPrintJob::Make(doc, options, size);
        for (int page = 0; page < static_cast<int>(job.layout.Pages().size()); ++page) {
            const unsigned pageSeed = static_cast<unsigned>(seed) + static_cast<unsigned>(pages.size());
            scan.nSeed = pageSeed;
            scan.pose = randomPose ? RandomPose(pageSeed) : FakePose{};
            QImage image;
            if (!MakeFakeScan(job, page, student.answers, scan, image, error))
                return Fail(student.strSheet + ": " + error);
            pages.push_back(image);
        }
    }
    std::vector<std::string> written;
    if (!WriteFakeScans(pages, scan.nDpi, quality, output, written, error)) return Fail(error);
    for (const std::string& path : written) std::printf("%s\n", path.c_str());
    return 0;
}
