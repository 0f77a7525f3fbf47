// Reading and writing a Multiple Choice section of 2,000 questions.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchScratchDir.h"
#include "core/sections/CMultDoc.h"

namespace {

constexpr int kQuestions = 2000;

class CBigSection {
public:
    CBigSection()
    {
        CMultDoc doc(Path());
        for (int i = 0; i < kQuestions; ++i) {
            const std::string n = std::to_string(i);
            doc.AppendQuestion(QuestionFields::Choices(
                "Question " + n + ": which of these organelles carries out {!b!}aerobic respiration{!e!} in a cell?",
                {"Ribosome " + n, "Mitochondrion", "Golgi apparatus", "Nucleus", "Vacuole"}, i % 5));
        }
        doc.WriteSectionFile();
    }
    std::string Path() const { return m_scratch.Dir() + "BIG.002"; }

private:
    CBenchScratchDir m_scratch;
};

void BM_ReadMultSection2000(benchmark::State& state)
{
    CBigSection section;
    for (auto _ : state) {
        CMultDoc doc(section.Path());
        doc.ReadSectionFile(kQuestions);
        benchmark::DoNotOptimize(doc.GetQuestionCount());
    }
}
BENCHMARK(BM_ReadMultSection2000)->Unit(benchmark::kMillisecond);

// Includes the safe writer's fsync and rename.
void BM_WriteMultSection2000(benchmark::State& state)
{
    CBigSection section;
    CMultDoc doc(section.Path());
    doc.ReadSectionFile(kQuestions);
    for (auto _ : state) benchmark::DoNotOptimize(doc.WriteSectionFile());
}
BENCHMARK(BM_WriteMultSection2000)->Unit(benchmark::kMillisecond);

// The bytes alone, without the file system.
void BM_FormatMultSection2000(benchmark::State& state)
{
    CBigSection section;
    CMultDoc doc(section.Path());
    doc.ReadSectionFile(kQuestions);
    for (auto _ : state) benchmark::DoNotOptimize(doc.FormatSectionFile());
}
BENCHMARK(BM_FormatMultSection2000)->Unit(benchmark::kMillisecond);

} // namespace
