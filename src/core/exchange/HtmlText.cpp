#include "core/exchange/HtmlText.h"

#include <cctype>
#include <cstdlib>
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
    static const char* const kBlocks[] = {"p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote"};
    for (const char* b : kBlocks)
        if (name == b) return true;
    return false;
}

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

} // namespace

size_t DecodeEntity(const std::string& s, size_t i, std::string& out)
{
    const size_t semi = s.find(';', i);
    if (semi == std::string::npos || semi - i > 10) return 0;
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
    void Text(const std::string& utf8)
    {
        for (char c : utf8) {
            if (IsHtmlSpace(c)) {
                m_bPendingSpace = !m_text.empty() || m_nStyle != kStyleBase;
                continue;
            }
            if (m_bPendingBreak) {
                CloseStyle();
                m_text += EndsWithEndCode() ? kCodeNewLine : LineBreakInsertion();
                m_bPendingBreak = false;
                m_bPendingSpace = false;
            }
            if (m_nWanted != m_nStyle) ChangeStyle();
            if (m_bPendingSpace) {
                m_text += ' ';
                m_bPendingSpace = false;
            }
            m_text += c;
        }
    }
    void Style(int style) { m_nWanted = style; }
    void Break()
    {
        if (!m_text.empty()) m_bPendingBreak = true;
    }
    std::string Finish()
    {
        CloseStyle();
        return m_text;
    }

private:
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
    bool m_bPendingBreak = false;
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
    std::vector<int> styles; // open style tags, innermost last
    bool droppedPicture = false;
    std::string text;
    const auto flushText = [&] {
        builder.Text(text);
        text.clear();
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
        std::string tag = html.substr(i + 1, end - i - 1);
        i = end + 1;
        const bool closing = !tag.empty() && tag[0] == '/';
        size_t n = closing ? 1 : 0;
        std::string name;
        while (n < tag.size() && std::isalnum(static_cast<unsigned char>(tag[n])))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[n++])));
        const int style = StyleOfTag(name);
        if (style != kStyleBase) {
            if (!closing) {
                styles.push_back(style);
            } else {
                for (size_t k = styles.size(); k-- > 0;)
                    if (styles[k] == style) {
                        styles.erase(styles.begin() + static_cast<long>(k));
                        break;
                    }
            }
            builder.Style(styles.empty() ? kStyleBase : styles.back());
        } else if (name == "br" || (!closing && IsBlockTag(name))) {
            builder.Break();
        } else if (name == "img") {
            droppedPicture = true;
        }
    }
    flushText();
    HtmlReadResult result = ToCp1252(builder.Finish(), out);
    result.bDroppedPicture = droppedPicture;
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
