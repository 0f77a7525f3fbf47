#include "core/exchange/QtiWriter.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

#include "core/common/Cp1252.h"
#include "core/common/FileUtil.h"
#include "core/exchange/HtmlText.h"
#include "core/exchange/PictureName.h"

namespace {

const char kImageFolder[] = "images/";
// The token Canvas (and the Common Cartridge it follows) reads as the
// package's root in links from a question's HTML.
const char kFileBase[] = "$IMS-CC-FILEBASE$/";

std::string Esc(const std::string& utf8) { return EscapeMarkup(utf8); }

std::string Field(const char* label, const std::string& entry)
{
    return std::string("            <qtimetadatafield><fieldlabel>") + label + "</fieldlabel><fieldentry>" + entry +
           "</fieldentry></qtimetadatafield>\n";
}

// A text inside presentation or feedback; `html` and plain text are both
// escaped once more for the XML around them.
std::string Material(const std::string& text, bool html, const char* indent)
{
    return std::string(indent) + "<material><mattext texttype=\"" + (html ? "text/html" : "text/plain") + "\">" +
           Esc(text) + "</mattext></material>\n";
}

const char* TypeOf(ExchangeKind kind)
{
    switch (kind) {
    case ExchangeKind::kEssay: return "essay_question";
    case ExchangeKind::kShortAnswer: return "short_answer_question";
    case ExchangeKind::kMultiChoice: return "multiple_choice_question";
    case ExchangeKind::kTrueFalse: return "true_false_question";
    case ExchangeKind::kMatching: return "matching_question";
    }
    return "";
}

// Full marks when the response is `value`.
std::string RightWhen(const std::string& respident, const std::string& value)
{
    return "          <respcondition continue=\"No\">\n"
           "            <conditionvar><varequal respident=\"" +
           respident + "\">" + Esc(value) +
           "</varequal></conditionvar>\n"
           "            <setvar action=\"Set\" varname=\"SCORE\">100</setvar>\n"
           "          </respcondition>\n";
}

// One choice of a response_lid.
std::string Label(const std::string& ident, const std::string& text, bool html)
{
    return "              <response_label ident=\"" + ident + "\">\n" + Material(text, html, "                ") +
           "              </response_label>\n";
}

// 64-bit FNV-1a over every text of the test: identifiers that keep two
// tests apart on a platform that matches imports by identifier, and stay
// the same when the same test is exported again.
class CHash {
public:
    void Add(const std::string& text)
    {
        for (unsigned char c : text) m_value = (m_value ^ c) * 1099511628211ULL;
        m_value = (m_value ^ 0xFF) * 1099511628211ULL; // keeps "ab","c" apart from "a","bc"
    }
    std::string Hex() const
    {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(m_value));
        return buf;
    }

private:
    uint64_t m_value = 14695981039346656037ULL;
};

std::string TestIdent(const std::string& title, const std::vector<ExchangeCategory>& categories)
{
    CHash hash;
    hash.Add(title);
    for (const ExchangeCategory& c : categories) {
        hash.Add(c.strSection);
        for (const ExchangeQuestion& q : c.questions) {
            for (const std::string* s : {&q.strName, &q.strText, &q.strPicture, &q.strAnswer}) hash.Add(*s);
            for (const ExchangeChoice& choice : q.choices) hash.Add(choice.strText + (choice.bCorrect ? "+" : "-"));
            for (const ExchangePair& p : q.pairs) hash.Add(p.strLeft + "\n" + p.strRight);
            hash.Add(q.bTrue ? "T" : "F");
        }
    }
    return "test_" + hash.Hex();
}

class CQtiWriter {
public:
    CQtiWriter(const std::string& ident, ExchangeReport& report, const PngLoader& loadPng)
        : m_strIdent(ident), m_report(report), m_loadPng(loadPng)
    {
    }

    void WriteItem(const ExchangeQuestion& q);

    std::string m_items;
    std::vector<ZipEntry> m_pictures; // in the order first shown

private:
    std::string NextIdent() { return std::to_string(++m_nLastIdent); }
    std::string QuestionHtml(const ExchangeQuestion& q);
    std::string PicturePath(const ExchangeQuestion& q);
    std::string Choices(const ExchangeQuestion& q, std::string& conditions);
    std::string Matching(const ExchangeQuestion& q, std::string& conditions);

    std::string m_strIdent;
    ExchangeReport& m_report;
    const PngLoader& m_loadPng;
    int m_nItems = 0;
    int m_nLastIdent = 0;
    std::map<std::string, std::string> m_pictureByReference; // reference -> path in the package
    std::set<std::string> m_pictureNames; // upper case
};

