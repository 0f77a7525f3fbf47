#pragma once
#include <string>
#include <vector>

// A question as the learning platforms see it, between a test's sections and
// an exchange file. Texts are Windows-1252 with the program's formatting
// codes, as the section files hold them; the writers turn them into HTML or
// plain UTF-8 and the readers bring them back.
enum class ExchangeKind { kEssay, kShortAnswer, kMultiChoice, kTrueFalse, kMatching };

struct ExchangeChoice {
    std::string strText;
    bool bCorrect = false;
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
};

// One section of a test on the platform: "$course$/TEST/SECTION".
struct ExchangeCategory {
    std::string strTest;
    std::string strSection;
    std::vector<ExchangeQuestion> questions;
};

// What an export or import did, for the summary the user sees. Notes are
// UTF-8 and name the question they concern.
struct ExchangeReport {
    int nDone = 0; // questions written or imported
    std::vector<std::string> converted;
    std::vector<std::string> skipped;

    // "Exported 12 questions; 1 converted, 2 skipped." and one line per note.
    std::string Summary(const char* verb) const;
};

// The category path a platform reads: "/" inside a name is doubled, as
// Moodle splits its paths at single slashes.
std::string CategoryPath(const ExchangeCategory& category);
