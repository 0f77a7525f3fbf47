// The GIFT writer: a test of every question kind built from the input is
// exported and read back by the program's GIFT reader; each question comes
// back the same (as it prints), or it is listed as converted or skipped.
//
// Input: lines (LF) of Windows-1252 text: the section title (a byte 1 in
// it stands for a line feed), the question text, the answer, five choices,
// then left and right matching items in turn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/common/Cp1252.h"
#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/ExchangeWriters.h"
#include "core/exchange/HtmlText.h"
#include "core/sections/QuestionMarkup.h"

namespace {

// White space (and control characters) runs as one blank, ends trimmed:
// the platforms read it so.
std::string Spaced(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (static_cast<unsigned char>(c) <= ' ') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// As HTML, blanks at a tag's edge left out: whether a blank at the end of
// a bold run is bold prints the same.
std::string Shown(const std::string& codes)
{
    std::string html = Spaced(CodesToHtml(codes));
    // A line break at either end shows nothing; readers drop it.
    while (html.compare(0, 4, "<br>") == 0) html = Spaced(html.substr(4));
    while (html.size() >= 4 && html.compare(html.size() - 4, 4, "<br>") == 0) html = Spaced(html.substr(0, html.size() - 4));
    // Two runs of one style side by side print as one.
    for (const char* tag : {"b", "i", "u", "sub", "sup"})
        for (const std::string& seam : {std::string("</") + tag + "> <" + tag + ">", std::string("</") + tag + "><" + tag + ">"})
            for (size_t at = html.find(seam); at != std::string::npos; at = html.find(seam, at))
                html.replace(at, seam.size(), seam[seam.size() / 2 - 1] == ' ' || seam.find("> <") != std::string::npos ? " " : "");
    std::string out;
    for (size_t i = 0; i < html.size(); ++i) {
        const bool atTag = (i + 1 < html.size() && html[i + 1] == '<') || (i > 0 && html[i - 1] == '>');
        if (html[i] != ' ' || !atTag) out += html[i];
    }
    // A style run of nothing prints nothing.
    for (const char* tag : {"b", "i", "u", "sub", "sup"}) {
        const std::string empty = std::string("<") + tag + "></" + tag + ">";
        for (size_t at = out.find(empty); at != std::string::npos; at = out.find(empty, at)) out.erase(at, empty.size());
    }
    return out;
}
std::string Plain(const std::string& codes) { return Spaced(CodesToPlain(codes)); }

bool Listed(const std::vector<std::string>& notes, const std::string& name)
{
    for (const std::string& note : notes)
        if (Spaced(note).compare(0, name.size() + 1, name + ":") == 0) return true;
    return false;
}

// The file, shown when a check fails.
const std::string* g_gift = nullptr;
#define SAME(cond)                                                     \
    do {                                                               \
        const bool same = (cond);                                      \
        if (!same) std::fwrite(g_gift->data(), 1, g_gift->size(), stderr); \
        FUZZ_CHECK(same && #cond);                                     \
    } while (0)

void CheckSame(const ExchangeQuestion& q, const ExchangeQuestion& b)
{
    SAME(b.nKind == q.nKind);
    if (Shown(b.strText) != Shown(q.strText))
        std::fprintf(stderr, "[%s]\n[%s]\n", Shown(q.strText).c_str(), Shown(b.strText).c_str());
    SAME(Shown(b.strText) == Shown(q.strText));
    switch (q.nKind) {
    case ExchangeKind::kEssay: SAME(Shown(b.strAnswer) == Shown(q.strAnswer)); break;
    case ExchangeKind::kShortAnswer: SAME(Plain(b.strAnswer) == Plain(q.strAnswer)); break;
    case ExchangeKind::kTrueFalse: SAME(b.bTrue == q.bTrue); break;
    case ExchangeKind::kMultiChoice:
        SAME(b.choices.size() == q.choices.size());
        for (size_t i = 0; i < q.choices.size(); ++i) {
            if (Shown(b.choices[i].strText) != Shown(q.choices[i].strText))
                std::fprintf(stderr, "[%s]\n[%s]\n", Shown(q.choices[i].strText).c_str(), Shown(b.choices[i].strText).c_str());
            SAME(Shown(b.choices[i].strText) == Shown(q.choices[i].strText));
            SAME(b.choices[i].bCorrect == q.choices[i].bCorrect);
        }
        break;
    case ExchangeKind::kMatching:
        SAME(b.pairs.size() == q.pairs.size());
        for (size_t i = 0; i < q.pairs.size(); ++i) {
            SAME(Shown(b.pairs[i].strLeft) == Shown(q.pairs[i].strLeft));
            SAME(Plain(b.pairs[i].strRight) == Plain(q.pairs[i].strRight));
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallSilentPrompter();
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            fields.push_back(field);
            field.clear();
        } else if (field.size() < kMaxTextLength) {
            field += c;
        }
    }
    fields.push_back(field);
    fields.resize(std::max<size_t>(fields.size(), 12));
    std::string title = fields[0];
    // An index file's title ends at its first zero byte.
    title = title.substr(0, title.find('\0'));
    for (char& c : title)
        if (c == '\x01') c = '\n';
    // Section fields are one line each.
    for (size_t i = 1; i < fields.size(); ++i)
        for (char& c : fields[i])
            if (c == '\r') c = ' ';
    const std::string& text = fields[1];
    const std::string& answer = fields[2];

    ExchangeCategory category{"Test", title, {}};
    const auto add = [&](ExchangeKind kind) -> ExchangeQuestion& {
        ExchangeQuestion q;
        q.nKind = kind;
        q.strName = title + " - " + std::to_string(category.questions.size() + 1);
        q.strText = text;
        category.questions.push_back(q);
        return category.questions.back();
    };
    add(ExchangeKind::kEssay).strAnswer = answer;
    if (!CodesToPlain(answer).empty()) add(ExchangeKind::kShortAnswer).strAnswer = answer;
    add(ExchangeKind::kTrueFalse).bTrue = answer.size() % 2 == 0;
    std::vector<ExchangeChoice> choices;
    for (size_t i = 3; i < 8; ++i)
        if (fields[i].size() >= 2) choices.push_back({fields[i], false});
    if (choices.size() >= 2) {
        choices[size % choices.size()].bCorrect = true;
        add(ExchangeKind::kMultiChoice).choices = choices;
    }
    std::vector<ExchangePair> pairs;
    for (size_t i = 8; i + 1 < fields.size(); i += 2) pairs.push_back({fields[i], fields[i + 1]});
    if (pairs.size() >= 2) add(ExchangeKind::kMatching).pairs = pairs;

    ExchangeReport out;
    const std::string gift = WriteGift({category}, out);
    g_gift = &gift;
    std::vector<ExchangeCategory> back;
    ExchangeReport in;
    std::string error;
    SAME(ReadGift(gift, back, in, error));
    SAME(back.size() == 1);
    size_t next = 0;
    for (const ExchangeQuestion& q : category.questions) {
        const std::string name = Plain(q.strName);
        if (Listed(out.skipped, name) || Listed(in.skipped, name)) continue;
        SAME(next < back[0].questions.size());
        const ExchangeQuestion& b = back[0].questions[next++];
        // Names travel as plain text, read back as they stand.
        SAME(Spaced(Cp1252::ToUtf8(b.strName)) == name);
        if (!Listed(out.converted, name) && !Listed(in.converted, name)) CheckSame(q, b);
    }
    SAME(next == back[0].questions.size());
    return 0;
}
