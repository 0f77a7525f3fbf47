#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class CQdSectionDoc;

// New orders of a section's questions: Move's and Scramble's.

// Puts the records in the order given: element k names the position
// (0-based, as before) of the record that goes to place k. Marks the
// document modified. An order that is not a rearrangement of every
// position changes nothing and returns false.
bool ApplyQuestionOrder(CQdSectionDoc& doc, const std::vector<int>& order);

// Scramble's order of `count` questions with the generator seeded by
// `seed`: for each place i in turn, the records at i and at a place drawn
// from 1 to count - 1 trade places. The question that was first never
// stays first.
std::vector<int> ScrambleOrder(int count, uint32_t seed);
// The seed of a scramble at calendar time `now`: its low 16 bits.
uint32_t ScrambleSeed(int64_t now);

// Scramble: nothing for fewer than two questions; asks first; any answer
// but Yes changes nothing. Then `commitRows` writes pending edits into the
// records, and the questions take the order drawn with the clock's seed.
// True when the section was reordered.
bool ScrambleQuestions(CQdSectionDoc& doc, const std::function<void()>& commitRows);
