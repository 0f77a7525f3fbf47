// The batch teachers make before an exam: 30 versions of a test of 60
// questions, ten of each section type, questions and choices shuffled.
// Generation only (index, heading and section files of every version).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchExamTest.h"
#include "core/batch/BatchFiles.h"
#include "core/batch/CBatchGenerator.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionTypes.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

// 30 versions of the exam test per iteration; `fresh`: the batch of the
// iteration before is removed (untimed), so every run starts clean.
void RunBatches(benchmark::State& state, bool fresh)
{
    CSilentPrompter prompter;
    SetPrompter(&prompter);
    CExamTest test;
    const BatchRequest request = ExamBatch(test);
    const std::string dir = test.Doc().GetDirectory();
    for (auto _ : state) {
        CBatchGenerator generator;
        if (!generator.Run(request)) state.SkipWithError("generation failed");
        if (!fresh) continue;
        state.PauseTiming();
        for (const auto& name : FileUtil::ListRegularFiles(dir))
            if (BatchFiles::IsBatchFileName(name)) FileUtil::RemoveFile(dir + name);
        state.ResumeTiming();
    }
    SetPrompter(nullptr);
}

// A directory without an earlier batch.
void BM_GenerateBatch30Of60(benchmark::State& state) { RunBatches(state, true); }
BENCHMARK(BM_GenerateBatch30Of60)->Unit(benchmark::kMillisecond);

// Every run deletes the batch of the run before.
void BM_RegenerateBatch30Of60(benchmark::State& state) { RunBatches(state, false); }
BENCHMARK(BM_RegenerateBatch30Of60)->Unit(benchmark::kMillisecond);

} // namespace
