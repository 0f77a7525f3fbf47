#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include <expat.h>

#include "core/common/Cp1252.h"
#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/HtmlText.h"

namespace {

// One element of the file. Children point into the document's store, so
// neither building nor freeing a tree ever recurses, however deep it is.
struct XmlElement {
    std::string strName;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<const XmlElement*> children;
    // The character data, CDATA included; for a <text>, all of it inside.
    std::string strText;
    // A <text> that holds elements (HTML written as markup, not as text):
    // its content as HTML, the elements written back as tags.
    bool bMarkup = false;
    std::string strMarkup;

    const XmlElement* Child(const std::string& name) const
    {
        for (const XmlElement* c : children)
            if (c->strName == name) return c;
        return nullptr;
    }
    std::vector<const XmlElement*> Children(const std::string& name) const
    {
        std::vector<const XmlElement*> out;
        for (const XmlElement* c : children)
            if (c->strName == name) out.push_back(c);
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

bool SameNameIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// Files declared as Windows-1252 are read through the program's own table.
int XMLCALL UnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    if (!SameNameIgnoringCase(name, "windows-1252") && !SameNameIgnoringCase(name, "cp1252")) return XML_STATUS_ERROR;
    for (int b = 0; b < 256; ++b) info->map[b] = static_cast<int>(Cp1252::ToCodePoint(static_cast<unsigned char>(b)));
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// Builds the element tree with expat; the messages keep the shape
// "not well-formed XML (line N): why".
class CXmlTreeReader {
public:
    CXmlTreeReader() : m_parser(XML_ParserCreate(nullptr))
    {
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &Start, &End);
        XML_SetCharacterDataHandler(m_parser, &Characters);
        XML_SetCdataSectionHandler(m_parser, &StartCdata, &EndCdata);
        XML_SetStartDoctypeDeclHandler(m_parser, &Doctype);
        XML_SetEntityDeclHandler(m_parser, &EntityDeclared);
        XML_SetUnknownEncodingHandler(m_parser, &UnknownEncoding, nullptr);
    }
    ~CXmlTreeReader() { XML_ParserFree(m_parser); }
    CXmlTreeReader(const CXmlTreeReader&) = delete;
    CXmlTreeReader& operator=(const CXmlTreeReader&) = delete;

    const XmlElement* Parse(const std::string& text, std::string& error)
    {
        // In pieces: expat counts a piece's length in an int.
        constexpr size_t kPiece = 1 << 20;
        for (size_t at = 0;;) {
            const size_t n = std::min(kPiece, text.size() - at);
            const bool last = at + n == text.size();
            if (XML_Parse(m_parser, text.data() + at, static_cast<int>(n), last) != XML_STATUS_OK) {
                error = "not well-formed XML (line " + std::to_string(XML_GetCurrentLineNumber(m_parser)) +
                        "): " + Why(text);
                return nullptr;
            }
            at += n;
            if (last) return m_pRoot;
        }
    }

private:
    static CXmlTreeReader& Self(void* data) { return *static_cast<CXmlTreeReader*>(data); }

    void Stop(const std::string& why)
    {
        if (m_strStopped.empty()) m_strStopped = why;
        XML_StopParser(m_parser, XML_FALSE);
    }

    static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** atts)
    {
        CXmlTreeReader& r = Self(data);
        // Moodle's texts lie a few levels down; what lies deeper than any
        // of them is not kept, so nesting costs no memory.
        if (r.m_nUnkept > 0 || (r.m_nInText == 0 && r.m_open.size() >= kDeepest)) {
            r.PushName(name);
            ++r.m_nUnkept;
            return;
        }
        if (r.m_nInText > 0) {
            // HTML inside a <text>, written as elements.
            XmlElement& text = *r.m_open.back();
            text.bMarkup = true;
            text.strMarkup += std::string("<") + name;
            for (int i = 0; atts[i]; i += 2)
                text.strMarkup += std::string(" ") + atts[i] + "=\"" + EscapeMarkup(atts[i + 1]) + "\"";
            text.strMarkup += '>';
            r.PushName(name);
            ++r.m_nInText;
            return;
        }
        r.m_store.emplace_back();
        XmlElement& e = r.m_store.back();
        e.strName = name;
        for (int i = 0; atts[i]; i += 2) e.attributes.emplace_back(atts[i], atts[i + 1]);
        if (r.m_open.empty()) r.m_pRoot = &e;
        else r.m_open.back()->children.push_back(&e);
        r.m_open.push_back(&e);
        if (e.strName == "text") r.m_nInText = 1;
    }

    static void XMLCALL End(void* data, const XML_Char* name)
    {
        CXmlTreeReader& r = Self(data);
        if (r.m_nUnkept > 0) {
            r.PopName();
            --r.m_nUnkept;
            return;
        }
        if (r.m_nInText > 1) {
            r.m_open.back()->strMarkup += std::string("</") + name + ">";
            r.PopName();
            --r.m_nInText;
            return;
        }
        r.m_nInText = 0;
        r.m_open.pop_back();
    }

