#pragma once
#include "ui/framework/CView.h"

#include "core/sections/CSectionPage.h"

#include "ui/sections/CAnswerDialog.h"
#include "ui/sections/ISectionEditHost.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <string>

class CAnswerDialog;
class CQdSectionDoc;
class CSectionUndo;
struct SectionSpot;
class IFileChooser;
enum class ExchangeFormat;
class CSectionEdit;
class CSpellService;
class CSectionEditCommands;
class CQuestionListPane;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;

// The section window of every section type: a form of N rows (number,
// question and the type's further field), paged by its vertical scroll bar
// and PageUp/PageDown, with the answer dialog of its type following the
// focused question. The records in the document are the truth; edits are
// written back at the next refresh. What differs between the six types is
// in SectionFormInfo and SectionFormGeometry, the page rules in CSectionPage.
class CSectionView : public CView, public ISectionEditHost {
    Q_OBJECT
public:
    explicit CSectionView(CQdSectionDoc& doc, QWidget* parent = nullptr);
    ~CSectionView() override;

    CQdSectionDoc* GetDocument() const;
    const SectionFormInfo& FormInfo() const { return m_page.Info(); }
    const CSectionPage& Page() const { return m_page; }

    void OnInitialUpdate() override;
    // The form's own size, the page bar and the panes shown beside them:
    // what the frame fits at first.
    QSize sizeHint() const override;
    // The refresh: commits the rows, then loads the page of First().
    void OnUpdate(int hint) override;
    // The commit alone (rows, then the answer dialog), for commands that
    // are about to change the question list.
    void CommitRows() override;

    // The scroll range 1 .. last, set while the section is longer than a
    // page; commands that change the number of questions call it.
    void SetPageRange(int count) override;
    void OnVScroll(ScrollCode code, int position = 0);
    void OnPageDown() { OnVScroll(ScrollCode::kPageDown); }
    void OnPageUp() { OnVScroll(ScrollCode::kPageUp); }
    void OnAnswers();
    void ShowAnswer(int number);
    // Pages to question `number` (from 1) and puts the caret in it.
    void ShowQuestion(int number);
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // File > Import Questions...: a format, then a file; the questions of
    // this section's type are appended and the page stays where it is.
    void OnImportQuestions();
    int ImportFrom(ExchangeFormat format, const std::string& path);
    // Rearrange > Move and Scramble, File > Get Questions.
    void OnMove();
    void OnScramble();
    void OnGetQuestions();
    // Get Questions and Import Questions ask for their files through it.
    void SetFileChooser(std::function<IFileChooser&()> chooser) { m_fileChooser = std::move(chooser); }

    // Check Spelling and the underlining, with the program's word list
    // (CSectionViewSpelling.cpp).
    void SetSpelling(CSpellService* spelling);
    void OnCheckSpelling();

    // Edit > Undo and Redo: typing not yet committed is the focused
    // field's own; everything else is the section's history, which goes
    // back to the page and field where the change was made.
    void OnEditUndo();
    void OnEditRedo();
    CSectionUndo& UndoHistory() const { return *m_pUndo; }

    // One step of the history around a command.
    using CEditStep = CSectionEditStep;

    bool AnswersShown() const { return m_bAnswersShown; }
    CAnswerDialog* AnswerDialog() const { return m_pAnswerDlg; }
    QScrollBar* PageBar() const { return m_pPageBar; }
    QLineEdit* NumberField(int row) const { return m_rows[size_t(row)].number; }
    CSectionEdit* QuestionField(int row) const override { return m_rows[size_t(row)].question; }
    // Multiple Choice summary or Matching answer field; null in the others.
    CSectionEdit* ExtraField(int row) const { return m_rows[size_t(row)].extra; }
    // The answer under a row ("Answer: T"); a click opens the answer
    // dialog on that question. Null in Matching, whose answers stand in the form.
    QLabel* AnswerMark(int row) const { return m_rows[size_t(row)].mark; }

