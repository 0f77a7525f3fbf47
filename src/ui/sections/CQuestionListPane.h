#pragma once
#include <QWidget>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The question list beside a section form: one line per question as the
// Move list shows it, the questions of the current page highlighted,
// filtered as the teacher types; a click or Enter pages to the question.
class CQuestionListPane : public QWidget {
    Q_OBJECT
public:
    explicit CQuestionListPane(QWidget* parent = nullptr);

    // One line per record, in section order.
    void SetLines(const std::vector<std::string>& lines);
    // Questions first .. first + rows - 1 (1-based) are on the page.
    void SetPage(int first, int rows);

    QLineEdit* Filter() const { return m_pFilter; }
    QListWidget* List() const { return m_pList; }
    // The lines the filter lets through, for tests and the count.
    int VisibleCount() const;

signals:
    // The teacher picked question `number` (1-based).
    void questionChosen(int number);

private:
    void ApplyFilter();
    void Choose(QListWidgetItem* item);

    QLineEdit* m_pFilter;
    QListWidget* m_pList;
    int m_nFirst = 0;
    int m_nRows = 0;
};
