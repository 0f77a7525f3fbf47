#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/HtmlText.h"

namespace {

// Just enough XML for Moodle's question files: elements, attributes, text,
// CDATA, comments and the declaration; no DTD.
struct XmlElement {
    std::string strName;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::unique_ptr<XmlElement>> children;
    std::string strText; // the element's own text, CDATA included

    const XmlElement* Child(const std::string& name) const
    {
        for (const auto& c : children)
            if (c->strName == name) return c.get();
        return nullptr;
    }
    std::vector<const XmlElement*> Children(const std::string& name) const
    {
        std::vector<const XmlElement*> out;
        for (const auto& c : children)
            if (c->strName == name) out.push_back(c.get());
        return out;
    }
    std::string Attribute(const std::string& name) const
    {
        for (const auto& a : attributes)
            if (a.first == name) return a.second;
        return std::string();
    }
    // The text of the child <text> (Moodle's way of holding every text).
    std::string TextOf(const std::string& child) const
    {
        const XmlElement* c = Child(child);
        const XmlElement* t = c ? c->Child("text") : nullptr;
        return t ? t->strText : std::string();
    }
};

class CXmlParser {
public:
    explicit CXmlParser(const std::string& text) : m_s(text) {}

    std::unique_ptr<XmlElement> Parse(std::string& error)
    {
        SkipMisc();
        auto root = Element();
        if (root) SkipMisc();
        if (root && m_i < m_s.size()) Fail("text after the end of the document");
        if (!m_strError.empty()) {
            error = m_strError;
            return nullptr;
        }
        return root;
    }

private:
    void Fail(const std::string& why)
    {
        if (!m_strError.empty()) return;
        size_t line = 1;
        for (size_t k = 0; k < m_i && k < m_s.size(); ++k) line += m_s[k] == '\n';
        m_strError = "not well-formed XML (line " + std::to_string(line) + "): " + why;
    }
    bool At(const char* p) const { return m_s.compare(m_i, std::char_traits<char>::length(p), p) == 0; }
    void SkipSpace()
    {
        while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i]))) ++m_i;
    }
    bool SkipPast(const char* end)
    {
        const size_t at = m_s.find(end, m_i);
        if (at == std::string::npos) {
            Fail(std::string("no closing ") + end);
            m_i = m_s.size();
            return false;
        }
        m_i = at + std::char_traits<char>::length(end);
        return true;
    }
    // Declarations, comments and blanks around the root element.
    void SkipMisc()
    {
        for (;;) {
            SkipSpace();
            if (At("<?")) SkipPast("?>");
            else if (At("<!--")) SkipPast("-->");
            else if (At("<!DOCTYPE")) SkipPast(">");
            else return;
            if (!m_strError.empty()) return;
        }
    }
    std::string Name()
    {
        const size_t start = m_i;
        while (m_i < m_s.size() && (std::isalnum(static_cast<unsigned char>(m_s[m_i])) || m_s[m_i] == '_' ||
                                    m_s[m_i] == '-' || m_s[m_i] == ':' || m_s[m_i] == '.'))
            ++m_i;
        return m_s.substr(start, m_i - start);
    }
    void Decoded(const std::string& raw, std::string& out)
    {
        for (size_t k = 0; k < raw.size();) {
            if (raw[k] == '&') {
                const size_t used = DecodeEntity(raw, k, out);
                if (used) {
                    k += used;
                    continue;
                }
            }
            out += raw[k++];
        }
    }
    std::unique_ptr<XmlElement> Element()
    {
        if (!At("<")) {
            Fail("an element was expected");
            return nullptr;
        }
        ++m_i;
        auto e = std::make_unique<XmlElement>();
        e->strName = Name();
        if (e->strName.empty()) {
            Fail("an element name was expected");
            return nullptr;
        }
        for (;;) {
            SkipSpace();
            if (At("/>")) {
                m_i += 2;
                return e;
            }
            if (At(">")) {
                ++m_i;
                break;
            }
            std::string name = Name();
            SkipSpace();
            if (name.empty() || !At("=")) {
                Fail("a broken attribute in <" + e->strName + ">");
                return nullptr;
            }
            ++m_i;
            SkipSpace();
            const char quote = m_i < m_s.size() ? m_s[m_i] : '\0';
            const size_t end = quote == '"' || quote == '\'' ? m_s.find(quote, m_i + 1) : std::string::npos;
            if (end == std::string::npos) {
                Fail("a broken attribute in <" + e->strName + ">");
                return nullptr;
            }
            std::string value;
            Decoded(m_s.substr(m_i + 1, end - m_i - 1), value);
            e->attributes.emplace_back(std::move(name), std::move(value));
            m_i = end + 1;
        }
        for (;;) {
            if (m_i >= m_s.size()) {
                Fail("<" + e->strName + "> is not closed");
                return nullptr;
            }
            if (At("</")) {
                m_i += 2;
                if (Name() != e->strName) {
                    Fail("<" + e->strName + "> is closed by another element");
                    return nullptr;
                }
                SkipSpace();
                if (!At(">")) {
                    Fail("a broken closing tag");
                    return nullptr;
                }
                ++m_i;
                return e;
            }
            if (At("<![CDATA[")) {
                m_i += 9;
                const size_t end = m_s.find("]]>", m_i);
                if (end == std::string::npos) {
                    Fail("CDATA is not closed");
                    return nullptr;
                }
                e->strText += m_s.substr(m_i, end - m_i);
                m_i = end + 3;
            } else if (At("<!--")) {
                if (!SkipPast("-->")) return nullptr;
            } else if (At("<?")) {
                if (!SkipPast("?>")) return nullptr;
            } else if (At("<")) {
                auto child = Element();
                if (!child) return nullptr;
                e->children.push_back(std::move(child));
            } else {
                const size_t end = m_s.find('<', m_i);
                Decoded(m_s.substr(m_i, end == std::string::npos ? std::string::npos : end - m_i), e->strText);
                m_i = end == std::string::npos ? m_s.size() : end;
            }
        }
    }

    const std::string& m_s;
    size_t m_i = 0;
    std::string m_strError;
};

