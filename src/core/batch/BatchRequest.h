#pragma once
#include <cstdint>
#include <optional>
#include <vector>

class CQdIdxDoc;

// A batch makes tests TEMP01 to TEMP99.
constexpr int kMinBatchTests = 1;
constexpr int kMaxBatchTests = 99;

// A section's counter keeps the low 16 bits of the number asked for, as it
// always did.
constexpr int16_t BatchCounter(long long value) { return static_cast<int16_t>(value); }

// What the Batch Tests dialog or the command line asks for.
struct BatchRequest {
    const CQdIdxDoc* m_pSource = nullptr; // the test to draw from; not owned
    int m_nTests = kMinBatchTests;        // kMinBatchTests to kMaxBatchTests
    // Questions to use from each section entry, in list order. Entries past
    // the end count as 0; a section whose counter is below 1 is left out.
    std::vector<int16_t> m_counters;
    bool m_bRandomize = true;
    // The choices of every Multiple Choice question trade places too. Off
    // by default so that generated tests stay as they always were.
    bool m_bShuffleChoices = false;
    // The generator's 32-bit state at the start of the run, to repeat a run
    // exactly; without it the clock gives the seed.
    std::optional<uint32_t> m_nSeed;
};
