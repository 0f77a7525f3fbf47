#include "core/common/CUndoStack.h"

void CUndoStack::Push(std::unique_ptr<CUndoCommand> command)
{
    if (!command) return;
    if (m_nClean > m_nIndex) m_nClean = -1;
    m_commands.resize(static_cast<size_t>(m_nIndex));
    m_commands.push_back(std::move(command));
    ++m_nIndex;
    Changed();
}

const CUndoCommand* CUndoStack::NextUndo() const
{
    return CanUndo() ? m_commands[static_cast<size_t>(m_nIndex - 1)].get() : nullptr;
}

const CUndoCommand* CUndoStack::NextRedo() const
{
    return CanRedo() ? m_commands[static_cast<size_t>(m_nIndex)].get() : nullptr;
}

bool CUndoStack::Undo()
{
    if (!CanUndo()) return false;
    m_commands[static_cast<size_t>(--m_nIndex)]->Undo();
    Changed();
    return true;
}

bool CUndoStack::Redo()
{
    if (!CanRedo()) return false;
    m_commands[static_cast<size_t>(m_nIndex++)]->Redo();
    Changed();
    return true;
}

void CUndoStack::SetClean()
{
    m_nClean = m_nIndex;
    Changed();
}

void CUndoStack::Changed()
{
    if (m_changed) m_changed();
}

std::string UndoMenuText(const CUndoStack& stack)
{
    const CUndoCommand* next = stack.NextUndo();
    return next ? "Undo " + next->Name() : "Undo";
}

std::string RedoMenuText(const CUndoStack& stack)
{
    const CUndoCommand* next = stack.NextRedo();
    return next ? "Redo " + next->Name() : "Redo";
}
