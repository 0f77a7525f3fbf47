#include "ui/sections/CGroupChoicesDlg.h"

#include "core/sections/AnswerExchange.h"
#include "ui/sections/CCharChoicesDlg.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CentreDialog.h"
#include "ui/sections/CSectionEdit.h"

#include <QLabel>
#include <QPushButton>

CGroupChoicesDlg::CGroupChoicesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Group Choices"));
    setObjectName(QStringLiteral("1059"));
    const CDialogUnits du(font());
    setFixedSize(du.Size(252, 184));
    const char* const labels[5] = {"A:", "B:", "C:", "D:", "E:"};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromLatin1(labels[i]), this);
        label->setGeometry(du.Rect(5, 10 + 30 * i, 14, 10));
        auto* edit = new CSectionEdit(this);
        edit->setObjectName(QString::number(191 + i));
        edit->setGeometry(du.Rect(20, 10 + 30 * i, 220, 25));
        connect(edit, &CSectionEdit::focusEntered, this, [this, i] { m_nFocused = i; });
        m_edits[size_t(i)] = edit;
    }
    struct Button {
        const char* text;
        int id;
        int x;
    } const buttons[] = {{"OK", 1, 20}, {"Cancel", 2, 100}, {"Character", 213, 180}};
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::number(b.id));
        button->setGeometry(du.Rect(b.x, 162, 50, 14));
        button->setAutoDefault(false);
        if (b.id == 1) connect(button, &QPushButton::clicked, this, &QDialog::accept);
        if (b.id == 2) connect(button, &QPushButton::clicked, this, &QDialog::reject);
        if (b.id == 213) connect(button, &QPushButton::clicked, this, &CGroupChoicesDlg::OnCharacter);
    }
}

void CGroupChoicesDlg::SetChoices(const std::array<std::string, 5>& choices)
{
    m_strChoices = choices;
    for (size_t i = 0; i < 5; ++i) m_edits[i]->SetBytes(choices[i]);
}

void CGroupChoicesDlg::OnCharacter()
{
    CCharChoicesDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted) return;
    ApplyCharChoice(dlg.Chosen());
}

void CGroupChoicesDlg::ApplyCharChoice(const std::string& entry)
{
    const std::string code = CodeForCharChoice(entry);
    if (code.empty()) return;
    m_edits[size_t(m_nFocused)]->WrapSelection(code);
}

void CGroupChoicesDlg::accept()
{
    std::array<std::string, 5> choices;
    for (size_t i = 0; i < 5; ++i)
        if (!m_edits[i]->GetBytes(choices[i])) return;
    m_strChoices = choices;
    QDialog::accept();
}

void CGroupChoicesDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOverMainWindow(this);
}
