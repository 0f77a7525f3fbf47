#pragma once
#include <string>
#include <vector>

#include "core/exchange/ExchangeQuestion.h"
#include "core/exchange/HtmlText.h"

// Readers of the platform files (UTF-8; a byte-order mark is skipped). Each
// gives the questions it read, grouped by category, their texts already in
// Windows-1252 with formatting codes. A question it cannot take is reported
// in `report.skipped` and left out. False, with `error`, when the text is
// not of the format at all.
bool ReadMoodleXml(const std::string& text, std::vector<ExchangeCategory>& out, ExchangeReport& report,
                   std::string& error);
bool ReadGift(const std::string& text, std::vector<ExchangeCategory>& out, ExchangeReport& report, std::string& error);
bool ReadAiken(const std::string& text, std::vector<ExchangeCategory>& out, ExchangeReport& report,
               std::string& error);

// The converting and reporting the readers share.
class CQuestionReader {
public:
    CQuestionReader(std::vector<ExchangeCategory>& out, ExchangeReport& report) : m_out(out), m_report(report) {}

    // A category path "$course$/A/B": its questions go to a section named B.
    void StartCategory(const std::string& path);
    // Starts the next question; `name` may be empty, and then the question
    // goes by the first words of `text` (UTF-8, as typed).
    void StartQuestion(const std::string& name, const std::string& text = std::string());
    // Texts of the current question; "" once one of them has failed. Text
    // a file holds is text: one that would print otherwise (a formatting
    // code typed into it) fails the question.
    std::string Html(const std::string& html);
    std::string Plain(const std::string& utf8);
    // A picture of the question that the test does not get.
    void DropPicture() { m_bDroppedPicture = true; }
    // What the test shows differently; reported once the question is kept.
    void Convert(const std::string& what);
    // The current question is done: kept, or reported with why it is not.
    void Finish(ExchangeQuestion q);
    void Skip(const std::string& why);
    // How reports name the current question.
    std::string Label() const;

private:
    // `codes` read from `typed`, or "" with the failure noted.
    std::string Text(const std::string& typed, const HtmlReadResult& r, const std::string& codes);
    std::vector<ExchangeCategory>& m_out;
    ExchangeReport& m_report;
    int m_nQuestion = 0;
    std::string m_strName;
    std::string m_strFailure; // the character that could not be converted
    bool m_bDroppedPicture = false;
    std::vector<std::string> m_notes; // what Convert was told, for the current question
};

// Without a UTF-8 byte-order mark.
std::string WithoutBom(const std::string& text);

// The lines of `text`: CR LF, LF and a lone CR each end one.
std::vector<std::string> SplitLines(const std::string& text);

// The first words of a text (UTF-8), for naming a question that has no name.
std::string FirstWords(const std::string& text);
