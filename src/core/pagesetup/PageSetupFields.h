#pragma once
#include <array>
#include <cstdint>

// The page setup's fields in one list: the record, the print settings
// snapshot and the Page Setup dialog take their names, ranges, defaults and
// standard headings from here.

// One number of the page setup.
struct PageSetupNumber {
    const char* szName;     // as the command line's JSON names it
    int nMin;               // the range the dialog takes
    int nMax;
    int16_t nNewTest;       // a new test's value (and a missing heading file's)
    int16_t nDefaultButton; // what the dialog's Default button shows
};

enum PageSetupNumberId { kPageMargin, kEssaySpace, kIdentSpace, kPageSetupNumberCount };

inline constexpr std::array<PageSetupNumber, kPageSetupNumberCount> kPageSetupNumbers = {{
    {"margin", 0, 50, 5, 5},
    // The Default button's essay space has always been 16, one more than a
    // new test's.
    {"essaySpace", 0, 30, 15, 16},
    {"identSpace", 0, 20, 3, 3},
}};

// The standard headings of a new test and of the Default button.
inline constexpr std::array<const char*, 3> kStandardHeadings = {"Name", "Student No.", "Date"};

// Title, teacher and class hold at most this many characters; each
// standard heading at most kStdHeadingChars.
inline constexpr int kHeadingChars = 50;
inline constexpr int kStdHeadingChars = 40;
