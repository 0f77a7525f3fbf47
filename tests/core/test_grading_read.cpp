// Reading scanned answer sheets, the parts without pictures: the rule that
// decides a bubble from its measured ink, the page's transform from its
// four registration marks, and the pages the reader must refuse.
#include <gtest/gtest.h>

#include <cmath>

#include "core/grading/BubbleDecision.h"
#include "core/grading/Homography.h"
#include "core/grading/PageReading.h"
#include "core/sheets/SheetQr.h"

namespace {

// Both measures must agree before a mark is settled. Darkness 0.50 with coverage 0.75 is still
// filled, yet 0.70 with 0.60 and 0.45 with 0.90 are unsure, so a high value in one never makes up
// for the other. Likewise 0.03 with 0.10 is not empty, although it is hardly dark.
TEST(BubbleDecision, ClearMarksAreDecidedDoubtfulOnesLeftToTheTeacher)
{
    // Darkness and ink coverage as the reader measures them on scans.
    const struct {
        const char* what;
        double darkness, coverage;
        BubbleMark mark;
    } kCases[] = {
        {"clean fill", 0.90, 1.00, BubbleMark::Filled},
        {"pencil fill", 0.60, 0.95, BubbleMark::Filled},
        {"just dark and covered enough", 0.50, 0.75, BubbleMark::Filled},
        {"empty, printed letter and all", 0.02, 0.00, BubbleMark::Empty},
        {"just clean enough", 0.079, 0.079, BubbleMark::Empty},
        {"light mark", 0.20, 0.00, BubbleMark::Unsure},
        {"half inside", 0.30, 0.33, BubbleMark::Unsure},
        {"an X through it", 0.32, 0.40, BubbleMark::Unsure},
        {"erased mark", 0.12, 0.00, BubbleMark::Unsure},
        {"a stray line across the row", 0.15, 0.20, BubbleMark::Unsure},
        {"dark but not covering it", 0.70, 0.60, BubbleMark::Unsure},
        {"covering it but grey", 0.45, 0.90, BubbleMark::Unsure},
        {"a speck of ink, nothing else", 0.03, 0.10, BubbleMark::Unsure},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(BubbleDecision::Decide(c.darkness, c.coverage), c.mark) << c.what;
}

TEST(Homography, FourMarksGiveBackTheTransformThatPlacedThem)
{
    // A page turned 2 degrees, scaled, shifted and seen a little askew.
    const double a = 2 * 3.14159265358979 / 180, s = 2.85;
    // Row by row, a 3x3 matrix whose last row adds the perspective. At the corner (612, 792) the
    // divisor is 1 + 0.001224 - 0.000792 = 1.000432, which moves x by about 0.7 pixels, far more
    // than the 0.01 allowed below.
    const double truth[9] = {s * std::cos(a), -s * std::sin(a), 40, s * std::sin(a), s * std::cos(a), 25, 2e-6, -1e-6, 1};
    // Four x, y pairs, 35.4 in from the edges of a 612 by 792 page: top left, top right, bottom
    // left, bottom right. The image points must keep this order, as points are paired by index.
    const double sheet[8] = {35.4, 35.4, 576.6, 35.4, 35.4, 756.6, 576.6, 756.6};
    double image[8];
    for (int i = 0; i < 4; ++i) {
        const ImagePoint p = Homography::Apply(truth, sheet[2 * i], sheet[2 * i + 1]);
        image[2 * i] = p.x, image[2 * i + 1] = p.y;
    }
    double h[9];
    ASSERT_TRUE(Homography::FromFourPoints(sheet, image, h));
    // The grid reaches the page's edges, outside the four marks, so the fit is also checked where
    // it extrapolates.
    for (double x : {0.0, 306.0, 612.0})
        for (double y : {0.0, 400.0, 792.0}) {
            const ImagePoint want = Homography::Apply(truth, x, y), got = Homography::Apply(h, x, y);
            EXPECT_NEAR(got.x, want.x, 0.01) << x << "," << y;
            EXPECT_NEAR(got.y, want.y, 0.01) << x << "," << y;
        }
    PageReading page;
    std::copy(h, h + 9, page.homography);
    EXPECT_NEAR(SheetToImage(page, 306, 400).x, Homography::Apply(truth, 306, 400).x, 0.01);

    // The first three points lie on the diagonal, so no invertible transform can take them to the
    // image's four corners. The image points are still the good ones, which leaves the sheet
    // points as the only cause of the refusal.
    const double inLine[8] = {0, 0, 100, 100, 200, 200, 0, 300};
    EXPECT_FALSE(Homography::FromFourPoints(inLine, image, h)) << "three marks on one line";
}

// A page holding nothing but this QR code (8 pixels a module).
GreyImage PageWithCode(const std::string& text)
{
    GreyImage image;
    image.nWidth = 600;
    image.nHeight = 800;
    image.pixels.assign(600 * 800, 235);
    const QrModules qr = EncodeQr(text);
    // The code's top left pixel is at column 360, row 60. With 600 columns, a code of more than 30
    // modules would run on into the next row.
    for (int y = 0; y < qr.nSize * 8; ++y)
        for (int x = 0; x < qr.nSize * 8; ++x)
            if (qr.At(x / 8, y / 8)) image.pixels[static_cast<size_t>((60 + y) * 600 + 360 + x)] = 20;
    return image;
}

// Knows no test, so even a well-formed sheet code ends in a refusal, and keeps the fields it was
// asked for so the test can check how the code was parsed.
class CNoSheets : public ISheetLookup {
public:
    const CSheetLayout* Find(const SheetQrFields& qr) const override
    {
        m_asked = qr;
        return nullptr;
    }
    // Mutable because Find is const in the interface; each call overwrites the previous fields.
    mutable SheetQrFields m_asked;
};

TEST(ReadPage, PagesItCannotReadAreRefusedWithTheReason)
{
    CNoSheets none;
    GreyImage blank;
    blank.nWidth = 300, blank.nHeight = 400;
    blank.pixels.assign(300 * 400, 240);
    const struct {
        const char* what;
        GreyImage image;
        const char* reason;
    } kCases[] = {
        {"a blank page", blank, "no answer sheet code found"},
        {"no pixels", GreyImage{}, "no answer sheet code found"},
        {"pixels short of the size", GreyImage{300, 400, std::vector<unsigned char>(10, 0)}, "no answer sheet code found"},
        {"another QR code", PageWithCode("https://example.org/"), "the code found is not an answer sheet's"},
        {"a test none of the given", PageWithCode("QDSHEET/1/0123456789AB/3/1/2"),
         "test 0123456789AB version 3 is none of the given tests"},
    };
    for (const auto& c : kCases) {
        const PageReading page = ReadPage(c.image, none, true);
        EXPECT_FALSE(page.bRead) << c.what;
        EXPECT_EQ(page.strError, c.reason) << c.what;
        EXPECT_TRUE(page.rows.empty() && page.digits.empty()) << c.what;
    }
    // Only the latest lookup is kept, so the case with the valid sheet code has to stay the last
    // one to reach Find. Its text ends in 3/1/2: version 3, page 1 of 2.
    EXPECT_EQ(none.m_asked.strTest, "0123456789AB");
    EXPECT_EQ(none.m_asked.nPage, 1);
    EXPECT_EQ(none.m_asked.nPages, 2);
}

} // namespace
