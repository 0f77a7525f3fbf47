// The QTI package export, read back the way the dialect's documentation
// describes it: the manifest names the assessment, each item says its
// question type, and the right answers are where the response processing
// gives full marks.
#include <gtest/gtest.h>
#include <zip.h>

#include <cctype>
#include <filesystem>
#include <map>

#include "core/common/CSafeFileWriter.h"
#include "BmpFixture.h"
#include "ExchangeFixture.h"
#include "RecordingPrompter.h"
#include "core/exchange/HtmlText.h"
#include "core/exchange/QtiWriter.h"
#include "core/exchange/TestExport.h"
#include "core/pictures/PngWriter.h"

namespace {

// ---- a small XML reader: elements, attributes, text and the five entities
struct XmlNode {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::vector<XmlNode> children;
    // Direct text only: the runs before, between and after the children are joined, and text
    // inside a child stays with that child.
    std::string text;

    // A missing attribute reads as an empty string, so callers can't tell it from one that is
    // present but empty.
    std::string Attr(const std::string& key) const
    {
        const auto it = attrs.find(key);
        return it == attrs.end() ? "" : it->second;
    }
    // Looks at direct children only. The pointers lead into this node's own vector, so they last
    // only as long as the node stays alive and its children are not changed.
    std::vector<const XmlNode*> All(const std::string& tag) const
    {
        std::vector<const XmlNode*> out;
        for (const XmlNode& c : children)
            if (c.name == tag) out.push_back(&c);
        return out;
    }
    // The first element down a path of tags ("a/b/c"), or null.
    const XmlNode* Find(const std::string& path) const
    {
        // With no slash left, substr(0, npos) is the whole path and the matching child itself is
        // returned. The first child with the right tag is final: if two "a" elements exist and
        // only the second holds "b", Find("a/b") is null.
        const size_t slash = path.find('/');
        for (const XmlNode& c : children)
            if (c.name == path.substr(0, slash))
                return slash == std::string::npos ? &c : c.Find(path.substr(slash + 1));
        return nullptr;
    }
    // Every element of that tag at any depth, in document order.
    void Collect(const std::string& tag, std::vector<const XmlNode*>& out) const
    {
        // A parent is added before its descendants, which gives document order. This node itself
        // is not tested, and out is appended to rather than cleared.
        for (const XmlNode& c : children) {
            if (c.name == tag) out.push_back(&c);
            c.Collect(tag, out);
        }
    }
};

class CXmlParser {
public:
    // The parser keeps a reference to the text, not a copy, so the string must outlive it.
    explicit CXmlParser(const std::string& text) : m_s(text) {}

