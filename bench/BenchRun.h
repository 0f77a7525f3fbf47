#pragma once
// Runs the benchmarks registered in this program with the arguments left
// after the caller's application took its own.
#include <benchmark/benchmark.h>

inline int RunRegisteredBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
