#pragma once
#include <QDialog>

#include <array>
#include <string>

class CSectionEdit;

// Group Choices (1059): the five choices of an answer group header,
// edited modally. The Character button wraps the selection of the choice
// that last had the focus in the style picked from Character Choices.
class CGroupChoicesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGroupChoicesDlg(QWidget* parent = nullptr);

    void SetChoices(const std::array<std::string, 5>& choices);
    // The choices as file bytes, after OK.
    const std::array<std::string, 5>& Choices() const { return m_strChoices; }
    CSectionEdit* ChoiceEdit(int i) const { return m_edits[size_t(i)]; }
    int FocusedChoice() const { return m_nFocused; }

    // The Character button: runs Character Choices, then applies its entry.
    void OnCharacter();
    // Wraps the selection of the choice that last had the focus in the
    // code of `entry` ("Bold" ...); any other entry does nothing.
    void ApplyCharChoice(const std::string& entry);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::array<CSectionEdit*, 5> m_edits{};
    std::array<std::string, 5> m_strChoices;
    int m_nFocused = 0;
};
