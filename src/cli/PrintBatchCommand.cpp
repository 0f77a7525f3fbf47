#include "PrintBatchCommand.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>
#include <string>

#include "CheckCommand.h"
#include "CliParser.h"
#include "PrintCommand.h"
#include "PrintJob.h"
#include "PdfPrint.h"
#include "SheetCommand.h"
#include "core/batch/BatchPrinting.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/pagesetup/PageSetup.h"
#include "qtprint/CPdfBook.h"
#include "qtprint/DefaultPaper.h"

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
        CCliParser parser;
        parser.Positional(strDir)
            .Text("--output-dir", strOutputDir, true)
            .Choice("--format", strFormat, {"pdf", "txt"}, "--format takes pdf or txt")
            .Flag("--strict", bStrict, true, true)
            .Flag("--key", bKey, true, true)
            .Flag("--sheets", bSheets, true, true)
            .Flag("--combined", bCombined, true, true);
        if (!parser.Parse(argc, argv, error)) return false;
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

// The batch's jobs as files in the output directory (TEMPnn.pdf,
// TEMPnn-key.pdf, TEMPnn-sheet.pdf), staged in `files`, and with --combined
// drawn into the books of every version and every key as well.
class CFilePrinter : public IBatchPrinter {
public:
    CFilePrinter(const PrintBatchOptions& options, std::string out, CSafeFileBatch& files, CPdfBook* versions,
                 CPdfBook* keys)
        : m_options(options), m_strOut(std::move(out)), m_files(files), m_pVersions(versions), m_pKeys(keys)
    {
    }

    bool Print(const BatchPrintJob& job) override
    {
        PrintJobOptions print;
        print.strTest = job.strDir + job.strIndex;
        const std::string base = m_strOut + "TEMP" + job.strIndex.substr(4, 2);
        switch (job.kind) {
        case BatchPrintJob::kTest: {
            const bool warned = WarnBeforePrinting(print.strTest) > 0 && m_options.bStrict;
            print.strOutput = base + "." + m_options.strFormat;
            return PrintTestToFile(print, {&m_files, m_pVersions}) && !warned;
        }
        case BatchPrintJob::kAnswerKey:
            print.nOutputType = kOutputAnswerKey;
            print.strOutput = base + "-key." + m_options.strFormat;
            return PrintTestToFile(print, {&m_files, m_pKeys});
        case BatchPrintJob::kAnswerSheet:
            return PrintSheetsToFile({print.strTest}, SheetOptions{}, 1, print.strPaper,
                                     m_strOut + BatchSheetPdfName(job.strIndex), {}, &m_files);
        }
        return false;
    }

private:
    const PrintBatchOptions& m_options;
    std::string m_strOut;
    CSafeFileBatch& m_files;
    CPdfBook* m_pVersions;
    CPdfBook* m_pKeys;
};

} // namespace

int RunPrintBatchCommand(int argc, char* argv[], const int& failures)
{
    PrintBatchOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) return ArgumentError("print-batch", error);
    const std::string out = WithSlash(options.strOutputDir);
    const std::string combined = out + kCombinedName + ".pdf";
    const std::string combinedKeys = out + kCombinedName + "-key.pdf";
    if (options.bCombined && (RefuseTeachersFile(combined) || (options.bKey && RefuseTeachersFile(combinedKeys))))
        return 1;
    // One Qt for the whole run, made before and dropped after its PDFs.
    const auto app = options.strFormat == "pdf" || options.bSheets ? StartQtOffscreen() : nullptr;
    const QPageSize::PageSizeId paper = PaperNamed(PrintJobOptions().strPaper);
    std::optional<CPdfBook> versions, keys;
    if (options.bCombined) versions.emplace(paper, QString::fromLatin1(kCombinedName));
    if (options.bCombined && options.bKey) keys.emplace(paper, QString::fromLatin1(kCombinedName) + "-key");
    // Every file of the run synced on a worker while the next is printed,
    // all in place when the command says it is done.
    CSafeFileBatch files(CSafeFileBatch::SyncMode::InBackground);
    // As Print Batch does after Cancel: every test prints with the first
    // one's page setup.
    CFilePrinter printer(options, out, files, versions ? &*versions : nullptr, keys ? &*keys : nullptr);
    BatchPrintOrder order;
    order.bKeys = options.bKey;
    order.bSheets = options.bSheets;
    const BatchPrintResult result = RunBatchPrint(WithSlash(options.strDir), order, printer);
    if (result == BatchPrintResult::kNoTests) return 1;
    bool ok = result == BatchPrintResult::kPrinted;
    if (versions && !versions->IsEmpty() && !versions->Save(combined, &files)) ok = false;
    if (keys && !keys->IsEmpty() && !keys->Save(combinedKeys, &files)) ok = false;
    if (files.Commit(&error) != CSafeFileBatch::Result::Ok) {
        QdMessage("Unable to write the printed tests in " + options.strOutputDir + " (" + error + ").", MsgIcon::Stop);
        ok = false;
    }
    QdMessage("Printing is complete", MsgIcon::Information);
    return ok && failures == 0 ? 0 : 1;
}