    static void XMLCALL Characters(void* data, const XML_Char* s, int len)
    {
        CXmlTreeReader& r = Self(data);
        if (r.m_open.empty() || r.m_nUnkept > 0) return;
        XmlElement& e = *r.m_open.back();
        const std::string part(s, static_cast<size_t>(len));
        e.strText += part;
        // Beside elements, escaped text stays text; CDATA is HTML as it is.
        if (r.m_nInText > 0) e.strMarkup += r.m_bInCdata ? part : EscapeMarkup(part);
    }

    static void XMLCALL StartCdata(void* data) { Self(data).m_bInCdata = true; }
    static void XMLCALL EndCdata(void* data) { Self(data).m_bInCdata = false; }

    // Nothing a DTD declares is ever expanded: entities that multiply or
    // reach for other files have no way in.
    static void XMLCALL Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int internalSubset)
    {
        if (internalSubset) Self(data).Stop("the file declares a DTD of its own, and DTDs are not read");
    }
    static void XMLCALL EntityDeclared(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                       const XML_Char*, const XML_Char*, const XML_Char*)
    {
        Self(data).Stop("the file declares a DTD of its own, and DTDs are not read");
    }

    // Names of open elements not in the tree, each ended by a NUL: a few
    // bytes each, however deep they go.
    void PushName(const char* name)
    {
        m_strNames += name;
        m_strNames += '\0';
    }
    void PopName()
    {
        m_strNames.pop_back();
        const size_t end = m_strNames.rfind('\0');
        m_strNames.resize(end == std::string::npos ? 0 : end + 1);
    }

    // The innermost open element's name, those not kept included.
    std::string OpenName() const
    {
        if (!m_strNames.empty()) {
            const size_t last = m_strNames.size() - 1;
            const size_t start = last == 0 ? std::string::npos : m_strNames.rfind('\0', last - 1);
            return m_strNames.substr(start == std::string::npos ? 0 : start + 1, last - (start == std::string::npos ? 0 : start + 1));
        }
        return m_open.empty() ? std::string() : m_open.back()->strName;
    }

    std::string Why(const std::string& text) const
    {
        const XML_Error code = XML_GetErrorCode(m_parser);
        if (code == XML_ERROR_ABORTED && !m_strStopped.empty()) return m_strStopped;
        const long at = XML_GetCurrentByteIndex(m_parser);
        const size_t pos = at < 0 ? text.size() : static_cast<size_t>(at);
        switch (code) {
        case XML_ERROR_TAG_MISMATCH: return "<" + OpenName() + "> is closed by another element";
        case XML_ERROR_NO_ELEMENTS:
            return m_open.empty() ? "an element was expected" : "<" + OpenName() + "> is not closed";
        case XML_ERROR_JUNK_AFTER_DOC_ELEMENT: return "text after the end of the document";
        case XML_ERROR_BAD_CHAR_REF: {
            const std::string ref = text.substr(pos, text.find(';', pos) - pos + 1);
            const unsigned long cp = ref.size() > 3 && (ref[2] == 'x' || ref[2] == 'X')
                                         ? std::strtoul(ref.c_str() + 3, nullptr, 16)
                                         : std::strtoul(ref.c_str() + 2, nullptr, 10);
            if (cp >= 0xD800 && cp <= 0xDFFF) return ref + " refers to a surrogate, which is no character";
            return ref + " refers to no character XML can hold";
        }
        case XML_ERROR_INVALID_TOKEN:
            // A byte above 127 that is no UTF-8 is the usual cause.
            for (size_t k = pos; k < text.size() && k < pos + 64 && text[k] != '\n'; ++k)
                if (static_cast<unsigned char>(text[k]) >= 0x80) {
                    std::string one, bad;
                    const size_t len = std::min<size_t>(4, text.size() - k);
                    if (!Cp1252::FromUtf8(text.substr(k, len), one, &bad) && bad.size() == 1 &&
                        static_cast<unsigned char>(bad[0]) >= 0x80)
                        return "a byte that is not UTF-8 (the file may be saved in another code page)";
                }
            [[fallthrough]];
        case XML_ERROR_SYNTAX:
            // Text where the document should start: another format, most often.
            if (!m_pRoot) return "an element was expected";
            break;
        default: break;
        }
        return XML_ErrorString(code);
    }

    XML_Parser m_parser;
    std::deque<XmlElement> m_store;
    std::vector<XmlElement*> m_open;
    static constexpr size_t kDeepest = 8;
    std::string m_strNames; // elements not in the tree, innermost last
    int m_nUnkept = 0;                       // open elements below the deepest kept
    const XmlElement* m_pRoot = nullptr;
    int m_nInText = 0; // 1 inside a <text>, more inside markup there
    bool m_bInCdata = false;
    std::string m_strStopped;
};

