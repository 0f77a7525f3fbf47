#include "core/sheets/CSheetLayout.h"

#include <algorithm>
#include <cmath>

#include "core/sheets/SheetQr.h"

namespace {

constexpr double kMm = CSheetLayout::kMm;
constexpr double kLabelWidth = 11 * kMm; // "120." before the bubbles
constexpr double kGutter = 4 * kMm;      // between columns
constexpr double kIdTop = 44 * kMm;      // the student number grid
constexpr double kIdBoxTop = 49.5 * kMm;
constexpr double kIdFirstValue = 59.5 * kMm;

std::string PageLine(const SheetContent& content, const SheetOptions& options, int page, int pages)
{
    std::string line = "Version " + std::to_string(content.nVersion);
    if (options.bKey) line += "   Answer key";
    return line + "   Page " + std::to_string(page) + " of " + std::to_string(pages);
}

} // namespace

CSheetLayout::CSheetLayout(double pageWidth, double pageHeight, const SheetContent& content,
                           const SheetOptions& options)
    : m_dWidth(pageWidth), m_dHeight(pageHeight)
{
    // The marks sit in the corners; everything else keeps 5 mm inside them.
    m_dLeft = kMarkInset + kMarkSize + 5 * kMm;
    m_dRight = pageWidth - m_dLeft;
    m_dBottom = pageHeight - m_dLeft;
    const int digits = std::clamp(options.nIdDigits, 0, SheetOptions::kMaxIdDigits);
    m_dRowsTop = digits > 0 ? kIdFirstValue + 9 * kIdPitch + kBubble : kIdTop;
    m_nLines = std::max(1, static_cast<int>((m_dBottom - m_dRowsTop) / kRowPitch));

    // Every column as wide as the widest row needs, up to the page's width;
    // as many columns as fit, spread over the page.
    size_t widest = 1;
    for (const SheetRow& row : content.rows) widest = std::max(widest, row.answers.size());
    const double contentWidth = m_dRight - m_dLeft;
    const int maxPerLine = std::max(1, static_cast<int>((contentWidth - kLabelWidth) / kPitch));
    m_nPerLine = std::min(static_cast<int>(widest), maxPerLine);
    const double columnWidth = kLabelWidth + m_nPerLine * kPitch;
    m_nColumns = std::max(1, static_cast<int>((contentWidth + kGutter) / (columnWidth + kGutter)));
    m_dColumnStride = (contentWidth + kGutter) / m_nColumns;

    StartPage();
    int section = 0;
    for (const SheetRow& row : content.rows) {
        const int lines = (static_cast<int>(row.answers.size()) + m_nPerLine - 1) / m_nPerLine;
        if (content.bGrouped && row.nSection != section) {
            // A title never ends a column without its first row.
            section = row.nSection;
            if (m_nLine > 0 && m_nLine + 1 + std::max(lines, 1) > m_nLines) NextColumn();
            PlaceTitle(content.sections[static_cast<size_t>(section - 1)].strTitle);
        }
        if (m_nLine > 0 && m_nLine + std::max(lines, 1) > m_nLines) {
            NextColumn();
            // A section running on names itself again at the column's top.
            if (content.bGrouped)
                PlaceTitle(content.sections[static_cast<size_t>(section - 1)].strTitle + " (continued)");
        }
        PlaceRow(row, options.bKey);
    }

    const int pages = static_cast<int>(m_pages.size());
    for (SheetPage& page : m_pages) {
        Header(page, content, options);
        page.texts.push_back({m_dLeft, 17 * kMm, m_dRight - m_dLeft, 5 * kMm,
                              PageLine(content, options, page.nPage, pages), SheetText::Style::Normal, false});
        SheetQrFields fields;
        fields.strTest = content.strTestId;
        fields.nVersion = content.nVersion;
        fields.nPage = page.nPage;
        fields.nPages = pages;
        page.qr.text = fields.ToText();
    }
}

