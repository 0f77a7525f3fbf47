#include "core/sections/CSectionPage.h"

#include <algorithm>
#include <cstdio>

#include "core/common/IPrompter.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/QuestionMarkup.h"

bool CSectionPage::BeginRefresh(int count)
{
    if (m_nFirst != -1) return false;
    m_nFirst = 1;
    return WantsRange(count);
}

bool CSectionPage::Scroll(ScrollCode code, int position, int count)
{
    const int n = Rows();
    const int last = Last(count);
    int first = m_nFirst;
    bool set = false;
    switch (code) {
    case ScrollCode::kLineUp:
        if (first > 1) first -= 1, set = true;
        break;
    case ScrollCode::kLineDown:
        if (first + n <= count) first += 1, set = true;
        break;
    case ScrollCode::kPageUp:
        if (first > n) first -= n, set = true;
        else if (first > 1) first = 1, set = true;
        break;
    case ScrollCode::kPageDown: {
        const int next = std::min(first + n, last);
        if (next > first) first = next, set = true;
        break;
    }
    case ScrollCode::kThumbPosition:
        if (position != 0 && position <= last) first = position, set = true;
        break;
    case ScrollCode::kThumbTrack: break;
    case ScrollCode::kTop: first = 1, set = true; break;
    case ScrollCode::kBottom:
        if (count >= n) first = last, set = true;
        break;
    }
    m_nFirst = first;
    return set;
}

void CSectionPage::OnFocus(int field)
{
    m_nPrevFocus = m_nFocus;
    m_nFocus = field;
}

int NonHeadersBefore(CQdSectionDoc& doc, int number)
{
    int count = 0;
    CQuestionPos pos = doc.GetFirstQuestionPosition();
    for (int i = 1; i < number && pos; ++i)
        if (!doc.GetNextQuestion(pos)->IsAnswerGroup()) ++count;
    return count;
}

int ShownNumber(CQdSectionDoc& doc, int number)
{
    if (!doc.GetTypeInfo().bAnswerGroups) return number;
    const CQdQuestion* record = doc.GetQuestionAt(doc.FindIndex(number - 1));
    return record && record->IsAnswerGroup() ? 0 : NonHeadersBefore(doc, number) + 1;
}

std::string ChoiceSummary(const std::array<std::string, 5>& choices, size_t minLength)
{
    std::string summary;
    for (int i = 0; i < 5; ++i) {
        if (choices[size_t(i)].size() < minLength) continue;
        char label[16];
        std::snprintf(label, sizeof label, "    %c) ", 'A' + i);
        summary += label + choices[size_t(i)];
    }
    return summary;
}

namespace {

// The first line as the teacher typed it: up to a line break or its code.
std::string FirstLine(const std::string& text)
{
    size_t end = std::min(text.find(kCodeNewLine), text.find_first_of("\r\n"));
    std::string line = CollapseBlanks(text.substr(0, end));
    // New Line writes an end-of-style code before the break.
    const std::string endCode = "{!e!}";
    if (line.size() >= endCode.size() && line.compare(line.size() - endCode.size(), endCode.size(), endCode) == 0)
        line.resize(line.size() - endCode.size());
    return line;
}

std::string ChoiceMark(const std::array<std::string, 5>& choices, int correct)
{
    if (correct < 0 || correct > 4) return {};
    const std::string& text = choices[size_t(correct)];
    return std::string("Answer: ") + char('A' + correct) + ")" + (text.empty() ? "" : " " + FirstLine(text));
}

} // namespace

std::string AnswerMark(CQdSectionDoc& doc, int number)
{
    CQuestionPos pos = doc.FindIndex(number - 1);
    const CQdQuestion* record = doc.GetQuestionAt(pos);
    if (!record || record->IsAnswerGroup()) return {};
    const QuestionFields f = doc.CopyQuestionFields(record);
    switch (doc.GetType()) {
    case kMultipleChoice: return ChoiceMark(f.strChoices, f.nNumber);
    case kTrueFalse: return "Answer: " + f.strAnswer;
    case kEssay:
    case kIdentification: {
        const std::string line = FirstLine(f.strAnswer);
        return line.empty() ? std::string() : "Answer: " + line;
    }
    case kGroupAnswer: {
        // A member answers from the choices of the header above it.
        for (const CQdQuestion* above = doc.GetPrevQuestion(pos); above; above = doc.GetPrevQuestion(pos))
            if (above->IsAnswerGroup()) return ChoiceMark(above->Fields().strChoices, f.nNumber);
        return {};
    }
    default: break;
    }
    return {};
}

RowContent LoadRow(CQdSectionDoc& doc, int number)
{
    RowContent row;
    const CQdQuestion* record = doc.GetQuestionAt(doc.FindIndex(number - 1));
    if (!record) return row;
    row.bExists = true;
    const QuestionFields f = doc.CopyQuestionFields(record);
    const SectionFormInfo& info = *FindSectionFormInfo(doc.GetType());
    // The load leaves out one-character choices: a lone letter is most
    // likely a leftover, not an answer worth a line.
    if (record->IsAnswerGroup()) {
        row.bReadOnly = true;
        row.strQuestion = ChoiceSummary(f.strChoices, 2);
        return row;
    }
    row.strNumber = std::to_string(ShownNumber(doc, number)) + ".";
    row.strQuestion = CollapseBlanks(f.strQuestion);
    if (info.extra == FormExtra::kChoiceSummary) {
        row.strExtra = ChoiceSummary(f.strChoices, 2);
        row.nCorrect = f.nNumber;
    }
    if (info.extra == FormExtra::kMatchAnswer) row.strExtra = CollapseBlanks(f.strAnswer);
    row.strMark = AnswerMark(doc, number);
    return row;
}

RowCommit CommitRow(CQdSectionDoc& doc, int number, const std::string& question, const std::string* answer,
                    std::string* storedQuestion)
{
    CQdQuestion* record = doc.GetQuestionAt(doc.FindIndex(number - 1));
    if (!record) return RowCommit::kSkipped;
    doc.SetModifiedFlag();
    if (record->IsAnswerGroup()) return RowCommit::kSkipped;
    QuestionFields f = doc.CopyQuestionFields(record);
    RowCommit result = RowCommit::kStored;
    const bool checksPictures = FindSectionFormInfo(doc.GetType())->extra != FormExtra::kMatchAnswer;
    if (checksPictures && IsPictureReferenceBroken(question)) {
        QdMessage("Question " + std::to_string(ShownNumber(doc, number)) +
                      " changes have been discarded. You have edited the BMP file constant.",
                  MsgIcon::Exclamation);
        result = RowCommit::kReverted;
    } else {
        f.strQuestion = question;
    }
    if (answer) f.strAnswer = *answer;
    doc.SetQuestionFields(record, f);
    if (storedQuestion) *storedQuestion = f.strQuestion;
    return result;
}
