#include "core/grading/ClassGrading.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#include "core/grading/CTestSheets.h"

namespace {

std::string Where(const PageRef& page)
{
    return page.strFile + " page " + std::to_string(page.nPage);
}

std::vector<int> WithMark(const RowReading& row, BubbleMark mark)
{
    std::vector<int> found;
    for (size_t i = 0; i < row.bubbles.size(); ++i)
        if (row.bubbles[i].mark == mark) found.push_back(static_cast<int>(i));
    return found;
}

// What the machine decides on its own: exactly one clearly filled bubble
// is an answer, none at all is blank; anything else is the teacher's.
void ReadRow(const RowReading& row, QuestionGrade& q)
{
    const std::vector<int> filled = WithMark(row, BubbleMark::Filled);
    const bool unsure = !WithMark(row, BubbleMark::Unsure).empty();
    q.bubbles = row.bubbles;
    q.strCropPng = row.strCropPng;
    q.nChosen = -1;
    if (filled.size() >= 2) {
        q.read = QuestionGrade::Read::Multiple;
    } else if (unsure) {
        q.read = QuestionGrade::Read::Unsure;
    } else if (filled.size() == 1) {
        q.read = QuestionGrade::Read::Answer;
        q.nChosen = filled[0];
    } else {
        q.read = QuestionGrade::Read::Blank;
    }
    q.bReview = q.Undecided();
}

void Decide(const ReviewDecision& d, QuestionGrade& q)
{
    if (d.nChoice >= static_cast<int>(q.labels.size())) return;
    q.nChosen = d.nChoice;
    q.read = d.nChoice >= 0 ? QuestionGrade::Read::Answer : QuestionGrade::Read::Blank;
    q.bDecided = true;
}

struct Group {
    const CTestSheets::Sheet* sheet;
    StudentGrade student;
    std::vector<const PageReading*> readings; // per sheet page, null where missing
};

// The questions of one student in the order of the sheet, each read from
// the page that holds it.
void GradeGroup(Group& g, const std::vector<ReviewDecision>& decisions)
{
    std::map<std::pair<int, int>, std::pair<const RowReading*, const PageReading*>> rows;
    for (const PageReading* page : g.readings)
        if (page)
            for (const RowReading& row : page->rows) rows[{row.nSection, row.nQuestion}] = {&row, page};
    for (const SheetRow& sheetRow : g.sheet->content.rows) {
        QuestionGrade q;
        q.nSection = sheetRow.nSection;
        q.nQuestion = sheetRow.nNumber;
        q.bScore = sheetRow.kind == SheetRow::Kind::Score;
        q.labels = sheetRow.answers;
        q.nCorrect = q.bScore ? -1 : sheetRow.nCorrect;
        const auto found = rows.find({q.nSection, q.nQuestion});
        if (found != rows.end() && found->second.first->bubbles.size() == q.labels.size()) {
            q.page = {found->second.second->strFile, found->second.second->nPage};
            ReadRow(*found->second.first, q);
            for (const ReviewDecision& d : decisions)
                if (q.bReview && d.page == q.page && d.nSection == q.nSection && d.nQuestion == q.nQuestion)
                    Decide(d, q);
        }
        g.student.questions.push_back(std::move(q));
    }
}

} // namespace

int QuestionGrade::Points() const
{
    if (Undecided() || nChosen < 0) return 0;
    if (bScore) return std::atoi(labels[static_cast<size_t>(nChosen)].c_str());
    return nChosen == nCorrect ? 1 : 0;
}

int QuestionGrade::Maximum() const
{
    return bScore && !labels.empty() ? std::atoi(labels.back().c_str()) : 1;
}

int QuestionGrade::Right() const
{
    if (Undecided()) return -1;
    return Points() == Maximum() ? 1 : 0;
}

std::string QuestionGrade::ReadText() const
{
    switch (read) {
    case Read::Answer: return labels[static_cast<size_t>(nChosen)];
    case Read::Blank: return "blank";
    case Read::Multiple: return "multiple";
    case Read::Unsure: return "unsure";
    case Read::Missing: break;
    }
    return "missing";
}

QuestionGrade::Look QuestionGrade::LookOf(size_t i) const
{
    const BubbleMark mark = i < bubbles.size() ? bubbles[i].mark : BubbleMark::Empty;
    if (read == Read::Multiple && mark == BubbleMark::Filled) return Look::Multiple;
    if (read == Read::Unsure && mark != BubbleMark::Empty) return Look::Unsure;
    if (read != Read::Answer || static_cast<int>(i) != nChosen) return Look::Blank;
    // An open question's bubble is the teacher's own score: never wrong.
    return bScore || nChosen == nCorrect ? Look::Right : Look::Wrong;
}

