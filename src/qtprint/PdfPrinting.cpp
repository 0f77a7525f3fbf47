#include "qtprint/PdfPrinting.h"

#include "core/common/Cp1252.h"
#include "core/testindex/CQdIdxDoc.h"
#include "qtprint/CPageRenderer.h"
#include "qtprint/CPdfBook.h"

bool PrintDocumentAsPdf(const CQdIdxDoc& doc, QPageSize::PageSizeId paper, const std::string& path,
                        const PrintJobChoices& choices, const PdfRunTargets& run)
{
    CPdfBook pdf(paper, QString::fromStdString(Cp1252::ToUtf8(doc.GetTestTitle())));
    CPageRenderer renderer(pdf.Writer());
    renderer.SetChoices(choices);
    renderer.Layout(doc);
    // The layout has refused with its message; there is no page to print.
    if (!doc.GetNormalFont().IsSelected()) return false;
    if (!pdf.Append(renderer)) return false;
    if (run.pBook && !run.pBook->Append(renderer)) return false;
    return pdf.Save(path, run.pFiles);
}
