// Opening and saving a test of 999 sections with its heading file.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchScratchDir.h"
#include "core/common/IPrompter.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

class CBigTest {
public:
    CBigTest()
    {
        CQdIdxDoc doc;
        doc.OnNewDocument();
        doc.SetNameAndDirectory("BIG", m_scratch.Dir());
        for (int i = 1; i <= 999; ++i) {
            char ext[8];
            std::snprintf(ext, sizeof ext, ".%03d", i % 1000);
            doc.AddSection(kAllSectionTypes[i % kSectionTypeCount], i, "Section title number " + std::to_string(i), ext);
        }
        doc.OnSaveDocument(Path());
    }
    std::string Path() const { return m_scratch.Dir() + "BIG.idx"; }

private:
    CBenchScratchDir m_scratch;
};

void BM_OpenIndex999(benchmark::State& state)
{
    CBigTest test;
    for (auto _ : state) {
        CQdIdxDoc doc;
        if (!doc.OnOpenDocument(test.Path()) || doc.GetSectionCount() != 999) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.GetSection(998));
    }
}
BENCHMARK(BM_OpenIndex999)->Unit(benchmark::kMillisecond);

void BM_SaveIndex999(benchmark::State& state)
{
    CBigTest test;
    CQdIdxDoc doc;
    doc.OnOpenDocument(test.Path());
    for (auto _ : state) {
        doc.SetModifiedFlag();
        if (!doc.OnSaveDocument(test.Path())) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveIndex999)->Unit(benchmark::kMillisecond);

} // namespace