void CSheetLayout::StartPage()
{
    SheetPage page;
    page.nPage = static_cast<int>(m_pages.size()) + 1;
    m_pages.push_back(std::move(page));
    m_nColumn = 0;
    m_nLine = 0;
}

void CSheetLayout::NextColumn()
{
    m_nLine = 0;
    if (++m_nColumn < m_nColumns) return;
    StartPage();
}

void CSheetLayout::Header(SheetPage& page, const SheetContent& content, const SheetOptions& options) const
{
    const double centre = kMarkInset + kMarkSize / 2;
    page.marks = {{centre, centre, kMarkSize},
                  {m_dWidth - centre, centre, kMarkSize},
                  {centre, m_dHeight - centre, kMarkSize},
                  {m_dWidth - centre, m_dHeight - centre, kMarkSize}};
    page.qr.x = m_dRight - kQrSize / 2;
    page.qr.y = kMarkInset + kQrSize / 2;
    page.qr.size = kQrSize;
    const double besideQr = m_dRight - kQrSize - 5 * kMm - m_dLeft;

    page.texts.push_back({m_dLeft, kMarkInset, besideQr, 7 * kMm, content.strTitle, SheetText::Style::Title, false});
    page.texts.push_back({m_dLeft, 24 * kMm, 12 * kMm, 9 * kMm, "Name", SheetText::Style::Heading, false});
    page.boxes.push_back({m_dLeft + 13 * kMm, 24 * kMm, besideQr - 13 * kMm, 9 * kMm});
    page.texts.push_back({m_dLeft, 36 * kMm, m_dRight - m_dLeft, 5 * kMm, kInstruction, SheetText::Style::Small,
                          false});

    const int digits = std::clamp(options.nIdDigits, 0, SheetOptions::kMaxIdDigits);
    if (digits == 0) return;
    page.texts.push_back({m_dLeft, kIdTop, 60 * kMm, 5 * kMm, "Student number", SheetText::Style::Heading, false});
    for (int d = 0; d < digits; ++d) {
        const double x = m_dLeft + kPitch / 2 + d * kPitch;
        page.boxes.push_back({x - 2.5 * kMm, kIdBoxTop, 5 * kMm, 6 * kMm});
        for (int v = 0; v <= 9; ++v) page.id.push_back({d, v, x, kIdFirstValue + v * kIdPitch, kBubble / 2});
    }
}

void CSheetLayout::PlaceTitle(const std::string& title)
{
    SheetPage& page = m_pages.back();
    page.texts.push_back({ColumnX(), LineY(m_nLine) - kRowPitch / 2, m_dColumnStride - kGutter, kRowPitch, title,
                          SheetText::Style::Heading, false});
    ++m_nLine;
}

void CSheetLayout::PlaceRow(const SheetRow& row, bool key)
{
    SheetPage& page = m_pages.back();
    const double x0 = ColumnX();
    page.texts.push_back({x0, LineY(m_nLine) - kRowPitch / 2, kLabelWidth - 2 * kMm, kRowPitch,
                          std::to_string(row.nNumber) + ".", SheetText::Style::Normal, true});
    const int count = static_cast<int>(row.answers.size());
    for (int i = 0; i < count; ++i) {
        const double x = x0 + kLabelWidth + kPitch / 2 + (i % m_nPerLine) * kPitch;
        const double y = LineY(m_nLine + i / m_nPerLine);
        const std::string& answer = row.answers[static_cast<size_t>(i)];
        if (row.kind == SheetRow::Kind::Score)
            page.scores.push_back({row.nSection, row.nNumber, std::stoi(answer), x, y, kBubble / 2});
        else
            page.bubbles.push_back({row.nSection, row.nNumber, answer, x, y, kBubble / 2, key && i == row.nCorrect});
    }
    m_nLine += std::max(1, (count + m_nPerLine - 1) / m_nPerLine);
}
