#pragma once
#include <QWidget>

#include <vector>

#include "core/grading/ItemAnalysis.h"

class QChart;
class QChartView;
class QTableWidget;

// The item analysis tab: a row per question (difficulty, discrimination,
// the choices counted, flags), a bar chart of the difficulty of every
// question, and one of the choices of the selected question.
class CItemAnalysisView : public QWidget {
    Q_OBJECT
public:
    explicit CItemAnalysisView(QWidget* parent = nullptr);

    void SetItems(std::vector<ItemStats> items);

    QTableWidget* Table() const { return m_pTable; }
    QChart* DifficultyChart() const;
    QChart* ChoicesChart() const;

private:
    void ShowChoices(int row);

    std::vector<ItemStats> m_items;
    QTableWidget* m_pTable;
    QChartView* m_pDifficulty;
    QChartView* m_pChoices;
};
