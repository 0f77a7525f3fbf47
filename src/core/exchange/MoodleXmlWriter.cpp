#include <cctype>
#include <map>
#include <string>

#include "core/common/Base64.h"
#include "core/common/Cp1252.h"
#include "core/exchange/ExchangeWriters.h"
#include "core/exchange/HtmlText.h"
#include "core/exchange/PictureName.h"

namespace {

// Without the characters XML 1.0 cannot hold: a vertical tab or a carriage
// return becomes `lineBreak`, the other controls go. `changed` is set when
// anything went.
std::string XmlChars(const std::string& utf8, const char* lineBreak, bool& changed)
{
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') {
            out += c;
            continue;
        }
        changed = true;
        if (c == '\v' || c == '\r') out += lineBreak;
    }
    return out;
}

const char* TypeOf(ExchangeKind kind)
{
    switch (kind) {
    case ExchangeKind::kEssay: return "essay";
    case ExchangeKind::kShortAnswer: return "shortanswer";
    case ExchangeKind::kMultiChoice: return "multichoice";
    case ExchangeKind::kTrueFalse: return "truefalse";
    case ExchangeKind::kMatching: return "matching";
    }
    return "";
}

// Writes the file piece by piece to the sink; each picture file is read and
// encoded once, however many questions show it.
class CMoodleXmlWriter {
public:
    CMoodleXmlWriter(ExchangeReport& report, const PngLoader& loadPng, const XmlSink& sink)
        : m_report(report), m_loadPng(loadPng), m_sink(sink)
    {
    }

