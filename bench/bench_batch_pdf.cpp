// The workload teachers run before an exam, in one process: 30 versions of
// a 60-question test generated, then each printed to PDF with its Answer
// key (60 PDF files). Reports the peak memory of the process beside the time.
#include <benchmark/benchmark.h>

#include "BenchQt.h"

#include <sys/resource.h>

#include <memory>

#include "BenchExamTest.h"
#include "core/batch/BatchFiles.h"
#include "core/pagesetup/PageSetup.h"
#include "qtprint/PdfPrinting.h"

namespace {


double PeakMegabytes()
{
    struct rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_GenerateAndPrintBatch30Of60(benchmark::State& state)
{
    StartQtOffscreen();
    CSilentPrompter prompter;
    SetPrompter(&prompter);
    CExamTest test;
    const BatchRequest request = ExamBatch(test);
    const std::string dir = test.Doc().GetDirectory();
    for (auto _ : state) {
        CBatchGenerator generator;
        if (!generator.Run(request)) state.SkipWithError("generation failed");
        for (const std::string& name : BatchFiles::FindBatchTests(dir)) {
            CQdIdxDoc doc;
            if (!doc.OnOpenDocument(dir + name)) state.SkipWithError("a version did not open");
            const std::string base = dir + name.substr(0, name.rfind('.'));
            PageSetup ps = doc.GetPageSetup();
            ps.m_nOutputType = kOutputTest;
            doc.SetPageSetup(ps);
            if (!PrintDocumentAsPdf(doc, QPageSize::Letter, base + ".pdf")) state.SkipWithError("print failed");
            ps.m_nOutputType = kOutputAnswerKey;
            doc.SetPageSetup(ps);
            if (!PrintDocumentAsPdf(doc, QPageSize::Letter, base + "-key.pdf")) state.SkipWithError("key failed");
        }
    }
    state.counters["peak_MB"] = PeakMegabytes();
    SetPrompter(nullptr);
}
BENCHMARK(BM_GenerateAndPrintBatch30Of60)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