    // False when the text is not one well-nested element.
    bool Parse(XmlNode& root)
    {
        // An XML declaration is stepped over unread, since Element expects to start on the root's
        // opening bracket.
        if (m_s.compare(0, 5, "<?xml") == 0) m_i = m_s.find("?>") + 2;
        Skip();
        // The comma operator skips trailing white space before the position is compared with the
        // end, so a final newline is accepted but a second root element is not.
        return Element(root) && (Skip(), m_i == m_s.size());
    }

private:
    void Skip()
    {
        while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i]))) ++m_i;
    }
    // Reads tag names and attribute keys alike. It stops on the delimiter without consuming it,
    // and the caller checks which one it is.
    std::string Name()
    {
        const size_t start = m_i;
        while (m_i < m_s.size() && !std::isspace(static_cast<unsigned char>(m_s[m_i])) && m_s[m_i] != '>' &&
               m_s[m_i] != '/' && m_s[m_i] != '=')
            ++m_i;
        return m_s.substr(start, m_i - start);
    }
    // Turns "a &lt; b" into "a < b": the ampersand is at 2 and the semicolon at 5, so the entity
    // is "lt" and reading goes on at 6. Output is not decoded again, so "&amp;lt;" becomes "&lt;".
    static std::string Decode(const std::string& raw)
    {
        std::string out;
        for (size_t i = 0; i < raw.size();) {
            if (raw[i] != '&') {
                out += raw[i++];
                continue;
            }
            const size_t semi = raw.find(';', i);
            const std::string entity = raw.substr(i + 1, semi - i - 1);
            static const std::map<std::string, std::string> kNamed = {
                {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}};
            const auto it = kNamed.find(entity);
            // An entity outside the five, numeric ones included, becomes "?" and so shows up as a
            // mismatch in the comparison that follows.
            out += it == kNamed.end() ? "?" : it->second;
            i = semi + 1;
        }
        return out;
    }
    // Recursive descent. On entry m_i is on the opening bracket; on success it is just past the
    // element's end. On failure the node keeps whatever was read so far. Comments and CDATA have
    // no branch of their own.
    bool Element(XmlNode& node)
    {
        if (m_s[m_i] != '<') return false;
        ++m_i;
        node.name = Name();
        for (;;) {
            Skip();
            // A self-closing element ends here with no text and no children, and no closing tag is
            // looked for.
            if (m_s.compare(m_i, 2, "/>") == 0) {
                m_i += 2;
                return true;
            }
            if (m_s[m_i] == '>') break;
            const std::string key = Name();
            // The key must be followed at once by an equals sign and a double quote; single quotes
            // or spaces around the sign fail the parse.
            if (m_s.compare(m_i, 2, "=\"") != 0) return false;
            const size_t end = m_s.find('"', m_i + 2);
            if (end == std::string::npos) return false;
            node.attrs[key] = Decode(m_s.substr(m_i + 2, end - m_i - 2));
            m_i = end + 1;
        }
        ++m_i;
        for (;;) {
            const size_t lt = m_s.find('<', m_i);
            if (lt == std::string::npos) return false;
            // Decoding happens after the next bracket has been found in the raw text, so an
            // escaped "&lt;" is never taken for the start of a tag.
            node.text += Decode(m_s.substr(m_i, lt - m_i));
            m_i = lt;
            if (m_s.compare(m_i, 2, "</") == 0) {
                m_i += 2;
                // Name() both reads the closing tag and moves past it. A different name means bad
                // nesting, and white space before the final bracket is refused too.
                if (Name() != node.name || m_s[m_i] != '>') return false;
                ++m_i;
                return true;
            }
            node.children.emplace_back();
            // The child is filled in place. The reference stays good during the recursion because
            // deeper calls only grow the child's own vector, not this one.
            if (!Element(node.children.back())) return false;
        }
    }

    const std::string& m_s;
    size_t m_i = 0;
};

XmlNode ParseXml(const std::string& text)
{
    XmlNode root;
    // A failed parse records a test failure with the start of the text, but the partly built tree
    // is still returned.
    EXPECT_TRUE(CXmlParser(text).Parse(root)) << text.substr(0, 200);
    return root;
}

// ---- the zip, through libzip: every entry in archive order
std::vector<ZipEntry> ReadZip(const std::string& path)
{
    std::vector<ZipEntry> entries;
    int error = 0;
    // ZIP_CHECKCONS makes libzip run stricter consistency checks on opening, so an archive with
    // inconsistent headers fails here.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(archive, nullptr) << "libzip error " << error;
    // EXPECT_NE does not leave the function, and gtest's ASSERT macros can't be used in one that
    // returns a value, so the null archive needs its own return.
    if (!archive) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        // The name is copied while the archive is still open, and the byte string is given its
        // full size first because zip_fread writes straight into it.
        ZipEntry entry{st.name, std::string(st.size, '\0')};
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        // A read error gives -1 and a truncated entry gives a smaller count; both fail the
        // comparison with the size in the directory.
        EXPECT_EQ(zip_fread(file, &entry.bytes[0], st.size), static_cast<zip_int64_t>(st.size));
        zip_fclose(file);
        entries.push_back(std::move(entry));
    }
    zip_close(archive);
    return entries;
}

