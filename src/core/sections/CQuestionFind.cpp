/*
 * Finds the next record of a section that holds a text, one match per call. FindNext walks the
 * list from the 1-based number in m_nFindStart, and QuestionContains tests each record against its
 * type's line table.
 */
#include "core/sections/CQuestionFind.h"

#include <algorithm>

#include "core/common/IPrompter.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/CSectionPage.h"

namespace {

const char kNotFound[] = "String was not found";

const std::string& TextOf(const CQdQuestion& record, QuestionField field)
{
    switch (field) {
    case QuestionField::kQuestion: return record.GetQuestionText();
    case QuestionField::kAnswer: return record.GetAnswerText();
    default: break;
    }
    // Choices are indexed by distance from kChoiceA, which gives 0, so their enumerators must stay
    // consecutive.
    return record.GetChoice(static_cast<int>(field) - static_cast<int>(QuestionField::kChoiceA));
}

} // namespace

bool QuestionContains(const CQdQuestion& record, const std::string& text)
{
    const SectionTypeInfo* info = FindSectionTypeInfo(record.GetType());
    if (!info) return false;
    for (int k = 0; k < info->nLines; ++k) {
        const SectionLine& line = info->lines[k];
        // An empty text is found at offset 0, so any text line matches it.
        if (line.kind == SectionLineKind::kText && TextOf(record, line.field).find(text) != std::string::npos)
            return true;
    }
    return false;
}

bool CQuestionFind::Open(int count, int first)
{
    if (count < 2) return false;
    m_bFindOpen = true;
    m_nFindStart = first;
    return true;
}

bool CQuestionFind::FindNext(CQdSectionDoc& doc, CSectionPage& page, const std::string& text, bool up)
{
    // m_nFindStart is one past the last question found: up goes back over it.
    if (up) m_nFindStart = std::max(m_nFindStart - 2, 0);
    // After a match at 5 the start is 6: down resumes at 6, up at 4. Past the last question
    // FindIndex gives null and the search fails at once.
    int k = std::max(m_nFindStart, 1);
    CQuestionPos pos = doc.FindIndex(k - 1);
    while (pos) {
        const CQdQuestion* record = up ? doc.GetPrevQuestion(pos) : doc.GetNextQuestion(pos);
        if (record && QuestionContains(*record, text)) {
            page.ShowFrom(k);
            m_nFindStart = k + 1;
            return true;
        }
        // The read above already moved pos, so k must step too to remain its number.
        k += up ? -1 : 1;
    }
    QdMessage(kNotFound, MsgIcon::Information);
    Close();
    return false;
}
