#include "core/sections/CQuestionCommands.h"

#include <algorithm>

#include "core/common/IClock.h"
#include "core/common/IPrompter.h"
#include "core/sections/CGroupDoc.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/CSectionPage.h"
#include "core/sections/ChoiceText.h"

namespace {

const char kFirstItemGroup[] = "The first item must be an Answer Group";

// The record appended when no question is current: empty texts and
// correct letter A, a Matching seed from the clock as for an inserted one.
// A new True/False statement starts true however it was made, as an
// inserted one always did.
QuestionFields AppendedRecord(const SectionTypeInfo& info, const IClock& clock)
{
    QuestionFields f;
    if (info.bTruthMarker) f.strAnswer = "1 ";
    if (info.bSeedFromClock) f.nNumber = static_cast<int>(clock.Now() & 0xFFFF);
    return f;
}

} // namespace

int CQuestionCommands::CurrentRow() const { return m_page.FocusRow(); }

int CQuestionCommands::CurrentQuestion() const { return m_page.First() + CurrentRow(); }

CQuestionCommands::InsertResult CQuestionCommands::InsertQuestion(NewQuestionKind kind)
{
    auto* group = dynamic_cast<CGroupDoc*>(&m_doc);
    const bool header = kind == NewQuestionKind::kAnswerGroup;
    if (header && !group) return {};
    // A member question needs a group whose choices it answers from.
    if (!header && group && m_doc.GetQuestionCount() == 0) {
        QdMessage(kFirstItemGroup, MsgIcon::Exclamation);
        return {};
    }
    const int row = CurrentRow();
    const CQuestionPos current = m_doc.FindIndex(CurrentQuestion() - 1);
    bool added = false;
    if (header) added = !group->InsertAnswerGroupAfter(current).IsNull();
    else if (current) added = !m_doc.InsertQuestionAfter(current).IsNull();
    else added = m_doc.AppendQuestion(AppendedRecord(m_doc.GetTypeInfo(), m_doc.Clock())) != nullptr;
    if (!added) return {};

    const int number = current ? CurrentQuestion() + 1 : m_doc.GetQuestionCount();
    const int rows = m_page.Rows();
    if (row == rows - 1) m_page.ShowFrom(m_page.First() + 1);
    // The focus goes to the new question: the row below the current one,
    // or the last row again after the page moved. Appended after an empty
    // row, the new question stands in the first empty row.
    InsertResult result;
    result.bInserted = true;
    result.nFocusRow = std::clamp(number - m_page.First(), 0, rows - 1);
    return result;
}

bool CQuestionCommands::DeleteQuestion()
{
    const CQuestionPos current = m_doc.FindIndex(CurrentQuestion() - 1);
    if (!current) return false;
    m_doc.RemoveQuestionAt(current);
    return true;
}

bool CQuestionCommands::CanEditGroupChoices() const
{
    return CGroupDoc::IsAnswerGroup(m_doc.GetQuestionAt(m_doc.FindIndex(CurrentQuestion() - 1)));
}

CQdQuestion* CQuestionCommands::GroupChoicesRecord() const
{
    const int count = m_doc.GetQuestionCount();
    if (count == 0) return nullptr;
    // Walking from the first record stops at the end of the list: the
    // header just appended after an empty row is the last one.
    const int number = std::clamp(CurrentQuestion(), 1, count);
    return m_doc.GetQuestionAt(m_doc.FindIndex(number - 1));
}

void CQuestionCommands::StoreGroupChoices(CQdQuestion* record, const std::array<std::string, 5>& choices)
{
    if (!record) return;
    QuestionFields f = m_doc.CopyQuestionFields(record);
    f.strChoices = StoredChoices(choices);
    m_doc.SetQuestionFields(record, f);
}

bool OffersNewLine(SectionType type) { return type == kEssay || type == kIdentification; }
