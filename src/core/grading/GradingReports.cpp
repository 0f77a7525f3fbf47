/*
 * Renders graded students and item statistics as CSV or JSON text, returned as strings without
 * touching any file. The CSV reports build each record as a list of fields and pass it through one
 * helper that quotes and joins them, so no report handles separators itself. Scores, points and
 * verdicts come from the grade objects' own methods at the moment of the call, so a report shows
 * the decisions applied up to then.
 */
#include "core/grading/GradingReports.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "core/common/Base64.h"
#include "core/common/JsonWriter.h"

namespace {

// Quotes a field only when it holds a comma, quote or line break, and doubles inner quotes: a
// "b",c becomes "a ""b"",c".
std::string Csv(const std::string& field)
{
    if (field.find_first_of(",\"\n\r") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Line(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + Csv(fields[i]);
    return line + "\n";
}

// The buffer holds 31 characters and the terminator; snprintf cuts off anything longer instead of
// overrunning it.
std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Num(int n) { return std::to_string(n); }

// An empty label is tested separately, since a search for a non-digit finds nothing in it and
// would make it pass for a number.
bool IsPoints(const std::string& label)
{
    return !label.empty() && label.find_first_not_of("0123456789") == std::string::npos;
}

// Letters before points; A before B before AA; 2 before 10.
bool LabelBefore(const std::string& a, const std::string& b)
{
    const bool pa = IsPoints(a), pb = IsPoints(b);
    // With one label of each kind, `a` comes first exactly when `b` is the number.
    if (pa != pb) return pb;
    // Compared as numbers, since as text "10" would sort before "2".
    if (pa) return std::atoi(a.c_str()) < std::atoi(b.c_str());
    // Length decides before the letters do, so "B" precedes "AA"; plain text order would put "AA"
    // first.
    return std::make_tuple(a.size(), a) < std::make_tuple(b.size(), b);
}

} // namespace

namespace GradingReports {

std::string ScoresCsv(const std::vector<StudentGrade>& students)
{
    std::string out = Line({"student", "version", "score", "maximum", "percent", "review"});
    for (const StudentGrade& s : students)
        out += Line({s.strStudent, Num(s.nVersion), Num(s.Score()), Num(s.Maximum()), Fixed(s.Percent(), 1),
                     s.NeedsReview() ? "1" : ""});
    return out;
}

std::string DetailsCsv(const std::vector<StudentGrade>& students)
{
    std::string out = Line({"student", "version", "section", "question", "read", "correct", "right", "points"});
    for (const StudentGrade& s : students)
        for (const QuestionGrade& q : s.questions) {
            // Right() gives -1 for an undecided question, which becomes an empty cell so that it
            // is not mistaken for 0, a wrong answer. The points column is filled in either case.
            const int right = q.Right();
            out += Line({s.strStudent, Num(s.nVersion), Num(q.nSection), Num(q.nQuestion), q.ReadText(),
                         q.CorrectText(), right < 0 ? "" : Num(right), Num(q.Points())});
        }
    return out;
}

std::string ReviewJson(const std::vector<StudentGrade>& students)
{
    CJsonWriter json;
    json.BeginArray();
    // The marks are indices into this same list, so the list must stay unchanged while they are in
    // use.
    for (const ReviewMark& m : UndecidedMarks(students)) {
        const StudentGrade& s = students[m.nStudent];
        const QuestionGrade& q = s.questions[m.nQuestion];
        json.BeginObject();
        json.Key("file"); json.String(q.page.strFile);
        json.Key("page"); json.Number(q.page.nPage);
        json.Key("student"); json.String(s.strStudent);
        json.Key("version"); json.Number(s.nVersion);
        json.Key("section"); json.Number(q.nSection);
        json.Key("question"); json.Number(q.nQuestion);
        json.Key("read"); json.String(q.ReadText());
        json.Key("labels");
        json.BeginArray();
        for (const std::string& label : q.labels) json.String(label);
        json.EndArray();
        json.Key("darkness");
        json.BeginArray();
        for (const BubbleReading& b : q.bubbles) json.Double(b.dDarkness, 3);
        json.EndArray();
        json.Key("crop_png_base64"); json.String(EncodeBase64(q.strCropPng));
        json.EndObject();
    }
    json.EndArray();
    return json.Text() + "\n";
}

// Questions may have different bubbles, so the columns are the union of all labels. With one
// question offering A to C and another A to D, both rows get four label columns and the first
// leaves D empty.
std::string AnalysisCsv(const std::vector<ItemStats>& items)
{
    std::vector<std::string> labels;
    for (const ItemStats& item : items)
        for (const std::string& label : item.labels)
            if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
    std::sort(labels.begin(), labels.end(), LabelBefore);

    std::vector<std::string> header = {"version", "section", "question", "students", "difficulty", "discrimination",
                                       "correct"};
    header.insert(header.end(), labels.begin(), labels.end());
    for (const char* tail : {"blank", "multiple", "unsure", "flag"}) header.push_back(tail);
    std::string out = Line(header);
    for (const ItemStats& item : items) {
        std::vector<std::string> row = {Num(item.nVersion),         Num(item.nSection),
                                        Num(item.nQuestion),        Num(item.nStudents),
                                        Fixed(item.dDifficulty, 3), Fixed(item.dDiscrimination, 3),
                                        item.strCorrect};
        for (const std::string& label : labels) {
            const auto at = std::find(item.labels.begin(), item.labels.end(), label);
            // An empty cell means the question has no such bubble, while 0 means that nobody's
            // counted answer was that bubble. The label's position also finds its count, as the
            // two lists run in parallel.
            row.push_back(at == item.labels.end() ? "" : Num(item.counts[static_cast<size_t>(at - item.labels.begin())]));
        }
        std::string flag;
        if (item.MostlyWrong()) flag = "mostly wrong";
        // Both flags can apply, giving "mostly wrong; negative discrimination". The semicolon
        // keeps the field free of commas, so it needs no quoting.
        if (item.NegativeDiscrimination()) flag += (flag.empty() ? "" : "; ") + std::string("negative discrimination");
        // The order must match the tail of the header built above.
        for (const std::string& tail : {Num(item.nBlank), Num(item.nMultiple), Num(item.nUnsure), flag})
            row.push_back(tail);
        out += Line(row);
    }
    return out;
}

// One row per entry in `students`, with nothing merged by number. The column title goes through
// the same quoting as the data, so it may contain a comma.
std::string MoodleCsv(const std::vector<StudentGrade>& students, const std::string& gradeItem)
{
    std::string out = Line({"ID number", gradeItem});
    for (const StudentGrade& s : students) out += Line({s.strStudent, Num(s.Score())});
    return out;
}

} // namespace GradingReports
