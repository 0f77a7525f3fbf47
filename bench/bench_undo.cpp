// Undo on a Multiple Choice section of 2,000 questions: Scramble taken
// back and done again, and the memory 500 steps hold.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "core/sections/CMultDoc.h"
#include "core/sections/CSectionPage.h"
#include "core/sections/CSectionUndo.h"
#include "core/sections/QuestionOrder.h"

namespace {

constexpr int kQuestions = 2000;

void Fill(CMultDoc& doc)
{
    for (int i = 0; i < kQuestions; ++i) {
        const std::string n = std::to_string(i);
        doc.AppendQuestion(QuestionFields::Choices(
            "Question " + n + ": which of these organelles carries out {!b!}aerobic respiration{!e!} in a cell?",
            {"Ribosome " + n, "Mitochondrion", "Golgi apparatus", "Nucleus", "Vacuole"}, i % 5));
    }
}

std::vector<int> Shuffled()
{
    return ScrambleOrder(kQuestions, 1234);
}

void BM_UndoRedoScramble2000(benchmark::State& state)
{
    CMultDoc doc;
    Fill(doc);
    CSectionUndo undo(doc);
    undo.Begin("Scramble", {1, 0});
    ApplyQuestionOrder(doc, Shuffled());
    undo.End({1, 0});
    for (auto _ : state) {
        undo.Undo(nullptr);
        undo.Redo(nullptr);
    }
}
BENCHMARK(BM_UndoRedoScramble2000)->Unit(benchmark::kMillisecond);

// Doing the step: the list's order before and after is compared once.
void BM_RecordScramble2000(benchmark::State& state)
{
    CMultDoc doc;
    Fill(doc);
    CSectionUndo undo(doc);
    const std::vector<int> order = Shuffled();
    for (auto _ : state) {
        undo.Begin("Scramble", {1, 0});
        ApplyQuestionOrder(doc, order);
        undo.End({1, 0});
    }
}
BENCHMARK(BM_RecordScramble2000)->Unit(benchmark::kMillisecond);

// 500 steps of every kind on 2,000 questions; the counter is what the
// history holds beyond the section itself.
void BM_HistoryMemory500Steps(benchmark::State& state)
{
    for (auto _ : state) {
        CMultDoc doc;
        Fill(doc);
        const size_t before = mallinfo2().uordblks;
        {
            CSectionUndo undo(doc);
            for (int i = 0; i < 500; ++i) {
                undo.Begin("Step", {1, 0});
                switch (i % 5) {
                case 0: ApplyQuestionOrder(doc, ScrambleOrder(doc.GetQuestionCount(), uint32_t(i))); break;
                case 1: doc.RemoveQuestionAt(doc.FindIndex(i)); break;
                case 2: doc.InsertQuestionAfter(doc.FindIndex(i)); break;
                default: CommitRow(doc, 1 + i, "Edited question " + std::to_string(i), nullptr); break;
                }
                undo.End({1, 0});
            }
            state.counters["history_MB"] = double(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
        }
    }
}
BENCHMARK(BM_HistoryMemory500Steps)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
