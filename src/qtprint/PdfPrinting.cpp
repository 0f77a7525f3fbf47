/*
 * Prints one test into a PDF: lays it out, adds it to the run's book if there is one, then draws
 * the chosen pages and saves them. The layout comes first because the page count and each later
 * drawing depend on it. The own writer draws first when asked for; if its fonts cannot be embedded
 * or it returns no bytes, control falls through and DrawWithQt draws the same range again from the
 * same renderer.
 */
#include "qtprint/PdfPrinting.h"

#include <QPainter>

#include <algorithm>

#include "core/common/Cp1252.h"
#include "core/common/IPrompter.h"
#include "core/testindex/CQdIdxDoc.h"
#include "qtprint/CPageRenderer.h"
#include "qtprint/CPdfBook.h"
#include "qtprint/CPdfFile.h"
#include "qtprint/CPdfPrintDevice.h"

namespace {

const char kCanceled[] = "Print canceled or in error";

// The pages through Qt's PDF engine.
bool DrawWithQt(CPdfFile& pdf, CPageRenderer& renderer, int first, int last)
{
    QPainter painter;
    if (!painter.begin(&pdf.Writer())) {
        QdMessage(kCanceled, MsgIcon::Information);
        return false;
    }
    bool drawn = true;
    for (int page = first; page <= last && drawn; ++page) {
        if (page > first && !pdf.Writer().newPage()) {
            QdMessage(kCanceled, MsgIcon::Information);
            drawn = false;
            break;
        }
        drawn = renderer.RenderPage(painter, page);
    }
    // end() stands first so that the painter is closed even when a page has failed.
    return painter.end() && drawn;
}

} // namespace

bool PrintDocumentPdf(const CQdIdxDoc& doc, const QPageLayout& layout, const std::string& path,
                      const PdfPrintJob& job, const PdfRunTargets& run)
{
    // Qt's PDF device measures for both writers, so lines break alike.
    CPdfFile pdf(layout, job.strTitle);
    CPageRenderer renderer(pdf.Writer());
    renderer.SetChoices(job.choices);
    // A refusal has no page to print.
    if (renderer.Layout(doc) == PrintTestResult::kNoFont) return false;
    // The default range of 1 to INT_MAX on a three-page test becomes 1 to 3.
    const int first = std::max(1, job.nFromPage), last = std::min(renderer.PageCount(), job.nToPage);

    // A book of the whole run takes the pages through Qt's engine.
    if (run.pBook && !run.pBook->Append(renderer)) return false;
    if (job.writer == PdfWriter::Own) {
        CPdfPrintDevice device(pdf.Writer(), layout);
        for (int page = first; page <= last; ++page) {
            device.NewPage();
            if (!renderer.RenderPage(device, page)) return false;
        }
        // Asked only after the last page is drawn, and a "no" is not an error: nothing has been
        // written to the path yet, so Qt's engine can still make the file.
        if (device.Embeddable()) {
            const std::string bytes = device.Finish(job.strTitle);
            if (!bytes.empty()) return CPdfFile::Save(path, bytes, run.pFiles);
        }
    }
    return DrawWithQt(pdf, renderer, first, last) && pdf.Save(path, run.pFiles);
}

bool PrintDocumentAsPdf(const CQdIdxDoc& doc, QPageSize::PageSizeId paper, const std::string& path,
                        const PrintJobChoices& choices, const PdfRunTargets& run)
{
    // The page range and the writer keep their defaults: all pages, own writer first.
    PdfPrintJob job;
    job.choices = choices;
    job.strTitle = QString::fromStdString(Cp1252::ToUtf8(doc.GetTestTitle()));
    return PrintDocumentPdf(doc, CPdfFile::DefaultLayout(paper), path, job, run);
}
