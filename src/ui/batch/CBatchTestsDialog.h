#pragma once
#include <QDialog>

#include <cstdint>
#include <vector>

class CQdIdxDoc;
class QCheckBox;
class QLineEdit;
class QListWidget;

// Batch Tests: how many questions each section gives, whether to shuffle,
// and how many tests to make.
class CBatchTestsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 1062;
    static constexpr int kListId = 199;
    static constexpr int kRandomizeId = 200;
    static constexpr int kTestsId = 201;
    static constexpr int kCountId = 202;
    static constexpr int kTotalId = 215;

    // `counters` holds one counter per section entry; not owned.
    CBatchTestsDialog(const CQdIdxDoc& doc, std::vector<int16_t>& counters, QWidget* parent = nullptr);

    bool Randomize() const { return m_bRandomize; }
    bool ShuffleChoices() const { return m_bShuffleChoices; }
    int NumberOfTests() const { return m_nTests; }
    // Print each new test's answer sheet after generating.
    bool AnswerSheets() const { return m_bAnswerSheets; }

    QListWidget* List() const { return m_pList; }
    QLineEdit* CountEdit() const { return m_pCount; }
    QLineEdit* TotalEdit() const { return m_pTotal; }
    QLineEdit* TestsEdit() const { return m_pTests; }
    QCheckBox* RandomizeBox() const { return m_pRandomize; }
    QCheckBox* ShuffleChoicesBox() const { return m_pShuffleChoices; }
    QCheckBox* AnswerSheetsBox() const { return m_pAnswerSheets; }

    void accept() override;

private:
    void OnSelectionChanged(int row);
    // The count field's number into the counter of `index`.
    void StoreCount(int index);
    void ShowTotal();

    std::vector<int16_t>& m_counters;
    int m_nCurrent = 0;
    bool m_bRandomize = true;
    bool m_bShuffleChoices = false;
    bool m_bAnswerSheets = false;
    int m_nTests = 1;
    QListWidget* m_pList;
    QLineEdit* m_pCount;
    QLineEdit* m_pTotal;
    QCheckBox* m_pRandomize;
    QCheckBox* m_pShuffleChoices;
    QCheckBox* m_pAnswerSheets;
    QLineEdit* m_pTests;
};
