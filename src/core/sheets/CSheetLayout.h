#pragma once
#include <string>
#include <vector>

#include "core/sheets/SheetContent.h"

// Where everything of an answer sheet goes, in PDF points (1/72 inch) from
// the top-left corner of the paper. Positions are centres.
struct SheetMark {
    double x, y, size; // a filled square
};
struct SheetQrBox {
    double x, y, size;
    std::string text; // SheetQrFields of the page
};
struct SheetIdBubble {
    int nDigit, nValue; // digit place from 0 (left), value 0 to 9
    double x, y, r;
};
struct SheetBubble {
    int nSection, nQuestion;
    std::string answer; // its letter, as the bubble shows it
    double x, y, r;
    bool bFilled; // a key's correct answer
};
struct SheetScore {
    int nSection, nQuestion, nPoints;
    double x, y, r;
};
// A box to write in: top-left corner and size.
struct SheetBox {
    double x, y, w, h;
};
// A line of text in a box (top-left corner and size), vertically centred.
struct SheetText {
    enum class Style { Title, Heading, Normal, Small };
    double x, y, w, h;
    std::string text; // Windows-1252 bytes
    Style style;
    bool bRight; // right-aligned in its box
};

struct SheetPage {
    int nPage = 1;
    std::vector<SheetMark> marks;
    SheetQrBox qr{};
    std::vector<SheetIdBubble> id;
    std::vector<SheetBubble> bubbles;
    std::vector<SheetScore> scores;
    std::vector<SheetBox> boxes;
    std::vector<SheetText> texts;
};

// The layout of one sheet: the same pages every time for the same content,
// options and paper, so a grader can compute it again from the test.
// Header (title, version and page, Name box, instruction, student number
// grid) on every page; question rows below it in columns filling the
// page, a row running on to further lines when its bubbles are more than a
// column holds.
class CSheetLayout {
public:
    static constexpr double kMm = 72.0 / 25.4;
    static constexpr double kMarkInset = 10 * kMm;  // paper edge to a mark's outer edge
    static constexpr double kMarkSize = 5 * kMm;
    static constexpr double kBubble = 4 * kMm;      // diameter
    static constexpr double kPitch = 6 * kMm;       // bubble to bubble in a row
    static constexpr double kRowPitch = 6.5 * kMm;  // row to row
    static constexpr double kIdPitch = 5.5 * kMm;   // values of a student number digit
    static constexpr double kQrSize = 24 * kMm;
    static constexpr char kInstruction[] = "Fill the circle completely with a dark pen or pencil.";

    CSheetLayout(double pageWidth, double pageHeight, const SheetContent& content, const SheetOptions& options);

    double PageWidth() const { return m_dWidth; }
    double PageHeight() const { return m_dHeight; }
    const std::vector<SheetPage>& Pages() const { return m_pages; }
    // Columns of question rows on a page and bubbles on one line of a row.
    int Columns() const { return m_nColumns; }
    int BubblesPerLine() const { return m_nPerLine; }

private:
    void StartPage();
    void Header(SheetPage& page, const SheetContent& content, const SheetOptions& options) const;
    void NextColumn();
    double LineY(int line) const { return m_dRowsTop + (line + 0.5) * kRowPitch; }
    double ColumnX() const { return m_dLeft + m_nColumn * m_dColumnStride; }
    void PlaceTitle(const std::string& title);
    void PlaceRow(const SheetRow& row, bool key);

    double m_dWidth, m_dHeight;
    double m_dLeft, m_dRight, m_dRowsTop, m_dBottom;
    double m_dColumnStride = 0;
    int m_nColumns = 1;
    int m_nPerLine = 1;
    int m_nLines = 1;  // lines of a column
    int m_nColumn = 0;
    int m_nLine = 0;
    std::vector<SheetPage> m_pages;
};