    // View > Question List; and the hint an empty section shows instead of its rows.
    void OnViewQuestionList();
    CQuestionListPane* QuestionList() const { return m_pQuestionList; }
    QWidget* EmptyHint() const { return m_pEmptyHint; }
    // Pages so that question `number` is in view, and gives it the focus.
    void GoToQuestion(int number);

signals:
    // The focused question may be another one or stored anew: a page
    // loaded, the focus moved, an answer stored.
    void questionShown();
    // The teacher typed into a field or the answer dialog.
    void questionEdited();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        QLineEdit* number = nullptr;
        CSectionEdit* question = nullptr;
        CSectionEdit* extra = nullptr;
        QLabel* icon = nullptr;
        QLabel* mark = nullptr;
    };
    class CForm;

    void BuildForm();
    void LayoutForm();
    void RegisterCommands();
    void RegisterRearrangeCommands();
    // What the editing commands reach.
    CQdSectionDoc* EditedDocument() const override { return GetDocument(); }
    CSectionPage& EditedPage() override { return m_page; }
    QWidget* EditWindow() override { return this; }
    CCmdTarget& EditCommands() override { return *this; }
    void CommitPage() override;
    void RefreshAfterCommand() override;
    void FocusRow(int row) override;
    CSectionEdit* FocusedEdit() const override;
    void BeginEditStep(const std::string& name) override;
    void EndEditStep() override;
    void CommitAnswer();
    // Says so when the question's correct choice would not print.
    void WarnHiddenCorrectChoice(int number);
    SectionSpot Spot() const;
    void GoTo(const SectionSpot& spot);
    // The focused field while it holds typing it can take back (forward).
    CSectionEdit* FieldWithOwnHistory(bool redo) const;
    void RegisterUndoCommands();
    void OnFieldLeft(CSectionEdit* field, Qt::FocusReason reason);
    // The row's answer mark and, in Multiple Choice, the correct choice
    // marked in its summary.
    void ShowRowAnswer(int row, const RowContent& content);
    void OnMarkClicked(int row);
    void LoadPage(int keepField);

    void SyncThumb();
    void OnFieldFocus(int field);
    void OnFieldEdited();
    void GiveFocus(QWidget* field);
    void UnderlineFields(QWidget* fields);

    CSectionPage m_page;
    QScrollArea* m_pScroll = nullptr;
    CForm* m_pForm = nullptr;
    QScrollBar* m_pPageBar = nullptr;
    std::array<Row, 3> m_rows{};
    std::array<QLabel*, 2> m_headIcons{};
    QPointer<CAnswerDialog> m_pAnswerDlg;
    bool m_bAnswersShown = false;
    // Set while the fields are filled by the program, not the user.
    bool m_bLoading = false;
    std::function<IFileChooser&()> m_fileChooser;
    QPointer<CSpellService> m_pSpelling;
    std::unique_ptr<CSectionEditCommands> m_pEditCommands;
    std::unique_ptr<CSectionUndo> m_pUndo;
    CQuestionListPane* m_pQuestionList = nullptr;
    bool m_bListStale = true;
    QWidget* m_pEmptyHint = nullptr;
    void BuildEmptyHint();
    // The list's lines from the records (when shown), and the page's highlight.
    void RefreshQuestionList(bool lines);
};

// The six windows by their names; each is the one view on its type's form.
class CEssayView final : public CSectionView {
public:
    using CSectionView::CSectionView;
};
class CMultView final : public CSectionView {
public:
    using CSectionView::CSectionView;
};
class CMatchView final : public CSectionView {
public:
    using CSectionView::CSectionView;
};
class CTfView final : public CSectionView {
public:
    using CSectionView::CSectionView;
};
class CIdentView final : public CSectionView {
public:
    using CSectionView::CSectionView;
};
class CGroupView final : public CSectionView {
public:
    using CSectionView::CSectionView;
};

// The window of the document's section type.
CSectionView* CreateSectionView(CQdSectionDoc& doc);
