#pragma once
#include "core/grading/PageReading.h"

// Projective transforms as nine numbers, row by row (h8 normally 1).
namespace Homography {

// The transform taking the four points `from` onto `to` (x0, y0, ..., x3,
// y3); false when no such transform exists (three points on one line).
bool FromFourPoints(const double from[8], const double to[8], double h[9]);
ImagePoint Apply(const double h[9], double x, double y);

} // namespace Homography
