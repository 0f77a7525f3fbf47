// Reading a class's scanned answer sheets: 30 students' one-page sheets of
// the 60-question exam (its 40 closed questions), scanned as one 200 dpi PDF of JPEG pages (made once
// by the fake scanner). Rendered: every page of the PDF as grey pixels.
// Read: every page read (code, marks, bubbles, crops of doubtful rows), on
// one thread or split over two. Reports the peak memory beside the time.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <sys/resource.h>

#include <cstdio>
#include <random>
#include <thread>

#include "BenchExamTest.h"
#include "FakeScan.h"
#include "qtscan/CScanFile.h"

namespace {

constexpr int kStudents = 30;

class COneSheet : public ISheetLookup {
public:
    explicit COneSheet(const SheetPrintJob& job) : m_job(job) {}
    const CSheetLayout* Find(const SheetQrFields& qr) const override
    {
        return qr.strTest == m_job.content.strTestId ? &m_job.layout : nullptr;
    }

private:
    const SheetPrintJob& m_job;
};

// A student's answers: one letter or score a row, now and then a light mark.
FakeAnswers Student(const SheetPage& page, int student)
{
    std::mt19937 rng(static_cast<unsigned>(student));
    FakeAnswers answers;
    answers.strStudent = std::to_string(100000 + student * 37);
    for (const SheetBubble& b : page.bubbles)
        if (rng() % 5 == 0) answers.marks.push_back({rng() % 12 ? FakeMarkKind::Fill : FakeMarkKind::Light, b.nSection, b.nQuestion, b.answer});
    for (const SheetScore& b : page.scores)
        if (rng() % 3 == 0) answers.marks.push_back({FakeMarkKind::Fill, b.nSection, b.nQuestion, std::to_string(b.nPoints)});
    return answers;
}

double PeakMegabytes()
{
    struct rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Processor time of every thread of the process: on a busy machine the
// time that says what the work costs.
double CpuSeconds()
{
    struct rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct ClassScans {
    CExamTest test;
    std::unique_ptr<SheetPrintJob> job;
    std::string strPdf;
    bool bMade = false;

    ClassScans()
    {
        // Without score rows for its 20 open questions the sheet is one page.
        SheetOptions options;
        options.bOpenQuestions = false;
        job = std::make_unique<SheetPrintJob>(
            SheetPrintJob::Make(test.Doc(), options, CSheetPainter::PaperPoints(QPageSize::Letter)));
        if (job->layout.Pages().size() != 1) {
            std::fprintf(stderr, "the sheet has %zu pages\n", job->layout.Pages().size());
            return;
        }
        std::vector<QImage> pages;
        for (int s = 0; s < kStudents; ++s) {
            FakeScanOptions options;
            options.nSeed = static_cast<unsigned>(s);
            options.pose = RandomPose(options.nSeed);
            options.nJpegQuality = 0; // compressed as the PDF is written
            QImage scan;
            std::string error;
            if (!MakeFakeScan(*job, 0, Student(job->layout.Pages().front(), s), options, scan, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return;
            }
            pages.push_back(scan);
        }
        strPdf = test.Doc().GetDirectory() + "scans.pdf";
        std::vector<std::string> written;
        std::string error;
        bMade = WriteFakeScans(pages, 200, 60, strPdf, written, error);
    }
};

ClassScans& Scans()
{
    static ClassScans scans;
    return scans;
}

std::vector<GreyImage> Render(const std::string& pdf)
{
    std::vector<GreyImage> pages;
    std::vector<std::string> errors;
    ForEachScanPage({pdf}, [&](ScanPage&& page) { pages.push_back(std::move(page.image)); }, errors);
    return pages;
}

void BM_RenderScanPdfOf30(benchmark::State& state)
{
    ClassScans& scans = Scans();
    if (!scans.bMade) state.SkipWithError("the scans were not made");
    const double cpu = CpuSeconds();
    for (auto _ : state)
        if (Render(scans.strPdf).size() != kStudents) state.SkipWithError("not 30 pages");
    state.counters["cpu_s"] = benchmark::Counter((CpuSeconds() - cpu) / static_cast<double>(state.iterations()));
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_RenderScanPdfOf30)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Read30ScannedPages(benchmark::State& state)
{
    ClassScans& scans = Scans();
    if (!scans.bMade) state.SkipWithError("the scans were not made");
    const std::vector<GreyImage> pages = Render(scans.strPdf);
    const COneSheet lookup(*scans.job);
    const int threads = static_cast<int>(state.range(0));
    const bool crops = state.range(1) != 0;
    const double cpu = CpuSeconds();
    for (auto _ : state) {
        std::vector<PageReading> readings(pages.size());
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                for (size_t i = static_cast<size_t>(t); i < pages.size(); i += static_cast<size_t>(threads))
                    readings[i] = ReadPage(pages[i], lookup, crops);
            });
        for (std::thread& w : workers) w.join();
        for (const PageReading& r : readings)
            if (!r.bRead) state.SkipWithError(("a page was not read: " + r.strError).c_str());
        state.counters["unsure_rows"] = 0;
        for (const PageReading& r : readings)
            for (const RowReading& row : r.rows)
                for (const BubbleReading& b : row.bubbles)
                    if (b.mark == BubbleMark::Unsure) state.counters["unsure_rows"] += 1;
    }
    state.counters["cpu_s"] = benchmark::Counter((CpuSeconds() - cpu) / static_cast<double>(state.iterations()));
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_Read30ScannedPages)->ArgNames({"threads", "crops"})->Args({1, 0})->Args({1, 1})->Args({2, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Qt PDF's statics outlive no application left to the exit handlers: the
// application lives in main.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
