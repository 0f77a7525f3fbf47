#pragma once
#include <QObject>
#include <QPointer>

#include "core/sections/CQuestionCommands.h"
#include "core/sections/CQuestionFind.h"

class CFindDialog;
class ISectionEditHost;

// The question editing commands of a section window: Insert and Delete
// Question, Insert Group Answer and Group Choices, the Character commands,
// New Line and Find. The rules are in CQuestionCommands and CQuestionFind;
// this applies them to the window: commit the rows first, refresh after,
// and put the focus and the scroll thumb where the page now stands.
class CSectionEditCommands : public QObject {
    Q_OBJECT
public:
    // Registers the commands the window's section type has.
    explicit CSectionEditCommands(ISectionEditHost& host);
    ~CSectionEditCommands() override;

    void OnInsertQuestion() { Insert(NewQuestionKind::kQuestion); }
    void OnDeleteQuestion();
    void OnInsertGroupAnswer();
    void OnGroupChoices();
    // Bold ... Superscript: wraps the focused field's selection in `code`.
    void OnCharacter(const char* code);
    void OnNewLine();
    void OnFind();

private:
    bool Insert(NewQuestionKind kind);
    void OnFindNext(const QString& text, bool up);
    void OnFindClosed();

    ISectionEditHost& m_host;
    CQuestionFind m_find;
    QPointer<CFindDialog> m_pFindDlg;
};
