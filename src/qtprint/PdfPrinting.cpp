#include "qtprint/PdfPrinting.h"

#include <QPainter>

#include "core/common/Cp1252.h"
#include "core/common/IPrompter.h"
#include "core/testindex/CQdIdxDoc.h"
#include "qtprint/CPageRenderer.h"
#include "qtprint/CPdfFile.h"

bool PrintDocumentAsPdf(const CQdIdxDoc& doc, QPageSize::PageSizeId paper, const std::string& path,
                        const PrintJobChoices& choices)
{
    CPdfFile pdf(CPdfFile::DefaultLayout(paper), QString::fromStdString(Cp1252::ToUtf8(doc.GetTestTitle())));
    CPageRenderer renderer(pdf.Writer());
    renderer.SetChoices(choices);
    // A refusal has no page to print.
    if (renderer.Layout(doc) == PrintTestResult::kNoFont) return false;
    QPainter painter;
    if (!painter.begin(&pdf.Writer())) {
        QdMessage("Print canceled or in error", MsgIcon::Information);
        return false;
    }
    const bool drawn = renderer.RenderAll(painter, [&pdf] { return pdf.Writer().newPage(); });
    if (!painter.end() || !drawn) return false;
    return pdf.Save(path);
}