    void Write(const std::vector<ExchangeCategory>& categories)
    {
        Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n");
        for (const ExchangeCategory& category : categories) {
            m_bChanged = false;
            Put("  <question type=\"category\">\n    <category>" + PlainText(CategoryPath(category)) +
                "</category>\n  </question>\n");
            if (m_bChanged)
                m_report.converted.push_back("section " + Cp1252::ToUtf8(category.strSection) +
                                             ": control characters XML cannot hold are left out of its path");
            for (const ExchangeQuestion& q : category.questions) {
                WriteQuestion(q);
                ++m_report.nDone;
            }
        }
        Put("</quiz>\n");
        Flush();
    }

private:
    void Put(const std::string& text)
    {
        m_buffer += text;
        if (m_buffer.size() >= (1 << 16)) Flush();
    }
    void Flush()
    {
        if (m_bSinkOk && !m_buffer.empty()) m_bSinkOk = m_sink(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    // HTML inside CDATA; "]]>" cannot occur, as ">" is written as an entity.
    std::string HtmlText(const std::string& html)
    {
        return "<text><![CDATA[" + XmlChars(html, "<br>", m_bChanged) + "]]></text>";
    }
    std::string PlainText(const std::string& utf8)
    {
        return "<text>" + EscapeMarkup(XmlChars(utf8, " ", m_bChanged)) + "</text>";
    }
    std::string Html(const std::string& codes) { return HtmlText(CodesToHtml(codes)); }
    std::string Plain(const std::string& codes) { return PlainText(CodesToPlain(codes)); }

    // An HTML part; left out when it is empty.
    void HtmlPart(const char* tag, const std::string& codes)
    {
        const std::string html = CodesToHtml(codes);
        if (html.empty()) return;
        Put(std::string("    <") + tag + " format=\"html\">" + HtmlText(html) + "</" + tag + ">\n");
    }

    struct Picture {
        bool bOk = false;
        std::string strReason; // why it could not be read
        std::string strBase64;
    };
    const Picture& PictureOf(const std::string& path)
    {
        const auto found = m_pictures.find(path);
        if (found != m_pictures.end()) return found->second;
        Picture& p = m_pictures[path];
        std::string png;
        p.bOk = m_loadPng(path, png, p.strReason);
        if (p.bOk) p.strBase64 = EncodeBase64(png);
        return p;
    }

    // The question text, the picture above it when it can be embedded.
    void QuestionText(const ExchangeQuestion& q, const std::string& label)
    {
        std::string html = CodesToHtml(q.strText);
        if (q.strPicture.empty()) return Put(HtmlText(html));
        const std::string note = label + ": the picture " + Cp1252::ToUtf8(q.strPicture);
        if (!m_loadPng) {
            m_report.converted.push_back(note + " is left out");
            return Put(HtmlText(html));
        }
        const Picture& picture = PictureOf(q.strPicture);
        if (!picture.bOk) {
            m_report.skipped.push_back(note + " is left out: " + picture.strReason);
            return Put(HtmlText(html));
        }
        const std::string name = PngName(q.strPicture);
        m_report.converted.push_back(note + " is embedded as " + name);
        html = "<p><img src=\"@@PLUGINFILE@@/" + name + "\" alt=\"" + name + "\"></p>" + html;
        Put(HtmlText(html) + "\n      <file name=\"" + name + "\" path=\"/\" encoding=\"base64\">");
        Put(picture.strBase64);
        Put("</file>\n    ");
    }

    void WriteQuestion(const ExchangeQuestion& q)
    {
        m_bChanged = false;
        bool labelChanged = false;
        const std::string label = XmlChars(Cp1252::ToUtf8(q.strName), " ", labelChanged);
        Put(std::string("  <question type=\"") + TypeOf(q.nKind) + "\">\n");
        Put("    <name>" + PlainText(Cp1252::ToUtf8(q.strName)) + "</name>\n");
        // Moodle needs the question text element even when it is empty.
        Put("    <questiontext format=\"html\">");
        QuestionText(q, label);
        Put("</questiontext>\n    <defaultgrade>1</defaultgrade>\n");
        switch (q.nKind) {
        case ExchangeKind::kEssay:
            Put("    <responseformat>editor</responseformat>\n"
                "    <responserequired>1</responserequired>\n"
                "    <responsefieldlines>15</responsefieldlines>\n"
                "    <attachments>0</attachments>\n");
            HtmlPart("graderinfo", q.strAnswer);
            break;
        case ExchangeKind::kShortAnswer:
            Put("    <usecase>0</usecase>\n");
            Put("    <answer fraction=\"100\" format=\"moodle_auto_format\">" + Plain(q.strAnswer) + "</answer>\n");
            break;
        case ExchangeKind::kMultiChoice:
            Put("    <single>true</single>\n"
                "    <shuffleanswers>true</shuffleanswers>\n"
                "    <answernumbering>ABCD</answernumbering>\n");
            for (const ExchangeChoice& c : q.choices)
                Put(std::string("    <answer fraction=\"") + (c.bCorrect ? "100" : "0") + "\" format=\"html\">" +
                    Html(c.strText) + "</answer>\n");
            break;
        case ExchangeKind::kTrueFalse:
            Put(std::string("    <answer fraction=\"") + (q.bTrue ? "100" : "0") +
                "\" format=\"moodle_auto_format\"><text>true</text></answer>\n");
            Put(std::string("    <answer fraction=\"") + (q.bTrue ? "0" : "100") +
                "\" format=\"moodle_auto_format\"><text>false</text></answer>\n");
            break;
        case ExchangeKind::kMatching:
            Put("    <shuffleanswers>true</shuffleanswers>\n");
            for (const ExchangePair& p : q.pairs) {
                // Moodle takes an item without text for an extra answer.
                if (CodesToHtml(p.strLeft).empty())
                    m_report.converted.push_back(label + ": an item without text, its answer \"" +
                                                 CodesToPlain(p.strRight) + "\" is an extra answer there");
                Put("    <subquestion format=\"html\">" + Html(p.strLeft) + "<answer>" + Plain(p.strRight) +
                    "</answer></subquestion>\n");
            }
            break;
        }
        Put("  </question>\n");
        if (m_bChanged)
            m_report.converted.push_back(label + ": control characters XML cannot hold are left out (a vertical "
                                                 "tab or carriage return becomes a line break)");
    }

    ExchangeReport& m_report;
    const PngLoader& m_loadPng;
    const XmlSink& m_sink;
    std::map<std::string, Picture> m_pictures;
    std::string m_buffer;
    bool m_bSinkOk = true;
    bool m_bChanged = false; // the current question lost a character XML cannot hold
};

} // namespace

void WriteMoodleXml(const std::vector<ExchangeCategory>& categories, ExchangeReport& report, const PngLoader& loadPng,
                    const XmlSink& sink)
{
    CMoodleXmlWriter(report, loadPng, sink).Write(categories);
}

std::string WriteMoodleXml(const std::vector<ExchangeCategory>& categories, ExchangeReport& report,
                           const PngLoader& loadPng)
{
    std::string out;
    WriteMoodleXml(categories, report, loadPng, [&out](const char* data, size_t size) {
        out.append(data, size);
        return true;
    });
    return out;
}
