#include "core/exchange/HtmlText.h"

#include <cctype>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "core/common/Cp1252.h"
#include "core/sections/FormatCodes.h"
#include "core/sections/QuestionMarkup.h"

namespace {

const char* TagOf(int style)
{
    switch (style) {
    case kStyleBold: return "b";
    case kStyleItalic: return "i";
    case kStyleUnderline: return "u";
    case kStyleSubscript: return "sub";
    case kStyleSuperscript: return "sup";
    default: return nullptr;
    }
}

const char* CodeOf(int style)
{
    switch (style) {
    case kStyleBold: return kCodeBold;
    case kStyleItalic: return kCodeItalic;
    case kStyleUnderline: return kCodeUnderline;
    case kStyleSubscript: return kCodeSubscript;
    case kStyleSuperscript: return kCodeSuperscript;
    default: return "";
    }
}

// The style a tag name stands for; kStyleBase for any other tag.
int StyleOfTag(const std::string& name)
{
    if (name == "b" || name == "strong") return kStyleBold;
    if (name == "i" || name == "em") return kStyleItalic;
    if (name == "u" || name == "ins") return kStyleUnderline;
    if (name == "sub") return kStyleSubscript;
    if (name == "sup") return kStyleSuperscript;
    return kStyleBase;
}

bool IsBlockTag(const std::string& name)
{
    static const char* const kBlocks[] = {"p",  "div", "li", "tr", "h1", "h2",  "h3", "h4",
                                          "h5", "h6",  "ul", "ol", "pre", "table", "blockquote"};
    for (const char* b : kBlocks)
        if (name == b) return true;
    return false;
}

bool IsMediaTag(const std::string& name)
{
    static const char* const kMedia[] = {"audio", "video", "iframe", "object", "embed"};
    for (const char* m : kMedia)
        if (name == m) return true;
    return false;
}

// Blanks, line ends and every other control character: none of them is
// stored in a test.
bool IsHtmlSpace(char c) { return c == ' ' || (static_cast<unsigned char>(c) < 0x20); }

} // namespace

size_t DecodeEntity(const std::string& s, size_t i, std::string& out)
{
    // "&#x10FFFF;" and the named ones all end within ten characters.
    constexpr size_t kLongest = 10;
    const size_t limit = std::min(s.size(), i + kLongest + 1);
    size_t semi = i + 1;
    while (semi < limit && s[semi] != ';') ++semi;
    if (semi >= limit) return 0;
    const std::string name = s.substr(i + 1, semi - i - 1);
    static const struct { const char* name; const char* text; } kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "},
    };
    for (const auto& e : kNamed)
        if (name == e.name) {
            out += e.text;
            return semi - i + 1;
        }
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                                  std::string::npos)
            return 0;
        const unsigned long cp = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
        // A number past Unicode is no character and gives nothing.
        if (cp < 0x110000) Cp1252::AppendUtf8(out, static_cast<char32_t>(cp == 0xA0 ? 0x20 : cp));
        return semi - i + 1;
    }
    return 0;
}

namespace {

// Builds a text in codes from styled runs: a style code always starts a
// word of its own, as the editors' style commands make it.
class CCodeBuilder {
public:
    // `keepBlanks`: preformatted text, its blanks kept and its line ends
    // made line breaks.
    void Text(const std::string& utf8, bool keepBlanks)
    {
        for (char c : utf8) {
            if (keepBlanks && (c == '\n' || c == '\r')) {
                // CR LF is one line end.
                if (c == '\r' || m_chLast != '\r') Break(true);
                m_chLast = c;
                continue;
            }
            m_chLast = c;
            if (!IsHtmlSpace(c)) {
                Put(c);
            } else if (keepBlanks) {
                m_bBlankRun = m_bBlankRun || (!m_text.empty() && m_text.back() == ' ');
                Put(' ');
            } else {
                m_bPendingSpace = !m_text.empty() || m_nStyle != kStyleBase;
            }
        }
    }
    void Style(int style) { m_nWanted = style; }
    // A hard break (<br>, a line end in <pre>) counts, so that two of them
    // leave an empty line; the end of a block only ensures one. Breaks
    // before the first character and after the last are dropped.
    void Break(bool hard)
    {
        if (m_text.empty()) return;
        m_nPendingBreaks = hard ? m_nPendingBreaks + 1 : std::max(m_nPendingBreaks, 1);
    }
    std::string Finish()
    {
        CloseStyle();
        return m_text;
    }
    bool HadBlankRun() const { return m_bBlankRun; }

private:
    void Put(char c)
    {
        if (m_nPendingBreaks > 0) {
            CloseStyle();
            for (; m_nPendingBreaks > 0; --m_nPendingBreaks)
                m_text += EndsWithEndCode() ? kCodeNewLine : LineBreakInsertion();
            m_bPendingSpace = false;
        }
        if (m_nWanted != m_nStyle) ChangeStyle();
        if (m_bPendingSpace) {
            m_text += ' ';
            m_bPendingSpace = false;
        }
        m_text += c;
    }

    bool EndsWithEndCode() const
    {
        return m_text.size() >= 5 && m_text.compare(m_text.size() - 5, 5, kCodeEnd) == 0;
    }
    void CloseStyle()
    {
        if (m_nStyle == kStyleBase) return;
        m_text += kCodeEnd;
        m_nStyle = kStyleBase;
    }
    void ChangeStyle()
    {
        CloseStyle();
        if (m_nWanted == kStyleBase) return;
        if (m_bPendingSpace) {
            m_text += ' ';
            m_bPendingSpace = false;
        }
        // After a line break too: "{!n!}" only breaks, it starts no style.
        if (!m_text.empty() && m_text.back() != ' ' && !EndsWithEndCode()) m_text += kCodeEnd;
        m_text += CodeOf(m_nWanted);
        m_nStyle = m_nWanted;
    }

