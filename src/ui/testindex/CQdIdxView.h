#pragma once
#include "ui/framework/CView.h"
#include "core/common/IClock.h"
#include "core/exchange/TestExport.h"
#include "core/testindex/CSectionListCommands.h"
#include "core/testindex/CTestUndo.h"
#include "qtprint/CPageRenderer.h"

#include <functional>
#include <memory>
#include <string>

class CProfile;
class CQdDocument;
class CQdIdxDoc;
struct PrintFinding;
class IFileChooser;
class QListWidget;

// The section list of a test: one line per section in print order, and the
// commands that work on whole sections.
class CQdIdxView : public CView {
    Q_OBJECT
public:
    static constexpr int kListBoxId = 50;

    explicit CQdIdxView(CQdIdxDoc& doc, QWidget* parent = nullptr);
    ~CQdIdxView() override;

    CQdIdxDoc* GetDocument() const;
    QListWidget* ListBox() const { return m_pList; }

    // Refills the list from the document.
    void OnUpdate(int hint) override;
    // A test cannot close by itself while one of its sections is open.
    bool CanCloseFrame() override;

    // Where the view gets section documents (the application).
    void SetSectionSource(ISectionDocumentSource* source) { m_pSectionSource = source; }
    // The program's settings (the key label of Page Setup, the answer
    // sheet's student number digits); null: defaults.
    void SetProfile(CProfile* profile) { m_pProfile = profile; }
    // The clock that seeds batches and imported Matching questions.
    void SetClock(const IClock& clock) { m_pClock = &clock; }
    // The file dialogs of Export Test and Import Questions.
    void SetFileChooser(std::function<IFileChooser&()> chooser) { m_fileChooser = std::move(chooser); }

    // 1 + the line of the section being moved, 0 when no move is pending.
    int MoveFrom() const { return m_commands.MoveFrom(); }

    void OnAddSection(SectionType type);
    void OnSectionTitle();
    void OnSection();
    void OnDeleteSection();
    void OnRearrange();
    void OnCopySection();
    void OnPasteSection();
    // Batch Tests: the dialog, then the generator (and the answer sheets of
    // the new tests when asked); offered only while the test has sections.
    void OnBatchTests();
    void PrintBatchSheets(const CQdIdxDoc& doc);
    // File > Export Test... and File > Import Questions...: a format, then a
    // file; the summary of what was done is shown at the end.
    void OnExportTest();
    void OnImportQuestions();
    // The work of the two commands once format and file are chosen.
    bool ExportTo(ExchangeFormat format, const std::string& path);
    int ImportFrom(ExchangeFormat format, const std::string& path);
    // A double-click (or Enter) on a line: finishes a pending move or opens it.
    void OnDoubleClick(int line);
    void OnPageSetup();
    void OnInstructions();
    // Check Test: what would print wrong, or that nothing would.
    void OnCheckTest();
    // The check before a print: true to go on printing.
    bool ConfirmPrintCheck();
    // Opens the section of a finding at its question.
    void OpenFinding(const PrintFinding& finding);
    // The open section documents as printing and the check see them.
    OpenSectionLookup OpenSections() const;
    // Edit > Undo and Redo: the test's history, for as long as the window lives.
    void OnEditUndo();
    void OnEditRedo();
    CTestUndo& UndoHistory() { return *m_pUndo; }

    // Printing: the layout of the whole test on the job's device, then
    // its pages.
    bool CanPrint() const override { return true; }
    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnBeginPrinting(QPainter& painter, CPrintInfo& info) override;
    void OnPrint(QPainter& painter, CPrintInfo& info) override;
    void OnEndPrinting(QPainter& painter, CPrintInfo& info) override;
    // A PDF through the program's own writer.
    std::optional<bool> OnPrintPdf(const QPageLayout& layout, const CPrintInfo& info, const std::string& path) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterCommands();
    // What a print job prints besides the page setup.
    PrintJobChoices PrintChoices(const CPrintInfo& info) const;
    int Selected() const;
    bool CanOpenSelected() const;

    QListWidget* m_pList;
    CSectionListCommands m_commands;
    std::unique_ptr<CTestUndo> m_pUndo;
    ISectionDocumentSource* m_pSectionSource = nullptr;
    CProfile* m_pProfile = nullptr;
    const IClock* m_pClock = &SystemClock();
    std::unique_ptr<CPageRenderer> m_pPrintJob; // the running print job
    std::function<IFileChooser&()> m_fileChooser;
};
