/*
 * Walks the questions of a section, passes their text fields to the checker and stores what it
 * changed. m_bSpelling steers the work: Run sets it, OnSpellComplete clears it on a cancel or an
 * error, and both the question loop and the line loop test it before going on. Run clears it again
 * at the end, so it is true just while a run is under way.
 */
#include "core/spelling/CSpellCheckRun.h"

#include "core/common/IPrompter.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionFile.h"
#include "core/spelling/ISpellChecker.h"

namespace {

const char kComplete[] = "The spelling check is complete";
const char kFailed[] = "An Error occurred during the Spelling Check";

// Texts this short are never checked.
constexpr size_t kShortText = 2;

} // namespace

void CSpellCheckRun::Run()
{
    m_bSpelling = true;
    // A checker that cannot open its dictionaries has said so itself.
    if (!m_checker.OpenCustom(kCustomDictionary)) {
        m_bSpelling = false;
        return;
    }
    CQuestionPos pos = m_doc.GetFirstQuestionPosition();
    while (pos && m_bSpelling) CheckQuestionTexts(m_doc.GetNextQuestion(pos));
    // After a cancel or an error the flag is already false, so the run ends without the closing
    // message.
    if (m_bSpelling) QdMessage(kComplete, MsgIcon::Information);
    m_bSpelling = false;
}

void CSpellCheckRun::CheckQuestionTexts(CQdQuestion* record)
{
    QuestionFields fields = m_doc.CopyQuestionFields(record);
    // The texts of a type are its text lines, in the order of its file.
    const SectionTypeInfo& info = m_doc.GetTypeInfo();
    for (int k = 0; k < info.nLines && m_bSpelling; ++k) {
        if (info.lines[k].kind != SectionLineKind::kText) continue;
        std::string& text = TextField(fields, info.lines[k].field);
        if (text.size() <= kShortText) continue;
        const SpellResult result = m_checker.CheckText(text);
        if (result.nResultCode == kSpellCancelled || result.nResultCode > 0) OnSpellComplete(result.nResultCode);
        // Tested apart from the result code: a cancel at the third word must still store the
        // replacements made at the first two.
        if (result.nReplaceCount > 0) {
            text = result.strText;
            // The fields are one copy for the whole question, so this write carries the
            // corrections of its earlier texts along.
            m_doc.SetQuestionFields(record, fields);
        }
    }
}

void CSpellCheckRun::OnSpellComplete(int resultCode)
{
    if (resultCode == kSpellCancelled) m_bSpelling = false;
    if (resultCode > 0) {
        QdMessage(kFailed, MsgIcon::Exclamation);
        m_bSpelling = false;
    }
}
