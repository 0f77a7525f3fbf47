#pragma once
#include "core/grading/PageReading.h"

// The rule that turns a bubble's measured ink into a decision; both values
// are with the printed bubble's own ring and label taken off. A bubble is
// Filled only when ink covers nearly all of it and is dark, Empty only when
// there is next to nothing; everything between (a light, half, erased or
// crossed mark, a line through it) is the teacher's to decide.
namespace BubbleDecision {

constexpr double kInk = 0.45;           // a pixel this dark counts as ink
constexpr double kFilledDarkness = 0.5;
constexpr double kFilledCoverage = 0.75;
constexpr double kEmptyDarkness = 0.08;
constexpr double kEmptyCoverage = 0.08;

BubbleMark Decide(double darkness, double coverage);

} // namespace BubbleDecision
