#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Find: a modeless dialog owned by a section window that asks it for the
// next question holding a text, searching down or up. Find only: there is
// nothing to replace and no match-case or whole-word choice, as searches
// are always exact. It opens empty, with Down selected; closing it (Cancel,
// Escape or its close button) ends with finished().
class CFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit CFindDialog(QWidget* sectionWindow);

    QLineEdit* FindWhat() const { return m_pFindWhat; }
    QRadioButton* UpButton() const { return m_pUp; }
    QRadioButton* DownButton() const { return m_pDown; }
    QPushButton* FindNextButton() const { return m_pFindNext; }

signals:
    void findNext(const QString& text, bool up);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_pFindWhat;
    QRadioButton* m_pUp;
    QRadioButton* m_pDown;
    QPushButton* m_pFindNext;
};
