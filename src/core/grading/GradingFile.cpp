/*
 * Turns a grading held in memory into JSON text and back, and stores that text on disk. Writing
 * walks the structure once with a JSON writer. Reading parses the text into a value tree, then one
 * reader object pulls out each member by key and checks its kind and range. The two directions
 * must agree on key names and value kinds, because a member that is absent or of another kind
 * fails the whole load. Parsing fills a local copy and hands it over only when everything has
 * passed.
 */
#include "core/grading/GradingFile.h"

#include <cmath>

#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/JsonValue.h"
#include "core/common/JsonWriter.h"

namespace {

const char kFormat[] = "quindale-grading";
// Loading accepts this number alone, so raising it makes existing files unreadable unless
// ParseGradingFile learns to accept them too.
constexpr int kVersion = 1;
// The position of a letter is the numeric value of the enum: writing indexes this text with the
// mark, and reading finds the letter and casts its position back. Reordering either the letters or
// BubbleMark changes the meaning of saved files.
const char kMarks[] = "EFU"; // BubbleMark as one letter each

void WriteStrings(CJsonWriter& json, const char* key, const std::vector<std::string>& items)
{
    json.Key(key);
    json.BeginArray();
    for (const std::string& s : items) json.String(s);
    json.EndArray();
}

// Labels, darkness and marks are three parallel lists, one entry per bubble, which is what
// CReader::Row insists on when it reads them back. Marks form one text, so a row whose bubbles
// have the values 0, 1, 0 is written as "EFE".
void WriteRow(CJsonWriter& json, const RowReading& row)
{
    json.BeginObject();
    json.Key("section"); json.Number(row.nSection);
    json.Key("question"); json.Number(row.nQuestion);
    json.Key("score"); json.Bool(row.bScore);
    WriteStrings(json, "labels", row.labels);
    json.Key("darkness");
    json.BeginArray();
    for (const BubbleReading& b : row.bubbles) json.Double(b.dDarkness, 4);
    json.EndArray();
    std::string marks;
    for (const BubbleReading& b : row.bubbles) marks += kMarks[static_cast<int>(b.mark)];
    json.Key("marks"); json.String(marks);
    json.EndObject();
}

void WriteRows(CJsonWriter& json, const char* key, const std::vector<RowReading>& rows)
{
    json.Key(key);
    json.BeginArray();
    for (const RowReading& row : rows) WriteRow(json, row);
    json.EndArray();
}

// Reads the members of a JSON object into fields, saying which one is
// missing or of the wrong kind.
class CReader {
public:
    explicit CReader(std::string& error) : m_error(error) {}

