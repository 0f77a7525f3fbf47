#include "core/common/Cp1252.h"
#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/HtmlText.h"

std::string WithoutBom(const std::string& text)
{
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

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

void CQuestionReader::StartQuestion(const std::string& name)
{
    ++m_nQuestion;
    m_strName = name;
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
    if (!r.bOk) m_strFailure = r.strBadChar;
    return r.bOk ? out : std::string();
}

std::string CQuestionReader::Plain(const std::string& utf8)
{
    if (!m_strFailure.empty()) return std::string();
    std::string out;
    const HtmlReadResult r = PlainToCodes(utf8, out);
    if (!r.bOk) m_strFailure = r.strBadChar;
    return r.bOk ? out : std::string();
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
