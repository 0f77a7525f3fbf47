#include <string>

#include "core/common/Cp1252.h"
#include "core/exchange/ExchangeWriters.h"
#include "core/exchange/HtmlText.h"

namespace {

// GIFT's special characters, and the backslash that escapes them; a line
// end (CR LF, LF or a lone CR) is GIFT's "\n", so that no text of a
// question starts a line of its own; any other control character a blank.
std::string Escape(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            out += "\\n";
            continue;
        }
        // Other control characters are no text a reader keeps: a blank.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            out += ' ';
            continue;
        }
        if (c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// GIFT readers take a leading "%N%" as a weight and a leading "[html]"
// (any format name in brackets) as the text's format.
bool StartsWithFormatTag(const std::string& text)
{
    for (const char* tag : {"[html]", "[moodle]", "[plain]", "[markdown]"})
        if (text.compare(0, std::char_traits<char>::length(tag), tag) == 0) return true;
    return false;
}

// Readers trim what they read (control characters are written as blanks):
// the first character that is not a blank counts.
size_t FirstShown(const std::string& text)
{
    size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    return first;
}

// An HTML field: what readers would take for a weight or a format is
// written as a character reference; HTML has already made ">" "&gt;", so
// no "->" is left to read as a matching arrow.
std::string Html(const std::string& codes)
{
    std::string html = CodesToHtml(codes);
    const size_t first = FirstShown(html);
    if (first < html.size() && html[first] == '%') html.replace(first, 1, "&#37;");
    else if (first < html.size() && html[first] == '[') html.replace(first, 1, "&#91;");
    return Escape(html);
}

std::string Plain(const std::string& codes) { return Escape(CodesToPlain(codes)); }

// Readers trim what they read: a text of blanks (control characters
// become blanks) is no text to them.
bool ShowsNothing(const std::string& codes)
{
    for (char c : CodesToHtml(codes))
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

// The file name of a picture path, either kind of separator.
std::string PictureName(const std::string& path)
{
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class CGiftWriter {
public:
    CGiftWriter(std::string& out, ExchangeReport& report) : m_out(out), m_report(report) {}

    void Category(const ExchangeCategory& category)
    {
        // The category line is read as it stands: no escapes, one line.
        std::string path = CategoryPath(category);
        bool changed = false;
        for (char& c : path)
            if (c == '\r' || c == '\n') {
                c = ' ';
                changed = true;
            }
        if (changed)
            m_report.converted.push_back("section " + Cp1252::ToUtf8(category.strSection) +
                                         ": the line breaks of its category are written as blanks");
        m_out += "$CATEGORY: " + path + "\n\n";
    }

    // False, with the reason in the report, for a question GIFT cannot hold.
    bool Question(const ExchangeQuestion& q)
    {
        for (size_t i = 0; i < q.choices.size(); ++i)
            if (ShowsNothing(q.choices[i].strText)) {
                m_report.skipped.push_back(Cp1252::ToUtf8(q.strName) + ": choice " + static_cast<char>('A' + i) +
                                           " shows no text, and GIFT readers drop an empty choice");
                return false;
            }
        for (const ExchangePair& p : q.pairs)
            if (ShowsNothing(p.strLeft))
                Convert(q, "the answer \"" + CodesToPlain(p.strRight) +
                               "\" has an item that shows no text, so GIFT readers take it for an answer of no item");
        std::string text = Html(q.strText);
        if (!q.strPicture.empty()) {
            const std::string note = "[picture " + Escape(Cp1252::ToUtf8(PictureName(q.strPicture))) + "]";
            text = text.empty() ? note : note + " " + text;
            Convert(q, "the picture " + Cp1252::ToUtf8(q.strPicture) + " is named in the text");
        }
        // The format goes even before an empty text: the answers are HTML too.
        m_out += "::" + Escape(Cp1252::ToUtf8(q.strName)) + "::[html]" + text;
        switch (q.nKind) {
        case ExchangeKind::kEssay: {
            // GIFT has no grader's information; the general feedback shows the
            // answer once the question is answered, as an answer key would.
            const std::string answer = Html(q.strAnswer);
            m_out += answer.empty() ? "{}" : "{####" + answer + "}";
            break;
        }
        case ExchangeKind::kShortAnswer:
            m_out += "{=%100%" + ShortAnswer(q) + "}";
            break;
        case ExchangeKind::kTrueFalse:
            m_out += q.bTrue ? "{TRUE}" : "{FALSE}";
            break;
        case ExchangeKind::kMultiChoice:
            m_out += "{\n";
            for (const ExchangeChoice& c : q.choices)
                m_out += std::string("\t") + (c.bCorrect ? "=" : "~") + Html(c.strText) + "\n";
            m_out += "}";
            break;
        case ExchangeKind::kMatching:
            m_out += "{\n";
            for (const ExchangePair& p : q.pairs) m_out += "\t=" + Html(p.strLeft) + " -> " + Plain(p.strRight) + "\n";
            m_out += "}";
            break;
        }
        m_out += "\n\n";
        return true;
    }

private:
    void Convert(const ExchangeQuestion& q, const std::string& what)
    {
        m_report.converted.push_back(Cp1252::ToUtf8(q.strName) + ": " + what);
    }

    // A short answer is plain text, written with its weight as Moodle
    // writes it, so a leading "%" stays text; a leading format name (after
    // the blanks readers trim) gets "[plain]" in front (readers take one).
    // GIFT cannot write "->" there.
    std::string ShortAnswer(const ExchangeQuestion& q)
    {
        std::string answer = CodesToPlain(q.strAnswer);
        answer.erase(0, FirstShown(answer));
        if (answer.find("->") != std::string::npos)
            Convert(q, "\"->\" in its answer is written \"- >\": GIFT has no way to write it there");
        for (size_t at = answer.find("->"); at != std::string::npos; at = answer.find("->", at + 3)) answer.insert(at + 1, " ");
        return (StartsWithFormatTag(answer) ? "[plain]" : "") + Escape(answer);
    }

    std::string& m_out;
    ExchangeReport& m_report;
};

} // namespace

std::string WriteGift(const std::vector<ExchangeCategory>& categories, ExchangeReport& report)
{
    std::string out;
    CGiftWriter writer(out, report);
    for (const ExchangeCategory& category : categories) {
        writer.Category(category);
        for (const ExchangeQuestion& q : category.questions) {
            if (writer.Question(q)) ++report.nDone;
        }
    }
    return out;
}
