#include <cctype>
#include <vector>

#include "core/exchange/ExchangeReaders.h"

namespace {

std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// "B. text", "B) text" or "B)text": a choice, as Moodle's reader takes it.
bool IsChoiceLine(const std::string& line)
{
    return line.size() >= 2 && line[0] >= 'A' && line[0] <= 'Z' && (line[1] == '.' || line[1] == ')');
}

bool IsAnswerLine(const std::string& line) { return line.compare(0, 7, "ANSWER:") == 0; }

// Moodle's reading: a question is one line, then its choices, then its
// ANSWER line. A blank line or a line of another kind ends the question
// that is open; every line that no question takes is reported.
class CAikenReader {
public:
    explicit CAikenReader(CQuestionReader& reader) : m_reader(reader) {}

    void Line(int number, const std::string& line)
    {
        if (line.empty()) return Abandon();
        if (IsAnswerLine(line)) {
            if (!m_bOpen) return Stray(number, line, "an ANSWER line outside a question");
            return Finish(Trim(line.substr(7)));
        }
        if (IsChoiceLine(line)) {
            if (!m_bOpen) return Stray(number, line, "a choice outside a question");
            m_choices.push_back(Trim(line.substr(2)));
            m_nLast = number;
            return;
        }
        Abandon();
        m_bOpen = true;
        m_strQuestion = line;
        m_nFirst = m_nLast = number;
    }

    // A question that the end, a blank line or another question cut short.
    void Abandon()
    {
        if (!m_bOpen) return;
        m_reader.StartQuestion(std::string(), m_strQuestion);
        m_reader.Skip("no ANSWER line, so " + Lines() + " not used");
        Clear();
    }

private:
    void Stray(int number, const std::string& line, const char* what)
    {
        Abandon();
        m_reader.StartQuestion(std::string(), "line " + std::to_string(number));
        m_reader.Skip(std::string("\"") + line + "\" is not used: " + what);
    }

    std::string Lines() const
    {
        return m_nFirst == m_nLast ? "line " + std::to_string(m_nFirst) + " is"
                                   : "lines " + std::to_string(m_nFirst) + " to " + std::to_string(m_nLast) + " are";
    }

    void Finish(const std::string& key)
    {
        m_reader.StartQuestion(std::string(), m_strQuestion);
        ExchangeQuestion q;
        q.nKind = ExchangeKind::kMultiChoice;
        q.strText = m_reader.Plain(m_strQuestion);
        // The key is its first letter, as in Moodle.
        const size_t index = key.empty() ? m_choices.size() : static_cast<size_t>(key[0] - 'A');
        for (size_t i = 0; i < m_choices.size(); ++i) q.choices.push_back({m_reader.Plain(m_choices[i]), i == index});
        if (m_choices.empty())
            m_reader.Skip("no choices before its ANSWER line");
        else if (index >= m_choices.size())
            m_reader.Skip("the answer key \"" + key + "\" names none of its choices");
        else
            m_reader.Finish(std::move(q));
        Clear();
    }

    void Clear()
    {
        m_bOpen = false;
        m_strQuestion.clear();
        m_choices.clear();
    }

    CQuestionReader& m_reader;
    bool m_bOpen = false;
    std::string m_strQuestion;
    std::vector<std::string> m_choices;
    int m_nFirst = 0, m_nLast = 0; // the question's lines
};

} // namespace

bool ReadAiken(const std::string& text, std::vector<ExchangeCategory>& out, ExchangeReport& report,
               std::string& error)
{
    CQuestionReader reader(out, report);
    CAikenReader aiken(reader);
    bool any = false;
    int number = 0;
    for (const std::string& raw : SplitLines(WithoutBom(text))) {
        const std::string line = Trim(raw);
        any = any || !line.empty();
        aiken.Line(++number, line);
    }
    aiken.Abandon();
    if (!any) error = "no Aiken questions were found";
    return any;
}