// ---- the QTI reader
struct ReadChoice {
    std::string text;
    bool right = false;
    bool operator==(const ReadChoice& o) const { return text == o.text && right == o.right; }
};
struct ReadPair {
    std::string left, right;
    bool operator==(const ReadPair& o) const { return left == o.left && right == o.right; }
};
// One shape for all question types: ReadItem fills only the fields its type uses, and the rest
// stay empty. Points are kept as text, so "1" and "1.0" would count as different.
struct ReadQuestion {
    std::string type, title, points, html;
    std::vector<ReadChoice> choices; // multiple choice, true/false
    std::string answer;              // short answer; essay: the feedback
    std::vector<ReadPair> pairs;     // matching
    bool operator==(const ReadQuestion& o) const
    {
        return type == o.type && title == o.title && points == o.points && html == o.html && choices == o.choices &&
               answer == o.answer && pairs == o.pairs;
    }
};
// Lets gtest print a readable question when a comparison fails; right choices are marked "=" and
// wrong ones "~".
std::ostream& operator<<(std::ostream& os, const ReadQuestion& q)
{
    os << q.type << " | " << q.title << " | " << q.points << " | " << q.html << " | answer " << q.answer;
    for (const auto& c : q.choices) os << " | " << (c.right ? "=" : "~") << c.text;
    for (const auto& p : q.pairs) os << " | " << p.left << " -> " << p.right;
    return os;
}

struct ReadPackage {
    std::string title;
    std::vector<std::string> webFiles; // the manifest's webcontent files
    std::vector<ReadQuestion> questions;
};

std::string Mattext(const XmlNode* parent)
{
    const XmlNode* t = parent ? parent->Find("material/mattext") : nullptr;
    return t ? t->text : "<none>";
}

// What a response earns its marks with: respident -> the value compared.
std::map<std::string, std::vector<std::string>> MarkedValues(const XmlNode& item)
{
    // Only conditions that set SCORE above zero count, so one that merely shows feedback adds
    // nothing. Values for the same respident are gathered in document order.
    std::map<std::string, std::vector<std::string>> out;
    std::vector<const XmlNode*> conditions;
    item.Collect("respcondition", conditions);
    for (const XmlNode* c : conditions) {
        const XmlNode* set = c->Find("setvar");
        const XmlNode* eq = c->Find("conditionvar/varequal");
        if (set && eq && set->Attr("varname") == "SCORE" && std::stod(set->text) > 0)
            out[eq->Attr("respident")].push_back(eq->text);
    }
    return out;
}

// The metadata is read first because the question type decides how the rest of the item is
// understood. A type with no branch keeps its title, points and text, with no answers.
ReadQuestion ReadItem(const XmlNode& item)
{
    ReadQuestion q;
    q.title = item.Attr("title");
    for (const XmlNode* f : item.Find("itemmetadata/qtimetadata")->All("qtimetadatafield")) {
        const std::string label = f->Find("fieldlabel")->text;
        if (label == "question_type") q.type = f->Find("fieldentry")->text;
        if (label == "points_possible") q.points = f->Find("fieldentry")->text;
    }
    const XmlNode* presentation = item.Find("presentation");
    EXPECT_EQ(presentation->Find("material/mattext")->Attr("texttype"), "text/html");
    q.html = Mattext(presentation);
    const auto marked = MarkedValues(item);
    if (q.type == "multiple_choice_question" || q.type == "true_false_question") {
        const XmlNode* lid = presentation->Find("response_lid");
        // at() throws when no response earns marks, so a question without a right answer fails the
        // test instead of reading as one with no correct choice.
        const auto right = marked.at(lid->Attr("ident"));
        EXPECT_EQ(right.size(), 1u) << q.title;
        // The response processing names the right choice by its label's ident, not by its text, so
        // the two are matched on ident here.
        for (const XmlNode* label : lid->Find("render_choice")->All("response_label"))
            q.choices.push_back({Mattext(label), label->Attr("ident") == right[0]});
    } else if (q.type == "short_answer_question") {
        EXPECT_NE(presentation->Find("response_str/render_fib"), nullptr);
        q.answer = marked.at(presentation->Find("response_str")->Attr("ident")).at(0);
    } else if (q.type == "essay_question") {
        // The model answer of an essay has no marks attached; it is read from the item feedback
        // instead.
        EXPECT_TRUE(marked.empty()) << "an essay is marked by hand";
        for (const XmlNode* fb : item.All("itemfeedback"))
            if (fb->Attr("ident") == "general_fb") q.answer = Mattext(fb->Find("flow_mat"));
    } else if (q.type == "matching_question") {
        // Each left-hand item is a response_lid of its own with its own list of labels. The marked
        // value is a label's ident, which has to be looked up to get the right-hand text.
        for (const XmlNode* lid : presentation->All("response_lid")) {
            const std::string right = marked.at(lid->Attr("ident")).at(0);
            // Stays in place if no label has the marked ident, so the failure output shows which
            // reference was dangling.
            std::string text = "<no label " + right + ">";
            for (const XmlNode* label : lid->Find("render_choice")->All("response_label"))
                if (label->Attr("ident") == right) text = Mattext(label);
            q.pairs.push_back({Mattext(lid), text});
        }
    }
    return q;
}

