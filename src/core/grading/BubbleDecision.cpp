#include "core/grading/BubbleDecision.h"

namespace BubbleDecision {

BubbleMark Decide(double darkness, double coverage)
{
    if (darkness >= kFilledDarkness && coverage >= kFilledCoverage) return BubbleMark::Filled;
    if (darkness < kEmptyDarkness && coverage < kEmptyCoverage) return BubbleMark::Empty;
    return BubbleMark::Unsure;
}

} // namespace BubbleDecision