std::string QuestionGrade::CorrectText() const
{
    return nCorrect >= 0 && nCorrect < static_cast<int>(labels.size()) ? labels[static_cast<size_t>(nCorrect)]
                                                                      : std::string();
}

int StudentGrade::Score() const
{
    int sum = 0;
    for (const QuestionGrade& q : questions) sum += q.Points();
    return sum;
}

int StudentGrade::Maximum() const
{
    int sum = 0;
    for (const QuestionGrade& q : questions) sum += q.Maximum();
    return sum;
}

bool StudentGrade::NeedsReview() const
{
    return std::any_of(questions.begin(), questions.end(), [](const QuestionGrade& q) { return q.Undecided(); });
}

double StudentGrade::Percent() const
{
    const int max = Maximum();
    return max > 0 ? 100.0 * Score() / max : 0;
}

std::vector<ReviewMark> UndecidedMarks(const std::vector<StudentGrade>& students)
{
    std::vector<ReviewMark> marks;
    for (size_t s = 0; s < students.size(); ++s)
        for (size_t q = 0; q < students[s].questions.size(); ++q)
            if (students[s].questions[q].bReview && !students[s].questions[q].bDecided) marks.push_back({s, q});
    return marks;
}

std::string StudentNumberOf(const PageReading& page)
{
    std::string number;
    for (const RowReading& digit : page.digits) {
        const std::vector<int> filled = WithMark(digit, BubbleMark::Filled);
        const bool clear = filled.size() == 1 && WithMark(digit, BubbleMark::Unsure).empty();
        number += clear ? digit.labels[static_cast<size_t>(filled[0])] : "?";
    }
    return number;
}

GradingResult GradeClass(const std::vector<PageReading>& pages, const CTestSheets& sheets,
                         const std::vector<ReviewDecision>& decisions)
{
    GradingResult result;
    std::vector<Group> groups;
    for (const PageReading& page : pages) {
        const PageRef ref{page.strFile, page.nPage};
        if (!page.bRead) {
            result.problems.push_back(Where(ref) + ": " + page.strError);
            ++result.nUnread;
            continue;
        }
        const CTestSheets::Sheet* sheet = sheets.FindSheet(page.qr);
        if (!sheet) {
            result.problems.push_back(Where(ref) + ": the sheet belongs to none of the given tests");
            ++result.nUnread;
            continue;
        }
        std::string number = StudentNumberOf(page);
        if (number.find('?') != std::string::npos)
            result.problems.push_back(Where(ref) + ": the student number is not clearly filled in (read as " +
                                      number + ")");
        // Without a student number grid each page stands for itself.
        if (page.digits.empty()) number = Where(ref);

        // The first sheet of this number and version still missing this
        // page takes it; any other sheet with the number is a second student.
        const size_t slot = static_cast<size_t>(page.qr.nPage - 1);
        Group* home = nullptr;
        const Group* clash = nullptr;
        for (Group& g : groups) {
            if (g.student.strStudent != number) continue;
            if (g.sheet == sheet && !g.readings[slot]) {
                home = &g;
                break;
            }
            if (!clash) clash = &g;
        }
        if (!home) {
            if (clash) {
                const PageReading* other = *std::find_if(clash->readings.begin(), clash->readings.end(),
                                                         [](const PageReading* p) { return p != nullptr; });
                result.problems.push_back(Where(ref) + ": student number " + number + " is on another sheet too (" +
                                          Where({other->strFile, other->nPage}) + ")");
            }
            Group g{sheet, {}, std::vector<const PageReading*>(sheet->layout.Pages().size(), nullptr)};
            g.student.strStudent = number;
            g.student.nVersion = sheet->content.nVersion;
            g.student.strTest = sheet->strPath;
            groups.push_back(std::move(g));
            home = &groups.back();
        }
        home->readings[slot] = &page;
    }

    for (Group& g : groups) {
        for (size_t p = 0; p < g.readings.size(); ++p) {
            const PageReading* r = g.readings[p];
            g.student.pages.push_back(r ? PageRef{r->strFile, r->nPage} : PageRef{});
            if (!r)
                result.problems.push_back("Student " + g.student.strStudent + " (version " +
                                          std::to_string(g.student.nVersion) + "): page " + std::to_string(p + 1) +
                                          " of " + std::to_string(g.readings.size()) + " is missing");
        }
        GradeGroup(g, decisions);
        result.students.push_back(std::move(g.student));
    }
    std::stable_sort(result.students.begin(), result.students.end(), [](const StudentGrade& a, const StudentGrade& b) {
        return std::tie(a.strStudent, a.nVersion) < std::tie(b.strStudent, b.nVersion);
    });
    return result;
}
