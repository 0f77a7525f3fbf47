#include "ui/spelling/CSpellWordDlg.h"

#include "ui/framework/DialogText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct ButtonRow {
    SpellAction action;
    const char* text;
};

// In SpellAction order.
const ButtonRow kButtons[6] = {
    {SpellAction::kReplace, "&Replace"},   {SpellAction::kReplaceAll, "Replace A&ll"},
    {SpellAction::kIgnore, "&Ignore"},     {SpellAction::kIgnoreAll, "I&gnore All"},
    {SpellAction::kAdd, "&Add"},           {SpellAction::kCancel, "Cancel"},
};

QString Html(const std::string& bytes) { return DialogText::ToWidget(bytes).toHtmlEscaped(); }

} // namespace

CSpellWordDlg::CSpellWordDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Spelling"));
    setObjectName(QStringLiteral("SpellWordDlg"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Not in dictionary:"), this), 0, 0, 1, 2);
    m_pSentence = new QLabel(this);
    m_pSentence->setTextFormat(Qt::RichText);
    m_pSentence->setWordWrap(true);
    m_pSentence->setFrameShape(QFrame::StyledPanel);
    m_pSentence->setAutoFillBackground(true);
    m_pSentence->setBackgroundRole(QPalette::Base);
    m_pSentence->setMargin(6);
    m_pSentence->setMinimumSize(360, 64);
    m_pSentence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_pSentence, 1, 0, 1, 2);

    auto* changeLabel = new QLabel(QStringLiteral("C&hange to:"), this);
    m_pReplacement = new QLineEdit(this);
    changeLabel->setBuddy(m_pReplacement);
    grid->addWidget(changeLabel, 2, 0, 1, 2);
    grid->addWidget(m_pReplacement, 3, 0);
    auto* suggestLabel = new QLabel(QStringLiteral("Sugg&estions:"), this);
    m_pSuggestions = new QListWidget(this);
    suggestLabel->setBuddy(m_pSuggestions);
    grid->addWidget(suggestLabel, 4, 0);
    grid->addWidget(m_pSuggestions, 5, 0);

    auto* column = new QVBoxLayout;
    for (const ButtonRow& row : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(row.text), this);
        button->setAutoDefault(false);
        m_buttons[int(row.action)] = button;
        const SpellAction action = row.action;
        connect(button, &QPushButton::clicked, this, [this, action] { Choose(action); });
        column->addWidget(button);
        // Cancel stands apart at the bottom.
        if (row.action == SpellAction::kAdd) column->addStretch(1);
    }
    grid->addLayout(column, 3, 1, 3, 1);
    // Enter ignores, wherever the focus is: a key pressed by habit must
    // never change a word.
    Button(SpellAction::kIgnore)->setDefault(true);

    connect(m_pSuggestions, &QListWidget::currentTextChanged, m_pReplacement, &QLineEdit::setText);
    connect(m_pSuggestions, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_pReplacement->setText(item->text());
        Choose(SpellAction::kReplace);
    });
}

SpellAnswer CSpellWordDlg::AskWord(const SpellQuestion& question)
{
    m_pSentence->setText(Html(question.strBefore) + QStringLiteral("<b><font color=\"#c00000\">") +
                         Html(question.strWord) + QStringLiteral("</font></b>") + Html(question.strAfter));
    m_pSuggestions->clear();
    for (const std::string& s : question.suggestions) m_pSuggestions->addItem(DialogText::ToWidget(s));
    const bool any = m_pSuggestions->count() > 0;
    m_pSuggestions->setEnabled(any);
    if (any) m_pSuggestions->setCurrentRow(0);
    else m_pSuggestions->addItem(QStringLiteral("(no suggestions)"));
    m_pReplacement->setText(any ? m_pSuggestions->item(0)->text() : DialogText::ToWidget(question.strWord));
    m_pReplacement->selectAll();
    m_pReplacement->setFocus();
    for (;;) {
        m_chosen = SpellAction::kCancel;
        exec();
        SpellAnswer answer;
        answer.action = m_chosen;
        if (m_chosen != SpellAction::kReplace && m_chosen != SpellAction::kReplaceAll) return answer;
        // A character a test file cannot hold gets its message; the word is asked again.
        if (DialogText::FromWidget(m_pReplacement->text(), -1, answer.strReplacement)) return answer;
    }
}

void CSpellWordDlg::Choose(SpellAction action)
{
    m_chosen = action;
    // Esc and the window's close reject too, leaving Cancel chosen.
    if (action == SpellAction::kCancel) reject();
    else accept();
}
