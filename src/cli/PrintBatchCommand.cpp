#include "PrintBatchCommand.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>
#include <string>

#include "CheckCommand.h"
#include "PrintCommand.h"
#include "PrintJob.h"
#include "PdfPrint.h"
#include "SheetCommand.h"
#include "core/batch/BatchFiles.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/pagesetup/PageSetup.h"
#include "qtprint/CPdfBook.h"

namespace {

struct PrintBatchOptions {
    std::string strDir;
    std::string strOutputDir;
    bool bKey = false;
    bool bSheets = false;
    bool bStrict = false;
    bool bCombined = false;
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
            } else if (arg == "--combined" && !bCombined) {
                bCombined = true;
            } else if (strDir.empty() && arg.compare(0, 2, "--") != 0) {
                strDir = arg;
            } else {
                error = "unexpected argument: " + arg;
                return false;
            }
        }
        if (strDir.empty()) error = "no directory given";
        else if (strOutputDir.empty()) error = "--output-dir is needed";
        else if (bCombined && strFormat != "pdf") error = "--combined takes PDF output only";
        return error.empty();
    }
};

std::string WithSlash(std::string dir) { return dir.empty() || dir.back() == '/' ? dir : dir + "/"; }

// The whole run in one file: every version, and every key.
const char kCombinedName[] = "TEMPALL";

// A file of the teacher's under a name the run would write is left alone.
bool RefuseTeachersFile(const std::string& path)
{
    if (!FileUtil::Exists(path) || CPdfFile::IsOwnPdf(path)) return false;
    QdMessage(path + " is not a PDF file printed by Quindale; it is left as it is. Move it away or print to another "
                     "directory.",
              MsgIcon::Stop);
    return true;
}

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
    const std::string combined = out + kCombinedName + ".pdf";
    const std::string combinedKeys = out + kCombinedName + "-key.pdf";
    if (options.bCombined && (RefuseTeachersFile(combined) || (options.bKey && RefuseTeachersFile(combinedKeys))))
        return 1;
    // As Print Batch does after Cancel: every test prints with the first
    // one's page setup.
    bool ok = BatchFiles::ShareFirstHeading(dir, tests);
    // One Qt for the whole run, made before and dropped after its PDFs.
    const auto app = options.strFormat == "pdf" || options.bSheets ? StartQtOffscreen() : nullptr;
    const QPageSize::PageSizeId paper = PaperOf(PrintJobOptions().strPaper);
    std::optional<CPdfBook> versions, keys;
    if (options.bCombined) versions.emplace(paper, QString::fromLatin1(kCombinedName));
    if (options.bCombined && options.bKey) keys.emplace(paper, QString::fromLatin1(kCombinedName) + "-key");
    // Every file of the run synced on a worker while the next is printed,
    // all in place when the command says it is done.
    CSafeFileBatch files(CSafeFileBatch::SyncMode::InBackground);
    for (const std::string& name : tests) {
        PrintJobOptions job;
        job.strTest = dir + name;
        if (WarnBeforePrinting(job.strTest) > 0 && options.bStrict) ok = false;
        const std::string base = out + "TEMP" + name.substr(4, 2);
        job.strOutput = base + "." + options.strFormat;
        if (!PrintTestToFile(job, {&files, versions ? &*versions : nullptr})) ok = false;
        if (options.bKey) {
            job.nOutputType = kOutputAnswerKey;
            job.strOutput = base + "-key." + options.strFormat;
            if (!PrintTestToFile(job, {&files, keys ? &*keys : nullptr})) ok = false;
        }
        if (options.bSheets &&
            !PrintSheetsToFile({job.strTest}, SheetOptions{}, 1, job.strPaper, out + BatchSheetPdfName(name), {}, &files))
            ok = false;
    }
    if (versions && !versions->IsEmpty() && !versions->Save(combined, &files)) ok = false;
    if (keys && !keys->IsEmpty() && !keys->Save(combinedKeys, &files)) ok = false;
    if (files.Commit(&error) != CSafeFileBatch::Result::Ok) {
        QdMessage("Unable to write the printed tests in " + options.strOutputDir + " (" + error + ").", MsgIcon::Stop);
        ok = false;
    }
    QdMessage("Printing is complete", MsgIcon::Information);
    return ok && failures == 0 ? 0 : 1;
}