// The picture's path in the package, added the first time it is shown; ""
// when it is left out.
std::string CQtiWriter::PicturePath(const ExchangeQuestion& q)
{
    const auto known = m_pictureByReference.find(q.strPicture);
    if (known != m_pictureByReference.end()) return known->second;
    const std::string label = Cp1252::ToUtf8(q.strName) + ": the picture " + Cp1252::ToUtf8(q.strPicture);
    std::string png, reason;
    if (!m_loadPng) {
        m_report.converted.push_back(label + " is left out");
        return "";
    }
    if (!m_loadPng(q.strPicture, png, reason)) {
        m_report.skipped.push_back(label + " is left out: " + reason);
        return "";
    }
    // Two pictures of one name from different folders both travel, also
    // where names differ only in case (an unzip on Windows or macOS).
    const std::string first = PngName(q.strPicture);
    std::string name = first;
    for (int n = 2; m_pictureNames.count(FileUtil::ToUpperAscii(name)); ++n)
        name = first.substr(0, first.size() - 4) + "-" + std::to_string(n) + ".png";
    m_pictureNames.insert(FileUtil::ToUpperAscii(name));
    const std::string path = kImageFolder + name;
    m_pictureByReference[q.strPicture] = path;
    m_pictures.push_back({path, std::move(png)});
    m_report.converted.push_back(label + " is packaged as " + path);
    return path;
}

// The question text as HTML, its picture above it.
std::string CQtiWriter::QuestionHtml(const ExchangeQuestion& q)
{
    const std::string html = CodesToHtml(q.strText);
    if (q.strPicture.empty()) return html;
    const std::string path = PicturePath(q);
    if (path.empty()) return html;
    const std::string name = path.substr(sizeof kImageFolder - 1);
    return "<p><img src=\"" + std::string(kFileBase) + path + "\" alt=\"" + name + "\"></p>" + html;
}

std::string CQtiWriter::Choices(const ExchangeQuestion& q, std::string& conditions)
{
    std::string out = "          <response_lid ident=\"response1\" rcardinality=\"Single\">\n"
                      "            <render_choice>\n";
    auto add = [&](const std::string& text, bool html, bool right) {
        const std::string ident = NextIdent();
        out += Label(ident, text, html);
        if (right) conditions += RightWhen("response1", ident);
    };
    if (q.nKind == ExchangeKind::kTrueFalse) {
        add("True", false, q.bTrue);
        add("False", false, !q.bTrue);
    } else {
        for (const ExchangeChoice& c : q.choices) add(CodesToHtml(c.strText), true, c.bCorrect);
    }
    return out + "            </render_choice>\n          </response_lid>\n";
}

// One response_lid per item, each offering every answer once; each right
// match earns its share of the marks.
std::string CQtiWriter::Matching(const ExchangeQuestion& q, std::string& conditions)
{
    std::map<std::string, std::string> answerIdents; // plain text -> ident
    std::vector<std::string> rightIdents;             // per pair
    std::string labels;
    for (const ExchangePair& p : q.pairs) {
        const std::string text = CodesToPlain(p.strRight);
        auto known = answerIdents.find(text);
        if (known == answerIdents.end()) {
            known = answerIdents.emplace(text, NextIdent()).first;
            labels += Label(known->second, text, false);
        }
        rightIdents.push_back(known->second);
    }
    char share[32];
    std::snprintf(share, sizeof share, "%.2f", 100.0 / static_cast<double>(q.pairs.size()));
    std::string out;
    bool formatted = false;
    for (size_t i = 0; i < q.pairs.size(); ++i) {
        const std::string left = CodesToPlain(q.pairs[i].strLeft);
        formatted = formatted || CodesToHtml(q.pairs[i].strLeft) != Esc(left);
        const std::string respident = "response_" + NextIdent();
        out += "          <response_lid ident=\"" + respident + "\">\n" + Material(left, false, "            ") +
               "            <render_choice>\n" + labels + "            </render_choice>\n          </response_lid>\n";
        conditions += "          <respcondition>\n"
                      "            <conditionvar><varequal respident=\"" +
                      respident + "\">" + rightIdents[i] +
                      "</varequal></conditionvar>\n"
                      "            <setvar action=\"Add\" varname=\"SCORE\">" +
                      share + "</setvar>\n          </respcondition>\n";
    }
    if (formatted)
        m_report.converted.push_back(Cp1252::ToUtf8(q.strName) +
                                     ": matching items are plain text; their formatting is left out");
    return out;
}

