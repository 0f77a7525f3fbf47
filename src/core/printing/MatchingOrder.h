#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The printed answer column of a Matching section: order[p] is the record
// shown at place p, shuffled from the seed kept with the section's first
// record, so that a Test, its Answer key and its answer sheet agree.
std::vector<int> MatchingOrder(uint16_t seed, int count);
// The place of each record in that column (the inverse of the order).
std::vector<int> MatchingPlaces(const std::vector<int>& order);
// "A" to "Z", then "AA", "AB" ...: the letters of a place in the column.
std::string MatchLetters(int place);
