#pragma once
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;

// Questions (1019): the questions of the chosen section, of which the
// teacher selects those to append; "Total:" counts the selection. After
// OK, m_aSel holds up to 200 selected entries, ascending.
class CQuestionsDialog : public QDialog {
    Q_OBJECT
public:
    // `texts`: the candidate texts, one per source record; `typeName`: the
    // type word of the caption.
    CQuestionsDialog(const std::vector<std::string>* texts, const std::string& typeName, QWidget* parent = nullptr);

    QListWidget* List() const { return m_pList; }
    QCheckBox* CheckDuplicates() const { return m_pCheckDup; }
    QLineEdit* Total() const { return m_pTotal; }

    void accept() override;

    bool m_bCheckDup = true;
    const std::vector<std::string>* m_pTexts;
    std::string m_strTypeName;
    std::vector<int> m_aSel;
    int m_nSelCount = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<int> SelectedRows() const;
    void OnSelChange();

    QListWidget* m_pList = nullptr;
    QCheckBox* m_pCheckDup = nullptr;
    QLineEdit* m_pTotal = nullptr;
};
