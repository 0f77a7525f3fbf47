// W3, the PDF file of the 1,000-question test (target: under 0.5 s), and
// the sample test, through each PDF writer from the open test to the file
// on disk: Qt's engine and the program's own. The own writer's first file
// pays for shaping and subsetting; the runs after it find both cached, as
// every later file of a batch does.
#include <benchmark/benchmark.h>

#include "BenchQt.h"

#include "BenchBigTest.h"
#include "BenchScratchDir.h"
#include "qtprint/CPdfFile.h"
#include "qtprint/PdfPrinting.h"

namespace {

void RunWriter(benchmark::State& state, const CQdIdxDoc& doc)
{
    static CBenchScratchDir scratch;
    PdfPrintJob job;
    job.writer = state.range(0) == 0 ? PdfWriter::Own : PdfWriter::Qt;
    const std::string path = scratch.Dir() + "out.pdf";
    for (auto _ : state)
        if (!PrintDocumentPdf(doc, CPdfFile::DefaultLayout(QPageSize::Letter), path, job))
            state.SkipWithError("print failed");
}

void BM_WriterTest1000(benchmark::State& state)
{
    static CBigTest test("Times New Roman");
    RunWriter(state, test.Doc());
}
BENCHMARK(BM_WriterTest1000)->ArgName("own_qt")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriterSample(benchmark::State& state)
{
    if (const CQdIdxDoc* doc = SampleTest())
        RunWriter(state, *doc);
    else
        state.SkipWithError("the sample test did not open");
}
BENCHMARK(BM_WriterSample)->ArgName("own_qt")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithQt(argc, argv); }
