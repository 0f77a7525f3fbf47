#include <cctype>
#include <vector>

#include "core/exchange/ExchangeReaders.h"
#include "core/sections/QuestionMarkup.h"

namespace {

std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// "B. text" or "B) text": the letter, else 0.
char ChoiceLetter(const std::string& line)
{
    if (line.size() >= 3 && std::isupper(static_cast<unsigned char>(line[0])) && (line[1] == '.' || line[1] == ')') &&
        (line[2] == ' ' || line[2] == '\t'))
        return line[0];
    return 0;
}

// "ANSWER: B": the letter, else 0 (also when the line is no answer line).
bool IsAnswerLine(const std::string& line) { return line.compare(0, 7, "ANSWER:") == 0; }

class CAikenQuestion {
public:
    explicit CAikenQuestion(CQuestionReader& reader) : m_reader(reader) {}

    bool Empty() const { return m_question.empty(); }
    bool HasChoices() const { return !m_letters.empty(); }
    void AddQuestionLine(const std::string& line) { m_question.push_back(line); }
    void AddChoice(char letter, const std::string& text)
    {
        m_letters.push_back(letter);
        m_choices.push_back(text);
    }
    // The answer line ends the question.
    void Finish(const std::string& key)
    {
        m_reader.StartQuestion(std::string());
        ExchangeQuestion q;
        q.nKind = ExchangeKind::kMultiChoice;
        // A question typed over several lines keeps its line breaks.
        for (const std::string& line : m_question) {
            if (!q.strText.empty()) q.strText += LineBreakInsertion();
            q.strText += m_reader.Plain(line);
        }
        bool found = false;
        for (size_t i = 0; i < m_choices.size(); ++i) {
            const bool correct = key.size() == 1 && key[0] == m_letters[i];
            found = found || correct;
            q.choices.push_back({m_reader.Plain(m_choices[i]), correct});
        }
        if (m_choices.empty())
            m_reader.Skip("no choices before its ANSWER line");
        else if (!found)
            m_reader.Skip("the answer key \"" + key + "\" names none of its choices");
        else
            m_reader.Finish(std::move(q));
        Clear();
    }
    // A question that ran into the next one or the end without its key.
    void Abandon()
    {
        if (Empty()) return;
        m_reader.StartQuestion(std::string());
        m_reader.Skip("no ANSWER line");
        Clear();
    }

private:
    void Clear()
    {
        m_question.clear();
        m_letters.clear();
        m_choices.clear();
    }
    CQuestionReader& m_reader;
    std::vector<std::string> m_question;
    std::vector<char> m_letters;
    std::vector<std::string> m_choices;
};

} // namespace

bool ReadAiken(const std::string& text, std::vector<ExchangeCategory>& out, ExchangeReport& report,
               std::string& error)
{
    CQuestionReader reader(out, report);
    CAikenQuestion question(reader);
    const std::string body = WithoutBom(text);
    bool any = false;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        const std::string line = Trim(body.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        any = true;
        if (IsAnswerLine(line)) {
            question.Finish(Trim(line.substr(7)));
        } else if (const char letter = question.Empty() ? 0 : ChoiceLetter(line)) {
            question.AddChoice(letter, Trim(line.substr(2)));
        } else {
            // Question text after choices starts the next question.
            if (question.HasChoices()) question.Abandon();
            question.AddQuestionLine(line);
        }
    }
    question.Abandon();
    if (!any) error = "no Aiken questions were found";
    return any;
}
