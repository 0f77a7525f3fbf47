// Formatted text runs: the words of a question, an answer or a choice laid
// into a column, styles applied, wrapped and broken over pages.
#include <algorithm>
#include <cstdio>
#include <new>

#include "core/common/IPrompter.h"
#include "core/printing/CPrintLayout.h"
#include "core/printing/PrintedChoices.h"
#include "core/sections/FormatCodes.h"
#include "core/sections/QuestionMarkup.h"

namespace {

const char kMore[] = "(MORE)";
const char kMoreAnswers[] = "(MORE ANSWERS ON NEXT PAGE)";

} // namespace

int CPrintLayout::print_text(int reduce, int leftColumn, const std::string& text, int& line)
{
    int x = leftColumn * m_conf.nAveCharWidth;
    return LayText(TextColumn{leftColumn, m_conf.nCharsPerLine - reduce, 0, kMore}, text, x, line);
}

int CPrintLayout::LayText(const TextColumn& column, const std::string& source, int& x, int& line)
{
    try {
        return LayWords(column, source, x, line);
    } catch (const std::bad_alloc&) {
        QdMessage("Unable to lock temporary memory (print_text).", MsgIcon::Stop);
        return 0;
    }
}

int CPrintLayout::LayWords(const TextColumn& column, const std::string& source, int& x, int& line)
{
    if (source.empty()) return 1;
    // Blank runs collapsed and trailing blanks cut, but never the first
    // character: a text of one blank still places its (empty) word.
    std::string text = CollapseBlanks(source);
    while (text.size() > 1 && text.back() == ' ') text.pop_back();
    const int acw = m_conf.nAveCharWidth;
    const int columnStart = column.nLeft * acw;
    const int rightEdge = column.nAvail * acw;
    // A piece cut from an over-long word takes at least one character, or a
    // column narrower than nothing would never get through the word.
    const int maxWord = column.nAvail - column.nLeft;
    const size_t cutLength = static_cast<size_t>(std::max(1, maxWord));
    int result = 1;
    size_t start = 0;
    while (start < text.size() && result) {
        const FormatWord word = FindFormatWord(text, start);

        // The word's opening code: the style walk shared with the rest of
        // the program, run from the current and default font codes.
        CFormatStyleState style(m_state.nDefaultFont);
        style.SetStyle(m_state.nCurFont);
        const FormattedWord applied = style.Apply(word);
        if (applied.bPlainSpace) x += TextWidth(" ");
        if (applied.bNewLine) {
            ++line;
            x = columnStart;
        }
        if (applied.nStyle != m_state.nCurFont) {
            m_state.nCurFont = applied.nStyle;
            if (!SelectPrintFont(m_state.nCurFont)) return 0;
        }

        std::string piece = applied.strText;
        int width = TextWidth(piece);
        size_t next = word.nEnd;
        bool cut = false;
        if (x + width > rightEdge) {
            // Measured as the word stands in the text, codes and all.
            if (static_cast<int>(word.nEnd - word.nStart) > maxWord) {
                piece = StripFormatCodes(text.substr(start, cutLength));
                next = start + cutLength;
                cut = true;
                width = TextWidth(piece);
            } else {
                ++line;
                x = columnStart;
            }
        }
        if (x == columnStart && !piece.empty() && piece[0] == ' ') {
            piece.erase(0, 1);
            width = TextWidth(piece);
        }
        if (x == columnStart) x += column.nIndent * acw;

        if (line + 7 > m_conf.nLinesPerPage) {
            if (!m_state.bMeasureOnly) {
                AddPrintItem(columnStart, line * m_conf.nLineHeight, column.pszMore);
                if (!new_page(column.nAvail, line)) result = 0;
            } else {
                ++m_state.nPageNo;
                line = 1;
            }
            if (!SelectPrintFont(m_state.nCurFont)) return 0;
        }

        int y = line * m_conf.nLineHeight;
        if (m_state.nCurFont == FONT_SUBSCRIPT) y += static_cast<int>(m_conf.nLineHeight * 0.35);
        if (!AddPrintItem(x, y, piece)) {
            QdMessage("Unable to print text.(print_text)", MsgIcon::Stop);
            return 0;
        }
        x += width;
        start = next;
        // A cut piece is not the end of its word: the end code, if any, is
        // still ahead in the rest.
        if (word.bEndsWithEndCode && !cut) {
            m_state.nCurFont = m_state.nDefaultFont;
            if (!SelectPrintFont(m_state.nCurFont)) return 0;
        }
    }
    return result;
}

int CPrintLayout::print_Multtext(bool oneAnswerPerLine, int textColumn, const std::array<std::string, 5>& choices,
                                 int& line)
{
    const int acw = m_conf.nAveCharWidth;
    const int margin = m_conf.settings.nMargin;
    const int pageWidth = m_conf.nCharsPerLine * acw;
    const TextColumn column{textColumn, m_conf.nCharsPerLine - margin, 3, kMoreAnswers};
    // Past the right edge, so that the first choice begins a new line.
    int x = pageWidth;
    int result = 1;
    for (int i = 0; i < 5; ++i) {
        const std::string& choice = choices[static_cast<size_t>(i)];
        if (!ChoicePrints(choice)) continue;
        m_state.nCurFont = FONT_NORMAL;
        const int width = TextWidth(choice);
        if (x + width + (margin + 6) * acw > pageWidth || oneAnswerPerLine) {
            ++line;
            x = textColumn * acw;
        } else {
            x += 3 * acw;
        }
        if (line + 7 > m_conf.nLinesPerPage) {
            if (!m_state.bMeasureOnly) {
                AddPrintItem(textColumn * acw, line * m_conf.nLineHeight, kMoreAnswers);
                if (!new_page(m_conf.nCharsPerLine, line)) result = 0;
            } else {
                ++m_state.nPageNo;
                line = 1;
            }
            SelectPrintFont(m_state.nCurFont);
            x = textColumn * acw;
        }
        char label[8];
        std::snprintf(label, sizeof label, "%c.", 'A' + i);
        if (!oneAnswerPerLine) {
            m_state.nCurFont = FONT_BOLD;
            SelectPrintFont(FONT_BOLD);
        }
        if (!AddPrintItem(x, line * m_conf.nLineHeight, label)) {
            QdMessage("Unable to print text letter.(print_Multtext)", MsgIcon::Stop);
            result = 0;
        } else {
            x += 3 * acw;
        }
        if (!oneAnswerPerLine) {
            m_state.nCurFont = FONT_NORMAL;
            SelectPrintFont(FONT_NORMAL);
        }
        if (!LayText(column, choice, x, line)) result = 0;
    }
    return result;
}
