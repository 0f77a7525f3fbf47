/*
 * Turns the pixels of one scanned page into a decision for each bubble on it. The sheet code picks
 * the layout, the registration marks give the transform from sheet points to pixels, and the
 * code's own corners then check that transform. Rows are built from the layout with the digits
 * first, measured through the transform, corrected by what this page's empty bubbles show, and
 * only then decided. A failure before the measuring ends the reading with bRead false and a
 * reason.
 */
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/grading/BubbleDecision.h"
#include "core/grading/BubbleMeter.h"
#include "core/grading/Homography.h"
#include "core/grading/PageReading.h"
#include "core/grading/RegistrationMarks.h"
#include "core/grading/SheetCode.h"
#include "core/sheets/CSheetLayout.h"

namespace {

constexpr double kMm = CSheetLayout::kMm;
// How far the marks may put the code from where it was found; more means
// a mark was taken for something else.
constexpr double kCodeTolerance = 4 * kMm;

// Takes the reading by value, so what was filled in before the failure stays in it: a page whose
// marks are missing still carries the qr fields of its code.
PageReading Unread(PageReading reading, const std::string& why)
{
    reading.bRead = false;
    reading.strError = why;
    return reading;
}

std::string Identity(const SheetQrFields& qr)
{
    return "test " + qr.strTest + " version " + std::to_string(qr.nVersion);
}

// A row and where its bubbles are on the sheet.
struct PlacedRow {
    RowReading reading;
    // In step with reading.labels: x[i] and y[i] place the bubble labelled labels[i], and
    // bubbles[i] joins them once it is measured.
    std::vector<double> x, y;
    // Taken from the row's first bubble and used for the whole row.
    double r = 0;
};

// Compares with the last row alone, so the bubbles of one row must come one after another: 1A, 1B,
// 2A gives two rows, but 1A, 2A, 1B would give three. A score row does not join an answer row of
// the same question, as its labels are points.
void AddBubble(std::vector<PlacedRow>& rows, int section, int question, bool score, const std::string& label,
               double x, double y, double r)
{
    if (rows.empty() || rows.back().reading.nSection != section || rows.back().reading.nQuestion != question ||
        rows.back().reading.bScore != score) {
        rows.emplace_back();
        rows.back().reading.nSection = section;
        rows.back().reading.nQuestion = question;
        rows.back().reading.bScore = score;
        rows.back().r = r;
    }
    rows.back().reading.labels.push_back(label);
    rows.back().x.push_back(x);
    rows.back().y.push_back(y);
}

// Digit places, then question rows in the order the sheet prints them.
std::vector<PlacedRow> RowsOf(const SheetPage& page, size_t& digits)
{
    std::vector<PlacedRow> rows;
    std::vector<SheetIdBubble> id = page.id;
    // Brings the bubbles of one digit place together, as AddBubble needs; being stable, the sort
    // keeps the layout's order of values within a place.
    std::stable_sort(id.begin(), id.end(),
                     [](const SheetIdBubble& a, const SheetIdBubble& b) { return a.nDigit < b.nDigit; });
    for (const SheetIdBubble& b : id) AddBubble(rows, 0, b.nDigit, false, std::to_string(b.nValue), b.x, b.y, b.r);
    // Taken before the questions are appended, because ReadPage splits the list again at this
    // index.
    digits = rows.size();
    std::vector<PlacedRow> questions;
    for (const SheetBubble& b : page.bubbles) AddBubble(questions, b.nSection, b.nQuestion, false, b.answer, b.x, b.y, b.r);
    for (const SheetScore& b : page.scores)
        AddBubble(questions, b.nSection, b.nQuestion, true, std::to_string(b.nPoints), b.x, b.y, b.r);
    // Puts the score rows, added last, among the answer rows. If a question has both, the stable
    // sort leaves its answer row first.
    std::stable_sort(questions.begin(), questions.end(), [](const PlacedRow& a, const PlacedRow& b) {
        return std::tie(a.reading.nSection, a.reading.nQuestion) < std::tie(b.reading.nSection, b.reading.nQuestion);
    });
    rows.insert(rows.end(), questions.begin(), questions.end());
    return rows;
}

// What an empty printed bubble measures on this page (its letter, the
// scan's blur of the ring): the middle of the bubbles that show nearly
// nothing, so that only what the student put in counts.
BubbleMeter::Measure EmptyLevel(const std::vector<PlacedRow>& rows)
{
    // The limits are twice those for an empty bubble, so a heavy letter or a blurred ring still
    // counts, while filled bubbles stay out and cannot raise the level. Both measures must pass.
    std::vector<double> darkness, coverage;
    for (const PlacedRow& row : rows)
        for (const BubbleReading& b : row.reading.bubbles)
            if (b.dDarkness < 2 * BubbleDecision::kEmptyDarkness && b.dCoverage < 2 * BubbleDecision::kEmptyCoverage) {
                darkness.push_back(b.dDarkness);
                coverage.push_back(b.dCoverage);
            }
    BubbleMeter::Measure level;
    if (darkness.empty()) return level;
    // Reorders its list, so the two lists no longer pair up afterwards. An even count gives the
    // upper of the two middle values: with 4 values, index 2. The list must not be empty.
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    level.dDarkness = median(darkness);
    level.dCoverage = median(coverage);
    return level;
}

// Stretches what lies above the empty level over the range up to 1: with a level of 0.2, a value
// of 0.6 becomes 0.4 / 0.8 = 0.5, 1 stays 1 and 0.1 becomes 0. The level must be below 1.
double Beyond(double value, double level) { return std::max(0.0, (value - level) / (1 - level)); }

// Reads the marks, so it must run after Decide has been through the whole row; before that the
// bubbles are still Empty and no row would qualify.
bool NeedsCrop(const RowReading& row)
{
    int filled = 0;
    for (const BubbleReading& b : row.bubbles) {
        if (b.mark == BubbleMark::Unsure) return true;
        if (b.mark == BubbleMark::Filled) ++filled;
    }
    return filled >= 2;
}

// Needs at least one bubble, because min_element of an empty list gives nothing to read; AddBubble
// never leaves a row without one. A digit row, with section 0, gets the narrow left margin.
std::string RowCrop(const GreyImage& image, const double h[9], const PlacedRow& row)
{
    // The question's number prints left of its first bubble.
    const double left = *std::min_element(row.x.begin(), row.x.end()) - row.r - (row.reading.nSection ? 12 * kMm : 2 * kMm);
    const double right = *std::max_element(row.x.begin(), row.x.end()) + row.r + 2 * kMm;
    const double top = *std::min_element(row.y.begin(), row.y.end()) - row.r - 1.5 * kMm;
    const double bottom = *std::max_element(row.y.begin(), row.y.end()) + row.r + 1.5 * kMm;
    return BubbleMeter::CropPng(image, h, left, top, right, bottom);
}

} // namespace

