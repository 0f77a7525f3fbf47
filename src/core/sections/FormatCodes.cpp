#include "core/sections/FormatCodes.h"

#include "core/sections/QuestionMarkup.h"

#include <algorithm>

std::string PrepareFormattedText(const std::string& text)
{
    std::string out = CollapseBlanks(text);
    const auto last = out.find_last_not_of(' ');
    out.erase(last == std::string::npos ? 0 : last + 1);
    return out;
}

FormatWord FindFormatWord(const std::string& text, size_t start)
{
    FormatWord word;
    const size_t n = text.size();
    if (start >= n) {
        word.nStart = word.nEnd = n;
        return word;
    }
    size_t k = start + 1;
    while (k < n && text[k] != ' ' && !(text[k] == '!' && text[k - 1] == '{' && k + 1 < n && text[k + 1] == 'e'))
        ++k;
    size_t end = k;
    if (k < n && text[k] == '!') {
        end = std::min(n, k - 1 + 5);
        word.bEndsWithEndCode = true;
    }
    word.nStart = start;
    word.nEnd = end;
    word.strText = text.substr(start, end - start);
    return word;
}

std::vector<FormatWord> SplitFormatWords(const std::string& text)
{
    std::vector<FormatWord> words;
    for (size_t start = 0; start < text.size(); start = words.back().nEnd)
        words.push_back(FindFormatWord(text, start));
    return words;
}

int GetFormatCode(const std::string& text, int baseStyle)
{
    const auto open = text.find("{!");
    switch (open != std::string::npos && open + 2 < text.size() ? text[open + 2] : '\0') {
    case 'b': return kStyleBold;
    case 'i': return kStyleItalic;
    case 'u': return kStyleUnderline;
    case 's': return kStyleSubscript;
    case 'p': return kStyleSuperscript;
    default: return baseStyle;
    }
}

std::string StripFormatCodes(std::string word)
{
    for (;;) {
        const auto open = word.find("{!");
        if (open == std::string::npos || word.find("!}") == std::string::npos) return word;
        word.erase(open, 5);
    }
}

FormattedWord CFormatStyleState::Apply(const FormatWord& word)
{
    FormattedWord out;
    std::string text = word.strText;
    if (text.compare(0, 3, "{!e") == 0) {
        m_nStyle = m_nBase;
    } else {
        // While a style is on, the blank stays in the word so that underlining
        // runs on under it.
        if (!text.empty() && text[0] == ' ' && m_nStyle == m_nBase) {
            out.bPlainSpace = true;
            text.erase(0, 1);
        }
        if (text.compare(0, 3, "{!n") == 0) out.bNewLine = true;
        if (text.compare(0, 2, "{!") == 0 && !(text.size() > 2 && text[2] == 'e'))
            m_nStyle = GetFormatCode(text, m_nBase);
    }
    out.strText = StripFormatCodes(std::move(text));
    out.nStyle = m_nStyle;
    out.bClosing = word.bEndsWithEndCode;
    if (word.bEndsWithEndCode) m_nStyle = m_nBase;
    return out;
}

std::vector<FormattedWord> CFormatStyleState::ApplyText(const std::string& text)
{
    std::vector<FormattedWord> out;
    for (const auto& word : SplitFormatWords(PrepareFormattedText(text))) out.push_back(Apply(word));
    return out;
}

std::vector<size_t> FindCodesInsideWords(const std::string& text)
{
    std::vector<size_t> found;
    size_t begin = 0;
    if (HasPictureReference(text)) {
        const size_t end = text.find("~}");
        if (end != std::string::npos) begin = end + 2;
    }
    for (size_t p = text.find("{!", begin); p != std::string::npos; p = text.find("{!", p + 1)) {
        if (p + 5 > text.size() || text.compare(p + 3, 2, "!}") != 0 || text[p + 2] == 'e') continue;
        // A word starts at the text's start, after a blank, and after an
        // end code, which closes the word before it.
        const bool wordStart = p == begin || text[p - 1] == ' ' || (p >= begin + 5 && text.compare(p - 5, 3, "{!e") == 0);
        if (!wordStart) found.push_back(p);
    }
    return found;
}

std::string EndCodeBefore(const std::string& text, size_t pos)
{
    std::string fixed = text;
    fixed.insert(std::min(pos, fixed.size()), kCodeEnd);
    return fixed;
}
