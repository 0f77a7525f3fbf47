#pragma once
// What the writers' fuzz targets share: a test of every question kind built
// from the input, and the check of what a reader gives back from the file.
//
// Input: lines (LF) of Windows-1252 text: the section title (a byte 1 in it
// stands for a line feed), the question text, the answer, five choices,
// then left and right matching items in turn.
//
// One rule for both formats: a question comes back as it prints, or one of
// the two reports lists it. Where the formats differ (a control character
// is a blank in GIFT, left out of Moodle XML with the question listed), the
// difference is the writer's to report, not the check's to forgive.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/common/Cp1252.h"
#include "core/exchange/ExchangeQuestion.h"
#include "core/exchange/HtmlText.h"
#include "core/sections/QuestionMarkup.h"

// White space and control characters run as one blank, ends trimmed: the
// readers take every control character for white space.
inline std::string Spaced(const std::string& text)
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

// A name without blanks and control characters, which a file may drop.
inline std::string Squeezed(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x20) out += c;
    return out;
}

// Replaces every `from` in `text` by `to`; true when any was there.
inline bool ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    bool any = false;
    for (size_t at; (at = text.find(from)) != std::string::npos; any = true) text.replace(at, from.size(), to);
    return any;
}

// As it prints: a blank just inside a style tag is the same blank outside
// it; two runs of one style side by side (or a blank apart) are one run; a
// run of nothing prints nothing; blanks around a line break and breaks at
// either end do not show.
inline std::string Shown(const std::string& codes)
{
    std::string html = Spaced(CodesToHtml(codes));
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i + 1 < html.size(); ++i) {
            if (html[i] == '>' && html[i + 1] == ' ') {
                const size_t open = html.rfind('<', i);
                if (html[open + 1] != '/' && html.compare(open, 4, "<br>") != 0) {
                    html.erase(i + 1, 1);
                    html.insert(open, " ");
                    changed = true;
                }
            } else if (html[i] == ' ' && html.compare(i + 1, 2, "</") == 0) {
                const size_t close = html.find('>', i);
                html.erase(i, 1);
                html.insert(close, " ");
                changed = true;
            }
        }
        html = Spaced(html);
        for (const char* tag : {"b", "i", "u", "sub", "sup"}) {
            const std::string open = std::string("<") + tag + ">", close = std::string("</") + tag + ">";
            changed = ReplaceAll(html, close + " " + open, " ") || changed;
            changed = ReplaceAll(html, close + open, "") || changed;
            changed = ReplaceAll(html, open + close, "") || changed;
        }
        changed = ReplaceAll(html, " <br>", "<br>") || changed;
        changed = ReplaceAll(html, "<br> ", "<br>") || changed;
        while (html.compare(0, 4, "<br>") == 0) html.erase(0, 4), changed = true;
        while (html.size() >= 4 && html.compare(html.size() - 4, 4, "<br>") == 0)
            html.resize(html.size() - 4), changed = true;
    }
    return html;
}
inline std::string Plain(const std::string& codes) { return Spaced(CodesToPlain(codes)); }
// Titles and names show and print as they stand: no codes read.
inline std::string Label(const std::string& cp1252) { return Spaced(Cp1252::ToUtf8(cp1252)); }

// A note names its question first: "NAME: what".
inline bool Listed(const std::vector<std::string>& notes, const std::string& name)
{
    const std::string wanted = Squeezed(name) + ":";
    for (const std::string& note : notes)
        if (Squeezed(note).compare(0, wanted.size(), wanted) == 0) return true;
    return false;
}

inline void CheckSame(const ExchangeQuestion& q, const ExchangeQuestion& b)
{
    FUZZ_CHECK(b.nKind == q.nKind);
    FUZZ_CHECK(Label(b.strName) == Label(q.strName));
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

// The section the input describes, one question of each kind it allows.
inline ExchangeCategory FuzzCategory(const uint8_t* data, size_t size)
{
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
    return category;
}

// The section comes back under its title (unless a category path cannot
// carry it, or the writer listed the section), and each question written
// comes back in order, the same, unless the writer (`out`) or the reader
// (`in`) listed it as converted or skipped.
inline void CheckReadBack(const ExchangeCategory& category, const ExchangeReport& out, const ExchangeReport& in,
                          const std::vector<ExchangeCategory>& back)
{
    FUZZ_CHECK(back.size() == 1);
    const std::string title = Label(category.strSection);
    if (category.strSection.find_first_of("/$") == std::string::npos && !title.empty() &&
        !Listed(out.converted, "section " + title))
        FUZZ_CHECK(Label(back[0].strSection) == title);
    size_t next = 0;
    for (const ExchangeQuestion& q : category.questions) {
        const std::string name = Label(q.strName);
        if (Listed(out.skipped, name) || Listed(in.skipped, name)) continue;
        FUZZ_CHECK(next < back[0].questions.size());
        const ExchangeQuestion& b = back[0].questions[next++];
        if (Listed(out.converted, name) || Listed(in.converted, name)) continue;
        CheckSame(q, b);
    }
    FUZZ_CHECK(next == back[0].questions.size());
}