    // Keeps the first reason only, so a specific message from deep inside is not replaced by a
    // general one from a caller. Returning false lets a check fail and report in one statement.
    bool Fail(const std::string& why)
    {
        if (m_error.empty()) m_error = why;
        return false;
    }
    // The single gate for member access: a non-object, an absent key and a wrong type all end in
    // the same message and a null pointer. The comma expression records the error and then yields
    // that null.
    const CJsonValue* Get(const CJsonValue& obj, const char* key, CJsonValue::Type type)
    {
        const CJsonValue* v = obj.IsObject() ? obj.Member(key) : nullptr;
        if (!v || v->GetType() != type) return Fail(std::string("\"") + key + "\" is missing or wrong"), nullptr;
        return v;
    }
    // JSON numbers arrive as doubles, so 3.5 is refused along with values outside min..max, both
    // ends included. The test comes before the cast because converting a double that does not fit
    // an int is undefined. On failure `out` keeps its value.
    bool Int(const CJsonValue& obj, const char* key, int& out, int min = -1000000, int max = 1000000)
    {
        const CJsonValue* v = Get(obj, key, CJsonValue::Type::Number);
        if (!v) return false;
        const double d = v->Number();
        if (d != std::floor(d) || d < min || d > max) return Fail(std::string("\"") + key + "\" is out of range");
        out = static_cast<int>(d);
        return true;
    }
    bool Double(const CJsonValue& obj, const char* key, double& out)
    {
        const CJsonValue* v = Get(obj, key, CJsonValue::Type::Number);
        // The comma expression makes the result true whatever was assigned; otherwise a stored 0
        // would pass for a failed read. Bool and String do the same, for false and for text.
        return v && (out = v->Number(), true);
    }
    bool Bool(const CJsonValue& obj, const char* key, bool& out)
    {
        const CJsonValue* v = Get(obj, key, CJsonValue::Type::Bool);
        return v && (out = v->Bool(), true);
    }
    bool String(const CJsonValue& obj, const char* key, std::string& out)
    {
        const CJsonValue* v = Get(obj, key, CJsonValue::Type::String);
        return v && (out = v->String(), true);
    }
    // Appends to `out`, so callers pass an empty list. Items before a bad one stay in it.
    bool Strings(const CJsonValue& obj, const char* key, std::vector<std::string>& out)
    {
        const CJsonValue* v = Get(obj, key, CJsonValue::Type::Array);
        if (!v) return false;
        for (const CJsonValue& item : v->Items()) {
            if (!item.IsString()) return Fail(std::string("\"") + key + "\" holds something other than text");
            out.push_back(item.String());
        }
        return true;
    }
    bool Row(const CJsonValue& obj, RowReading& row)
    {
        std::string marks;
        const CJsonValue* darkness = nullptr;
        if (!Int(obj, "section", row.nSection) || !Int(obj, "question", row.nQuestion) ||
            !Bool(obj, "score", row.bScore) || !Strings(obj, "labels", row.labels) || !String(obj, "marks", marks) ||
            !(darkness = Get(obj, "darkness", CJsonValue::Type::Array)))
            return false;
        // Checked before the loop because one index runs through both the marks and the darkness
        // values.
        if (marks.size() != row.labels.size() || darkness->Items().size() != row.labels.size())
            return Fail("a row's labels, marks and darkness differ in number");
        for (size_t i = 0; i < marks.size(); ++i) {
            const std::string all(kMarks);
            // The letter's position is the enum value, so "F" gives 1. A letter outside kMarks is
            // refused rather than cast to a mark that does not exist.
            const size_t m = all.find(marks[i]);
            if (m == std::string::npos || !darkness->Items()[i].IsNumber()) return Fail("a row's marks are wrong");
            row.bubbles.push_back({darkness->Items()[i].Number(), static_cast<BubbleMark>(m)});
        }
        return true;
    }
    bool Rows(const CJsonValue& obj, const char* key, std::vector<RowReading>& rows)
    {
        const CJsonValue* v = Get(obj, key, CJsonValue::Type::Array);
        if (!v) return false;
        for (const CJsonValue& item : v->Items()) {
            // The element is created first and filled in place, so a failed read leaves a partial
            // row at the end. That does no harm, as ParseGradingFile drops its whole local result
            // on failure.
            rows.emplace_back();
            if (!Row(item, rows.back())) return false;
        }
        return true;
    }
    bool Page(const CJsonValue& obj, PageReading& page)
    {
        std::string qr;
        const CJsonValue* h = nullptr;
        if (!String(obj, "file", page.strFile) || !Int(obj, "page", page.nPage, 1) || !Bool(obj, "read", page.bRead) ||
            !String(obj, "error", page.strError) || !String(obj, "qr", qr) ||
            !(h = Get(obj, "homography", CJsonValue::Type::Array)) || !Rows(obj, "digits", page.digits) ||
            !Rows(obj, "rows", page.rows))
            return false;
        // The QR text is parsed only for pages that were read; GradingFileJson writes an empty
        // text for the others, and their `qr` keeps its default fields.
        if (page.bRead && !SheetQrFields::FromText(qr, page.qr)) return Fail("a page's QR text is wrong");
        // The count is settled before the loop, which indexes exactly nine items.
        if (h->Items().size() != 9) return Fail("a page's homography is not 9 numbers");
        for (size_t i = 0; i < 9; ++i) {
            if (!h->Items()[i].IsNumber()) return Fail("a page's homography is not 9 numbers");
            page.homography[i] = h->Items()[i].Number();
        }
        return true;
    }
    // The choice may be -1, meaning that no answer counts, so its lower limit is -1 and not 0.
    // Whether the bubble exists in its row is not checked here.
    bool Decision(const CJsonValue& obj, ReviewDecision& d)
    {
        return String(obj, "file", d.page.strFile) && Int(obj, "page", d.page.nPage, 1) &&
               Int(obj, "section", d.nSection) && Int(obj, "question", d.nQuestion) &&
               Int(obj, "choice", d.nChoice, -1, 1000);
    }
    // Reads an array of objects, with `read` naming the member function that fills one element,
    // such as &CReader::Page. It stops at the first element that fails, and an empty array is
    // valid.
    template <class T, class F> bool Each(const CJsonValue& obj, const char* key, std::vector<T>& out, F read)
    {
        const CJsonValue* v = Get(obj, key, CJsonValue::Type::Array);
        if (!v) return false;
        for (const CJsonValue& item : v->Items()) {
            out.emplace_back();
            if (!(this->*read)(item, out.back())) return false;
        }
        return true;
    }

private:
    // Refers to the caller's string, which must outlive the reader and be empty at the start, or
    // Fail would keep the old text.
    std::string& m_error;
};

} // namespace

// A mark is identified by file, page, section and question together. Changing one's mind
// overwrites the choice in place, so decisions added through here never hold two answers for one
// mark.
void GradingFile::Decide(const ReviewDecision& decision)
{
    for (ReviewDecision& d : decisions)
        if (d.page == decision.page && d.nSection == decision.nSection && d.nQuestion == decision.nQuestion) {
            d.nChoice = decision.nChoice;
            return;
        }
    decisions.push_back(decision);
}

