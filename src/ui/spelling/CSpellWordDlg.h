#pragma once
#include <QDialog>

#include "core/spelling/ISpellPrompt.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The word dialog of Check Spelling: the unknown word in its sentence, the
// dictionary's suggestions and a field for the replacement. Enter replaces,
// Esc cancels, a double-click on a suggestion replaces with it. One dialog
// serves a whole check, shown once for every unknown word.
class CSpellWordDlg : public QDialog, public ISpellPrompt {
    Q_OBJECT
public:
    explicit CSpellWordDlg(QWidget* parent = nullptr);

    SpellAnswer AskWord(const SpellQuestion& question) override;

    QLabel* SentenceLabel() const { return m_pSentence; }
    QLineEdit* ReplacementEdit() const { return m_pReplacement; }
    QListWidget* SuggestionList() const { return m_pSuggestions; }
    // By action: the six buttons.
    QPushButton* Button(SpellAction action) const { return m_buttons[int(action)]; }

private:
    void Choose(SpellAction action);

    QLabel* m_pSentence = nullptr;
    QLineEdit* m_pReplacement = nullptr;
    QListWidget* m_pSuggestions = nullptr;
    QPushButton* m_buttons[6] = {};
    SpellAction m_chosen = SpellAction::kCancel;
};
