#include "core/sections/ShownQuestion.h"

#include "core/sections/AnswerExchange.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"

QuestionFields ShownQuestionFields(CQdSectionDoc& doc, int number, const std::string* question,
                                   const std::string* matchAnswer, const AnswerValues* dialog)
{
    const CQdQuestion* record = doc.GetQuestionAt(doc.FindIndex(number - 1));
    if (!record) return {};
    QuestionFields fields = record->Fields();
    if (question && !record->IsAnswerGroup()) fields.strQuestion = *question;
    if (matchAnswer) fields.strAnswer = *matchAnswer;
    if (!dialog) return fields;
    // The dialog's values go through the store rule of a one-record copy.
    const std::unique_ptr<CQdSectionDoc> copy = CreateSectionDoc(doc.GetType());
    CQdQuestion* copied = copy->AppendQuestion(fields);
    if (!copied || !StoreAnswerValues(*copy, 1, *dialog)) return fields;
    return copied->Fields();
}
