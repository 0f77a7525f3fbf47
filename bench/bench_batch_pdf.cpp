// W1, the workload teachers run before an exam: a 60-question test (45
// Multiple Choice, 15 True/False), 30 versions generated and each printed
// to PDF with its Answer key (60 PDF files), through the command line's own
// commands: `batch T.idx --tests 30 --use 45,15 --seed 7`, then
// `print-batch DIR --output-dir OUT --key`, each starting Qt as the command
// does. Reports the peak memory of the process beside the time;
// bench/w1/run.sh times the same pair against pdflatex.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "BatchCommand.h"
#include "BenchScratchDir.h"
#include "ImportCommand.h"
#include "PrintBatchCommand.h"
#include "core/common/IPrompter.h"

namespace {

// The closing message of every run would flood the output.
class CSilentPrompter : public IPrompter {
public:
    MsgAnswer Prompt(const std::string&, MsgIcon, MsgButtons) override { return MsgAnswer::Ok; }
};

double PeakMegabytes()
{
    struct rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs a command as quindale-cli would with these arguments after its name.
template <class Command>
int Run(Command command, std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return command(static_cast<int>(args.size()), argv.data());
}

void BM_W1BatchAndPrintBatch(benchmark::State& state)
{
    CSilentPrompter prompter;
    SetPrompter(&prompter);
    CBenchScratchDir scratch;
    const std::string test = scratch.Dir() + "T.idx";
    const std::string out = scratch.Dir() + "OUT";
    ::mkdir(out.c_str(), 0755);
    const int failures = 0;
    const auto import = [&failures](int argc, char** argv) { return RunImportCommand(argc, argv, failures); };
    const auto printBatch = [&failures](int argc, char** argv) { return RunPrintBatchCommand(argc, argv, failures); };
    if (Run(import, {QUINDALE_W1_GIFT, "--format", "gift", "--into", test, "--title", "Cells and Genetics"}) != 0)
        state.SkipWithError("the W1 test was not imported");
    for (auto _ : state) {
        if (Run(RunBatchCommand, {test, "--tests", "30", "--use", "45,15", "--seed", "7"}) != 0)
            state.SkipWithError("batch failed");
        if (Run(printBatch, {scratch.Dir(), "--output-dir", out, "--key"}) != 0) state.SkipWithError("print-batch failed");
    }
    state.counters["peak_MB"] = PeakMegabytes();
    SetPrompter(nullptr);
}
BENCHMARK(BM_W1BatchAndPrintBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
