#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/exchange/ExchangeReaders.h"

namespace {

const char kSpecial[] = "~=#{}:\\";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && IsSpace(s[a])) ++a;
    while (b > a && IsSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// The first of `chars` at or after `from` that no backslash escapes.
size_t FindUnescaped(const std::string& s, const char* chars, size_t from = 0)
{
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            continue;
        }
        for (const char* c = chars; *c; ++c)
            if (s[i] == *c) return i;
    }
    return std::string::npos;
}

size_t FindUnescapedText(const std::string& s, const std::string& what, size_t from)
{
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            continue;
        }
        if (s.compare(i, what.size(), what) == 0) return i;
    }
    return std::string::npos;
}

std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char next = s[i + 1];
            if (next == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (next != '\0' && std::strchr(kSpecial, next)) {
                out += next;
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// A text with its format: one leading "[html]", "[moodle]", "[plain]" or
// "[markdown]" sets it, as Moodle reads it; "[html]" is HTML, the others
// are read as plain text. Without a tag the text has `defaultHtml`.
struct GiftText {
    bool bHtml = false;
    std::string strRaw; // still escaped
};

GiftText SplitFormat(const std::string& text, bool defaultHtml)
{
    GiftText t{defaultHtml, Trim(text)};
    static const struct { const char* tag; bool html; } kFormats[] = {
        {"[html]", true}, {"[moodle]", false}, {"[plain]", false}, {"[markdown]", false}};
    for (const auto& f : kFormats)
        if (t.strRaw.compare(0, std::strlen(f.tag), f.tag) == 0) {
            t.bHtml = f.html;
            t.strRaw = Trim(t.strRaw.substr(std::strlen(f.tag)));
            break;
        }
    return t;
}

// The text without its "#feedback" part.
std::string WithoutFeedback(const std::string& s)
{
    const size_t hash = FindUnescaped(s, "#");
    return Trim(hash == std::string::npos ? s : s.substr(0, hash));
}

// A leading weight "%50%" or "%-33.3%" (Moodle's pattern: an optional
// minus, one or two digits, an optional decimal part): its length, or 0.
size_t Weight(const std::string& text, double& credit)
{
    if (text.compare(0, 1, "%") != 0) return 0;
    size_t i = 1;
    while (i < text.size() && text[i] == '-') ++i;
    const size_t digits = i;
    while (i < text.size() && i - digits < 2 && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == digits) return 0;
    if (i < text.size() && text[i] == '.') ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] != '%') return 0;
    credit = std::atof(text.substr(1, i - 1).c_str());
    return i + 1;
}

// The answers between the braces, each with its mark ('=' or '~', or 0
// for text in front of the first mark).
std::vector<std::pair<char, std::string>> Items(const std::string& answers, const char* marks)
{
    std::vector<std::pair<char, std::string>> items;
    const size_t first = FindUnescaped(answers, marks);
    const std::string front = Trim(answers.substr(0, first));
    if (!front.empty()) items.emplace_back('\0', front);
    for (size_t at = first; at != std::string::npos;) {
        const size_t next = FindUnescaped(answers, marks, at + 1);
        items.emplace_back(answers[at], Trim(answers.substr(at + 1, next == std::string::npos ? next : next - at - 1)));
        at = next;
    }
    return items;
}

class CGiftReader {
public:
    CGiftReader(CQuestionReader& reader) : m_reader(reader) {}

    std::string Text(const GiftText& t) { return t.bHtml ? m_reader.Html(Unescape(t.strRaw)) : m_reader.Plain(Unescape(t.strRaw)); }
    // An answer's own text: its format tag, else the question's format.
    std::string Answer(const std::string& raw) { return Text(SplitFormat(raw, m_bHtml)); }