bool IsHtmlFormat(const XmlElement* e)
{
    // Moodle's own default for texts without a format is HTML.
    const std::string f = e ? e->Attribute("format") : std::string();
    return f.empty() || f == "html";
}

// The text of `part` in codes: HTML or plain as its format says. A text
// written as markup is HTML whatever its format; where only plain text
// goes, its characters are taken without the markup.
std::string TextIn(CQuestionReader& reader, const XmlElement* part, bool html)
{
    const XmlElement* t = part ? part->Child("text") : nullptr;
    if (!t) return reader.Plain(std::string());
    if (t->bMarkup && html) return reader.Html(t->strMarkup);
    return html && IsHtmlFormat(part) ? reader.Html(t->strText) : reader.Plain(t->strText);
}

std::string FormattedText(CQuestionReader& reader, const XmlElement& question, const std::string& child)
{
    return TextIn(reader, question.Child(child), true);
}

// A fraction that is no number ("nan", "inf", "") gives no credit.
double Fraction(const XmlElement* answer)
{
    const double f = std::strtod(answer->Attribute("fraction").c_str(), nullptr);
    return std::isfinite(f) ? f : 0;
}

// How a true/false answer reads: 1 true, 0 false, -1 neither.
int TruthOf(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return -1;
    const std::string word = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    if (SameNameIgnoringCase(word.c_str(), "true")) return 1;
    if (SameNameIgnoringCase(word.c_str(), "false")) return 0;
    return -1;
}

// Moodle's reading: an answer that says "true" or "false" (any case, blanks
// around) is that answer; otherwise the first is true and the second false.
// The answer with full credit is the right one.
bool ReadTrueFalse(CQuestionReader& reader, const std::vector<const XmlElement*>& answers, bool& isTrue)
{
    int truths[2] = {-1, -1};
    for (size_t i = 0; i < answers.size() && i < 2; ++i) {
        const XmlElement* t = answers[i]->Child("text");
        truths[i] = TruthOf(t ? t->strText : std::string());
    }
    const bool byPlace = answers.size() == 2 && (truths[0] < 0 || truths[1] < 0 || truths[0] == truths[1]);
    if (byPlace) {
        truths[0] = 1;
        truths[1] = 0;
        reader.Convert("its answers are not \"true\" and \"false\": the first is taken as true, the second as false");
    }
    for (size_t i = 0; i < answers.size() && i < 2; ++i)
        if (truths[i] >= 0 && Fraction(answers[i]) == 100) {
            isTrue = truths[i] == 1;
            return true;
        }
    return false;
}

// Pictures a Moodle file carries besides the text's own <img> tags.
bool HasFilePicture(const XmlElement& xq)
{
    const XmlElement* text = xq.Child("questiontext");
    if (text && text->Child("file")) return true;
    // Moodle 1.9 kept the picture beside the question.
    if (!xq.TextOf("image_base64").empty()) return true;
    const XmlElement* image = xq.Child("image");
    return image && image->strText.find_first_not_of(" \t\r\n") != std::string::npos;
}

void ReadQuestion(CQuestionReader& reader, const XmlElement& xq)
{
    const std::string type = xq.Attribute("type");
    reader.StartQuestion(xq.TextOf("name"));
    ExchangeQuestion q;
    q.strText = FormattedText(reader, xq, "questiontext");
    if (HasFilePicture(xq)) reader.DropPicture();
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
        q.strAnswer = TextIn(reader, best, false);
        for (const XmlElement* a : answers)
            if (a != best && Fraction(a) > 0) q.otherAnswers.push_back({TextIn(reader, a, false), true, Fraction(a)});
    } else if (type == "truefalse") {
        q.nKind = ExchangeKind::kTrueFalse;
        if (!ReadTrueFalse(reader, answers, q.bTrue))
            return reader.Skip("a true/false question without a correct answer");
    } else if (type == "multichoice") {
        q.nKind = ExchangeKind::kMultiChoice;
        for (const XmlElement* a : answers) q.choices.push_back({TextIn(reader, a, true), Fraction(a) > 0, Fraction(a)});
    } else if (type == "matching") {
        q.nKind = ExchangeKind::kMatching;
        for (const XmlElement* s : xq.Children("subquestion")) {
            const XmlElement* t = s->Child("text");
            // An empty sub-question is a distractor: an answer with no question.
            if (!t || t->strText.empty()) {
                q.distractors.push_back(TextIn(reader, s->Child("answer"), false));
                continue;
            }
            q.pairs.push_back({TextIn(reader, s, true), TextIn(reader, s->Child("answer"), false)});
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
    CXmlTreeReader parser;
    const XmlElement* root = parser.Parse(text, error);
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
