/*
 * Finds the solid squares printed on a page by predicting where each should be and searching a
 * window there. The prediction starts from the corners of the sheet code; each mark found joins
 * the point pairs, so the fit for the next, farther one rests on more. Within a window the
 * contrast sets a threshold, dark shapes are sifted by size and solidity, and the nearest that
 * passes is measured. The first mark not found ends the search.
 */
#include "core/grading/RegistrationMarks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "core/grading/SheetCode.h"
#include "core/sheets/CSheetLayout.h"

namespace {

constexpr double kMm = CSheetLayout::kMm;
constexpr double kSearch = 15 * kMm; // half the side of the window a mark is looked for in

// x' = a x - b y + tx, y' = b x + a y + ty: rotation, one scale and shift,
// enough to say where to look.
struct Similarity {
    // a and b are the scale times the cosine and the sine of the turn: a = 0, b = 2 is a quarter
    // turn at double size and takes (1, 0) to (0, 2). The defaults leave a point where it is.
    double a = 1, b = 0, tx = 0, ty = 0;
    ImagePoint Map(double x, double y) const { return {a * x - b * y + tx, b * x + a * y + ty}; }
    double Scale() const { return std::hypot(a, b); }
};

struct Pair {
    double x, y, u, v, w; // sheet point, image point, weight
};

// The least-squares similarity through the weighted pairs.
Similarity Fit(const std::vector<Pair>& pairs)
{
    // Centring both sets on their weighted means takes the shift out, which leaves a and b as
    // plain quotients. Points (0, 0) and (2, 0) seen at (10, 10) and (14, 10) with weight 1 give n
    // = 2, sa = 4 and sb = 0, so a = 2, b = 0 and the shift is (10, 10). The weights must add up
    // to more than 0.
    double sw = 0, mx = 0, my = 0, mu = 0, mv = 0;
    for (const Pair& p : pairs) {
        sw += p.w;
        mx += p.w * p.x, my += p.w * p.y, mu += p.w * p.u, mv += p.w * p.v;
    }
    mx /= sw, my /= sw, mu /= sw, mv /= sw;
    double n = 0, sa = 0, sb = 0;
    for (const Pair& p : pairs) {
        const double x = p.x - mx, y = p.y - my, u = p.u - mu, v = p.v - mv;
        n += p.w * (x * x + y * y);
        sa += p.w * (x * u + y * v);
        sb += p.w * (x * v - y * u);
    }
    Similarity s;
    // Sheet points all in one place say nothing about scale or turn; the identity is returned
    // instead of dividing by 0.
    if (n <= 0) return s;
    s.a = sa / n, s.b = sb / n;
    s.tx = mu - (s.a * mx - s.b * my);
    s.ty = mv - (s.b * mx + s.a * my);
    return s;
}

// The grey level below which `share` of the pixels lie.
int Percentile(const cv::Mat& grey, double share)
{
    // Counts up from black and stops at the first level where the running count reaches the share:
    // for pixels 30, 40, 200 and 210 and a share of 0.5 it wants 2 and returns 40.
    int hist[256] = {};
    for (int y = 0; y < grey.rows; ++y) {
        const uchar* row = grey.ptr<uchar>(y);
        for (int x = 0; x < grey.cols; ++x) ++hist[row[x]];
    }
    const double wanted = share * grey.rows * grey.cols;
    double seen = 0;
    for (int v = 0; v < 256; ++v)
        if ((seen += hist[v]) >= wanted) return v;
    return 255;
}

struct Mark {
    bool bFound = false;
    // The centre in pixels of the whole image, not of the search window, and the median grey of
    // the square's middle.
    double x = 0, y = 0, ink = 0;
};

// The solid square nearest to `at` of about `side` pixels in the window.
Mark Look(const cv::Mat& image, ImagePoint at, double side, double reach)
{
    // Clipped to the image, since a place predicted near the edge can put part of the window
    // outside, and OpenCV refuses a submatrix that reaches beyond its image.
    const cv::Rect window = cv::Rect(static_cast<int>(at.x - reach), static_cast<int>(at.y - reach),
                                     static_cast<int>(2 * reach), static_cast<int>(2 * reach)) &
                            cv::Rect(0, 0, image.cols, image.rows);
    Mark best;
    if (window.width < side || window.height < side) return best;
    const cv::Mat win = image(window);
    // Percentiles instead of the extremes, so that a few stray pixels do not set the levels. Paper
    // at 230 and ink at 30 give a threshold of 130; a gap under 40 is taken to mean there is no
    // mark here.
    const int paper = Percentile(win, 0.9), ink = Percentile(win, 0.01);
    if (paper - ink < 40) return best;
    const double threshold = (paper + ink) / 2.0;
    cv::Mat dark, labels, stats, centroids;
    cv::threshold(win, dark, threshold, 255, cv::THRESH_BINARY_INV);
    const int count = cv::connectedComponentsWithStats(dark, labels, stats, centroids, 8, CV_32S);
    // Starting at reach narrows the search to a circle: a shape in a corner of the square window
    // is too far away to count.
    double bestDistance = reach;
    // Label 0 is the background.
    for (int i = 1; i < count; ++i) {
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH), h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        const double area = stats.at<int>(i, cv::CC_STAT_AREA);
        // Square, solid, of the mark's size: no bubble, letter or part of the code.
        if (w < 0.75 * side || w > 1.35 * side || h < 0.75 * side || h > 1.35 * side) continue;
        // For a side of 20 pixels the area must be 260 to 520 and fill 82% of the shape's box. A
        // full disc fills about 79% and drops out; a square turned by 6 degrees still fills about
        // 83%.
        if (area < 0.65 * side * side || area > 1.3 * side * side || area < 0.82 * w * h) continue;
        const double cx = window.x + centroids.at<double>(i, 0), cy = window.y + centroids.at<double>(i, 1);
        const double distance = std::hypot(cx - at.x, cy - at.y);
        if (distance >= bestDistance) continue;
        bestDistance = distance;
        best.bFound = true;
        // The centre weighted by darkness, finer than the thresholded shape's.
        const cv::Rect box = cv::Rect(window.x + stats.at<int>(i, cv::CC_STAT_LEFT) - 3,
                                      window.y + stats.at<int>(i, cv::CC_STAT_TOP) - 3, w + 6, h + 6) &
                             cv::Rect(0, 0, image.cols, image.rows);
        double sw = 0, sx = 0, sy = 0;
        for (int y = box.y; y < box.y + box.height; ++y) {
            const uchar* row = image.ptr<uchar>(y);
            for (int x = box.x; x < box.x + box.width; ++x) {
                // Paper weighs 0 and ink 1, with the blurred edge in between: at paper 230 and ink
                // 30 a pixel of 130 weighs 0.5. The contrast check above keeps the divisor from
                // being 0.
                const double weight = std::clamp((paper - row[x]) / double(paper - ink), 0.0, 1.0);
                sw += weight, sx += weight * x, sy += weight * y;
            }
        }
        best.x = sw > 0 ? sx / sw : cx;
        best.y = sw > 0 ? sy / sw : cy;
        // Half the side around the centre keeps the blurred edges out of the ink level; a very
        // small mark still gets one pixel.
        const cv::Rect core(static_cast<int>(cx - side / 4), static_cast<int>(cy - side / 4),
                            std::max(1, static_cast<int>(side / 2)), std::max(1, static_cast<int>(side / 2)));
        best.ink = Percentile(image(core & cv::Rect(0, 0, image.cols, image.rows)), 0.5);
    }
    return best;
}

} // namespace

