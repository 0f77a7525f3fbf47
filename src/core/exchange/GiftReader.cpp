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

// A text of the question with its format: "[html]..." is HTML; the other
// formats are read as plain text.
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
        if (t.strRaw.compare(0, std::char_traits<char>::length(f.tag), f.tag) == 0) {
            t.bHtml = f.html;
            t.strRaw = Trim(t.strRaw.substr(std::char_traits<char>::length(f.tag)));
        }
    return t;
}

// The text without its "#feedback" part.
std::string WithoutFeedback(const std::string& s)
{
    const size_t hash = FindUnescaped(s, "#");
    return Trim(hash == std::string::npos ? s : s.substr(0, hash));
}

class CGiftReader {
public:
    CGiftReader(CQuestionReader& reader) : m_reader(reader) {}

    std::string Text(const std::string& raw) { return m_bHtml ? m_reader.Html(Unescape(raw)) : m_reader.Plain(Unescape(raw)); }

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
        m_reader.StartQuestion(Trim(name));
        const size_t open = FindUnescaped(block, "{");
        const size_t close = open == std::string::npos ? open : FindUnescaped(block, "}", open + 1);
        if (open == std::string::npos) return m_reader.Skip("a description without answers is not a question");
        if (close == std::string::npos) return m_reader.Skip("its answers are not closed by \"}\"");
        const GiftText stem = SplitFormat(block.substr(0, open), false);
        m_bHtml = stem.bHtml;
        std::string stemRaw = stem.strRaw;
        const std::string after = Trim(block.substr(close + 1));
        // Text after the answers: a missing-word question, as Moodle reads it.
        if (!after.empty()) stemRaw += " _____ " + after;
        ExchangeQuestion q;
        q.strText = Text(stemRaw);
        std::string answers = Trim(block.substr(open + 1, close - open - 1));
        std::string general;
        const size_t feedback = FindUnescapedText(answers, "####", 0);
        if (feedback != std::string::npos) {
            general = Trim(answers.substr(feedback + 4));
            answers = Trim(answers.substr(0, feedback));
        }
        const std::string upper = WithoutFeedback(answers);
        if (answers.empty()) {
            q.nKind = ExchangeKind::kEssay;
            q.strAnswer = Text(SplitFormat(general, m_bHtml).strRaw);
        } else if (upper == "T" || upper == "TRUE" || upper == "F" || upper == "FALSE") {
            q.nKind = ExchangeKind::kTrueFalse;
            q.bTrue = upper[0] == 'T';
        } else if (answers[0] == '#') {
            return m_reader.Skip("a numerical question has no section type to go to");
        } else if (!ReadItems(answers, q)) {
            return;
        }
        m_reader.Finish(std::move(q));
    }

private:
    // "=a ~b" choices, "=a -> b" pairs, or "=a =b" accepted answers.
    bool ReadItems(const std::string& answers, ExchangeQuestion& q)
    {
        std::vector<std::pair<char, std::string>> items;
        for (size_t at = FindUnescaped(answers, "=~"); at != std::string::npos;) {
            const size_t next = FindUnescaped(answers, "=~", at + 1);
            items.emplace_back(answers[at], answers.substr(at + 1, next == std::string::npos ? next : next - at - 1));
            at = next;
        }
        if (items.empty() || !Trim(answers.substr(0, FindUnescaped(answers, "=~"))).empty()) {
            m_reader.Skip("its answers cannot be read");
            return false;
        }
        const bool matching = FindUnescapedText(items[0].second, "->", 0) != std::string::npos;
        bool anyWrong = false;
        for (const auto& item : items) anyWrong = anyWrong || item.first == '~';
        if (matching) {
            q.nKind = ExchangeKind::kMatching;
            for (const auto& item : items) {
                const size_t arrow = FindUnescapedText(item.second, "->", 0);
                if (arrow == std::string::npos) {
                    m_reader.Skip("a matching item without \"->\"");
                    return false;
                }
                const std::string left = Trim(item.second.substr(0, arrow));
                if (left.empty()) continue; // a distractor answer
                q.pairs.push_back({Text(left), m_reader.Plain(Unescape(Trim(item.second.substr(arrow + 2))))});
            }
        } else if (!anyWrong) {
            // Every answer accepted: a short answer. The first one is kept.
            q.nKind = ExchangeKind::kShortAnswer;
            q.strAnswer = m_reader.Plain(Unescape(WithoutFeedback(Weightless(items[0].second))));
        } else {
            q.nKind = ExchangeKind::kMultiChoice;
            for (const auto& item : items) {
                std::string text = WithoutFeedback(item.second);
                double weight = item.first == '=' ? 100 : 0;
                if (text.compare(0, 1, "%") == 0) {
                    const size_t end = text.find('%', 1);
                    if (end != std::string::npos) {
                        weight = std::atof(text.substr(1, end - 1).c_str());
                        text = Trim(text.substr(end + 1));
                    }
                }
                q.choices.push_back({Text(text), weight > 0});
            }
        }
        return true;
    }

    static std::string Weightless(const std::string& text)
    {
        const std::string t = Trim(text);
        if (t.compare(0, 1, "%") != 0) return t;
        const size_t end = t.find('%', 1);
        return end == std::string::npos ? t : Trim(t.substr(end + 1));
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
    const std::string body = WithoutBom(text);
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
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
