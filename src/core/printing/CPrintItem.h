#pragma once
#include <deque>
#include <string>

// Font codes of print items. Any value not listed prints in the normal font.
enum PrintFontCode : int {
    FONT_NORMAL = -1,
    FONT_UNDERLINE = 0,
    FONT_BOLD = 1,
    FONT_ITALIC = 2,
    FONT_INSTR = 3,
    FONT_SUBSCRIPT = 4,
    FONT_SUPERSCRIPT = 5,
    FONT_BITMAP = 10,
};

// One run of text (or one picture) placed on a page by the layout.
struct CPrintItem {
    int m_x = 0;    // left edge; -1 marks a page-end item
    int m_y = 0;    // top edge
    int m_nFont = FONT_NORMAL;
    int m_nPage = 1;
    std::string m_strText; // formatting codes removed; a picture's reference

    bool IsPageEnd() const { return m_x == -1; }
};

// The items of a print job in the order they were added. A deque: a long
// test adds tens of thousands, and they are never moved once added.
using CPrintItemList = std::deque<CPrintItem>;
