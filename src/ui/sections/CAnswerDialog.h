#pragma once
#include <QDialog>

#include "core/sections/AnswerExchange.h"
#include "core/sections/SectionFormInfo.h"

#include <array>

class CSectionEdit;
class QComboBox;
class QLineEdit;
class QMenu;
class QMenuBar;

// The modeless answer dialog beside a section window, one implementation
// for the four kinds: the answer text (1015), the five choices and the
// correct letter (1044), True/False (1049) and the Group Answer letter
// (1057). It holds the answer of one question; the window moves answers
// in and out with SetValues and Values and asks IsAnswerModified. Closing
// it in any way asks the window to turn the answer view off.
class CAnswerDialog : public QDialog {
    Q_OBJECT
public:
    CAnswerDialog(AnswerDialogKind kind, QWidget* sectionWindow);

    AnswerDialogKind Kind() const { return m_kind; }
    // Shows the values of a question; the modified state is cleared.
    void SetValues(const AnswerValues& values);
    // The values as the user left them, as file bytes.
    AnswerValues Values() const;
    // Whether anything changed since the last call; resets that state.
    bool IsAnswerModified();
    // The same, leaving that state as it is.
    bool HasAnswerChanges() const;

    // 0 to 4 for the choice field that last had the focus, -1 for the
    // correct-letter field.
    int FocusedChoice() const { return m_nFocused; }
    CSectionEdit* AnswerEdit() const { return m_pText; }
    CSectionEdit* ChoiceEdit(int i) const { return m_choices[size_t(i)]; }
    QLineEdit* LetterEdit() const { return m_pLetter; }
    QComboBox* LetterCombo() const { return m_pCombo; }
    QMenuBar* MenuBar() const { return m_pMenuBar; }

    // The commands of menu 1016.
    void OnCutCopyPaste(int id);
    void OnCharacter(const char* code);

signals:
    // Close or the system close.
    void closeRequested();
    // The user changed an answer.
    void edited();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Focus entering the correct-letter field.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenu();
    void BuildControls();
    // The edit that Cut, Copy, Paste and the Character commands act on.
    CSectionEdit* TargetEdit() const;
    void OnLetterChanged(const QString& text);

    AnswerDialogKind m_kind;
    QMenuBar* m_pMenuBar = nullptr;
    QMenu* m_pCharacter = nullptr;
    CSectionEdit* m_pText = nullptr;
    std::array<CSectionEdit*, 5> m_choices{};
    QLineEdit* m_pLetter = nullptr;
    QComboBox* m_pCombo = nullptr;
    int m_nFocused = 0;
    bool m_bChanged = false;
    bool m_bFilling = false;
    bool m_bCentred = false;
};

// The four dialogs by the names the section windows know them by.
class CAnswerDlg final : public CAnswerDialog {
public:
    explicit CAnswerDlg(QWidget* w) : CAnswerDialog(AnswerDialogKind::kText, w) {}
};
class CMultAnswersDlg final : public CAnswerDialog {
public:
    explicit CMultAnswersDlg(QWidget* w) : CAnswerDialog(AnswerDialogKind::kChoices, w) {}
};
class CTfAnswerDlg final : public CAnswerDialog {
public:
    explicit CTfAnswerDlg(QWidget* w) : CAnswerDialog(AnswerDialogKind::kTrueFalse, w) {}
};
class CGroupAnswerDlg final : public CAnswerDialog {
public:
    explicit CGroupAnswerDlg(QWidget* w) : CAnswerDialog(AnswerDialogKind::kGroup, w) {}
};

// The answer dialog of a section type; null for Matching.
CAnswerDialog* CreateAnswerDialog(AnswerDialogKind kind, QWidget* sectionWindow);
