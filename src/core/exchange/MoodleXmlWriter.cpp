#include <string>

#include "core/common/Base64.h"
#include "core/common/Cp1252.h"
#include "core/exchange/ExchangeWriters.h"
#include "core/exchange/HtmlText.h"
#include "core/exchange/PictureName.h"

namespace {

// HTML inside CDATA; "]]>" cannot occur, as ">" is written as an entity.
std::string HtmlText(const std::string& html) { return "<text><![CDATA[" + html + "]]></text>"; }
std::string PlainText(const std::string& utf8) { return "<text>" + EscapeMarkup(utf8) + "</text>"; }

// An HTML part; left out when it is empty.
void HtmlPart(std::string& out, const char* tag, const std::string& codes, const char* indent = "    ")
{
    const std::string html = CodesToHtml(codes);
    if (html.empty()) return;
    out += std::string(indent) + "<" + tag + " format=\"html\">" + HtmlText(html) + "</" + tag + ">\n";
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

// The question text, the picture above it when it can be embedded.
std::string QuestionText(const ExchangeQuestion& q, ExchangeReport& report, const PngLoader& loadPng)
{
    std::string html = CodesToHtml(q.strText);
    if (q.strPicture.empty()) return HtmlText(html);
    const std::string label = CodesToPlain(q.strName) + ": the picture " + Cp1252::ToUtf8(q.strPicture);
    std::string png, reason;
    if (!loadPng) {
        report.converted.push_back(label + " is left out");
        return HtmlText(html);
    }
    if (!loadPng(q.strPicture, png, reason)) {
        report.skipped.push_back(label + " is left out: " + reason);
        return HtmlText(html);
    }
    const std::string name = PngName(q.strPicture);
    report.converted.push_back(label + " is embedded as " + name);
    html = "<p><img src=\"@@PLUGINFILE@@/" + name + "\" alt=\"" + name + "\"></p>" + html;
    return HtmlText(html) + "\n      <file name=\"" + name + "\" path=\"/\" encoding=\"base64\">" +
           EncodeBase64(png) + "</file>\n    ";
}

void WriteQuestion(std::string& out, const ExchangeQuestion& q, ExchangeReport& report, const PngLoader& loadPng)
{
    out += std::string("  <question type=\"") + TypeOf(q.nKind) + "\">\n";
    out += "    <name>" + PlainText(CodesToPlain(q.strName)) + "</name>\n";
    // Moodle needs the question text element even when it is empty.
    out += "    <questiontext format=\"html\">" + QuestionText(q, report, loadPng) + "</questiontext>\n";
    out += "    <defaultgrade>1</defaultgrade>\n";
    switch (q.nKind) {
    case ExchangeKind::kEssay:
        out += "    <responseformat>editor</responseformat>\n";
        out += "    <responserequired>1</responserequired>\n";
        out += "    <responsefieldlines>15</responsefieldlines>\n";
        out += "    <attachments>0</attachments>\n";
        HtmlPart(out, "graderinfo", q.strAnswer);
        break;
    case ExchangeKind::kShortAnswer:
        out += "    <usecase>0</usecase>\n";
        out += "    <answer fraction=\"100\" format=\"moodle_auto_format\">" + PlainText(CodesToPlain(q.strAnswer)) +
               "</answer>\n";
        break;
    case ExchangeKind::kMultiChoice:
        out += "    <single>true</single>\n";
        out += "    <shuffleanswers>true</shuffleanswers>\n";
        out += "    <answernumbering>ABCD</answernumbering>\n";
        for (const ExchangeChoice& c : q.choices)
            out += std::string("    <answer fraction=\"") + (c.bCorrect ? "100" : "0") + "\" format=\"html\">" +
                   HtmlText(CodesToHtml(c.strText)) + "</answer>\n";
        break;
    case ExchangeKind::kTrueFalse:
        out += std::string("    <answer fraction=\"") + (q.bTrue ? "100" : "0") +
               "\" format=\"moodle_auto_format\"><text>true</text></answer>\n";
        out += std::string("    <answer fraction=\"") + (q.bTrue ? "0" : "100") +
               "\" format=\"moodle_auto_format\"><text>false</text></answer>\n";
        break;
    case ExchangeKind::kMatching:
        out += "    <shuffleanswers>true</shuffleanswers>\n";
        for (const ExchangePair& p : q.pairs)
            out += "    <subquestion format=\"html\">" + HtmlText(CodesToHtml(p.strLeft)) + "<answer>" +
                   PlainText(CodesToPlain(p.strRight)) + "</answer></subquestion>\n";
        break;
    }
    out += "  </question>\n";
}

} // namespace

std::string WriteMoodleXml(const std::vector<ExchangeCategory>& categories, ExchangeReport& report,
                           const PngLoader& loadPng)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    for (const ExchangeCategory& category : categories) {
        out += "  <question type=\"category\">\n    <category>" + PlainText(CategoryPath(category)) +
               "</category>\n  </question>\n";
        for (const ExchangeQuestion& q : category.questions) {
            WriteQuestion(out, q, report, loadPng);
            ++report.nDone;
        }
    }
    out += "</quiz>\n";
    return out;
}
