/*
 * Prints onto rows of characters kept in memory. DrawText and DrawPicture both end in Put, which
 * turns device units into a row and a column and writes over what stands there. PrintItemsAsText
 * blanks the rows before each page, has RenderPrintPage draw on them and adds them to `out`; if a
 * page fails, `out` keeps the text gathered so far.
 */
#include "core/printing/CTextPrintDevice.h"

#include "core/printing/PrintRender.h"

CTextPrintDevice::CTextPrintDevice(int columns, int lines) : m_nColumns(columns), m_nLines(lines)
{
    StartPage();
}

void CTextPrintDevice::StartPage() { m_rows.assign(static_cast<size_t>(m_nLines > 0 ? m_nLines : 0), std::string()); }

void CTextPrintDevice::Put(int x, int y, const std::string& text)
{
    // Text above or below the paper has no row to go on; text left of the
    // paper loses the characters that stand off it.
    const int row = y >= 0 ? y / kLineHeight : -1;
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    // Division rounds toward zero: x = -60 gives column -2 and loses two characters, while x = -15
    // gives column 0 and loses none.
    int column = x / kCharWidth;
    size_t from = 0;
    if (column < 0) {
        from = static_cast<size_t>(-column);
        column = 0;
        if (from >= text.size()) return;
    }
    std::string& line = m_rows[static_cast<size_t>(row)];
    const size_t end = static_cast<size_t>(column) + text.size() - from;
    // Rows start empty and grow as needed, even past m_nColumns; the blanks fill the gap before
    // the new text.
    if (line.size() < end) line.resize(end, ' ');
    line.replace(static_cast<size_t>(column), text.size() - from, text, from, std::string::npos);
}

bool CTextPrintDevice::DrawText(int x, int y, const QdLogFont&, const std::string& text)
{
    Put(x, y, text);
    return true;
}

bool CTextPrintDevice::DrawPicture(int x, int y, const std::string& reference, const CBmpImage*, int, int)
{
    Put(x, y, "[picture " + reference + "]");
    return true;
}

bool PrintItemsAsText(const CPrintItemList& items, int pages, const PrintFonts& fonts,
                      CTextPrintDevice& device, std::string& out, const std::string& testDir)
{
    out.clear();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) out += "\f\n";
        device.StartPage();
        if (!RenderPrintPage(items, page, fonts, device, testDir)) return false;
        for (std::string row : device.Rows()) {
            const auto last = row.find_last_not_of(' ');
            row.erase(last == std::string::npos ? 0 : last + 1);
            out += row;
            out += '\n';
        }
    }
    return true;
}
