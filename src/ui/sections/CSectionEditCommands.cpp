#include "ui/sections/CSectionEditCommands.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/QuestionMarkup.h"
#include "ui/framework/CommandIds.h"
#include "ui/framework/DialogText.h"
#include "ui/sections/CFindDialog.h"
#include "ui/sections/CGroupChoicesDlg.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionView.h"

namespace {

struct CharacterCommand {
    int nId;
    const char* pszCode;
    const char* pszName; // the step's name in Edit > Undo
};
const CharacterCommand kCharacterCommands[] = {
    {Cmd::Bold, kCodeBold, "Bold"},
    {Cmd::Italic, kCodeItalic, "Italic"},
    {Cmd::Underline, kCodeUnderline, "Underline"},
    {Cmd::Subscript, kCodeSubscript, "Subscript"},
    {Cmd::Superscript, kCodeSuperscript, "Superscript"},
};

} // namespace

CSectionEditCommands::CSectionEditCommands(CSectionView& view) : m_view(view)
{
    const CQdSectionDoc* doc = view.GetDocument();
    if (!doc) return;
    view.OnCommand(Cmd::InsertQuestion, [this] { OnInsertQuestion(); });
    view.OnCommand(Cmd::DeleteQuestion, [this] { OnDeleteQuestion(); });
    if (doc->GetTypeInfo().bAnswerGroups) {
        view.OnCommand(Cmd::InsertGroupAnswer, [this] { OnInsertGroupAnswer(); });
        view.OnCommand(Cmd::ViewGroupChoices, [this] { OnGroupChoices(); }, [this](CCmdUI& ui) {
            CQdSectionDoc* doc = m_view.GetDocument();
            ui.Enable(doc && CQuestionCommands(*doc, m_view.m_page).CanEditGroupChoices());
        });
    }
    for (const CharacterCommand& c : kCharacterCommands)
        view.OnCommand(c.nId, [this, c] {
            const CSectionView::CEditStep step(m_view, c.pszName);
            OnCharacter(c.pszCode);
            m_view.CommitPage();
        });
    if (OffersNewLine(doc->GetType())) view.OnCommand(Cmd::NewLine, [this] { OnNewLine(); });
    view.OnCommand(Cmd::EditFind, [this] { OnFind(); }, [this](CCmdUI& ui) { ui.Enable(!m_find.IsOpen()); });
}

CSectionEditCommands::~CSectionEditCommands()
{
    if (m_pFindDlg) {
        disconnect(m_pFindDlg, nullptr, this, nullptr);
        delete m_pFindDlg;
    }
}

void CSectionEditCommands::Refresh()
{
    m_view.OnUpdate(0);
    // The thumb follows the page wherever a command moved it.
    m_view.SyncThumb();
}

void CSectionEditCommands::FocusRow(int row)
{
    m_view.GiveFocus(m_view.QuestionField(row));
    // A window not being worked in takes no focus; the command's row is
    // the current one all the same.
    if (m_view.m_page.m_nFocus != row && m_view.QuestionField(row)->isEnabled()) m_view.OnFieldFocus(row);
}

bool CSectionEditCommands::Insert(NewQuestionKind kind)
{
    CQdSectionDoc* doc = m_view.GetDocument();
    if (!doc) return false;
    // The rows go back to the records they came from while the positions
    // still hold them.
    const CSectionView::CEditStep step(m_view,
                                       kind == NewQuestionKind::kAnswerGroup ? "Insert Group Answer" : "Insert Question");
    const auto result = CQuestionCommands(*doc, m_view.m_page).InsertQuestion(kind);
    if (!result.bInserted) return false;
    m_view.SetPageRange(doc->GetQuestionCount());
    Refresh();
    FocusRow(result.nFocusRow);
    return true;
}

void CSectionEditCommands::OnDeleteQuestion()
{
    CQdSectionDoc* doc = m_view.GetDocument();
    if (!doc) return;
    const CSectionView::CEditStep step(m_view, "Delete Question");
    if (!CQuestionCommands(*doc, m_view.m_page).DeleteQuestion()) return;
    m_view.SetPageRange(doc->GetQuestionCount());
    Refresh();
}

void CSectionEditCommands::OnInsertGroupAnswer()
{
    // The header and its choices are one step.
    const CSectionView::CEditStep step(m_view, "Insert Group Answer");
    if (Insert(NewQuestionKind::kAnswerGroup)) OnGroupChoices();
}

void CSectionEditCommands::OnGroupChoices()
{
    CQdSectionDoc* doc = m_view.GetDocument();
    if (!doc) return;
    const CSectionView::CEditStep step(m_view, "Group Choices");
    CQdQuestion* record = CQuestionCommands(*doc, m_view.m_page).GroupChoicesRecord();
    if (!record) return;
    // The choices as stored, blanks and all.
    CGroupChoicesDlg dlg(&m_view);
    dlg.SetChoices(doc->CopyQuestionFields(record).strChoices);
    const QPointer<CSectionView> view(&m_view);
    if (dlg.exec() != QDialog::Accepted || !view || !(doc = m_view.GetDocument())) return;
    CQuestionCommands(*doc, m_view.m_page).StoreGroupChoices(record, dlg.Choices());
    Refresh();
}

void CSectionEditCommands::OnCharacter(const char* code)
{
    // With nothing selected the field shows the message and stays as it is;
    // a replaced selection marks the field, and the record takes it at the
    // next refresh.
    m_view.FocusedEdit()->WrapSelection(code);
}

void CSectionEditCommands::OnNewLine()
{
    CSectionEdit* field = m_view.FocusedEdit();
    const QTextCursor cursor = field->textCursor();
    const auto insertion = LineBreakInsertion(size_t(cursor.selectionStart()), size_t(cursor.selectionEnd()));
    // An empty row has no question to take the line break.
    if (!insertion || !field->isEnabled()) return;
    const CSectionView::CEditStep step(m_view, "New Line");
    field->ReplaceSelection(*insertion);
    m_view.CommitPage();
}

void CSectionEditCommands::OnFind()
{
    CQdSectionDoc* doc = m_view.GetDocument();
    if (!doc || !m_find.Open(doc->GetQuestionCount(), m_view.m_page.m_nFirst)) return;
    m_pFindDlg = new CFindDialog(&m_view);
    connect(m_pFindDlg, &CFindDialog::findNext, this, &CSectionEditCommands::OnFindNext);
    connect(m_pFindDlg, &QDialog::finished, this, &CSectionEditCommands::OnFindClosed);
    m_pFindDlg->show();
}

void CSectionEditCommands::OnFindNext(const QString& text, bool up)
{
    CQdSectionDoc* doc = m_view.GetDocument();
    std::string bytes;
    if (!doc || !m_find.IsOpen() || !DialogText::FromWidget(text, -1, bytes)) return;
    // What the fields show is what is searched: their edits go to the
    // records first.
    m_view.CommitRows();
    if (!m_find.FindNext(*doc, m_view.m_page, bytes, up)) {
        if (m_pFindDlg) m_pFindDlg->reject();
        return;
    }
    Refresh();
    // The match is selected where it shows: the found question is the top row.
    CSectionEdit* field = m_view.QuestionField(0);
    const int at = field->toPlainText().indexOf(text);
    if (at >= 0) {
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(at);
        cursor.setPosition(at + int(text.size()), QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
    }
}

void CSectionEditCommands::OnFindClosed()
{
    m_find.Close();
    if (m_pFindDlg) m_pFindDlg->deleteLater();
}
