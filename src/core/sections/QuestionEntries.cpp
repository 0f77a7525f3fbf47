#include "core/sections/QuestionEntries.h"

#include <algorithm>
#include <cstdio>

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/CSectionPage.h"

std::vector<std::string> QuestionEntryTexts(CQdSectionDoc& doc)
{
    std::vector<std::string> texts;
    texts.reserve(size_t(doc.GetQuestionCount()));
    for (CQuestionPos pos = doc.GetFirstQuestionPosition(); pos;) {
        const CQdQuestion* record = doc.GetNextQuestion(pos);
        std::string text = record->IsAnswerGroup() ? "ANSWERS:" + ChoiceSummary(record->Fields().strChoices, 2)
                                                   : record->GetQuestionText();
        if (text.size() > kMaxEntryText) text.resize(kMaxEntryText);
        texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<std::string> NumberedEntryLines(const std::vector<std::string>& texts)
{
    static const std::string kHeader = "ANSWERS:   ";
    std::vector<std::string> lines;
    lines.reserve(texts.size());
    int number = 0;
    for (const std::string& text : texts) {
        if (text.compare(0, kHeader.size(), kHeader) == 0) {
            lines.push_back(text);
            continue;
        }
        char label[16];
        std::snprintf(label, sizeof label, "%3d. ", ++number);
        lines.push_back(label + text);
    }
    return lines;
}

std::vector<int> LimitSelection(std::vector<int> selected)
{
    std::sort(selected.begin(), selected.end());
    if (selected.size() > size_t(kMaxSelectedEntries)) selected.resize(size_t(kMaxSelectedEntries));
    return selected;
}
