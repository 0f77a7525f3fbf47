// Reading fake scans of a filled-in sheet: at 150, 200 and 300 dpi, turned,
// scaled, shifted, noisy and JPEG-compressed, every clear mark is read
// right, every doubtful one is left to the teacher, no wrong letter is
// ever decided.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ScanTestSheet.h"
#include "qtscan/CScanFile.h"

namespace {

using Row = std::pair<int, int>; // section, question

// Each row of the page marked in turn as one of these (or not at all).
enum class Plan { Fill, Pencil, None, Light, Half, Erased, Cross, Line, Two };
const Plan kPlans[] = {Plan::Fill, Plan::Pencil, Plan::None, Plan::Light, Plan::Half,
                       Plan::Erased, Plan::Cross, Plan::Line, Plan::Two};

struct Marked {
    FakeAnswers answers;
    std::map<Row, Plan> plans;
    std::map<Row, std::string> labels; // the bubble marked
};

// The rows of the page, in the layout's order, with their labels.
std::map<Row, std::vector<std::string>> RowsOf(const SheetPage& page)
{
    std::map<Row, std::vector<std::string>> rows;
    for (const SheetBubble& b : page.bubbles) rows[{b.nSection, b.nQuestion}].push_back(b.answer);
    for (const SheetScore& b : page.scores) rows[{b.nSection, b.nQuestion}].push_back(std::to_string(b.nPoints));
    return rows;
}

Marked MarkEveryRow(const SheetPage& page, unsigned seed)
{
    Marked m;
    m.answers.strStudent = "305718";
    size_t i = seed;
    for (const auto& [row, labels] : RowsOf(page)) {
        const Plan plan = kPlans[i++ % std::size(kPlans)];
        const std::string label = labels[(i * 7) % labels.size()];
        m.plans[row] = plan;
        m.labels[row] = label;
        const auto mark = [&](FakeMarkKind kind, const std::string& l) {
            m.answers.marks.push_back({kind, row.first, row.second, l});
        };
        switch (plan) {
        case Plan::Fill: mark(FakeMarkKind::Fill, label); break;
        case Plan::Pencil: mark(FakeMarkKind::Pencil, label); break;
        case Plan::None: break;
        case Plan::Light: mark(FakeMarkKind::Light, label); break;
        case Plan::Half: mark(FakeMarkKind::Half, label); break;
        case Plan::Erased: mark(FakeMarkKind::Erased, label); break;
        case Plan::Cross: mark(FakeMarkKind::Cross, label); break;
        case Plan::Line: m.answers.lines.push_back({row.first, row.second}); break;
        case Plan::Two:
            mark(FakeMarkKind::Fill, labels.front());
            mark(FakeMarkKind::Fill, labels.back());
            break;
        }
    }
    return m;
}

std::string Describe(const RowReading& row)
{
    std::string text = std::to_string(row.nSection) + ":" + std::to_string(row.nQuestion);
    for (size_t i = 0; i < row.bubbles.size(); ++i) {
        const BubbleReading& b = row.bubbles[i];
        const char* mark = b.mark == BubbleMark::Filled ? "filled" : b.mark == BubbleMark::Unsure ? "unsure" : "empty";
        text += " " + row.labels[i] + "=" + mark + "(" + std::to_string(b.dDarkness).substr(0, 4) + "/" +
                std::to_string(b.dCoverage).substr(0, 4) + ")";
    }
    return text;
}

// What the reader must say of each bubble of a row marked by `plan`.
void ExpectRow(const RowReading& row, Plan plan, const std::string& label)
{
    SCOPED_TRACE(Describe(row));
    bool cropWanted = false;
    for (size_t i = 0; i < row.bubbles.size(); ++i) {
        const BubbleMark mark = row.bubbles[i].mark;
        const bool marked = row.labels[i] == label;
        const bool twoEnds = plan == Plan::Two && (i == 0 || i + 1 == row.bubbles.size());
        switch (plan) {
        case Plan::Fill:
        case Plan::Pencil: EXPECT_EQ(mark, marked ? BubbleMark::Filled : BubbleMark::Empty) << row.labels[i]; break;
        case Plan::None: EXPECT_EQ(mark, BubbleMark::Empty) << row.labels[i]; break;
        case Plan::Light:
        case Plan::Half:
        case Plan::Erased: EXPECT_EQ(mark, marked ? BubbleMark::Unsure : BubbleMark::Empty) << row.labels[i]; break;
        case Plan::Cross:
            EXPECT_NE(mark, BubbleMark::Filled) << row.labels[i];
            if (!marked) {
                EXPECT_EQ(mark, BubbleMark::Empty) << row.labels[i];
            }
            break;
        case Plan::Line: EXPECT_NE(mark, BubbleMark::Filled) << row.labels[i]; break;
        case Plan::Two: EXPECT_EQ(mark, twoEnds ? BubbleMark::Filled : BubbleMark::Empty) << row.labels[i]; break;
        }
        cropWanted = cropWanted || mark == BubbleMark::Unsure;
    }
    cropWanted = cropWanted || plan == Plan::Two;
    EXPECT_EQ(!row.strCropPng.empty(), cropWanted);
    if (cropWanted) {
        EXPECT_EQ(row.strCropPng.substr(1, 3), "PNG");
    }
}

std::string Digits(const PageReading& page)
{
    std::string number;
    for (const RowReading& digit : page.digits) {
        std::string filled;
        for (size_t i = 0; i < digit.bubbles.size(); ++i)
            if (digit.bubbles[i].mark == BubbleMark::Filled) {
                filled += digit.labels[i];
            } else {
                EXPECT_EQ(digit.bubbles[i].mark, BubbleMark::Empty) << Describe(digit);
            }
        number += filled.size() == 1 ? filled : "?";
    }
    return number;
}

struct Scan {
    int dpi;
    unsigned seed;
    FakePose pose;
};

class ReadScans : public ::testing::TestWithParam<Scan> {
protected:
    static void SetUpTestSuite() { s_sheet = new CScanTestSheet; }
    static void TearDownTestSuite() { delete s_sheet; }
    static CScanTestSheet* s_sheet;
};
CScanTestSheet* ReadScans::s_sheet = nullptr;

TEST_P(ReadScans, EveryClearMarkReadRightEveryDoubtfulOneLeftUnsure)
{
    ASSERT_TRUE(s_sheet->Made());
    const Scan scan = GetParam();
    const Marked marked = MarkEveryRow(s_sheet->Page(), scan.seed);
    FakeScanOptions options;
    options.nDpi = scan.dpi;
    options.nSeed = scan.seed;
    options.pose = scan.pose;
    QImage image;
    std::string error;
    ASSERT_TRUE(MakeFakeScan(s_sheet->Job(), 0, marked.answers, options, image, error)) << error;

    const PageReading page = ReadPage(ToGreyImage(image), *s_sheet, true);
    ASSERT_TRUE(page.bRead) << page.strError;
    EXPECT_EQ(page.qr.strTest, s_sheet->Job().content.strTestId);
    EXPECT_EQ(Digits(page), "305718");
    ASSERT_EQ(page.rows.size(), marked.plans.size());
    for (const RowReading& row : page.rows) {
        const Row key{row.nSection, row.nQuestion};
        ExpectRow(row, marked.plans.at(key), marked.labels.at(key));
    }
}

// The extremes of the pose and every resolution; random poses besides.
INSTANTIATE_TEST_SUITE_P(
    Poses, ReadScans,
    ::testing::Values(Scan{150, 1, {3, 1.03, 5, 5}}, Scan{150, 2, {-3, 0.97, -5, 5}}, Scan{200, 3, {-3, 1.03, 5, -5}},
                      Scan{200, 4, {3, 0.97, -5, -5}}, Scan{300, 5, {2.5, 1.02, 4, -3}}, Scan{300, 6, {-3, 0.97, 5, 5}},
                      Scan{150, 7, RandomPose(7)}, Scan{200, 8, RandomPose(8)}, Scan{300, 9, RandomPose(9)},
                      Scan{200, 10, {0, 1, 0, 0}}),
    [](const ::testing::TestParamInfo<Scan>& info) {
        return std::to_string(info.param.dpi) + "dpi_seed" + std::to_string(info.param.seed);
    });

} // namespace
