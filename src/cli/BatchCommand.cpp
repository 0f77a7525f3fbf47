#include "BatchCommand.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CliParser.h"
#include "core/batch/CBatchGenerator.h"
#include "core/common/IPrompter.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

struct BatchArgs {
    std::string strPath;
    std::optional<long long> nTests;
    std::optional<std::vector<int16_t>> counters;
    bool bRandomize = true;
    bool bShuffleChoices = false;
    std::optional<uint32_t> nSeed;
};

int UsageError(const std::string& problem)
{
    std::fprintf(stderr,
                 "quindale-cli batch: %s\n"
                 "Usage: quindale-cli batch TEST.idx --tests N --use C1,C2,... [--no-randomize] [--shuffle-choices] "
                 "[--seed S]\n"
                 "See quindale-cli --help.\n",
                 problem.c_str());
    return 1;
}

bool ParseCounters(const std::string& list, std::vector<int16_t>& counters)
{
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        long long value = 0;
        if (!ParsePlainNumber(list.substr(start, comma - start), INT16_MIN, INT16_MAX, value)) return false;
        counters.push_back(BatchCounter(value));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// A number given at most once, within [lo, hi].
template <class T>
std::function<bool(const std::string&)> OnceNumber(std::optional<T>& target, long long lo, long long hi)
{
    return [&target, lo, hi](const std::string& value) {
        long long number = 0;
        if (target || !ParsePlainNumber(value, lo, hi, number)) return false;
        target = static_cast<T>(number);
        return true;
    };
}

// The arguments, or the usage problem in `problem`.
bool ParseArgs(int argc, char* argv[], BatchArgs& args, std::string& problem)
{
    CCliParser parser(CCliParser::Wording::kNamed);
    parser.Positional(args.strPath, "one test only, not also ")
        .Value("--tests", OnceNumber(args.nTests, kMinBatchTests, kMaxBatchTests),
               "--tests takes one whole number from 1 to 99")
        .Value(
            "--use",
            [&args](const std::string& value) {
                std::vector<int16_t> counters;
                if (args.counters || !ParseCounters(value, counters)) return false;
                args.counters = counters;
                return true;
            },
            "--use takes one list of whole numbers from -32768 to 32767, separated by commas")
        .Value("--seed", OnceNumber(args.nSeed, 0, UINT32_MAX), "--seed takes one whole number from 0 to 4294967295")
        .Flag("--no-randomize", args.bRandomize, false)
        .Flag("--shuffle-choices", args.bShuffleChoices);
    if (!parser.Parse(argc, argv, problem)) return false;
    if (args.strPath.empty()) problem = "which test? Give the path of its index file";
    else if (!args.nTests) problem = "--tests N is required";
    else if (!args.counters) problem = "--use C1,C2,... is required";
    return problem.empty();
}

} // namespace

int RunBatchCommand(int argc, char* argv[])
{
    BatchArgs args;
    std::string problem;
    if (!ParseArgs(argc, argv, args, problem)) return UsageError(problem);

    CQdIdxDoc test;
    if (!test.OnOpenDocument(args.strPath)) return 1;
    const size_t sections = static_cast<size_t>(test.GetSectionCount());
    if (args.counters->size() > sections)
        return UsageError("--use gives " + std::to_string(args.counters->size()) + " counters, but the test has " +
                          std::to_string(sections) + " sections");

    BatchRequest request;
    request.m_pSource = &test;
    request.m_nTests = static_cast<int>(*args.nTests);
    request.m_counters = *args.counters;
    request.m_bRandomize = args.bRandomize;
    request.m_bShuffleChoices = args.bShuffleChoices;
    request.m_nSeed = args.nSeed;
    CBatchGenerator generator;
    bool ok = generator.Run(request);
    if (const auto seed = generator.GetSeed()) {
        // The seed is what regenerates a lost version: its loss is a failure.
        std::printf("seed %u\n", static_cast<unsigned>(*seed));
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            QdMessage(std::string("Unable to write the output: ") + std::strerror(errno), MsgIcon::Stop);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