    std::string m_text; // UTF-8 with codes
    int m_nStyle = kStyleBase;
    int m_nWanted = kStyleBase;
    bool m_bPendingSpace = false;
    int m_nPendingBreaks = 0;
    bool m_bBlankRun = false;
    char m_chLast = '\0';
};

// The open style tags, innermost last. Closing a tag that is not open costs
// nothing, and one that is open is marked closed and popped once it is on
// top, so a text of any tags is read in linear time.
class CStyleStack {
public:
    void Open(int style)
    {
        m_where[style].push_back(m_open.size());
        m_open.push_back(style);
    }
    void Close(int style)
    {
        std::vector<size_t>& where = m_where[style];
        if (where.empty()) return;
        m_open[where.back()] = kClosed;
        where.pop_back();
        while (!m_open.empty() && m_open.back() == kClosed) m_open.pop_back();
    }
    int Current() const { return m_open.empty() ? kStyleBase : m_open.back(); }

private:
    static constexpr int kClosed = -1;
    std::vector<int> m_open;
    std::map<int, std::vector<size_t>> m_where;
};

HtmlReadResult ToCp1252(const std::string& utf8, std::string& out)
{
    HtmlReadResult result;
    result.bOk = Cp1252::FromUtf8(utf8, out, &result.strBadChar);
    return result;
}

} // namespace

std::string EscapeMarkup(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string CodesToHtml(const std::string& text)
{
    CFormatStyleState state;
    std::string out;
    int open = kStyleBase;
    const auto close = [&] {
        if (open != kStyleBase) out += std::string("</") + TagOf(open) + ">";
        open = kStyleBase;
    };
    for (const FormattedWord& word : state.ApplyText(text)) {
        if (word.bPlainSpace) {
            close();
            out += ' ';
        }
        if (word.bNewLine) {
            close();
            out += "<br>";
        }
        if (word.strText.empty()) continue;
        const int style = TagOf(word.nStyle) ? word.nStyle : kStyleBase;
        if (style != open) {
            close();
            if (style != kStyleBase) out += std::string("<") + TagOf(style) + ">";
            open = style;
        }
        out += EscapeMarkup(Cp1252::ToUtf8(word.strText));
    }
    close();
    return out;
}

std::string CodesToPlain(const std::string& text)
{
    CFormatStyleState state;
    std::string out;
    for (const FormattedWord& word : state.ApplyText(text)) {
        if ((word.bPlainSpace || word.bNewLine) && !out.empty() && out.back() != ' ') out += ' ';
        out += word.strText;
    }
    return Cp1252::ToUtf8(out);
}

HtmlReadResult HtmlToCodes(const std::string& html, std::string& out)
{
    CCodeBuilder builder;
    CStyleStack styles;
    HtmlReadResult found;
    int pre = 0;             // open <pre> elements
    bool preStarts = false;  // HTML drops a line end right after <pre>
    std::string text;
    const auto flushText = [&] {
        size_t skip = 0;
        if (preStarts) skip = text.compare(0, 2, "\r\n") == 0 ? 2 : !text.empty() && text[0] == '\n' ? 1 : 0;
        builder.Text(text.substr(skip), pre > 0);
        text.clear();
        preStarts = false;
    };
    for (size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '&') {
            const size_t used = DecodeEntity(html, i, text);
            if (used) {
                i += used;
                continue;
            }
        }
        if (c != '<' || i + 1 >= html.size() ||
            !(std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/' || html[i + 1] == '!')) {
            text += c;
            ++i;
            continue;
        }
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t end = html.find("-->", i + 4);
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        const size_t end = html.find('>', i);
        if (end == std::string::npos) {
            text += html.substr(i);
            break;
        }
        flushText();
        const bool closing = html[i + 1] == '/';
        size_t n = i + (closing ? 2 : 1);
        std::string name;
        while (n < end && std::isalnum(static_cast<unsigned char>(html[n])))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[n++])));
        i = end + 1;
        const int style = StyleOfTag(name);
        if (style != kStyleBase) {
            if (closing) styles.Close(style);
            else styles.Open(style);
            builder.Style(styles.Current());
            continue;
        }
        if (name == "pre") {
            pre = closing ? std::max(0, pre - 1) : pre + 1;
            preStarts = !closing;
        }
        if (name == "br" || IsBlockTag(name)) builder.Break(name == "br");
        else if (name == "img") found.bDroppedPicture = true;
        else if (name == "a" && !closing) found.bLink = true;
        else if (IsMediaTag(name)) found.bMedia = true;
    }
    flushText();
    HtmlReadResult result = ToCp1252(builder.Finish(), out);
    result.bDroppedPicture = found.bDroppedPicture;
    result.bLink = found.bLink;
    result.bMedia = found.bMedia;
    result.bBlankRun = builder.HadBlankRun();
    return result;
}

HtmlReadResult PlainToCodes(const std::string& utf8, std::string& out)
{
    std::string collapsed;
    for (char c : utf8) {
        if (IsHtmlSpace(c)) {
            if (!collapsed.empty() && collapsed.back() != ' ') collapsed += ' ';
        } else {
            collapsed += c;
        }
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    return ToCp1252(collapsed, out);
}
