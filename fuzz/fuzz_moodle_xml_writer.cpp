// The Moodle XML writer: a test of every question kind built from the input
// is exported and read back by the program's Moodle XML reader. The file is
// well-formed XML; each question comes back the same (as it prints), or it
// is listed as converted or skipped.
//
// Input: lines (LF) of Windows-1252 text: the section title, the question
// text, the answer, five choices, then left and right matching items in
// turn. A last essay shows a picture named by the first choice.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/ExchangeWriters.h"
#include "core/exchange/HtmlText.h"
#include "core/sections/QuestionMarkup.h"

namespace {

// White space runs as one blank, ends trimmed: the platforms read it so.
std::string Spaced(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string Shown(const std::string& codes) { return Spaced(CodesToHtml(codes)); }
std::string Plain(const std::string& codes) { return Spaced(CodesToPlain(codes)); }

// A name without blanks and control characters, which the file may drop.
std::string Squeezed(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x20) out += c;
    return out;
}

bool Listed(const std::vector<std::string>& notes, const std::string& name)
{
    for (const std::string& note : notes)
        if (Squeezed(note).compare(0, name.size() + 1, name + ":") == 0) return true;
    return false;
}

void CheckSame(const ExchangeQuestion& q, const ExchangeQuestion& b)
{
    FUZZ_CHECK(b.nKind == q.nKind);
    FUZZ_CHECK(Shown(b.strText) == Shown(q.strText));
    switch (q.nKind) {
    case ExchangeKind::kEssay: FUZZ_CHECK(Shown(b.strAnswer) == Shown(q.strAnswer)); break;
    case ExchangeKind::kShortAnswer: FUZZ_CHECK(Plain(b.strAnswer) == Plain(q.strAnswer)); break;
    case ExchangeKind::kTrueFalse: FUZZ_CHECK(b.bTrue == q.bTrue); break;
    case ExchangeKind::kMultiChoice:
        FUZZ_CHECK(b.choices.size() == q.choices.size());
        for (size_t i = 0; i < q.choices.size(); ++i) {
            FUZZ_CHECK(Shown(b.choices[i].strText) == Shown(q.choices[i].strText));
            FUZZ_CHECK(b.choices[i].bCorrect == q.choices[i].bCorrect);
        }
        break;
    case ExchangeKind::kMatching:
        FUZZ_CHECK(b.pairs.size() == q.pairs.size());
        for (size_t i = 0; i < q.pairs.size(); ++i) {
            FUZZ_CHECK(Shown(b.pairs[i].strLeft) == Shown(q.pairs[i].strLeft));
            FUZZ_CHECK(Plain(b.pairs[i].strRight) == Plain(q.pairs[i].strRight));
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
    const std::string& title = fields[0];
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
    for (int twice = 0; twice < 2 && !fields[3].empty(); ++twice) add(ExchangeKind::kEssay).strPicture = fields[3];

    ExchangeReport out;
    int loads = 0;
    const std::string xml = WriteMoodleXml({category}, out, [&](const std::string& path, std::string& png, std::string& why) {
        ++loads;
        png = path;
        why = "odd";
        return path.size() % 2 == 0;
    });
    FUZZ_CHECK(loads <= 1); // one picture file, read once
    for (char c : xml) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t');
    std::vector<ExchangeCategory> back;
    ExchangeReport in;
    std::string error;
    FUZZ_CHECK(ReadMoodleXml(xml, back, in, error));
    FUZZ_CHECK(back.size() == 1);
    // The section's title comes back, unless a path cannot carry it.
    if (title.find_first_of("/$") == std::string::npos && !Plain(title).empty())
        FUZZ_CHECK(Squeezed(Plain(back[0].strSection)) == Squeezed(Plain(title)) ||
                   Listed(out.converted, "section" + Squeezed(Plain(title))));
    size_t next = 0;
    for (const ExchangeQuestion& q : category.questions) {
        const std::string name = Squeezed(Plain(q.strName));
        if (Listed(out.skipped, name) || Listed(in.skipped, name)) continue;
        FUZZ_CHECK(next < back[0].questions.size());
        const ExchangeQuestion& b = back[0].questions[next++];
        if (!Listed(out.converted, name) && !Listed(in.converted, name)) {
            FUZZ_CHECK(Squeezed(Plain(b.strName)) == name);
            CheckSame(q, b);
        }
    }
    FUZZ_CHECK(next == back[0].questions.size());
    return 0;
}
