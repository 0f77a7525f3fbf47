#include "PdfPrint.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <memory>

#include "PrintJob.h"
#include "core/common/Cp1252.h"
#include "core/common/IPrompter.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/printing/CPageRenderer.h"
#include "ui/printing/CPdfFile.h"

namespace {

// The offscreen platform's remark about a missing runtime directory says
// nothing about the PDF; everything else Qt says goes to standard error.
void QtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("QStandardPaths:"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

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

} // namespace

bool PrintTestAsPdf(const PrintJobOptions& options)
{
    const auto app = StartQtOffscreen();
    CQdIdxDoc doc;
    if (!options.OpenTest(doc)) return false;
    CPdfFile pdf(CPdfFile::DefaultLayout(options.strPaper == "a4" ? QPageSize::A4 : QPageSize::Letter),
                 QString::fromStdString(Cp1252::ToUtf8(doc.GetTestTitle())));
    CPageRenderer renderer(pdf.Writer());
    renderer.Layout(doc);
    // The layout has refused with its message; there is no page to print.
    if (!doc.GetNormalFont().IsSelected()) return false;
    QPainter painter;
    if (!painter.begin(&pdf.Writer())) {
        QdMessage("Print canceled or in error", MsgIcon::Information);
        return false;
    }
    const bool drawn = renderer.RenderAll(painter, [&pdf] { return pdf.Writer().newPage(); });
    if (!painter.end() || !drawn) return false;
    return pdf.Save(options.strOutput);
}
