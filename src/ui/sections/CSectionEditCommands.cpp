#include "ui/sections/CSectionEditCommands.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/CSectionPage.h"
#include "core/sections/QuestionMarkup.h"
#include "ui/framework/CCmdTarget.h"
#include "ui/framework/CommandIds.h"
#include "ui/framework/DialogText.h"
#include "ui/sections/CFindDialog.h"
#include "ui/sections/CGroupChoicesDlg.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/ISectionEditHost.h"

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

CSectionEditCommands::CSectionEditCommands(ISectionEditHost& host) : m_host(host)
{
    const CQdSectionDoc* doc = host.EditedDocument();
    if (!doc) return;
    CCmdTarget& target = host.EditCommands();
    target.OnCommand(Cmd::InsertQuestion, [this] { OnInsertQuestion(); });
    target.OnCommand(Cmd::DeleteQuestion, [this] { OnDeleteQuestion(); });
    if (doc->GetTypeInfo().bAnswerGroups) {
        target.OnCommand(Cmd::InsertGroupAnswer, [this] { OnInsertGroupAnswer(); });
        target.OnCommand(Cmd::ViewGroupChoices, [this] { OnGroupChoices(); }, [this](CCmdUI& ui) {
            CQdSectionDoc* doc = m_host.EditedDocument();
            ui.Enable(doc && CQuestionCommands(*doc, m_host.EditedPage()).CanEditGroupChoices());
        });
    }
    for (const CharacterCommand& c : kCharacterCommands)
        target.OnCommand(c.nId, [this, c] {
            const CSectionEditStep step(m_host, c.pszName);
            OnCharacter(c.pszCode);
            m_host.CommitPage();
        });
    if (OffersNewLine(doc->GetType())) target.OnCommand(Cmd::NewLine, [this] { OnNewLine(); });
    target.OnCommand(Cmd::EditFind, [this] { OnFind(); }, [this](CCmdUI& ui) { ui.Enable(!m_find.IsOpen()); });
}

CSectionEditCommands::~CSectionEditCommands()
{
    if (m_pFindDlg) {
        disconnect(m_pFindDlg, nullptr, this, nullptr);
        delete m_pFindDlg;
    }
}

bool CSectionEditCommands::Insert(NewQuestionKind kind)
{
    CQdSectionDoc* doc = m_host.EditedDocument();
    if (!doc) return false;
    // The rows go back to the records they came from while the positions
    // still hold them.
    const CSectionEditStep step(m_host,
                                       kind == NewQuestionKind::kAnswerGroup ? "Insert Group Answer" : "Insert Question");
    const auto result = CQuestionCommands(*doc, m_host.EditedPage()).InsertQuestion(kind);
    if (!result.bInserted) return false;
    m_host.SetPageRange(doc->GetQuestionCount());
    m_host.RefreshAfterCommand();
    m_host.FocusRow(result.nFocusRow);
    return true;
}

void CSectionEditCommands::OnDeleteQuestion()
{
    CQdSectionDoc* doc = m_host.EditedDocument();
    if (!doc) return;
    const CSectionEditStep step(m_host, "Delete Question");
    if (!CQuestionCommands(*doc, m_host.EditedPage()).DeleteQuestion()) return;
    m_host.SetPageRange(doc->GetQuestionCount());
    m_host.RefreshAfterCommand();
}

void CSectionEditCommands::OnInsertGroupAnswer()
{
    // The header and its choices are one step.
    const CSectionEditStep step(m_host, "Insert Group Answer");
    if (Insert(NewQuestionKind::kAnswerGroup)) OnGroupChoices();
}

void CSectionEditCommands::OnGroupChoices()
{
    CQdSectionDoc* doc = m_host.EditedDocument();
    if (!doc) return;
    const CSectionEditStep step(m_host, "Group Choices");
    CQdQuestion* record = CQuestionCommands(*doc, m_host.EditedPage()).GroupChoicesRecord();
    if (!record) return;
    // The choices as stored, blanks and all.
    CGroupChoicesDlg dlg(m_host.EditWindow());
    dlg.SetChoices(doc->CopyQuestionFields(record).strChoices);
    const QPointer<QWidget> view(m_host.EditWindow());
    if (dlg.exec() != QDialog::Accepted || !view || !(doc = m_host.EditedDocument())) return;
    CQuestionCommands(*doc, m_host.EditedPage()).StoreGroupChoices(record, dlg.Choices());
    m_host.RefreshAfterCommand();
}

void CSectionEditCommands::OnCharacter(const char* code)
{
    // With nothing selected the field shows the message and stays as it is;
    // a replaced selection marks the field, and the record takes it at the
    // next refresh.
    m_host.FocusedEdit()->WrapSelection(code);
}

void CSectionEditCommands::OnNewLine()
{
    CSectionEdit* field = m_host.FocusedEdit();
    const QTextCursor cursor = field->textCursor();
    const auto insertion = LineBreakInsertion(size_t(cursor.selectionStart()), size_t(cursor.selectionEnd()));
    // An empty row has no question to take the line break.
    if (!insertion || !field->isEnabled()) return;
    const CSectionEditStep step(m_host, "New Line");
    field->ReplaceSelection(*insertion);
    m_host.CommitPage();
}

void CSectionEditCommands::OnFind()
{
    CQdSectionDoc* doc = m_host.EditedDocument();
    if (!doc || !m_find.Open(doc->GetQuestionCount(), m_host.EditedPage().First())) return;
    m_pFindDlg = new CFindDialog(m_host.EditWindow());
    connect(m_pFindDlg, &CFindDialog::findNext, this, &CSectionEditCommands::OnFindNext);
    connect(m_pFindDlg, &QDialog::finished, this, &CSectionEditCommands::OnFindClosed);
    m_pFindDlg->show();
}

void CSectionEditCommands::OnFindNext(const QString& text, bool up)
{
    CQdSectionDoc* doc = m_host.EditedDocument();
    std::string bytes;
    if (!doc || !m_find.IsOpen() || !DialogText::FromWidget(text, -1, bytes)) return;
    // What the fields show is what is searched: their edits go to the
    // records first.
    m_host.CommitRows();
    if (!m_find.FindNext(*doc, m_host.EditedPage(), bytes, up)) {
        if (m_pFindDlg) m_pFindDlg->reject();
        return;
    }
    m_host.RefreshAfterCommand();
    // The match is selected where it shows: the found question is the top row.
    CSectionEdit* field = m_host.QuestionField(0);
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
