#pragma once
#include <string>

#include "core/grading/PageReading.h"

// Measuring the scanned page through its homography (sheet points to
// image pixels).
namespace BubbleMeter {

// How dark the inside of the bubble of radius `r` at sheet point (x, y)
// is against the paper around it: the mean darkness and the share of ink
// (0 paper, 1 `ink`, the grey level of the page's solid print).
struct Measure {
    double dDarkness = 0;
    double dCoverage = 0;
};
Measure MeasureBubble(const GreyImage& image, const double h[9], double x, double y, double r, double ink);

// The part of the page between the sheet points (left, top) and (right,
// bottom), set straight, as PNG bytes.
std::string CropPng(const GreyImage& image, const double h[9], double left, double top, double right, double bottom);

} // namespace BubbleMeter
