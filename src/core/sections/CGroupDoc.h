#pragma once
#include <vector>

#include "core/sections/SectionDocOf.h"
#include "core/sections/SectionQuestions.h"
#include "core/sections/SectionTypes.h"

// One answer group picked for copying: its header and some of its members.
struct AnswerGroupPick {
    CQuestionPos header;
    std::vector<CQuestionPos> members;
};

class CGroupDoc final : public CSectionDocOf<kGroupAnswer> {
public:
    using CSectionDocOf::CSectionDocOf;
    // A new answer group header after `pos` (at the end when null).
    CQuestionPos InsertAnswerGroupAfter(CQuestionPos pos) { return InsertAnswerGroupAfterImpl(pos); }
    static bool IsAnswerGroup(const CQdQuestion* record) { return record && record->IsAnswerGroup(); }
    // For each pick in order: a copy of its header, then copies of its
    // members in the order given. Positions may belong to another document.
    // All or none: false, after the message, when they would not fit.
    bool AppendGroupCopies(const std::vector<AnswerGroupPick>& groups);
};
