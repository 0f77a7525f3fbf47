#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One step of a document's history, already done when it is pushed.
class CUndoCommand {
public:
    explicit CUndoCommand(std::string name) : m_strName(std::move(name)) {}
    virtual ~CUndoCommand() = default;
    CUndoCommand(const CUndoCommand&) = delete;
    CUndoCommand& operator=(const CUndoCommand&) = delete;

    // The command's menu name: "Delete Question".
    const std::string& Name() const { return m_strName; }
    virtual void Undo() = 0;
    virtual void Redo() = 0;

private:
    std::string m_strName;
};

// The undo history of one document. The document is unmodified exactly
// when the stack stands where it stood at the last save; a save keeps the
// history, so undoing back to it clears the modified mark again.
class CUndoStack {
public:
    // `command` is done already; the steps undone before it are dropped.
    void Push(std::unique_ptr<CUndoCommand> command);
    bool CanUndo() const { return m_nIndex > 0; }
    bool CanRedo() const { return m_nIndex < Count(); }
    // The command the next Undo (Redo) takes back (does again), or null.
    const CUndoCommand* NextUndo() const;
    const CUndoCommand* NextRedo() const;
    bool Undo();
    bool Redo();

    int Count() const { return static_cast<int>(m_commands.size()); }
    int Index() const { return m_nIndex; }
    void SetClean();
    // No step is the saved state (a document modified before its history began).
    void ForgetCleanState() { m_nClean = -1; }
    bool IsClean() const { return m_nIndex == m_nClean; }

    // Called after every push, undo, redo and save mark.
    void SetChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    void Changed();

    std::vector<std::unique_ptr<CUndoCommand>> m_commands;
    int m_nIndex = 0;
    // -1 once the saved state was dropped with the steps after it.
    int m_nClean = 0;
    std::function<void()> m_changed;
};

// "Undo Delete Question", or "Undo" alone when there is nothing to undo.
std::string UndoMenuText(const CUndoStack& stack);
std::string RedoMenuText(const CUndoStack& stack);
