#pragma once
#include <memory>
#include <string>

#include "core/common/CUndoStack.h"
#include "core/testindex/CQdIdxDoc.h"

// One step of a test's history: the entries and page setup before and
// after (a test holds a few dozen entries, so both states are kept whole).
class CTestChange : public CUndoCommand {
public:
    CTestChange(CQdIdxDoc& doc, std::string name, TestEditState before, TestEditState after)
        : CUndoCommand(std::move(name)), m_doc(doc), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void Undo() override { Apply(m_before); }
    void Redo() override { Apply(m_after); }
    // False when the last Undo or Redo was refused (an open section would go).
    bool Applied() const { return m_bApplied; }

private:
    void Apply(const TestEditState& state);

    CQdIdxDoc& m_doc;
    TestEditState m_before, m_after;
    bool m_bApplied = true;
};

// The undo history of a test window: Begin before a command of the
// section list, End after it; a command that changed nothing leaves no step.
class CTestUndo {
public:
    explicit CTestUndo(CQdIdxDoc& doc);
    ~CTestUndo();
    CTestUndo(const CTestUndo&) = delete;
    CTestUndo& operator=(const CTestUndo&) = delete;

    CUndoStack& Stack() { return m_stack; }
    const CUndoStack& Stack() const { return m_stack; }
    void Begin(const std::string& name);
    bool End();
    bool Undo();
    bool Redo();

    // Begin and End around a scope.
    class Step {
    public:
        Step(CTestUndo& undo, const std::string& name) : m_undo(undo) { m_undo.Begin(name); }
        ~Step() { m_undo.End(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        CTestUndo& m_undo;
    };

private:
    CQdIdxDoc& m_doc;
    std::weak_ptr<void> m_docAlive;
    CUndoStack m_stack;
    std::string m_strName;
    std::unique_ptr<TestEditState> m_pBefore;
    int m_nDepth = 0;
    // A command that saves the test (Import Questions) ends at the saved state.
    bool m_bSavedInGroup = false;
};
