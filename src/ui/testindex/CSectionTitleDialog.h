#pragma once
#include <QDialog>
#include <string>

class QLineEdit;

// Asks for a section's title: one edit field of at most 70 characters.
class CSectionTitleDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEditId = 134;
    static constexpr int kMaxChars = 70;

    CSectionTitleDialog(const std::string& title, QWidget* parent = nullptr);

    // The title as the test file holds it (valid after Accepted).
    const std::string& Title() const { return m_strTitle; }
    QLineEdit* Edit() const { return m_pEdit; }

    void accept() override;

private:
    QLineEdit* m_pEdit;
    std::string m_strTitle;
};
