#pragma once
#include <cstdint>

// The program's random generator: the classic 32-bit linear congruential
// generator of the C runtime the old program used. Shuffles depend on its
// exact sequence, so it must never be swapped for <random>.
class CQdRandom {
public:
    explicit CQdRandom(uint32_t seed = 1) : m_nState(seed) {}
    void Seed(uint32_t seed) { m_nState = seed; }
    // 0 to 32767
    int Next()
    {
        m_nState = m_nState * 214013u + 2531011u;
        return static_cast<int>((m_nState >> 16) & 0x7FFF);
    }
    uint32_t State() const { return m_nState; }

private:
    uint32_t m_nState;
};
