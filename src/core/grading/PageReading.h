#pragma once
#include <string>
#include <vector>

#include "core/sheets/SheetQr.h"

class CSheetLayout;

// A scanned page as plain pixels: 8-bit grey, row by row, 0 black to 255
// white. Scans arrive in many formats; the reader sees only this.
struct GreyImage {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<unsigned char> pixels; // nWidth * nHeight
};

// What the reader decided about one bubble. Unsure goes to the teacher.
enum class BubbleMark { Empty, Filled, Unsure };

struct BubbleReading {
    double dDarkness = 0; // 0 like the paper around it, 1 solid ink
    BubbleMark mark = BubbleMark::Empty;
    // Share of the inside dark as ink (an X or a line covers little of it
    // however dark it is); the printed label is taken off both.
    double dCoverage = 0;
};

// One row of the sheet: the bubbles of a question, or of a digit of the
// student number, in the order the layout places them.
struct RowReading {
    int nSection = 0;  // as the sheet's rows: the entry from 1; 0 for a digit
    int nQuestion = 0; // the number the question prints with; the digit place (from 0, left) for a digit
    bool bScore = false;             // a score row: labels are points
    std::vector<std::string> labels; // letters, points, or "0".."9" for a digit
    std::vector<BubbleReading> bubbles;
    std::string strCropPng; // the row as scanned (PNG bytes), when asked for
};

// One page of one scan file.
struct PageReading {
    std::string strFile;
    int nPage = 1;       // page of the file, from 1
    bool bRead = false;  // false: strError says why (no code, no marks, unknown test)
    std::string strError;
    SheetQrFields qr;
    // Sheet points (1/72 inch from the paper's top-left) to image pixels:
    // x' = (h0 x + h1 y + h2) / (h6 x + h7 y + h8), y' likewise with h3..h5.
    double homography[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<RowReading> digits; // student number, left digit first
    std::vector<RowReading> rows;   // questions, in layout order
};

// Where the sheet point (x, y) is in the page's image, through its homography.
struct ImagePoint {
    double x = 0, y = 0;
};
ImagePoint SheetToImage(const PageReading& page, double x, double y);

// Where the reader finds the layout a page was printed with.
class ISheetLookup {
public:
    virtual ~ISheetLookup() = default;
    // The sheet of the test with this identity in this version, or null
    // when none of the given tests has them.
    virtual const CSheetLayout* Find(const SheetQrFields& qr) const = 0;
};

// Reads one page: QR code, registration marks, the transform between them,
// every bubble's darkness and the decision. `crops` asks for the row
// pictures of rows with an Unsure bubble (or two or more filled ones).
// Keeps no state: pages may be read on several threads at once. strFile
// and nPage are the caller's to set.
PageReading ReadPage(const GreyImage& image, const ISheetLookup& sheets, bool crops);
