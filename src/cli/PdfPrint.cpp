#include "PdfPrint.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>

#include "PrintJob.h"
#include "core/testindex/CQdIdxDoc.h"
#include "qtprint/DefaultPaper.h"
#include "qtprint/PdfPrinting.h"

namespace {

// The offscreen platform's remark about a missing runtime directory says
// nothing about the PDF; everything else Qt says goes to standard error.
void QtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("QStandardPaths:"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

// Fonts need a Qt application; the command line has no windows to show.
std::unique_ptr<QGuiApplication> StartQtOffscreen()
{
    if (QGuiApplication::instance()) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QtMessages);
    static int argc = 1;
    static char name[] = "quindale-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

bool PrintTestAsPdf(const PrintJobOptions& options, const PdfRunTargets& run)
{
    CQdIdxDoc doc;
    if (!options.OpenTest(doc)) return false;
    return PrintDocumentAsPdf(doc, PaperNamed(options.strPaper), options.strOutput, options.Choices(), run);
}