PageReading ReadPage(const GreyImage& image, const ISheetLookup& sheets, bool crops)
{
    PageReading reading;
    const FoundSheetCode code = FindSheetCode(image);
    if (!code.bFound) return Unread(reading, "no answer sheet code found");
    if (!code.bSheet) return Unread(reading, "the code found is not an answer sheet's");
    reading.qr = code.fields;
    const CSheetLayout* layout = sheets.Find(code.fields);
    if (!layout) return Unread(reading, Identity(code.fields) + " is none of the given tests");
    const auto& pages = layout->Pages();
    const auto page = std::find_if(pages.begin(), pages.end(),
                                   [&](const SheetPage& p) { return p.nPage == code.fields.nPage; });
    if (page == pages.end() || page->marks.size() != 4)
        return Unread(reading, Identity(code.fields) + " has no page " + std::to_string(code.fields.nPage));

    const FoundMarks marks = FindRegistrationMarks(image, *layout, *page, code);
    if (!marks.bFound) return Unread(reading, marks.strError);
    // Flat x, y pairs in the order of page->marks. marks.centres is filled in the same order, so
    // the two lists pair up mark by mark.
    double sheetMarks[8];
    for (int i = 0; i < 4; ++i) {
        sheetMarks[2 * i] = page->marks[static_cast<size_t>(i)].x;
        sheetMarks[2 * i + 1] = page->marks[static_cast<size_t>(i)].y;
    }
    // Points into the reading, so the caller gets the very transform the bubbles are measured
    // with.
    double* h = reading.homography;
    if (!Homography::FromFourPoints(sheetMarks, marks.centres, h))
        return Unread(reading, "the registration marks do not agree with the sheet code");
    // The code must be where the marks put it.
    const double half = page->qr.size / 2;
    const double qrCorners[8] = {page->qr.x - half, page->qr.y - half, page->qr.x + half, page->qr.y - half,
                                 page->qr.x + half, page->qr.y + half, page->qr.x - half, page->qr.y + half};
    const ImagePoint a = Homography::Apply(h, qrCorners[0], qrCorners[1]);
    const ImagePoint b = Homography::Apply(h, qrCorners[2], qrCorners[3]);
    // The code's top edge gives the scale: if 72 points span 300 pixels, that is about 4.17 pixels
    // per point. It turns the tolerance into pixels at whatever resolution the page was scanned.
    const double pixelsPerPoint = std::hypot(b.x - a.x, b.y - a.y) / page->qr.size;
    // Each corner is compared with its own counterpart, so a code in the right place but turned
    // the other way fails too.
    for (int i = 0; i < 4; ++i) {
        const ImagePoint p = Homography::Apply(h, qrCorners[2 * i], qrCorners[2 * i + 1]);
        // Written so that a transform gone to infinity fails too.
        if (!(std::hypot(p.x - code.corners[2 * i], p.y - code.corners[2 * i + 1]) <= kCodeTolerance * pixelsPerPoint))
            return Unread(reading, "the registration marks do not agree with the sheet code");
    }

    size_t digits = 0;
    std::vector<PlacedRow> rows = RowsOf(*page, digits);
    // Only measures here: the empty level comes from all rows of the page, so no bubble can be
    // decided until the last one is measured.
    for (PlacedRow& row : rows)
        for (size_t i = 0; i < row.x.size(); ++i) {
            const BubbleMeter::Measure m = BubbleMeter::MeasureBubble(image, h, row.x[i], row.y[i], row.r, marks.dInk);
            BubbleReading bubble;
            bubble.dDarkness = m.dDarkness;
            bubble.dCoverage = m.dCoverage;
            row.reading.bubbles.push_back(bubble);
        }
    const BubbleMeter::Measure empty = EmptyLevel(rows);
    for (PlacedRow& row : rows) {
        for (BubbleReading& b : row.reading.bubbles) {
            b.dDarkness = Beyond(b.dDarkness, empty.dDarkness);
            b.dCoverage = Beyond(b.dCoverage, empty.dCoverage);
            b.mark = BubbleDecision::Decide(b.dDarkness, b.dCoverage);
        }
        if (crops && NeedsCrop(row.reading)) row.reading.strCropPng = RowCrop(image, h, row);
    }
    // Moves the readings out, so rows must not be read after this. The crops, which need a row's
    // positions as well as its marks, are made before.
    for (size_t i = 0; i < rows.size(); ++i)
        (i < digits ? reading.digits : reading.rows).push_back(std::move(rows[i].reading));
    reading.bRead = true;
    return reading;
}
