#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/sections/SectionTypes.h"

// The fields of a question as the section documents take and hand them
// out. A type leaves the fields it does not use empty.
struct QuestionFields {
    std::string strQuestion;               // question, statement or left item
    std::string strAnswer;                 // answer, truth marker/letter or right item
    std::array<std::string, 5> strChoices; // choices A to E
    int nNumber = 0;                       // correct choice (0 = A) or shuffle seed

    static QuestionFields Text(std::string question, std::string answer)
    {
        QuestionFields f;
        f.strQuestion = std::move(question);
        f.strAnswer = std::move(answer);
        return f;
    }
    static QuestionFields Match(std::string left, std::string right, int seed)
    {
        QuestionFields f = Text(std::move(left), std::move(right));
        f.nNumber = seed;
        return f;
    }
    static QuestionFields Choices(std::string question, std::array<std::string, 5> choices, int correct)
    {
        QuestionFields f;
        f.strQuestion = std::move(question);
        f.strChoices = std::move(choices);
        f.nNumber = correct;
        return f;
    }
    bool operator==(const QuestionFields& o) const
    {
        return strQuestion == o.strQuestion && strAnswer == o.strAnswer && strChoices == o.strChoices &&
               nNumber == o.nNumber;
    }
};

// One question record of any section type. The six record classes
// (CEssayQuestion ...) only fix the type; records are owned by their
// section document and changed through it, which keeps its modified flag.
class CQdQuestion {
public:
    virtual ~CQdQuestion() = default;
    CQdQuestion(const CQdQuestion&) = delete;
    CQdQuestion& operator=(const CQdQuestion&) = delete;

    SectionType GetType() const { return m_nType; }
    const std::string& GetQuestionText() const { return m_fields.strQuestion; }
    // Essay and Identification answer, True/False truth marker, Matching right item.
    const std::string& GetAnswerText() const { return m_fields.strAnswer; }
    const std::string& GetChoice(int i) const { return m_fields.strChoices.at(static_cast<size_t>(i)); }
    // Correct choice (Multiple Choice, Group Answer) or seed (Matching).
    int GetNumber() const { return m_fields.nNumber; }
    // True/False: the marker says true ("1", or "1 " as the editors store it).
    bool IsTrue() const { return m_fields.strAnswer == "1" || m_fields.strAnswer == "1 "; }
    // Group Answer: the record heads an answer group.
    bool IsAnswerGroup() const;
    // The fields as stored (the truth marker as it is).
    const QuestionFields& Fields() const { return m_fields; }

protected:
    explicit CQdQuestion(SectionType type) : m_nType(type) {}

private:
    friend class CQdSectionDoc;
    SectionType m_nType;
    QuestionFields m_fields;
};
