#include "core/sections/AnswerExchange.h"

#include <cstdio>

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/ChoiceText.h"
#include "core/sections/CSectionPage.h"
#include "core/sections/QuestionMarkup.h"
#include "core/sections/SectionFormInfo.h"

namespace {

AnswerDialogKind KindOf(const CQdSectionDoc& doc) { return FindSectionFormInfo(doc.GetType())->answerDialog; }

} // namespace

AnswerValues AnswerValuesOf(CQdSectionDoc& doc, int number)
{
    AnswerValues values;
    const CQdQuestion* record = doc.GetQuestionAt(doc.FindIndex(number - 1));
    if (!record) return values;
    const QuestionFields f = doc.CopyQuestionFields(record);
    switch (KindOf(doc)) {
    case AnswerDialogKind::kText: values.strText = CollapseBlanks(f.strAnswer); break;
    case AnswerDialogKind::kChoices:
        for (size_t i = 0; i < 5; ++i) values.strChoices[i] = CollapseBlanks(f.strChoices[i]);
        values.strLetter = LetterOf(f.nNumber);
        break;
    case AnswerDialogKind::kTrueFalse: values.strLetter = f.strAnswer; break;
    case AnswerDialogKind::kGroup: values.strLetter = LetterOf(f.nNumber); break;
    case AnswerDialogKind::kNone: break;
    }
    return values;
}

bool StoreAnswerValues(CQdSectionDoc& doc, int number, const AnswerValues& values)
{
    CQdQuestion* record = doc.GetQuestionAt(doc.FindIndex(number - 1));
    if (!record) return false;
    QuestionFields f = doc.CopyQuestionFields(record);
    switch (KindOf(doc)) {
    case AnswerDialogKind::kText: f.strAnswer = values.strText; break;
    case AnswerDialogKind::kChoices:
        f.strChoices = StoredChoices(values.strChoices);
        f.nNumber = CorrectFromLetter(values.strLetter);
        break;
    case AnswerDialogKind::kTrueFalse: f.strAnswer = values.strLetter; break;
    case AnswerDialogKind::kGroup: f.nNumber = CorrectFromLetter(values.strLetter); break;
    case AnswerDialogKind::kNone: return false;
    }
    doc.SetQuestionFields(record, f);
    return true;
}

int CorrectFromLetter(const std::string& letter)
{
    if (letter.empty()) return 0;
    const char c = letter[0] >= 'a' && letter[0] <= 'z' ? char(letter[0] - 'a' + 'A') : letter[0];
    return c >= 'A' && c <= 'E' ? c - 'A' : 0;
}

std::string LetterOf(int correct)
{
    // A value no letter stands for (a damaged file) shows as A, which is
    // also what storing it back would make of it.
    return std::string(1, correct >= 0 && correct < 26 ? char('A' + correct) : 'A');
}

bool IsAcceptableCorrectLetter(const std::string& text)
{
    if (text.empty() || text == " ") return true;
    if (text.size() != 1) return false;
    const char c = text[0];
    return (c >= 'A' && c <= 'E') || (c >= 'a' && c <= 'e');
}

std::string AnswerCaption(CQdSectionDoc& doc, int number)
{
    const std::string& title = doc.GetTitle();
    const std::string name = title.substr(0, title.find('('));
    const int n = doc.GetTypeInfo().bAnswerGroups ? NonHeadersBefore(doc, number) + 1 : number;
    char text[64];
    std::snprintf(text, sizeof text, FindSectionFormInfo(doc.GetType())->pszAnswerCaption, n);
    return name + text;
}

const char* const kCharChoices[5] = {"Bold", "Italic", "Underline", "Subscript", "Superscript"};

std::string CodeForCharChoice(const std::string& entry)
{
    const char* const codes[5] = {kCodeBold, kCodeItalic, kCodeUnderline, kCodeSubscript, kCodeSuperscript};
    for (int i = 0; i < 5; ++i)
        if (entry == kCharChoices[i]) return codes[i];
    return {};
}