ReadPackage ReadQti(const std::vector<ZipEntry>& entries)
{
    std::map<std::string, std::string> files;
    // Indexed by path so that the manifest's links can be followed without relying on the order of
    // the entries.
    for (const ZipEntry& e : entries) files[e.strPath] = e.bytes;
    ReadPackage out;
    const XmlNode manifest = ParseXml(files["imsmanifest.xml"]);
    std::string assessmentPath;
    for (const XmlNode* r : manifest.Find("resources")->All("resource")) {
        const std::string href = r->Find("file")->Attr("href");
        // Each resource's first file must really be in the archive, whatever the resource's type.
        EXPECT_TRUE(files.count(href)) << href << " is not in the package";
        if (r->Attr("type") == "imsqti_xmlv1p2") assessmentPath = href;
        if (r->Attr("type") == "webcontent") out.webFiles.push_back(href);
    }
    const XmlNode root = ParseXml(files[assessmentPath]);
    const XmlNode* assessment = root.Find("assessment");
    out.title = assessment->Attr("title");
    std::vector<const XmlNode*> items;
    // Items are collected at any depth, so the sections around them don't matter. The pointers
    // lead into root, which must stay alive until the last item is read.
    assessment->Collect("item", items);
    for (const XmlNode* item : items) out.questions.push_back(ReadItem(*item));
    return out;
}

std::vector<std::string> Paths(const std::vector<ZipEntry>& entries)
{
    std::vector<std::string> out;
    for (const ZipEntry& e : entries) out.push_back(e.strPath);
    return out;
}

// Expected values for a one-point multiple choice question, with the unused answer and pairs left
// empty.
ReadQuestion Mcq(const char* title, const char* html, std::vector<ReadChoice> choices)
{
    return {"multiple_choice_question", title, "1", html, std::move(choices), "", {}};
}
// Both choices are expected, True first, whichever of them is right.
ReadQuestion TrueFalse(const char* title, const char* html, bool isTrue)
{
    return {"true_false_question", title, "1", html, {{"True", isTrue}, {"False", !isTrue}}, "", {}};
}

