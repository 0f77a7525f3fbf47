// A 2,000-question Multiple Choice section in its window: opening it from
// the section list, each page step from the first page to the last, and a
// keystroke with the print preview pane laying its question out again.
// Every step should stay under 16 ms, one frame of the screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTextCursor>

#include <algorithm>
#include <chrono>
#include <string>

#include "BenchScratchDir.h"
#include "BenchWidgets.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/sections/CMultDoc.h"
#include "core/testindex/CQdIdxDoc.h"
#include "core/testindex/CSectionListCommands.h"
#include "ui/app/CQdApp.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CMdiChildFrame.h"
#include "ui/sections/CQuestionPreviewPane.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionView.h"

namespace {

constexpr int kQuestions = 2000;

// A test BIG with one Multiple Choice section of 2,000 questions, open in
// the program with its section list.
class CBigTest {
public:
    CBigTest() : m_app({}, m_scratch.Dir() + "quindale.ini")
    {
        CMultDoc section(m_scratch.Dir() + "BIG.001");
        for (int i = 0; i < kQuestions; ++i) {
            const std::string n = std::to_string(i);
            section.AppendQuestion(QuestionFields::Choices(
                "Question " + n + ": which of these organelles carries out {!b!}aerobic respiration{!e!} in a cell?",
                {"Ribosome " + n, "Mitochondrion", "Golgi apparatus", "Nucleus", "Vacuole"}, i % 5));
        }
        section.WriteSectionFile();
        std::string index = "Big test";
        index.resize(52, '\0');
        std::string entry = {char(1), char(0), char(kQuestions & 0xff), char(kQuestions >> 8)};
        entry += std::string("Cells");
        entry.resize(4 + 51, '\0');
        entry += std::string(".001\0", 5);
        CSafeFileWriter::Write(m_scratch.Dir() + "BIG.idx", index + entry);
        m_app.SetStartMinimised(true);
        m_app.InitInstance();
        m_pTest = dynamic_cast<CQdIdxDoc*>(m_app.OpenDocumentFile(m_scratch.Dir() + "BIG.idx"));
        // A printer font, so that the preview pane lays its question out.
        QdLogFont font;
        font.SetFaceName("Times New Roman");
        font.lfHeight = -50;
        m_pTest->SetNormalFont(font);
    }
    CSectionView* Open()
    {
        CSectionListCommands(*m_pTest).OpenSection(0, m_app);
        return dynamic_cast<CSectionView*>(m_app.MainFrame()->ActiveView());
    }
    void Close()
    {
        if (CMdiChildFrame* frame = m_app.MainFrame()->ActiveChild()) frame->CloseWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    CBenchScratchDir m_scratch;
    CQdApp m_app;
    CQdIdxDoc* m_pTest = nullptr;
};

void BM_OpenMultSection2000(benchmark::State& state)
{
    CBigTest test;
    for (auto _ : state) {
        benchmark::DoNotOptimize(test.Open());
        state.PauseTiming();
        test.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMultSection2000)->Unit(benchmark::kMillisecond);

// One PageDown per iteration, from the first page to the last and again;
// "max_ms" is the slowest single step.
void BM_PageDownMultSection2000(benchmark::State& state)
{
    CBigTest test;
    CSectionView* view = test.Open();
    double slowest = 0;
    for (auto _ : state) {
        if (view->Page().First() >= view->Page().Last(kQuestions)) {
            state.PauseTiming();
            view->OnVScroll(ScrollCode::kTop);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        view->OnPageDown();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["max_ms"] = slowest;
    test.Close();
}
BENCHMARK(BM_PageDownMultSection2000)->Unit(benchmark::kMillisecond);

// The thumb dropped on the last page and back on the first: the longest jumps.
void BM_ThumbJumpMultSection2000(benchmark::State& state)
{
    CBigTest test;
    CSectionView* view = test.Open();
    for (auto _ : state)
        view->OnVScroll(ScrollCode::kThumbPosition, view->Page().First() == 1 ? view->Page().Last(kQuestions) : 1);
    test.Close();
}
BENCHMARK(BM_ThumbJumpMultSection2000)->Unit(benchmark::kMillisecond);

// One character typed into the focused question of a page in the middle:
// the pane lays that one record out again (not the section) and draws it.
void BM_PreviewKeystrokeMultSection2000(benchmark::State& state)
{
    CBigTest test;
    CSectionView* view = test.Open();
    view->ShowQuestion(kQuestions / 2);
    auto* pane = view->findChild<CQuestionPreviewPane*>();
    QWidget* paper = pane->findChild<QWidget*>(QStringLiteral("previewPaper"));
    QImage image(paper->size().expandedTo(QSize(400, 300)), QImage::Format_ARGB32_Premultiplied);
    CSectionEdit* field = view->QuestionField(0);
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        field->textCursor().insertText(QStringLiteral("x"));
        paper->render(&image);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["max_ms"] = slowest;
    state.counters["items"] = static_cast<double>(pane->Layout().Items().size());
    test.Close();
}
BENCHMARK(BM_PreviewKeystrokeMultSection2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
