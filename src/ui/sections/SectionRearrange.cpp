// The section window's commands that change the order or the number of
// its questions as a whole: Move, Scramble and Get Questions. Each ends
// with the refresh, so the rows show the records as they now stand.
#include "ui/sections/CSectionView.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/QuestionEntries.h"
#include "core/sections/QuestionOrder.h"
#include "core/testindex/GetQuestions.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/framework/CommandIds.h"
#include "ui/framework/IFileChooser.h"
#include "ui/sections/CMoveDialog.h"
#include "ui/sections/CQuestionsDialog.h"
#include "ui/sections/CSectionListDialog.h"

#include <optional>

void CSectionView::RegisterRearrangeCommands()
{
    OnCommand(Cmd::Move, [this] { OnMove(); });
    // In a Group Answer section the order carries meaning: members belong
    // to the header above them.
    const CQdSectionDoc* doc = GetDocument();
    const bool groups = doc && doc->GetTypeInfo().bAnswerGroups;
    OnCommand(Cmd::Scramble, [this] { OnScramble(); }, [groups](CCmdUI& ui) { ui.Enable(!groups); });
    OnCommand(Cmd::GetQuestions, [this] { OnGetQuestions(); });
}

void CSectionView::OnMove()
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc) return;
    // Every pending edit goes into its record before the records move.
    const CEditStep step(*this, "Move");
    OnUpdate(0);
    CMoveDialog dlg(NumberedEntryLines(QuestionEntryTexts(*doc)), this);
    if (dlg.exec() != QDialog::Accepted) return;
    if (ApplyQuestionOrder(*doc, dlg.m_order)) OnUpdate(0);
}

void CSectionView::OnScramble()
{
    CQdSectionDoc* doc = GetDocument();
    // The rows' typing goes in (as a step of its own) only once the teacher said Yes.
    std::optional<CEditStep> step;
    if (doc && ScrambleQuestions(*doc, [this, &step] { step.emplace(*this, "Scramble"); })) OnUpdate(0);
}

void CSectionView::OnGetQuestions()
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc || !m_fileChooser) return;
    const SectionType type = doc->GetType();
    const QString path = m_fileChooser().GetOpenPath(window(), QStringLiteral("Open"), QStringLiteral("Index (*.idx)"));
    if (path.isEmpty()) return;
    std::unique_ptr<CQdSectionDoc> source;
    {
        // The other test lives only until its section is read.
        const std::unique_ptr<CQdIdxDoc> test = ReadOtherTest(path.toStdString());
        if (!test) return;
        CSectionListDialog sections(test.get(), type, this);
        if (sections.exec() != QDialog::Accepted) return;
        source = ReadChosenSection(*test, type, sections.m_nSel);
    }
    if (!source) return;
    const std::vector<std::string> texts = QuestionEntryTexts(*source);
    CQuestionsDialog questions(&texts, QuestionsTypeWord(type), this);
    if (questions.exec() != QDialog::Accepted) return;
    // Text typed into the rows counts in the duplicate check.
    const CEditStep step(*this, "Get Questions");
    const GetQuestionsResult result = AppendChosenQuestions(*doc, *source, questions.m_aSel, questions.m_bCheckDup);
    if (!questions.m_aSel.empty()) {
        doc->SetModifiedFlag();
        SetPageRange(doc->GetQuestionCount());
        OnUpdate(0);
    }
    source.reset();
    ReportSkippedDuplicates(result);
}
