// The underlining of a full question field: 1,998 characters of question
// text (formatting codes and a few misspellings among them) rechecked, as
// on every key press. It should stay under 5 ms so typing never waits.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextLayout>

#include "BenchScratchDir.h"
#include "BenchWidgets.h"
#include "core/sections/QuestionMarkup.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/spelling/CSpellService.h"

#include <fstream>
#include <memory>
#include <string>

namespace {

std::string FullField()
{
    const std::string sentence = "The {!b!}mitochondrion{!e!} is the site of aerobic respiration, where "
                                 "glucose is broken down and energy is relased for the cel's work. ";
    std::string text;
    while (text.size() + sentence.size() <= kMaxTextLength) text += sentence;
    text.append(kMaxTextLength - text.size(), 'x');
    return text;
}

struct Field {
    CBenchScratchDir scratch;
    CSpellService spelling{CSpellService::ProgramPlaces(scratch.Dir() + "quindale.ini")};
    CSectionEdit edit;
    Field()
    {
        if (!spelling.LoadedWords()) throw std::runtime_error("no en_US dictionary");
        edit.SetBytes(FullField());
        spelling.Underline(edit.document());
    }
    // How many words are underlined.
    int Marked() const { return int(edit.document()->firstBlock().layout()->formats().size()); }
};

// The answers for the field's words are kept: every recheck after the first.
void BM_RecheckField1998(benchmark::State& state)
{
    Field field;
    field.spelling.NotifyWordsChanged();
    if (field.Marked() == 0) state.SkipWithError("nothing underlined");
    for (auto _ : state) field.spelling.NotifyWordsChanged();
    state.counters["underlined"] = field.Marked();
    state.SetLabel(std::to_string(field.edit.toPlainText().size()) + " characters");
}
BENCHMARK(BM_RecheckField1998)->Unit(benchmark::kMillisecond);

// One character typed at the end and taken back: two rechecks of the field.
void BM_TypeInField1998(benchmark::State& state)
{
    Field field;
    QTextCursor cursor(field.edit.document());
    for (auto _ : state) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("s"));
        cursor.deletePreviousChar();
    }
}
BENCHMARK(BM_TypeInField1998)->Unit(benchmark::kMillisecond);

// The first check of the field with a freshly loaded word list: every
// word goes to Hunspell once.
void BM_FirstCheckField1998(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<Field>();
        state.ResumeTiming();
        field->spelling.NotifyWordsChanged();
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstCheckField1998)->Unit(benchmark::kMillisecond)->Iterations(10);

// Loading a custom dictionary of 160,000 distinct words, as before the
// first underlining: linear in the words, so well under a second.
void BM_LoadUserDic160k(benchmark::State& state)
{
    CBenchScratchDir scratch;
    std::string words;
    for (int i = 0; i < 160000; ++i) {
        std::string word = "Qz";
        for (int n = i; n > 0 || word.size() == 2; n /= 26) word += char('a' + n % 26);
        words += word + "\n";
    }
    {
        std::ofstream out(scratch.Dir() + "user.dic", std::ios::binary);
        out << words;
    }
    const HunspellPlaces places{CHunspellDictionary::DefaultDictionaryDirs(""), scratch.Dir(), "en_US"};
    for (auto _ : state) {
        CHunspellDictionary dictionary(places);
        if (!dictionary.Load("user.dic")) state.SkipWithError("no en_US dictionary");
        benchmark::DoNotOptimize(dictionary.IsKnown("Qzbcd"));
    }
    state.SetLabel("160,000 words");
}
BENCHMARK(BM_LoadUserDic160k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
