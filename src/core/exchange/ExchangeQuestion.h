#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A question as the learning platforms see it, between a test's sections and
// an exchange file. Texts are Windows-1252 with the program's formatting
// codes, as the section files hold them; the writers turn them into HTML or
// plain UTF-8 and the readers bring them back.
enum class ExchangeKind { kEssay, kShortAnswer, kMultiChoice, kTrueFalse, kMatching };

struct ExchangeChoice {
    ExchangeChoice(std::string text = {}, bool correct = false, std::optional<double> fileCredit = {})
        : strText(std::move(text)), bCorrect(correct), credit(fileCredit)
    {
    }

    std::string strText;
    bool bCorrect = false;
    // The credit in percent a file gives the choice; without it a correct
    // choice has 100 and any other 0.
    std::optional<double> credit;

    double Credit() const { return credit ? *credit : bCorrect ? 100 : 0; }
};

struct ExchangePair {
    std::string strLeft;  // the sub-question
    std::string strRight; // its answer; plain text on every platform
};

struct ExchangeQuestion {
    ExchangeKind nKind = ExchangeKind::kEssay;
    std::string strName;
    std::string strText;    // without its picture reference
    std::string strPicture; // path of the picture in front of the question, or ""
    std::string strAnswer;  // essay: the grader's information; short answer: the accepted answer
    bool bTrue = true;      // true/false
    std::vector<ExchangeChoice> choices; // multiple choice
    std::vector<ExchangePair> pairs;     // matching
    // What a file holds that a test has no place for, so that the import
    // can name it: further accepted short answers with their credit, and
    // matching answers that belong to no sub-question.
    std::vector<ExchangeChoice> otherAnswers;
    std::vector<std::string> distractors;
};

// One section of a test on the platform: "$course$/TEST/SECTION".
struct ExchangeCategory {
    std::string strTest;
    std::string strSection;
    std::vector<ExchangeQuestion> questions;
};

// What an export or import did, for the summary the user sees. Notes are
// UTF-8 and name the question they concern ("NAME: what").
struct ExchangeReport {
    int nDone = 0; // questions written or imported
    // Of the imported questions, the Matching ones and their pairs.
    int nMatching = 0;
    int nPairs = 0;
    std::vector<std::string> converted;
    std::vector<std::string> skipped;

    // "Exported 12 questions; 1 converted, 2 skipped." and one line per
    // note; a run of three or more notes with the same reason is one line.
    std::string Summary(const char* verb) const;
};

// The category path a platform reads: "/" inside a name is doubled, as
// Moodle splits its paths at single slashes.
std::string CategoryPath(const ExchangeCategory& category);