    void Question(std::string block)
    {
        std::string name;
        block = Trim(block);
        if (block.compare(0, 2, "::") == 0) {
            const size_t end = FindUnescapedText(block, "::", 2);
            if (end != std::string::npos) {
                name = Unescape(block.substr(2, end - 2));
                block = block.substr(end + 2);
            }
        }
        const size_t open = FindUnescaped(block, "{");
        const size_t close = open == std::string::npos ? open : FindUnescaped(block, "}", open + 1);
        m_reader.StartQuestion(Trim(name), Unescape(SplitFormat(block.substr(0, open), false).strRaw));
        if (open == std::string::npos) return m_reader.Skip("a description without answers is not a question");
        if (close == std::string::npos) return m_reader.Skip("its answers are not closed by \"}\"");
        GiftText stem = SplitFormat(block.substr(0, open), false);
        m_bHtml = stem.bHtml;
        const std::string after = Trim(block.substr(close + 1));
        // Text after the answers: a missing-word question, as Moodle reads it.
        if (!after.empty()) stem.strRaw += " _____ " + after;
        ExchangeQuestion q;
        q.strText = Text(stem);
        std::string answers = Trim(block.substr(open + 1, close - open - 1));
        std::string general;
        const size_t feedback = FindUnescapedText(answers, "####", 0);
        if (feedback != std::string::npos) {
            general = Trim(answers.substr(feedback + 4));
            answers = Trim(answers.substr(0, feedback));
        }
        // The question types in Moodle's order of tests.
        const std::string upper = WithoutFeedback(answers);
        const bool arrows = FindUnescapedText(answers, "->", 0) != std::string::npos;
        if (answers.empty()) {
            q.nKind = ExchangeKind::kEssay;
            q.strAnswer = Answer(general);
        } else if (answers[0] == '#') {
            return m_reader.Skip("a numerical question has no section type to go to");
        } else if (FindUnescaped(answers, "~") != std::string::npos) {
            if (!ReadChoices(answers, q)) return;
        } else if (arrows && FindUnescaped(answers, "=") != std::string::npos) {
            if (!ReadPairs(answers, q)) return;
        } else if (upper == "T" || upper == "TRUE" || upper == "F" || upper == "FALSE") {
            q.nKind = ExchangeKind::kTrueFalse;
            q.bTrue = upper[0] == 'T';
        } else if (!ReadShortAnswers(answers, q)) {
            return;
        }
        m_reader.Finish(std::move(q));
    }

private:
    // "=right ~wrong ~%50%half": an empty answer ("~=It") is dropped, as
    // Moodle drops it; a weight counts after "~" only.
    bool ReadChoices(const std::string& answers, ExchangeQuestion& q)
    {
        q.nKind = ExchangeKind::kMultiChoice;
        for (const auto& [mark, raw] : Items(answers, "=~")) {
            if (mark == '\0') {
                m_reader.Skip("its answers cannot be read");
                return false;
            }
            std::string text = raw;
            double credit = mark == '=' ? 100 : 0;
            if (mark == '~') text = Trim(text.substr(Weight(text, credit)));
            text = WithoutFeedback(text);
            if (SplitFormat(text, m_bHtml).strRaw.empty()) continue;
            q.choices.push_back({Answer(text), credit > 0, credit});
        }
        return true;
    }

    // "=left -> right": a pair; "= -> right" an answer of no sub-question.
    bool ReadPairs(const std::string& answers, ExchangeQuestion& q)
    {
        q.nKind = ExchangeKind::kMatching;
        for (const auto& [mark, raw] : Items(answers, "=")) {
            const size_t arrow = FindUnescapedText(raw, "->", 0);
            if (mark == '\0' || arrow == std::string::npos) {
                m_reader.Skip("a matching item without \"->\"");
                return false;
            }
            const std::string left = raw.substr(0, arrow);
            const std::string right = m_reader.Plain(Unescape(Trim(raw.substr(arrow + 2))));
            if (SplitFormat(left, m_bHtml).strRaw.empty())
                q.distractors.push_back(right);
            else
                q.pairs.push_back({Answer(left), right});
        }
        return true;
    }

    // "=Oxygen =%50%O2": every answer accepted with its credit (full
    // without a weight); the best one is the question's answer.
    bool ReadShortAnswers(const std::string& answers, ExchangeQuestion& q)
    {
        q.nKind = ExchangeKind::kShortAnswer;
        std::vector<ExchangeChoice> accepted;
        for (const auto& item : Items(answers, "=")) {
            const std::string& raw = item.second;
            double credit = 100;
            const std::string text = WithoutFeedback(raw.substr(Weight(raw, credit)));
            const GiftText answer = SplitFormat(text, false);
            if (answer.strRaw.empty()) continue;
            accepted.push_back({m_reader.Plain(Unescape(answer.strRaw)), credit > 0, credit});
        }
        size_t best = 0;
        for (size_t i = 1; i < accepted.size(); ++i)
            if (accepted[i].Credit() > accepted[best].Credit()) best = i;
        if (accepted.empty() || !(accepted[best].Credit() > 0)) {
            m_reader.Skip("a short-answer question without a correct answer");
            return false;
        }
        q.strAnswer = accepted[best].strText;
        for (size_t i = 0; i < accepted.size(); ++i)
            if (i != best) q.otherAnswers.push_back(accepted[i]);
        return true;
    }

    CQuestionReader& m_reader;
    bool m_bHtml = false;
};

} // namespace

bool ReadGift(const std::string& text, std::vector<ExchangeCategory>& out, ExchangeReport& report, std::string& error)
{
    CQuestionReader reader(out, report);
    CGiftReader gift(reader);
    std::string block;
    bool any = false;
    const auto flush = [&] {
        if (!Trim(block).empty()) {
            gift.Question(block);
            any = true;
        }
        block.clear();
    };
    for (const std::string& line : SplitLines(WithoutBom(text))) {
        const std::string trimmed = Trim(line);
        if (trimmed.compare(0, 2, "//") == 0) continue; // a comment line
        if (trimmed.compare(0, 10, "$CATEGORY:") == 0) {
            flush();
            reader.StartCategory(Trim(trimmed.substr(10)));
            any = true;
        } else if (trimmed.empty()) {
            flush();
        } else {
            block += line + "\n";
        }
    }
    flush();
    if (!any) error = "no GIFT questions were found";
    return any;
}
