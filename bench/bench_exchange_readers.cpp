// Every reader of platform files over 1, 4 and 16 MB of input, the kinds
// that once took time quadratic in their size among them: the time per
// byte stays flat (the complexity fit reports O(N)).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/HtmlText.h"

namespace {

// `unit` repeated to `bytes`, between `head` and `tail`.
std::string Repeated(const std::string& head, const std::string& unit, const std::string& tail, int64_t bytes)
{
    std::string out = head;
    const size_t size = static_cast<size_t>(bytes);
    while (out.size() < size) out += unit;
    return out + tail;
}

// The input size: range(0) MB.
int64_t Bytes(const benchmark::State& state) { return state.range(0) << 20; }

using Reader = bool (*)(const std::string&, std::vector<ExchangeCategory>&, ExchangeReport&, std::string&);

void RunReader(benchmark::State& state, Reader read, const std::string& input)
{
    for (auto _ : state) {
        std::vector<ExchangeCategory> out;
        ExchangeReport report;
        std::string error;
        benchmark::DoNotOptimize(read(input, out, report, error));
    }
    state.SetComplexityN(static_cast<int64_t>(input.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void BM_MoodleXmlQuestions(benchmark::State& state)
{
    RunReader(state, ReadMoodleXml,
              Repeated("<quiz>", "<question type=\"multichoice\"><name><text>Q</text></name><questiontext format=\"html\">"
                                 "<text><![CDATA[<p>Pick <b>one</b> &amp; more</p>]]></text></questiontext>"
                                 "<answer fraction=\"100\"><text>Yes</text></answer>"
                                 "<answer fraction=\"0\"><text>No</text></answer></question>\n",
                       "</quiz>", Bytes(state)));
}

void BM_MoodleXmlDeepNesting(benchmark::State& state)
{
    const std::string open = Repeated("<quiz>", "<a>", "", Bytes(state) / 2);
    RunReader(state, ReadMoodleXml, open + Repeated("", "</a>", "</quiz>", Bytes(state) / 2));
}

void BM_MoodleXmlMarkupInText(benchmark::State& state)
{
    RunReader(state, ReadMoodleXml,
              Repeated("<quiz><question type=\"essay\"><questiontext><text>", "<b>x</b> &amp; ",
                       "</text></questiontext></question></quiz>", Bytes(state)));
}

void BM_GiftQuestions(benchmark::State& state)
{
    RunReader(state, ReadGift,
              Repeated("", "::Q::Pick [html]<b>one</b>{=Yes ~No ~Maybe}\n\n", "", Bytes(state)));
}

void BM_AikenQuestions(benchmark::State& state)
{
    RunReader(state, ReadAiken, Repeated("", "Which one?\nA. Yes\nB. No\nANSWER: A\n\n", "", Bytes(state)));
}

void RunHtml(benchmark::State& state, const std::string& unit)
{
    const std::string html = Repeated("", unit, "", Bytes(state));
    for (auto _ : state) {
        std::string codes;
        benchmark::DoNotOptimize(HtmlToCodes(html, codes));
    }
    state.SetComplexityN(static_cast<int64_t>(html.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}

void BM_HtmlAmpersands(benchmark::State& state) { RunHtml(state, "&"); }
void BM_HtmlUnmatchedClosingTags(benchmark::State& state) { RunHtml(state, "</b>"); }
void BM_HtmlOpenStylesThenClosing(benchmark::State& state)
{
    // Bold tags open above an italic one: closing it, and every closing tag
    // of nothing open after it, takes constant time.
    const std::string opens = Repeated("<i>", "<b>", "", Bytes(state) / 2);
    const std::string html = opens + Repeated("", "</i>x", "", Bytes(state) / 2);
    for (auto _ : state) {
        std::string codes;
        benchmark::DoNotOptimize(HtmlToCodes(html, codes));
    }
    state.SetComplexityN(static_cast<int64_t>(html.size()));
}
void BM_HtmlParagraphs(benchmark::State& state) { RunHtml(state, "<p>Some <i>text</i> &eacute; &#233;</p>\n"); }

#define EXCHANGE_BENCH(name) \
    BENCHMARK(name)->RangeMultiplier(4)->Range(1, 16)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)

EXCHANGE_BENCH(BM_MoodleXmlQuestions);
EXCHANGE_BENCH(BM_MoodleXmlDeepNesting);
EXCHANGE_BENCH(BM_MoodleXmlMarkupInText);
EXCHANGE_BENCH(BM_GiftQuestions);
EXCHANGE_BENCH(BM_AikenQuestions);
EXCHANGE_BENCH(BM_HtmlAmpersands);
EXCHANGE_BENCH(BM_HtmlUnmatchedClosingTags);
EXCHANGE_BENCH(BM_HtmlOpenStylesThenClosing);
EXCHANGE_BENCH(BM_HtmlParagraphs);

} // namespace
