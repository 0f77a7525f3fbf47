#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "core/common/CQdRandom.h"

// The program's shuffle, used by batch generation and Scramble: every item
// trades places with one drawn from positions 1 to n - 1, so the item that
// was first never stays first and two items always swap. Nothing is drawn
// when nothing is shuffled (randomising off, fewer than two items), so the
// draws of a run depend only on the arrays that really move.
template <class T>
void ShuffleArray(CQdRandom& random, bool randomize, std::vector<T>& items)
{
    const size_t n = items.size();
    if (!randomize || n < 2) return;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = static_cast<size_t>(random.Next()) % (n - 1) + 1;
        std::swap(items[i], items[j]);
    }
}
