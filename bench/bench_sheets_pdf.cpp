// Answer sheets before an exam: 30 versions of a 60-question test made
// once, then each version's sheet read from its files, laid out and drawn
// into one PDF (the target: under half a second).
#include <benchmark/benchmark.h>

#include "BenchQt.h"

#include <vector>

#include "BenchExamTest.h"
#include "core/batch/BatchFiles.h"
#include "qtprint/CPdfFile.h"
#include "qtprint/CSheetPainter.h"

namespace {

// Whole: the files read, laid out, drawn and the PDF written safely (a
// synced file). Drawn only: the PDF kept in memory, not written.
void BM_SheetsOf30VersionsAsOnePdf(benchmark::State& state)
{
    const bool write = state.range(0) != 0;
    CSilentPrompter prompter;
    SetPrompter(&prompter);
    CExamTest test;
    const std::string dir = test.Doc().GetDirectory();
    if (!CBatchGenerator().Run(ExamBatch(test))) state.SkipWithError("generation failed");
    const std::vector<std::string> versions = BatchFiles::FindBatchTests(dir);
    if (versions.size() != 30) state.SkipWithError("not 30 versions");
    const QSizeF paper = CSheetPainter::PaperPoints(QPageSize::Letter);
    for (auto _ : state) {
        std::vector<SheetPrintJob> sheets;
        for (const std::string& name : versions) {
            CQdIdxDoc doc;
            if (!doc.OnOpenDocument(dir + name)) state.SkipWithError("a version did not open");
            sheets.push_back(SheetPrintJob::Make(doc, SheetOptions{}, paper));
        }
        if (write && !CSheetPainter::SaveSheetsPdf(sheets, 1, QPageSize::Letter, dir + "sheets.pdf"))
            state.SkipWithError("the PDF failed");
        if (write) continue;
        CPdfFile pdf(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()), QString());
        if (!CSheetPainter::DrawSheets(pdf.Writer(), sheets, 1)) state.SkipWithError("drawing failed");
    }
    SetPrompter(nullptr);
}
BENCHMARK(BM_SheetsOf30VersionsAsOnePdf)->ArgName("written")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithQt(argc, argv); }