bool IsHtmlFormat(const XmlElement* e)
{
    // Moodle's own default for texts without a format is HTML.
    const std::string f = e ? e->Attribute("format") : std::string();
    return f.empty() || f == "html";
}

std::string FormattedText(CQuestionReader& reader, const XmlElement& question, const std::string& child)
{
    const XmlElement* e = question.Child(child);
    const std::string text = question.TextOf(child);
    return IsHtmlFormat(e) ? reader.Html(text) : reader.Plain(text);
}

double Fraction(const XmlElement* answer) { return std::atof(answer->Attribute("fraction").c_str()); }

void ReadQuestion(CQuestionReader& reader, const XmlElement& xq)
{
    const std::string type = xq.Attribute("type");
    reader.StartQuestion(xq.TextOf("name"));
    ExchangeQuestion q;
    q.strText = FormattedText(reader, xq, "questiontext");
    if (const XmlElement* text = xq.Child("questiontext"))
        if (text->Child("file")) reader.DropPicture();
    const auto answers = xq.Children("answer");
    if (type == "essay") {
        q.nKind = ExchangeKind::kEssay;
        q.strAnswer = FormattedText(reader, xq, "graderinfo");
    } else if (type == "shortanswer") {
        q.nKind = ExchangeKind::kShortAnswer;
        const XmlElement* best = nullptr;
        for (const XmlElement* a : answers)
            if (!best || Fraction(a) > Fraction(best)) best = a;
        if (!best || Fraction(best) <= 0) return reader.Skip("a short-answer question without a correct answer");
        const auto text = [](const XmlElement* a) {
            const XmlElement* t = a->Child("text");
            return t ? t->strText : std::string();
        };
        q.strAnswer = reader.Plain(text(best));
        for (const XmlElement* a : answers)
            if (a != best && Fraction(a) > 0) q.otherAnswers.push_back({reader.Plain(text(a)), true, Fraction(a)});
    } else if (type == "truefalse") {
        q.nKind = ExchangeKind::kTrueFalse;
        bool found = false;
        for (const XmlElement* a : answers) {
            const XmlElement* t = a->Child("text");
            if (t && Fraction(a) > 0) {
                q.bTrue = t->strText == "true";
                found = true;
            }
        }
        if (!found) return reader.Skip("a true/false question without a correct answer");
    } else if (type == "multichoice") {
        q.nKind = ExchangeKind::kMultiChoice;
        for (const XmlElement* a : answers) {
            const XmlElement* t = a->Child("text");
            const std::string text = t ? t->strText : std::string();
            q.choices.push_back({IsHtmlFormat(a) ? reader.Html(text) : reader.Plain(text), Fraction(a) > 0, Fraction(a)});
        }
    } else if (type == "matching") {
        q.nKind = ExchangeKind::kMatching;
        for (const XmlElement* s : xq.Children("subquestion")) {
            const XmlElement* t = s->Child("text");
            const std::string left = t ? t->strText : std::string();
            // An empty sub-question is a distractor: an answer with no question.
            if (left.empty()) {
                q.distractors.push_back(reader.Plain(s->TextOf("answer")));
                continue;
            }
            q.pairs.push_back({IsHtmlFormat(s) ? reader.Html(left) : reader.Plain(left), reader.Plain(s->TextOf("answer"))});
        }
    } else {
        return reader.Skip("a question of the type \"" + type + "\" has no section type to go to");
    }
    reader.Finish(std::move(q));
}

} // namespace

bool ReadMoodleXml(const std::string& text, std::vector<ExchangeCategory>& out, ExchangeReport& report,
                   std::string& error)
{
    const std::string body = WithoutBom(text);
    CXmlParser parser(body);
    const auto root = parser.Parse(error);
    if (!root) return false;
    if (root->strName != "quiz") {
        error = "not a Moodle XML file: its root element is <" + root->strName + ">, not <quiz>";
        return false;
    }
    CQuestionReader reader(out, report);
    for (const XmlElement* q : root->Children("question")) {
        if (q->Attribute("type") == "category")
            reader.StartCategory(q->TextOf("category"));
        else
            ReadQuestion(reader, *q);
    }
    return true;
}
