#include <cctype>

#include "core/common/Cp1252.h"
#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/HtmlText.h"

std::string WithoutBom(const std::string& text)
{
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string FirstWords(const std::string& text)
{
    constexpr size_t kWords = 6, kLength = 40;
    std::string out;
    size_t words = 0;
    for (size_t i = 0; i < text.size() && words <= kWords;) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i == start) break;
        if (++words > kWords || out.size() + (i - start) > kLength) {
            out += "...";
            break;
        }
        if (!out.empty()) out += ' ';
        out += text.substr(start, i - start);
    }
    return out;
}

namespace {

// The characters an HTML text shows: tags left out, entities decoded.
std::string ShownText(const std::string& html)
{
    std::string out;
    bool closed = true; // a '>' may still follow: once none does, none ever will
    for (size_t i = 0; i < html.size();) {
        if (html[i] == '<' && closed) {
            const size_t end = html.find('>', i);
            closed = end != std::string::npos;
            if (closed) {
                i = end + 1;
                continue;
            }
        }
        if (html[i] == '&') {
            if (const size_t used = DecodeEntity(html, i, out)) {
                i += used;
                continue;
            }
        }
        out += html[i++];
    }
    return out;
}

// Typed text holding "{!": printing reads it as a formatting code (a style,
// a line break, or characters removed), so it would not print as typed.
// That part, else "".
std::string TypedCode(const std::string& typed)
{
    const size_t open = typed.find("{!");
    if (open == std::string::npos) return std::string();
    const size_t close = typed.find("!}", open + 2);
    return typed.substr(open, close != std::string::npos && close - open <= 8 ? close + 2 - open : 3);
}

} // namespace

void CQuestionReader::StartCategory(const std::string& path)
{
    // "$course$/Test/Sec//tion": parts split at single slashes, "//" is one.
    std::string last, part;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '/' && i + 1 < path.size() && path[i + 1] == '/') {
            part += '/';
            ++i;
        } else if (path[i] == '/') {
            last = part;
            part.clear();
        } else {
            part += path[i];
        }
    }
    if (!part.empty()) last = part;
    ExchangeCategory category;
    std::string name;
    if (PlainToCodes(last, name).bOk && name.compare(0, 1, "$") != 0) category.strSection = name;
    m_out.push_back(std::move(category));
}

void CQuestionReader::StartQuestion(const std::string& name, const std::string& text)
{
    ++m_nQuestion;
    m_strName = name.empty() ? FirstWords(text) : name;
    // Reports are UTF-8: a name in another code page is read as Windows-1252.
    std::string cp1252, bad;
    if (!Cp1252::FromUtf8(m_strName, cp1252, &bad) && bad.size() == 1 && static_cast<unsigned char>(bad[0]) >= 0x80)
        m_strName = Cp1252::ToUtf8(m_strName);
    m_strFailure.clear();
    m_bDroppedPicture = false;
    m_notes.clear();
}

void CQuestionReader::Convert(const std::string& what)
{
    for (const std::string& note : m_notes)
        if (note == what) return;
    m_notes.push_back(what);
}

std::string CQuestionReader::Label() const
{
    return m_strName.empty() ? "question " + std::to_string(m_nQuestion) : m_strName;
}

std::string CQuestionReader::Text(const std::string& typed, const HtmlReadResult& r, const std::string& codes)
{
    if (!r.bOk) m_strFailure = r.strBadChar;
    else m_strFailure = TypedCode(typed);
    return m_strFailure.empty() ? codes : std::string();
}

std::string CQuestionReader::Html(const std::string& html)
{
    if (!m_strFailure.empty()) return std::string();
    std::string out;
    const HtmlReadResult r = HtmlToCodes(html, out);
    m_bDroppedPicture = m_bDroppedPicture || r.bDroppedPicture;
    if (r.bLink) Convert("it holds a link, which paper cannot follow: the question may be unanswerable on paper");
    if (r.bMedia)
        Convert("it holds audio, video or an embedded page, which paper cannot play: the question may be unanswerable "
                "on paper");
    if (r.bBlankRun) Convert("runs of blanks in its preformatted text print as one blank");
    return Text(ShownText(html), r, out);
}

std::string CQuestionReader::Plain(const std::string& utf8)
{
    if (!m_strFailure.empty()) return std::string();
    std::string out;
    return Text(utf8, PlainToCodes(utf8, out), out);
}

void CQuestionReader::Skip(const std::string& why) { m_report.skipped.push_back(Label() + ": " + why); }

void CQuestionReader::Finish(ExchangeQuestion q)
{
    if (!m_strFailure.empty()) {
        // A lone byte above 127 is no UTF-8 at all (a file saved in another code page).
        if (m_strFailure.size() == 1 && static_cast<unsigned char>(m_strFailure[0]) >= 0x80)
            Skip("it is not UTF-8 text");
        else
            Skip("it holds \"" + m_strFailure + "\", which a test cannot store");
        return;
    }
    if (m_bDroppedPicture) m_report.converted.push_back(Label() + ": its picture is left out");
    for (const std::string& note : m_notes) m_report.converted.push_back(Label() + ": " + note);
    // Later reports (the section limits) name the question the same way.
    if (!PlainToCodes(Label(), q.strName).bOk) q.strName = "question " + std::to_string(m_nQuestion);
    if (m_out.empty()) m_out.emplace_back();
    m_out.back().questions.push_back(std::move(q));
}
