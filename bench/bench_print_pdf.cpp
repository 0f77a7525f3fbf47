// PDF files on the Qt renderer: the 1,000-question test (target: under
// 0.5 s from the open test to the PDF's bytes) and the sample test, each
// whole and split into its layout (measuring on the PDF device) and its
// rendering (drawing the finished pages into a fresh PDF).
#include <benchmark/benchmark.h>

#include "BenchQt.h"
#include <QPainter>

#include <memory>

#include "BenchBigTest.h"
#include "qtprint/CPageRenderer.h"
#include "qtprint/CPdfFile.h"

namespace {


QPageLayout Letter() { return CPdfFile::DefaultLayout(QPageSize::Letter); }

// Draws every page of a finished layout into `pdf`; the PDF's size.
size_t Render(CPageRenderer& renderer, CPdfFile& pdf)
{
    QPainter painter(&pdf.Writer());
    renderer.RenderAll(painter, [&pdf] { return pdf.Writer().newPage(); });
    painter.end();
    return static_cast<size_t>(pdf.Writer().width()); // keeps the work observable
}

enum Phase { kWhole, kLayout, kRender };

void RunPdf(benchmark::State& state, const CQdIdxDoc& doc)
{
    const Phase phase = static_cast<Phase>(state.range(0));
    CPdfFile measure(Letter(), QString());
    CPageRenderer laidOut(measure.Writer());
    laidOut.Layout(doc);
    for (auto _ : state) {
        CPdfFile pdf(Letter(), QString());
        if (phase == kRender) {
            benchmark::DoNotOptimize(Render(laidOut, pdf));
            continue;
        }
        CPageRenderer renderer(pdf.Writer());
        benchmark::DoNotOptimize(renderer.Layout(doc));
        if (phase == kWhole) benchmark::DoNotOptimize(Render(renderer, pdf));
    }
    state.counters["pages"] = laidOut.PageCount();
    state.counters["items"] = static_cast<double>(laidOut.Layout().Items().size());
}

void BM_PdfTest1000(benchmark::State& state)
{
    static CBigTest test("Times New Roman");
    RunPdf(state, test.Doc());
}
BENCHMARK(BM_PdfTest1000)->ArgName("whole_layout_render")->Arg(kWhole)->Arg(kLayout)->Arg(kRender)->Unit(benchmark::kMillisecond);

void BM_PdfSample(benchmark::State& state)
{
    if (const CQdIdxDoc* doc = SampleTest())
        RunPdf(state, *doc);
    else
        state.SkipWithError("the sample test did not open");
}
BENCHMARK(BM_PdfSample)->ArgName("whole_layout_render")->Arg(kWhole)->Arg(kLayout)->Arg(kRender)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithQt(argc, argv); }
