#include "core/printing/MatchingOrder.h"

#include <utility>

#include "core/common/CQdRandom.h"

std::vector<int> MatchingOrder(uint16_t seed, int count)
{
    std::vector<int> order(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
    if (count >= 2) {
        CQdRandom random(seed);
        for (int i = 0; i < count; ++i)
            std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(1 + random.Next() % (count - 1))]);
    }
    return order;
}

std::vector<int> MatchingPlaces(const std::vector<int>& order)
{
    std::vector<int> placeOf(order.size());
    for (size_t p = 0; p < order.size(); ++p) placeOf[static_cast<size_t>(order[p])] = static_cast<int>(p);
    return placeOf;
}

std::string MatchLetters(int place)
{
    if (place < 26) return std::string(1, static_cast<char>('A' + place));
    return {static_cast<char>('A' + place / 26 - 1), static_cast<char>('A' + place % 26)};
}
