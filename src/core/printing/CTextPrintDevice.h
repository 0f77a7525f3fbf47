#pragma once
#include <string>
#include <vector>

#include "core/printing/CPrintItem.h"
#include "core/printing/IPrintDevice.h"
#include "core/printing/PrintFonts.h"

// A fixed-pitch printer that prints on rows of characters: 10 characters
// and 6 lines to the inch at 300 units per inch, the same for every font.
// The device of the tests, the command line and anyone without a
// graphical printer.
class CTextPrintDevice : public IPrintDevice {
public:
    static constexpr int kCharWidth = 30;
    static constexpr int kLineHeight = 50;

    explicit CTextPrintDevice(int columns = 85, int lines = 66);
    int Columns() const { return m_nColumns; }
    int Lines() const { return m_nLines; }

    int HorzRes() const override { return m_nColumns * kCharWidth; }
    int VertRes() const override { return m_nLines * kLineHeight; }
    bool CanCreateFont(const QdLogFont&) const override { return true; }
    int TextHeight(const QdLogFont&) const override { return kLineHeight; }
    int ExternalLeading(const QdLogFont&) const override { return 0; }
    int AveCharWidth(const QdLogFont&) const override { return kCharWidth; }
    int TextWidth(const QdLogFont&, const std::string& text) const override
    {
        return static_cast<int>(text.size()) * kCharWidth;
    }
    bool DrawText(int x, int y, const QdLogFont& font, const std::string& text) override;
    // Marks the picture item's place: "[picture REFERENCE]".
    bool DrawPicture(int x, int y, const std::string& reference, const CBmpImage* picture, int width,
                     int height) override;

    // A blank page of Lines() rows.
    void StartPage();
    // The rows of the page drawn since StartPage (Windows-1252 bytes).
    const std::vector<std::string>& Rows() const { return m_rows; }

private:
    void Put(int x, int y, const std::string& text);

    int m_nColumns;
    int m_nLines;
    std::vector<std::string> m_rows;
};

// Pages 1 to `pages` as text: each row without its trailing blanks and
// ended by a line feed, pages parted by a row holding a form feed.
// Windows-1252 bytes; false when a page could not be drawn. Pictures are
// looked for as in `testDir`.
bool PrintItemsAsText(const CPrintItemList& items, int pages, const PrintFonts& fonts,
                      CTextPrintDevice& device, std::string& out, const std::string& testDir = std::string());
