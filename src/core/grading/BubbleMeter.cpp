#include "core/grading/BubbleMeter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "core/grading/BubbleDecision.h"
#include "core/grading/Homography.h"
#include "core/pictures/PngWriter.h"

namespace {

// In bubble radii from its centre: the inside stays clear of the printed
// ring (and of a small registration error); the paper around it clear of
// the ring and of the neighbours.
constexpr double kInside = 0.65;
constexpr double kAroundFrom = 1.2;
constexpr double kAroundTo = 1.5;

// Pixels per point along the sheet's x and y at (x, y): the local linear
// part of the homography.
struct Local {
    ImagePoint centre;
    double j[4]; // d(image) / d(sheet), row by row
};
Local LocalAt(const double h[9], double x, double y)
{
    const ImagePoint c = Homography::Apply(h, x, y);
    const ImagePoint ex = Homography::Apply(h, x + 1, y), ey = Homography::Apply(h, x, y + 1);
    return {c, {ex.x - c.x, ey.x - c.x, ex.y - c.y, ey.y - c.y}};
}

} // namespace

namespace BubbleMeter {

Measure MeasureBubble(const GreyImage& image, const double h[9], double x, double y, double r, double ink)
{
    const Local local = LocalAt(h, x, y);
    const double* j = local.j;
    const double det = j[0] * j[3] - j[1] * j[2];
    Measure measure;
    if (std::fabs(det) < 1e-9) return measure;
    const double inv[4] = {j[3] / det, -j[1] / det, -j[2] / det, j[0] / det};
    const double reach = kAroundTo * r * std::max(std::hypot(j[0], j[2]), std::hypot(j[1], j[3])) + 2;
    const int x0 = std::max(0, static_cast<int>(local.centre.x - reach));
    const int x1 = std::min(image.nWidth - 1, static_cast<int>(local.centre.x + reach));
    const int y0 = std::max(0, static_cast<int>(local.centre.y - reach));
    const int y1 = std::min(image.nHeight - 1, static_cast<int>(local.centre.y + reach));
    std::vector<unsigned char> inside, around;
    for (int py = y0; py <= y1; ++py) {
        const unsigned char* row = image.pixels.data() + static_cast<size_t>(py) * image.nWidth;
        const double dy = py - local.centre.y;
        for (int px = x0; px <= x1; ++px) {
            const double dx = px - local.centre.x;
            const double d = std::hypot(inv[0] * dx + inv[1] * dy, inv[2] * dx + inv[3] * dy) / r;
            if (d <= kInside) inside.push_back(row[px]);
            else if (d >= kAroundFrom && d <= kAroundTo) around.push_back(row[px]);
        }
    }
    if (inside.empty() || around.empty()) return measure;
    // The paper is what most of the ring around shows, whatever crosses it.
    auto middle = around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2);
    std::nth_element(around.begin(), middle, around.end());
    const double paper = *middle;
    const double range = std::max(paper - ink, 30.0);
    double sum = 0;
    int covered = 0;
    for (unsigned char v : inside) {
        const double dark = std::clamp((paper - v) / range, 0.0, 1.0);
        sum += dark;
        if (dark >= BubbleDecision::kInk) ++covered;
    }
    measure.dDarkness = sum / inside.size();
    measure.dCoverage = static_cast<double>(covered) / inside.size();
    return measure;
}

std::string CropPng(const GreyImage& image, const double h[9], double left, double top, double right, double bottom)
{
    const Local local = LocalAt(h, (left + right) / 2, (top + bottom) / 2);
    // The scan's own resolution, about.
    const double k = std::clamp(std::sqrt(std::fabs(local.j[0] * local.j[3] - local.j[1] * local.j[2])), 1.0, 6.0);
    const int w = static_cast<int>(std::ceil((right - left) * k)), ht = static_cast<int>(std::ceil((bottom - top) * k));
    if (w <= 0 || ht <= 0) return {};
    // Crop pixels to sheet points to image pixels.
    const cv::Mat toSheet = (cv::Mat_<double>(3, 3) << 1 / k, 0, left, 0, 1 / k, top, 0, 0, 1);
    const cv::Mat toImage = cv::Mat(3, 3, CV_64F, const_cast<double*>(h)) * toSheet;
    const cv::Mat grey(image.nHeight, image.nWidth, CV_8UC1, const_cast<unsigned char*>(image.pixels.data()));
    cv::Mat crop;
    cv::warpPerspective(grey, crop, toImage, cv::Size(w, ht), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                        cv::BORDER_CONSTANT, cv::Scalar(255));
    RgbImage rgb;
    rgb.nWidth = w;
    rgb.nHeight = ht;
    rgb.rgb.reserve(static_cast<size_t>(w) * ht * 3);
    for (int y = 0; y < ht; ++y)
        for (int x = 0; x < w; ++x) rgb.rgb.insert(rgb.rgb.end(), 3, crop.at<unsigned char>(y, x));
    return EncodePng(rgb, false);
}

} // namespace BubbleMeter
