#pragma once
#include <QDialog>

#include <string>

class QListWidget;

// Character Choices (1073): picks one of the five styles for the Group
// Choices dialog's Character button.
class CCharChoicesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCharChoicesDlg(QWidget* parent = nullptr);

    // The text of the entry selected at OK; empty when none was.
    const std::string& Chosen() const { return m_strChosen; }
    QListWidget* List() const { return m_pList; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* m_pList;
    std::string m_strChosen;
};
