#pragma once
#include <QImage>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/grading/CGradingSession.h"

class CGradedPageView;
class CItemAnalysisView;
class CQdIdxDoc;
class IFileChooser;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

// File > Grade Scanned Sheets...: the students of a class (number,
// version, score, a mark while anything needs review) beside the selected
// page with every bubble outlined as read; the review of every undecided
// mark, one click or key each; the export of the scores; the item
// analysis. The grading is saved beside the test after every change.
class CGradingWindow : public QWidget {
    Q_OBJECT
public:
    explicit CGradingWindow(IFileChooser& chooser, QWidget* parent = nullptr);
    ~CGradingWindow() override;

    // The window for the grading of `doc`: the one saved beside it, else a
    // new one on the sheet options and paper given. A grading file that
    // cannot be used is kept aside, said, and a new grading starts. Null
    // after a message when the test's sheets cannot be read.
    static CGradingWindow* Start(const CQdIdxDoc& doc, const SheetOptions& options, double pageWidth,
                                 double pageHeight, IFileChooser& chooser, QWidget* parent);

    bool Open(const std::string& path, GradingFile file);
    // The pages of `files` read (on every core) and added, then saved.
    void AddScans(const QStringList& files);
    // The name of the score column in Moodle's gradebook import.
    void SetGradeItem(const QString& name) { m_strGradeItem = name; }

    void OnAddScans();
    void OnBatchFolder();
    // Asks where, then writes the scores (or the Moodle gradebook CSV);
    // false when cancelled or failed.
    bool OnExport(bool moodle);
    // Decides the mark under review: a bubble of its row, or -1 for none.
    void Decide(int choice);
    void NextMark(int step);

    const CGradingSession& Session() const { return m_session; }
    QTableWidget* Students() const { return m_pStudents; }
    CGradedPageView* PageView() const { return m_pPage; }
    QLabel* ReviewText() const { return m_pReviewText; }
    QLabel* ReviewCrop() const { return m_pCrop; }
    // The current mark's choices, then "None".
    const std::vector<QPushButton*>& ChoiceButtons() const { return m_choices; }
    QListWidget* Problems() const { return m_pProblems; }
    CItemAnalysisView* Analysis() const { return m_pAnalysis; }
    QTabWidget* Tabs() const { return m_pTabs; }
    QToolButton* ExportButton() const { return m_pExport; }
    // Where the review stands: the mark shown, and how many are left.
    int ReviewIndex() const { return m_nReview; }
    int ReviewCount() const { return static_cast<int>(m_marks.size()); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Refresh();
    void ShowStudent(int row);
    void ShowReview();
    void Save();
    void OnBubbleClicked(const QuestionGrade* question, int bubble);
    // The page as scanned; a null image when its file cannot be read now.
    QImage PageImage(const PageRef& page);

    IFileChooser& m_chooser;
    CGradingSession m_session;
    QString m_strGradeItem = QStringLiteral("Score");
    std::vector<ReviewMark> m_marks;
    int m_nReview = 0;
    int m_nStudent = -1;
    PageRef m_cachedPage;
    QImage m_cachedImage;

    QTabWidget* m_pTabs;
    QTableWidget* m_pStudents;
    QListWidget* m_pProblems;
    CGradedPageView* m_pPage;
    QLabel* m_pReviewText;
    QLabel* m_pCrop;
    QHBoxLayout* m_pChoiceRow;
    std::vector<QPushButton*> m_choices;
    QToolButton* m_pExport;
    CItemAnalysisView* m_pAnalysis;
};
