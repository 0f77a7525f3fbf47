#pragma once
#include <string>
#include <vector>

#include "core/grading/PageReading.h"

class CTestSheets;

// Where a page came from: file and page of the file.
struct PageRef {
    std::string strFile;
    int nPage = 0; // 0: no page (a page missing from a student's sheet)
    bool operator==(const PageRef& o) const { return strFile == o.strFile && nPage == o.nPage; }
};

// The teacher's answer to an undecided mark: which bubble counts, or none.
struct ReviewDecision {
    PageRef page;
    int nSection = 0;
    int nQuestion = 0;
    int nChoice = -1; // index of the bubble in its row; -1: no answer counts
};

// One question of one student as read, decided and scored.
struct QuestionGrade {
    enum class Read { Answer, Blank, Multiple, Unsure, Missing };
    int nSection = 0;
    int nQuestion = 0;
    bool bScore = false;             // an open question: the bubbles are points
    std::vector<std::string> labels; // the row's bubbles
    int nCorrect = -1;               // the key's bubble; -1 for none on paper
    Read read = Read::Missing;
    int nChosen = -1;                // the bubble that counts
    bool bReview = false;            // the machine left it to the teacher
    bool bDecided = false;           // ... and the teacher decided it
    PageRef page;
    std::vector<BubbleReading> bubbles;
    std::string strCropPng;          // the row as scanned, when the reader gave it

    bool Undecided() const { return read == Read::Multiple || read == Read::Unsure || read == Read::Missing; }
    // Provisional while undecided: nothing counts then.
    int Points() const;
    int Maximum() const;
    // 1 right, 0 wrong, -1 undecided. An open question is right at full points.
    int Right() const;
    // The letter (points for an open question), "blank", "multiple", "unsure" or "missing".
    std::string ReadText() const;
    std::string CorrectText() const;

    // How bubble `i` shows to the teacher: the one that counts right or
    // wrong, marks still to decide, the rest blank.
    enum class Look { Right, Wrong, Blank, Unsure, Multiple };
    Look LookOf(size_t i) const;
};

struct StudentGrade {
    std::string strStudent; // the student number as filled in ('?' for a digit not clear)
    int nVersion = 0;
    std::string strTest;    // the index file of the test or batch version
    std::vector<PageRef> pages; // one per sheet page; nPage 0 where missing
    std::vector<QuestionGrade> questions;

    int Score() const;
    int Maximum() const;
    bool NeedsReview() const;
    double Percent() const;
};

struct GradingResult {
    std::vector<StudentGrade> students; // by student number, then version
    // Each says which file and page and why: pages that could not be read,
    // unclear student numbers, missing pages, student numbers on two sheets.
    std::vector<std::string> problems;
    int nUnread = 0; // pages that could not be read or matched to a test
};

// Matches every page to its test or version, joins the pages of each
// student (same number, same version, pages 1..n), scores every question
// and applies the teacher's decisions.
GradingResult GradeClass(const std::vector<PageReading>& pages, const CTestSheets& sheets,
                         const std::vector<ReviewDecision>& decisions);

// A mark the teacher has yet to decide: student and question, by place.
struct ReviewMark {
    size_t nStudent = 0;
    size_t nQuestion = 0;
};
// Every undecided mark that was read (a missing page has nothing to decide),
// student by student in sheet order.
std::vector<ReviewMark> UndecidedMarks(const std::vector<StudentGrade>& students);

// "12?456" from the student number rows: a digit is the one filled bubble
// of its row, else '?'.
std::string StudentNumberOf(const PageReading& page);
