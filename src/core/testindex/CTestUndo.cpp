#include "core/testindex/CTestUndo.h"

void CTestChange::Apply(const TestEditState& state)
{
    m_bApplied = m_doc.RestoreEditState(state);
    m_doc.UpdateAllViews();
}

CTestUndo::CTestUndo(CQdIdxDoc& doc) : m_doc(doc), m_docAlive(doc.GetLifeToken())
{
    if (m_doc.IsModified()) m_stack.ForgetCleanState();
    m_stack.SetChangedHandler([this] {
        if (m_doc.IsModified() == m_stack.IsClean()) m_doc.SetModifiedFlag(!m_stack.IsClean());
    });
    m_doc.SetSavedHandler([this] {
        if (m_nDepth > 0) m_bSavedInGroup = true;
        else m_stack.SetClean();
    });
}

CTestUndo::~CTestUndo()
{
    if (!m_docAlive.expired()) m_doc.SetSavedHandler(nullptr);
}

void CTestUndo::Begin(const std::string& name)
{
    if (m_nDepth++ > 0) return;
    m_strName = name;
    m_bSavedInGroup = false;
    m_pBefore = std::make_unique<TestEditState>(m_doc.GetEditState());
}

bool CTestUndo::End()
{
    if (m_nDepth == 0 || --m_nDepth > 0) return false;
    std::unique_ptr<TestEditState> before = std::move(m_pBefore);
    TestEditState after = m_doc.GetEditState();
    const bool changed = !before->SameAs(after);
    if (changed) m_stack.Push(std::make_unique<CTestChange>(m_doc, m_strName, std::move(*before), std::move(after)));
    if (m_bSavedInGroup) m_stack.SetClean();
    return changed;
}

bool CTestUndo::Undo()
{
    if (m_nDepth > 0 || !m_stack.CanUndo()) return false;
    m_stack.Undo();
    // A refused step stays where it was.
    if (!static_cast<const CTestChange*>(m_stack.NextRedo())->Applied()) {
        m_stack.Redo();
        return false;
    }
    return true;
}

bool CTestUndo::Redo()
{
    if (m_nDepth > 0 || !m_stack.CanRedo()) return false;
    m_stack.Redo();
    if (!static_cast<const CTestChange*>(m_stack.NextUndo())->Applied()) {
        m_stack.Undo();
        return false;
    }
    return true;
}
