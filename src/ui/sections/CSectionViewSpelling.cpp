// Check Spelling and the underlining of a section window.
#include "ui/sections/CSectionView.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/spelling/CSpellCheckRun.h"
#include "core/spelling/CSpellChecker.h"
#include "ui/framework/CommandIds.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/spelling/CSpellService.h"
#include "ui/spelling/CSpellWordDlg.h"
#include "ui/spelling/SpellContextMenu.h"

void CSectionView::SetSpelling(CSpellService* spelling)
{
    m_pSpelling = spelling;
    if (!spelling) return;
    OnCommand(Cmd::CheckSpelling, [this] { OnCheckSpelling(); });
    UnderlineFields(this);
}

void CSectionView::UnderlineFields(QWidget* fields)
{
    if (!m_pSpelling || !fields) return;
    for (CSectionEdit* edit : fields->findChildren<CSectionEdit*>()) {
        m_pSpelling->Underline(edit->document());
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, edit, [this, edit](const QPoint& pos) {
            if (!m_pSpelling) return;
            auto menu = MakeSpellContextMenu(edit, *m_pSpelling, pos,
                                             [edit](const std::string& word) { edit->ReplaceSelection(word); });
            const int place = edit->cursorForPosition(pos).position();
            if (edit->CodeInsideWordAt(place) >= 0 && !edit->isReadOnly()) {
                QAction* first = menu->actions().value(0);
                auto* mend = new QAction(QStringLiteral("Make the code work (put {!e!} in front)"), menu.get());
                connect(mend, &QAction::triggered, edit, [edit, place] { edit->MendCodeAt(place); });
                menu->insertAction(first, mend);
                menu->insertSeparator(first);
            }
            menu->exec(edit->viewport()->mapToGlobal(pos));
        });
    }
}

void CSectionView::OnCheckSpelling()
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc || !m_pSpelling) return;
    // The edits in the fields go into the records first.
    const CEditStep step(*this, "Check Spelling");
    OnUpdate(0);
    {
        CSpellWordDlg dialog(this);
        CSpellChecker checker(m_pSpelling->Dictionary(), dialog);
        CSpellCheckRun(*doc, checker).Run();
    }
    // Words added in the dialog count in the fields too.
    m_pSpelling->NotifyWordsChanged();
    // The corrected texts come into the fields; the load leaves no selection.
    OnUpdate(0);
}