TEST(QtiExport, EveryKindReadsBackAsTheTest)
{
    CTempDir dir;
    RecordingPrompter prompter;
    const auto doc = MakeExchangeTest(
        dir, "Unit \"1\" & caf\xE9",
        {{kEssay, "Essays", {QuestionFields::Text("Name the {!b!}river{!e!}.", "The {!i!}Nile{!e!}")}},
         {kMultipleChoice, "Choices", {Mc("Pick {!i!}one{!e!} < two", {"Alpha & co", "Beta", "C", "", "Delta"}, 1)}},
         {kMatching,
          "Pairs",
          {QuestionFields::Match("Left 1", "Right 1", 5), QuestionFields::Match("Left 2", "Right 2", 5),
           QuestionFields::Match("Left 3", "Right 1", 5)}},
         {kTrueFalse, "Truths", {QuestionFields::Text("Water is wet.", "1"), QuestionFields::Text("Fire is cold.", "0")}},
         {kIdentification, "Names", {QuestionFields::Text("Coffee in French?", "caf\xE9")}},
         {kGroupAnswer,
          "Groups",
          {GroupHeader({"Producer", "Consumer", "", "", ""}), QuestionFields::Choices("Grass", {}, 0),
           QuestionFields::Choices("Cow", {}, 1)}}});
    // The ten questions above should become eight items: the three matching ones share a single
    // item, and every other question gets its own.
    ExchangeReport report;
    ASSERT_TRUE(ExportTest(*doc, ExchangeFormat::kQti, dir / "out.zip", report));
    EXPECT_TRUE(prompter.messages.empty());
    const auto entries = ReadZip(dir / "out.zip");
    ASSERT_EQ(entries.size(), 2u);
    // The assessment's identifier is taken from its path, then used to check that folder and file
    // share that name.
    const std::string id = entries[1].strPath.substr(0, entries[1].strPath.find('/'));
    EXPECT_EQ(Paths(entries), (std::vector<std::string>{"imsmanifest.xml", id + "/" + id + ".xml"}));

    const ReadPackage package = ReadQti(entries);
    // The single byte E9 in the source title must arrive as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(package.title, "Unit \"1\" & caf\xC3\xA9");
    // A matching item shows the test's own matching instruction, so the expected text comes from
    // the document's record rather than a literal.
    const std::string instruction = CodesToHtml(doc->PageSetupRecord().m_strInstr[kMatching]);
    // Text is HTML carried inside XML, so "&lt;" is still escaped after the XML layer is decoded.
    // The blank fourth choice is dropped, three pairs make 3 points, and the filled group headers
    // become the choices of each group question.
    const std::vector<ReadQuestion> expected = {
        {"essay_question", "Essays - 1", "1", "Name the <b>river</b>.", {}, "The <i>Nile</i>", {}},
        Mcq("Choices - 1", "Pick <i>one</i> &lt; two", {{"Alpha &amp; co", false}, {"Beta", true}, {"Delta", false}}),
        {"matching_question",
         "Pairs - 1-3",
         "3",
         instruction,
         {},
         "",
         {{"Left 1", "Right 1"}, {"Left 2", "Right 2"}, {"Left 3", "Right 1"}}},
        TrueFalse("Truths - 1", "Water is wet.", true),
        TrueFalse("Truths - 2", "Fire is cold.", false),
        {"short_answer_question", "Names - 1", "1", "Coffee in French?", {}, "caf\xC3\xA9", {}},
        Mcq("Groups - 1", "Grass", {{"Producer", true}, {"Consumer", false}}),
        Mcq("Groups - 2", "Cow", {{"Producer", false}, {"Consumer", true}}),
    };
    // The sizes must agree before the loop, which indexes both vectors.
    ASSERT_EQ(package.questions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(package.questions[i], expected[i]) << i;
    EXPECT_TRUE(package.webFiles.empty());
    EXPECT_EQ(report.Summary("Exported"), "Exported 8 questions; 0 converted, 0 skipped.\n");
}

TEST(QtiExport, MatchingOffersEachAnswerOnceAndSaysWhatIsPlain)
{
    ExchangeQuestion q;
    q.nKind = ExchangeKind::kMatching;
    q.strName = "M - 1-3";
    q.strText = "Match them.";
    // Three left items share two distinct answers, and the first carries formatting codes.
    q.pairs = {{"H{!e!}{!s!}2{!e!}O", "water"}, {"Ice", "water"}, {"NaCl", "salt"}};
    ExchangeReport report;
    // The writer is called directly, so its entries are checked without going through a zip file.
    const auto entries = WriteQtiPackage("T", {{"T", "M", {q}}}, report);
    const XmlNode root = ParseXml(entries[1].bytes);
    std::vector<const XmlNode*> lids;
    root.Collect("response_lid", lids);
    ASSERT_EQ(lids.size(), 3u);
    // "water" answers two items but is offered once, so each of the three lists has two labels,
    // not three.
    for (const XmlNode* lid : lids) EXPECT_EQ(lid->Find("render_choice")->All("response_label").size(), 2u);
    const ReadPackage package = ReadQti(entries);
    ASSERT_EQ(package.questions.size(), 1u);
    EXPECT_EQ(package.questions[0].pairs, (std::vector<ReadPair>{{"H2O", "water"}, {"Ice", "water"}, {"NaCl", "salt"}}));
    EXPECT_EQ(report.converted,
              std::vector<std::string>{"M - 1-3: matching items are plain text; their formatting is left out"});
}

TEST(QtiExport, PicturesTravelOnceInsideThePackage)
{
    CTempDir dir;
    std::filesystem::create_directory(dir / "other");
    // Two pixels of different colours, so the PNG comparison below also checks their order and the
    // order of the colour bytes.
    BmpFile bmp = SolidBmp(2, 1, 0x102030);
    bmp.pixels[1] = 0xFFFFFF;
    WriteBytes(dir / "map.bmp", bmp.Bytes());
    WriteBytes(dir / "other/map.bmp", SolidBmp(1, 1, 0xFFFFFF).Bytes());
    // This path is not where the picture lies: the file is map.bmp in the test's directory, and
    // the export has to find it from the last part of the path, in another case.
    const std::string map = "{~C:\\PIX\\MAP.BMP:;50~}";
    const std::string other = "{~" + dir / "other/map.bmp" + ":;50~}";
    const auto doc =
        MakeExchangeTest(dir, "Maps",
                         {{kEssay,
                           "Maps",
                           {QuestionFields::Text(map + "Where is {!b!}it{!e!}?", "Here"),
                            QuestionFields::Text(map + "And again?", "There"),
                            QuestionFields::Text(other + "The other?", "Yes"),
                            QuestionFields::Text("{~" + dir / "gone.bmp" + ":;100~}Gone?", "No")}}});
    ExchangeReport report;
    ASSERT_TRUE(ExportTest(*doc, ExchangeFormat::kQti, dir / "out.zip", report));
    const auto entries = ReadZip(dir / "out.zip");
    // Manifest, assessment and two pictures: the one used twice is stored once, and the missing
    // one adds no entry.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].strPath, "images/MAP.png");
    // "MAP" and "map" count as the same name even though their case differs, so the second picture
    // gets a suffix.
    EXPECT_EQ(entries[3].strPath, "images/map-2.png");
    EXPECT_EQ(entries[2].bytes, EncodePng({2, 1, {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF}}));
    EXPECT_EQ(entries[3].bytes, EncodePng({1, 1, {0xFF, 0xFF, 0xFF}}));

    const ReadPackage package = ReadQti(entries);
    EXPECT_EQ(package.webFiles, (std::vector<std::string>{"images/MAP.png", "images/map-2.png"}));
    // The file base token must reach the HTML unchanged. A picture becomes a paragraph of its own
    // before the text, and the missing one leaves no tag behind.
    const char* const html[] = {
        "<p><img src=\"$IMS-CC-FILEBASE$/images/MAP.png\" alt=\"MAP.png\"></p>Where is <b>it</b>?",
        "<p><img src=\"$IMS-CC-FILEBASE$/images/MAP.png\" alt=\"MAP.png\"></p>And again?",
        "<p><img src=\"$IMS-CC-FILEBASE$/images/map-2.png\" alt=\"map-2.png\"></p>The other?",
        "Gone?",
    };
    ASSERT_EQ(package.questions.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(package.questions[i].html, html[i]);
    // The assessment depends on each picture it shows.
    const XmlNode manifest = ParseXml(entries[0].bytes);
    std::vector<const XmlNode*> dependencies;
    manifest.Collect("dependency", dependencies);
    EXPECT_EQ(dependencies.size(), 2u);

    // The question whose picture is gone is still exported, so all four count as done.
    EXPECT_EQ(report.nDone, 4);
    // The note for a shared picture appears at its first use only; question 2 shows the same one
    // and adds nothing.
    EXPECT_EQ(report.converted, (std::vector<std::string>{
                                    "Maps - 1: the picture C:\\PIX\\MAP.BMP is packaged as images/MAP.png",
                                    "Maps - 3: the picture " + dir / "other/map.bmp" + " is packaged as images/map-2.png",
                                }));
    ASSERT_EQ(report.skipped.size(), 1u);
    // rfind with position 0 tests for a prefix; the reason that follows the colon is left
    // unchecked.
    EXPECT_EQ(report.skipped[0].rfind("Maps - 4: the picture " + dir / "gone.bmp" + " is left out: ", 0), 0u);
}

TEST(QtiExport, IdentifiersKeepTestsApart)
{
    // Returns the assessment's path, which contains its identifier. The question name is fixed, so
    // only the title and text vary between calls.
    auto ident = [](const std::string& title, const std::string& text) {
        ExchangeQuestion q;
        q.strName = "E - 1";
        q.strText = text;
        ExchangeReport report;
        const auto entries = WriteQtiPackage(title, {{title, "E", {q}}}, report);
        return entries[1].strPath;
    };
    EXPECT_EQ(ident("T", "a"), ident("T", "a")); // a new export updates the old import
    EXPECT_NE(ident("T", "a"), ident("T", "b"));
    // The same question under another title must also get its own identifier.
    EXPECT_NE(ident("T", "a"), ident("U", "a"));
}

TEST(QtiExport, AFailedWriteKeepsTheLastPackage)
{
    CTempDir dir;
    RecordingPrompter prompter;
    const auto doc = MakeExchangeTest(dir, "T", {{kEssay, "E", {QuestionFields::Text("Why?", "Because")}}});
    ExchangeReport report;
    ASSERT_TRUE(ExportTest(*doc, ExchangeFormat::kQti, dir / "out.zip", report));
    // The bytes of the successful export, to compare with after the failed one.
    const std::string good = ReadBytes(dir / "out.zip");
    {
        // The fault is confined to this block; the write step for out.zip is made to report a full
        // disk.
        CWriterFault fault(CSafeFileWriter::Step::Write, "out.zip", ENOSPC);
        EXPECT_FALSE(ExportTest(*doc, ExchangeFormat::kQti, dir / "out.zip", report));
    }
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text.rfind("Unable to write " + dir / "out.zip", 0), 0u);
    // The old package must be byte for byte the same, so a failed export may not truncate or
    // partly overwrite it.
    EXPECT_EQ(ReadBytes(dir / "out.zip"), good);
    // The exact listing also shows that no temporary file is left behind.
    EXPECT_EQ(AllNames(dir.Dir()), (std::vector<std::string>{"QUIZ.001", "QUIZ.hed", "QUIZ.idx", "out.zip"}));
}

TEST(QtiExport, FormatNames)
{
    // Starts on a format that neither successful call expects, so each success has to set it.
    ExchangeFormat format = ExchangeFormat::kGift;
    // Upper case here and lower case below: the names are matched without regard to case.
    EXPECT_TRUE(ParseExportFormat("QTI", format));
    EXPECT_EQ(format, ExchangeFormat::kQti);
    EXPECT_TRUE(ParseExportFormat("moodle", format));
    EXPECT_EQ(format, ExchangeFormat::kMoodleXml);
    EXPECT_FALSE(ParseExportFormat("aiken", format)); // read only
    EXPECT_FALSE(ParseExchangeFormat("qti", format)); // written only
}

} // namespace
