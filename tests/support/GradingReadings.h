#pragma once
// Page readings as the reader would give them, made from a sheet's layout
// and the answers a student marked, so that grading is tested without
// scanning anything.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/grading/CTestSheets.h"

// One token per question, by (section, printed number): "B" filled, "B?"
// a light mark on B, "A+C" both filled, "3" three points of an open
// question; a question without a token is blank.
using MarkedAnswers = std::map<std::pair<int, int>, std::string>;

inline void MarkRow(RowReading& row, const std::string& token)
{
    size_t start = 0;
    while (start < token.size()) {
        size_t end = token.find('+', start);
        if (end == std::string::npos) end = token.size();
        std::string label = token.substr(start, end - start);
        const bool light = !label.empty() && label.back() == '?';
        if (light) label.pop_back();
        for (size_t i = 0; i < row.labels.size(); ++i)
            if (row.labels[i] == label) row.bubbles[i] = light ? BubbleReading{0.3, BubbleMark::Unsure}
                                                               : BubbleReading{0.8, BubbleMark::Filled};
        start = end + 1;
    }
}

inline PageReading FakeReading(const CTestSheets::Sheet& sheet, int page, const std::string& student,
                               const MarkedAnswers& answers, const std::string& file = "scan.pdf", int filePage = 1)
{
    const SheetPage& layout = sheet.layout.Pages()[static_cast<size_t>(page - 1)];
    PageReading r;
    r.strFile = file;
    r.nPage = filePage;
    r.bRead = SheetQrFields::FromText(layout.qr.text, r.qr);
    for (const SheetIdBubble& b : layout.id) {
        if (static_cast<size_t>(b.nDigit) >= r.digits.size()) r.digits.resize(static_cast<size_t>(b.nDigit) + 1);
        RowReading& digit = r.digits[static_cast<size_t>(b.nDigit)];
        digit.nQuestion = b.nDigit;
        digit.labels.push_back(std::to_string(b.nValue));
        digit.bubbles.push_back({0.02, BubbleMark::Empty});
    }
    for (size_t d = 0; d < r.digits.size() && d < student.size(); ++d) MarkRow(r.digits[d], std::string(1, student[d]));
    const auto row = [&r](int section, int question, bool score) -> RowReading& {
        if (r.rows.empty() || r.rows.back().nSection != section || r.rows.back().nQuestion != question) {
            r.rows.emplace_back();
            r.rows.back().nSection = section;
            r.rows.back().nQuestion = question;
            r.rows.back().bScore = score;
        }
        return r.rows.back();
    };
    for (const SheetBubble& b : layout.bubbles) {
        RowReading& rr = row(b.nSection, b.nQuestion, false);
        rr.labels.push_back(b.answer);
        rr.bubbles.push_back({0.02, BubbleMark::Empty});
    }
    for (const SheetScore& s : layout.scores) {
        RowReading& rr = row(s.nSection, s.nQuestion, true);
        rr.labels.push_back(std::to_string(s.nPoints));
        rr.bubbles.push_back({0.02, BubbleMark::Empty});
    }
    for (RowReading& rr : r.rows) {
        const auto found = answers.find({rr.nSection, rr.nQuestion});
        if (found != answers.end()) MarkRow(rr, found->second);
    }
    return r;
}