// y grows downwards, and a mark exactly on a middle line counts as bottom or right.
std::string MarkCorner(double x, double y, double pageWidth, double pageHeight)
{
    return std::string(y < pageHeight / 2 ? "top" : "bottom") + (x < pageWidth / 2 ? "-left" : "-right");
}

FoundMarks FindRegistrationMarks(const GreyImage& image, const CSheetLayout& layout, const SheetPage& page,
                                 const FoundSheetCode& code)
{
    FoundMarks found;
    // Wraps the pixels without copying them, so image must outlive grey. Mat takes a non-const
    // pointer, hence the cast; the pixels are only read.
    const cv::Mat grey(image.nHeight, image.nWidth, CV_8UC1, const_cast<unsigned char*>(image.pixels.data()));
    const double half = page.qr.size / 2;
    const double qrCorners[8] = {page.qr.x - half, page.qr.y - half, page.qr.x + half, page.qr.y - half,
                                 page.qr.x + half, page.qr.y + half, page.qr.x - half, page.qr.y + half};
    std::vector<Pair> pairs;
    for (int i = 0; i < 4; ++i)
        pairs.push_back({qrCorners[2 * i], qrCorners[2 * i + 1], code.corners[2 * i], code.corners[2 * i + 1], 1});

    // Nearest the code first: each mark found sharpens where the next is.
    std::vector<size_t> order(page.marks.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto distance = [&](size_t i) { return std::hypot(page.marks[i].x - page.qr.x, page.marks[i].y - page.qr.y); };
    // Sorts indices and leaves the marks alone, because centres must be filled in the page's own
    // order.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distance(a) < distance(b); });
    double ink = 0;
    for (size_t i : order) {
        const SheetMark& m = page.marks[i];
        const Similarity s = Fit(pairs);
        const Mark mark = Look(grey, s.Map(m.x, m.y), m.size * s.Scale(), kSearch * s.Scale());
        if (!mark.bFound) {
            found.strError = "the " + MarkCorner(m.x, m.y, layout.PageWidth(), layout.PageHeight()) + " registration mark is missing";
            return found;
        }
        if (i < 4) {
            found.centres[2 * i] = mark.x;
            found.centres[2 * i + 1] = mark.y;
        }
        ink += mark.ink;
        // Weight 4 against 1 for a code corner: one mark counts as much as the whole code, whose
        // corners lie close together and fix turn and scale less well over the page.
        pairs.push_back({m.x, m.y, mark.x, mark.y, 4});
    }
    found.bFound = page.marks.size() == 4;
    found.dInk = ink / 4;
    return found;
}
