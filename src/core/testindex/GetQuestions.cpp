#include "core/testindex/GetQuestions.h"

#include "core/common/IPrompter.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/sections/ChoiceText.h"
#include "core/sections/QuestionLimit.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

// The type words of the Questions dialog's caption, in type-code order.
const char* const kCaptionWords[kSectionTypeCount] = {"Essay", "Multiple Choice", "Matching",
                                                      "Tf",    "Ident",           "Group Answer"};

bool HoldsSameQuestion(CQdSectionDoc& doc, const std::string& text)
{
    for (CQuestionPos pos = doc.GetFirstQuestionPosition(); pos;)
        if (doc.IsSameQuestionText(text, doc.GetNextQuestion(pos))) return true;
    return false;
}

} // namespace

std::unique_ptr<CQdIdxDoc> ReadOtherTest(const std::string& indexPath)
{
    auto test = std::make_unique<CQdIdxDoc>();
    if (!test->OnOpenDocument(indexPath)) return nullptr;
    return test;
}

std::vector<const CQdSection*> SectionsOfType(const CQdIdxDoc& test, SectionType type)
{
    std::vector<const CQdSection*> sections;
    for (int i = 0; i < test.GetSectionCount(); ++i)
        if (const CQdSection* s = test.GetSection(i); s && s->GetType() == type) sections.push_back(s);
    return sections;
}

std::string SectionChoiceLine(const CQdSection& section)
{
    return SectionTypeName(section.GetType()) + " - " + section.GetTitle() + "(" +
           std::to_string(section.GetCount()) + ")";
}

std::unique_ptr<CQdSectionDoc> ReadChosenSection(const CQdIdxDoc& test, SectionType type, int line)
{
    const std::vector<const CQdSection*> sections = SectionsOfType(test, type);
    if (line < 0 || line >= int(sections.size())) return nullptr;
    const CQdSection& entry = *sections[size_t(line)];
    if (entry.GetCount() <= 0) {
        QdMessage("Empty section", MsgIcon::Information);
        return nullptr;
    }
    auto source = CreateSectionDoc(type, test.GetBasePath() + entry.GetExt());
    source->ReadSectionFile(entry.GetCount());
    return source;
}

std::string QuestionsTypeWord(SectionType type)
{
    return IsValidSectionType(type) ? kCaptionWords[type] : "";
}

GetQuestionsResult AppendChosenQuestions(CQdSectionDoc& target, CQdSectionDoc& source,
                                         const std::vector<int>& selected, bool checkDup)
{
    GetQuestionsResult result;
    for (int s : selected) {
        const CQdQuestion* record = source.GetQuestionAt(source.FindIndex(s));
        if (!record) continue;
        // Earlier appended ones count too: one chosen twice comes once.
        if (checkDup && HoldsSameQuestion(target, record->GetQuestionText())) {
            result.bDuplicates = true;
            continue;
        }
        // One message for a full section, not one per question.
        if (!CheckQuestionRoom(target.GetQuestionCount(), 1)) break;
        QuestionFields fields = source.CopyFieldsForAppend(record);
        fields.strChoices = StoredChoices(fields.strChoices);
        target.AppendQuestion(fields);
        ++result.nAppended;
    }
    return result;
}

void ReportSkippedDuplicates(const GetQuestionsResult& result)
{
    if (result.bDuplicates)
        QdMessage("One or more duplicate questions were selected. The duplicates were not added.",
                  MsgIcon::Information);
}