void CQtiWriter::WriteItem(const ExchangeQuestion& q)
{
    const bool matching = q.nKind == ExchangeKind::kMatching;
    m_items += "      <item ident=\"" + m_strIdent + "_" + std::to_string(++m_nItems) + "\" title=\"" +
               Esc(Cp1252::ToUtf8(q.strName)) + "\">\n" +
               "        <itemmetadata>\n          <qtimetadata>\n" + Field("question_type", TypeOf(q.nKind)) +
               // A matching exercise counts one mark per item, as on paper.
               Field("points_possible", std::to_string(matching ? q.pairs.size() : 1)) +
               "          </qtimetadata>\n        </itemmetadata>\n" + "        <presentation>\n" +
               Material(QuestionHtml(q), true, "          ");
    std::string conditions, feedback;
    switch (q.nKind) {
    case ExchangeKind::kMultiChoice:
    case ExchangeKind::kTrueFalse: m_items += Choices(q, conditions); break;
    case ExchangeKind::kMatching: m_items += Matching(q, conditions); break;
    case ExchangeKind::kShortAnswer:
    case ExchangeKind::kEssay:
        m_items += "          <response_str ident=\"response1\" rcardinality=\"Single\">\n"
                   "            <render_fib><response_label ident=\"answer1\" rshuffle=\"No\"/></render_fib>\n"
                   "          </response_str>\n";
        if (q.nKind == ExchangeKind::kShortAnswer) {
            conditions = RightWhen("response1", CodesToPlain(q.strAnswer));
        } else if (!CodesToHtml(q.strAnswer).empty()) {
            // An essay is marked by hand; its answer is the feedback every
            // student sees once it is answered.
            conditions = "          <respcondition continue=\"Yes\">\n"
                         "            <conditionvar><other/></conditionvar>\n"
                         "            <displayfeedback feedbacktype=\"Response\" linkrefid=\"general_fb\"/>\n"
                         "          </respcondition>\n";
            feedback = "        <itemfeedback ident=\"general_fb\">\n          <flow_mat>\n" +
                       Material(CodesToHtml(q.strAnswer), true, "            ") +
                       "          </flow_mat>\n        </itemfeedback>\n";
        }
        break;
    }
    m_items += "        </presentation>\n        <resprocessing>\n"
               "          <outcomes>"
               "<decvar maxvalue=\"100\" minvalue=\"0\" varname=\"SCORE\" vartype=\"Decimal\"/></outcomes>\n" +
               conditions + "        </resprocessing>\n" + feedback + "      </item>\n";
    ++m_report.nDone;
}

std::string Manifest(const std::string& ident, const std::string& title, const std::vector<ZipEntry>& pictures)
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest identifier=\"" + ident + "_manifest\" xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\" "
        "xmlns:imsmd=\"http://www.imsglobal.org/xsd/imsmd_v1p2\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imscp_v1p1 http://www.imsglobal.org/xsd/imscp_v1p1.xsd "
        "http://www.imsglobal.org/xsd/imsmd_v1p2 http://www.imsglobal.org/xsd/imsmd_v1p2p2.xsd\">\n"
        "  <metadata>\n    <schema>IMS Content</schema>\n    <schemaversion>1.1.3</schemaversion>\n"
        "    <imsmd:lom><imsmd:general><imsmd:title><imsmd:langstring>" + Esc(title) +
        "</imsmd:langstring></imsmd:title></imsmd:general></imsmd:lom>\n  </metadata>\n"
        "  <organizations/>\n  <resources>\n"
        "    <resource identifier=\"" + ident + "\" type=\"imsqti_xmlv1p2\" href=\"" + ident + "/" + ident + ".xml\">\n"
        "      <file href=\"" + ident + "/" + ident + ".xml\"/>\n";
    for (size_t i = 0; i < pictures.size(); ++i)
        out += "      <dependency identifierref=\"" + ident + "_picture" + std::to_string(i + 1) + "\"/>\n";
    out += "    </resource>\n";
    for (size_t i = 0; i < pictures.size(); ++i)
        out += "    <resource identifier=\"" + ident + "_picture" + std::to_string(i + 1) +
               "\" type=\"webcontent\" href=\"" + pictures[i].strPath + "\">\n      <file href=\"" +
               pictures[i].strPath + "\"/>\n    </resource>\n";
    return out + "  </resources>\n</manifest>\n";
}

} // namespace

std::vector<ZipEntry> WriteQtiPackage(const std::string& title, const std::vector<ExchangeCategory>& categories,
                                      ExchangeReport& report, const PngLoader& loadPng)
{
    const std::string ident = TestIdent(title, categories);
    const std::string plainTitle = CodesToPlain(title);
    CQtiWriter writer(ident, report, loadPng);
    for (const ExchangeCategory& category : categories)
        for (const ExchangeQuestion& q : category.questions) writer.WriteItem(q);
    std::string assessment =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<questestinterop xmlns=\"http://www.imsglobal.org/xsd/ims_qtiasiv1p2\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.imsglobal.org/xsd/ims_qtiasiv1p2 "
        "http://www.imsglobal.org/xsd/ims_qtiasiv1p2p1.xsd\">\n"
        "  <assessment ident=\"" + ident + "\" title=\"" + Esc(plainTitle) + "\">\n"
        "    <section ident=\"root_section\">\n" + writer.m_items +
        "    </section>\n  </assessment>\n</questestinterop>\n";
    std::vector<ZipEntry> files;
    files.push_back({"imsmanifest.xml", Manifest(ident, plainTitle, writer.m_pictures)});
    files.push_back({ident + "/" + ident + ".xml", std::move(assessment)});
    for (ZipEntry& picture : writer.m_pictures) files.push_back(std::move(picture));
    return files;
}