std::string GradingFileJson(const GradingFile& file)
{
    CJsonWriter json;
    json.BeginObject();
    json.Key("format"); json.String(kFormat);
    json.Key("version"); json.Number(kVersion);
    WriteStrings(json, "tests", file.tests);
    json.Key("paper");
    json.BeginObject();
    json.Key("width"); json.Double(file.dPageWidth);
    json.Key("height"); json.Double(file.dPageHeight);
    json.EndObject();
    json.Key("options");
    json.BeginObject();
    json.Key("id_digits"); json.Number(file.options.nIdDigits);
    json.Key("essay_points"); json.Number(file.options.nEssayPoints);
    json.Key("ident_points"); json.Number(file.options.nIdentPoints);
    json.Key("open_questions"); json.Bool(file.options.bOpenQuestions);
    json.EndObject();
    WriteStrings(json, "scans", file.scans);
    json.Key("pages");
    json.BeginArray();
    for (const PageReading& page : file.pages) {
        json.BeginObject();
        json.Key("file"); json.String(page.strFile);
        json.Key("page"); json.Number(page.nPage);
        json.Key("read"); json.Bool(page.bRead);
        json.Key("error"); json.String(page.strError);
        // The QR fields mean something only on a page that was read; the key is still written for
        // the rest because the reader requires it.
        json.Key("qr"); json.String(page.bRead ? page.qr.ToText() : std::string());
        json.Key("homography");
        json.BeginArray();
        for (double h : page.homography) json.Double(h);
        json.EndArray();
        WriteRows(json, "digits", page.digits);
        WriteRows(json, "rows", page.rows);
        json.EndObject();
    }
    json.EndArray();
    json.Key("decisions");
    json.BeginArray();
    for (const ReviewDecision& d : file.decisions) {
        json.BeginObject();
        json.Key("file"); json.String(d.page.strFile);
        json.Key("page"); json.Number(d.page.nPage);
        json.Key("section"); json.Number(d.nSection);
        json.Key("question"); json.Number(d.nQuestion);
        json.Key("choice"); json.Number(d.nChoice);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Text() + "\n";
}

// Format and version are checked before anything else, so a foreign file is reported as such and
// not as one with some member missing.
bool ParseGradingFile(const std::string& text, GradingFile& file, std::string& error)
{
    error.clear();
    CJsonValue root;
    if (!CJsonValue::Parse(text, root, error)) return false;
    CReader r(error);
    std::string format;
    int version = 0;
    if (!r.String(root, "format", format) || format != kFormat) return r.Fail("it is no grading file");
    if (!r.Int(root, "version", version) || version != kVersion)
        return r.Fail("it was written by another version of the program");
    GradingFile f;
    const CJsonValue* paper = r.Get(root, "paper", CJsonValue::Type::Object);
    const CJsonValue* options = r.Get(root, "options", CJsonValue::Type::Object);
    // The chain stops at the first failure, and testing `paper` and `options` first is what makes
    // dereferencing them further on valid.
    const bool ok = paper && options && r.Strings(root, "tests", f.tests) &&
                    r.Double(*paper, "width", f.dPageWidth) && r.Double(*paper, "height", f.dPageHeight) &&
                    r.Int(*options, "id_digits", f.options.nIdDigits, 0, SheetOptions::kMaxIdDigits) &&
                    r.Int(*options, "essay_points", f.options.nEssayPoints, 1, SheetOptions::kMaxPoints) &&
                    r.Int(*options, "ident_points", f.options.nIdentPoints, 1, SheetOptions::kMaxPoints) &&
                    r.Bool(*options, "open_questions", f.options.bOpenQuestions) &&
                    r.Strings(root, "scans", f.scans) && r.Each(root, "pages", f.pages, &CReader::Page) &&
                    r.Each(root, "decisions", f.decisions, &CReader::Decision);
    if (!ok) return false;
    // The only place where the caller's grading changes, reached after every member has been
    // accepted.
    file = std::move(f);
    return true;
}

// A dot counts as the start of an extension only when it comes after the last slash. "a.b/test"
// therefore becomes "a.b/test-grading.json" and is not cut at the folder's dot.
std::string GradingFileOf(const std::string& indexPath)
{
    const size_t slash = indexPath.find_last_of('/');
    const size_t dot = indexPath.find_last_of('.');
    const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? indexPath.substr(0, dot)
                                 : indexPath;
    return base + "-grading.json";
}

bool SaveGradingFile(const std::string& path, const GradingFile& file, std::string& error)
{
    return CSafeFileWriter::Write(path, GradingFileJson(file), &error);
}

bool LoadGradingFile(const std::string& path, GradingFile& file, std::string& error)
{
    std::string text;
    // Parsing reports into a separate string so that the path can be put in front of the reason.
    std::string why;
    if (!FileUtil::ReadWholeFile(path, text)) {
        error = "Unable to read " + path;
        return false;
    }
    if (!ParseGradingFile(text, file, why)) {
        error = "The grading file " + path + " cannot be used: " + why;
        return false;
    }
    return true;
}
