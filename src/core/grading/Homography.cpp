/*
 * Computes a projective transform from four point pairs through OpenCV and applies such transforms
 * to single points, including the one stored with a page.
 */
#include "core/grading/Homography.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

namespace Homography {

bool FromFourPoints(const double from[8], const double to[8], double h[9])
{
    cv::Point2f src[4], dst[4];
    for (int i = 0; i < 4; ++i) {
        src[i] = cv::Point2f(static_cast<float>(from[2 * i]), static_cast<float>(from[2 * i + 1]));
        dst[i] = cv::Point2f(static_cast<float>(to[2 * i]), static_cast<float>(to[2 * i + 1]));
    }
    // Degenerate input makes OpenCV's solver give zeros rather than fail.
    const cv::Mat m = cv::getPerspectiveTransform(src, dst);
    // A determinant near zero means the transform flattens the plane and cannot be inverted; `h`
    // is still untouched at this return.
    if (m.empty() || std::fabs(cv::determinant(m)) < 1e-12) return false;
    for (int i = 0; i < 9; ++i) h[i] = m.at<double>(i / 3, i % 3);
    return std::isfinite(h[8]) && h[8] != 0;
}

ImagePoint Apply(const double h[9], double x, double y)
{
    // The perspective divisor varies with the point and must not be zero. With a bottom row of 0,
    // 0, 1 it is 1 everywhere and the transform is affine.
    const double w = h[6] * x + h[7] * y + h[8];
    return {(h[0] * x + h[1] * y + h[2]) / w, (h[3] * x + h[4] * y + h[5]) / w};
}

} // namespace Homography

ImagePoint SheetToImage(const PageReading& page, double x, double y) { return Homography::Apply(page.homography, x, y); }
