#include "BatchCommand.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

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

// A whole number written plainly (an optional minus sign, then digits)
// within [lo, hi].
bool ParseNumber(const std::string& text, long long lo, long long hi, long long& value)
{
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits || text.size() - digits > 12) return false;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    value = std::stoll(text);
    return value >= lo && value <= hi;
}

bool ParseCounters(const std::string& list, std::vector<int16_t>& counters)
{
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        long long value = 0;
        if (!ParseNumber(list.substr(start, comma - start), INT16_MIN, INT16_MAX, value)) return false;
        counters.push_back(BatchCounter(value));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// The arguments, or the usage problem in `problem`.
bool ParseArgs(int argc, char* argv[], BatchArgs& args, std::string& problem)
{
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--tests" || arg == "--use" || arg == "--seed";
        if (takesValue && i + 1 >= argc) {
            problem = arg + " needs a value";
            return false;
        }
        const std::string value = takesValue ? argv[++i] : std::string();
        long long number = 0;
        if (arg == "--tests") {
            if (args.nTests || !ParseNumber(value, kMinBatchTests, kMaxBatchTests, number)) {
                problem = "--tests takes one whole number from 1 to 99";
                return false;
            }
            args.nTests = number;
        } else if (arg == "--use") {
            std::vector<int16_t> counters;
            if (args.counters || !ParseCounters(value, counters)) {
                problem = "--use takes one list of whole numbers from -32768 to 32767, separated by commas";
                return false;
            }
            args.counters = counters;
        } else if (arg == "--seed") {
            if (args.nSeed || !ParseNumber(value, 0, UINT32_MAX, number)) {
                problem = "--seed takes one whole number from 0 to 4294967295";
                return false;
            }
            args.nSeed = static_cast<uint32_t>(number);
        } else if (arg == "--no-randomize") {
            args.bRandomize = false;
        } else if (arg == "--shuffle-choices") {
            args.bShuffleChoices = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            problem = "unknown option " + arg;
            return false;
        } else if (!args.strPath.empty()) {
            problem = "one test only, not also " + arg;
            return false;
        } else {
            args.strPath = arg;
        }
    }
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
