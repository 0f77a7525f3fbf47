#pragma once
#include <QPointer>
#include <QWidget>

#include <string>

class CCmdTarget;
class CQdSectionDoc;
class CSectionEdit;
class CSectionPage;

// What the question editing commands need of their section window, so
// that the window and its commands do not each need the other's class.
class ISectionEditHost {
public:
    virtual CQdSectionDoc* EditedDocument() const = 0;
    virtual CSectionPage& EditedPage() = 0;
    // The window itself: dialogs' parent and the commands' target.
    virtual QWidget* EditWindow() = 0;
    virtual CCmdTarget& EditCommands() = 0;

    // The rows' edits back to the records: the page alone, or the answer
    // dialog too.
    virtual void CommitPage() = 0;
    virtual void CommitRows() = 0;
    // After a command changed the list or the page: the range of the page
    // bar, the rows and the thumb.
    virtual void SetPageRange(int count) = 0;
    virtual void RefreshAfterCommand() = 0;
    // Gives a row the focus; the command's row is the current one even
    // where the window takes no focus.
    virtual void FocusRow(int row) = 0;
    virtual CSectionEdit* QuestionField(int row) const = 0;
    virtual CSectionEdit* FocusedEdit() const = 0;

    // See CSectionEditStep.
    virtual void BeginEditStep(const std::string& name) = 0;
    virtual void EndEditStep() = 0;

protected:
    ~ISectionEditHost() = default;
};

// One step of the history around a command: the rows' edits go in first
// (as a step of their own), then all the command changes is one step
// named `name`. Steps inside a step join it. A window closed meanwhile
// ends nothing.
class CSectionEditStep {
public:
    CSectionEditStep(ISectionEditHost& host, const std::string& name);
    ~CSectionEditStep();
    CSectionEditStep(const CSectionEditStep&) = delete;
    CSectionEditStep& operator=(const CSectionEditStep&) = delete;

private:
    ISectionEditHost& m_host;
    QPointer<QWidget> m_pWindow;
};
