/*
 * Prints one test to a file, choosing the renderer by the output name's extension. PDF names go to
 * PrintTestAsPdf; .txt names go through CPrintJob, whose items are turned into text, converted to
 * UTF-8 and written. RunPrintCommand wraps this with option parsing, the warnings and the exit
 * status.
 */
#include "PrintCommand.h"

#include <QGuiApplication>

#include <cstdio>

#include "CheckCommand.h"
#include "CliParser.h"
#include "PdfPrint.h"
#include "PrintJob.h"
#include "core/common/Cp1252.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/printing/CTextPrintDevice.h"

bool IsPdfName(const std::string& path)
{
    return FileUtil::ToUpperAscii(FileUtil::ExtensionOf(path)) == ".PDF";
}

bool PrintTestToFile(const PrintJobOptions& options, const PdfRunTargets& run)
{
    if (IsPdfName(options.strOutput)) return PrintTestAsPdf(options, run);
    if (FileUtil::ToUpperAscii(FileUtil::ExtensionOf(options.strOutput)) != ".TXT") {
        QdMessage("Only .txt and .pdf output is supported.", MsgIcon::Stop);
        return false;
    }
    CPrintJob job(options);
    if (!job.Run()) return false;
    CPrintLayout& layout = job.Layout();
    // A failed layout has no page count: only its first page is printed.
    const int pages = job.Result() == PrintTestResult::kPrinted ? layout.PageCount() : 1;
    std::string text;
    if (!PrintItemsAsText(layout.Items(), pages, layout.conf().fonts, job.Device(), text,
                          layout.conf().strTestDir)) return false;
    std::string why;
    const std::string bytes = Cp1252::ToUtf8(text);
    // In a run the bytes are handed to the shared batch, whose owner must still commit it; without
    // one the file is written here.
    const bool written = run.pFiles ? run.pFiles->Write(options.strOutput, bytes, &why) == CSafeFileBatch::Result::Ok
                                    : CSafeFileWriter::Write(options.strOutput, bytes, &why);
    if (!written) {
        QdMessage("Unable to write " + options.strOutput + ": " + why, MsgIcon::Stop);
        return false;
    }
    return true;
}

int RunPrintCommand(int argc, char* argv[], const int& failures)
{
    PrintJobOptions options;
    std::string error;
    if (!options.Parse(argc, argv, true, error)) return ArgumentError("print", error);
    const int warnings = WarnBeforePrinting(options.strTest);
    // Held until the function returns, because the PDF drawing below needs a live Qt application.
    // Text output skips the cost of starting it.
    const auto app = IsPdfName(options.strOutput) ? StartQtOffscreen() : nullptr;
    const bool printed = PrintTestToFile(options, {});
    // `failures` is read after printing, so messages shown on the way count. Warnings alone change
    // the status just with --strict.
    return printed && failures == 0 && (warnings == 0 || !options.bStrict) ? 0 : 1;
}
