// The layout phase of a 1,000-question test (all six section types) on the
// text printer, as Print runs it before the first page. Target: under 20 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchBigTest.h"
#include "core/printing/CPrintLayout.h"
#include "core/printing/CTextPrintDevice.h"

namespace {

void BM_LayoutTest1000(benchmark::State& state)
{
    CBigTest test;
    PageSetup ps = test.Doc().GetPageSetup();
    ps.m_nOutputType = static_cast<int16_t>(state.range(0));
    test.Doc().SetPageSetup(ps);
    CTextPrintDevice device;
    for (auto _ : state) {
        CPrintLayout layout(device);
        benchmark::DoNotOptimize(layout.print_test(test.Doc()));
        state.counters["pages"] = layout.PageCount();
        state.counters["items"] = static_cast<double>(layout.Items().size());
    }
}
BENCHMARK(BM_LayoutTest1000)->Arg(kOutputTest)->Arg(kOutputAnswerKey)->Arg(kOutputTestWithAnswers)->Unit(benchmark::kMillisecond);

} // namespace
