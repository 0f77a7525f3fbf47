#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/common/CUndoStack.h"
#include "core/sections/CQdSectionDoc.h"

// Where a section window stood: the first question of its page and the
// field that had the focus (as CSectionPage counts them).
struct SectionSpot {
    int nFirst = 0; // 0: nowhere in particular
    int nFocus = 0;
    bool operator==(const SectionSpot& o) const { return nFirst == o.nFirst && nFocus == o.nFocus; }
};

// One step of a section's history. It keeps only what the step changed:
// the fields of the records it edited, the records that left or joined
// the list (the objects themselves), and the stretch of the list whose
// order changed as two lists of records, never a copy of the section.
class CSectionChange : public CUndoCommand {
public:
    CSectionChange(CQdSectionDoc& doc, std::string name) : CUndoCommand(std::move(name)), m_doc(doc) {}

    void Undo() override;
    void Redo() override;

    SectionSpot m_before, m_after;

private:
    friend class CSectionUndo;
    void SwapFields();
    // The stretch from m_nFirst that holds `from` comes to hold `to`.
    void Reorder(const std::vector<CQdQuestion*>& from, const std::vector<CQdQuestion*>& to);

    CQdSectionDoc& m_doc;
    int m_nFirst = 0;
    std::vector<CQdQuestion*> m_beforeRange, m_afterRange;
    // Records out of the list in the state the section is in now.
    std::vector<std::unique_ptr<CQdQuestion>> m_owned;
    // The fields of the other state, record by record.
    std::vector<std::pair<CQdQuestion*, QuestionFields>> m_fields;
};

// The undo history of one section document, for as long as its window
// lives. Every change between Begin and End becomes one step; a change
// made outside a group becomes a step of its own ("Edit").
class CSectionUndo : private ISectionJournal {
public:
    explicit CSectionUndo(CQdSectionDoc& doc);
    ~CSectionUndo() override;
    CSectionUndo(const CSectionUndo&) = delete;
    CSectionUndo& operator=(const CSectionUndo&) = delete;

    CUndoStack& Stack() { return m_stack; }
    const CUndoStack& Stack() const { return m_stack; }

    // Groups nest: the outermost names the step.
    void Begin(const std::string& name, SectionSpot where);
    // True when the group changed anything and became a step.
    bool End(SectionSpot after);
    bool InGroup() const { return m_nDepth > 0; }

    // The spot the window goes back to; false when there was nothing to do.
    bool Undo(SectionSpot* where);
    bool Redo(SectionSpot* where);

private:
    void OnListChanging() override;
    void OnFieldsChanging(const CQdQuestion& record) override;
    void OnRecordRemoved(std::unique_ptr<CQdQuestion> record) override;
    void OnSaved() override;
    void EnsureGroup();
    std::vector<CQdQuestion*> CurrentOrder() const;

    CQdSectionDoc& m_doc;
    std::weak_ptr<void> m_docAlive;
    CUndoStack m_stack;
    int m_nDepth = 0;
    bool m_bImplicit = false;
    std::unique_ptr<CSectionChange> m_pOpen;
    bool m_bListSnapped = false;
    std::vector<CQdQuestion*> m_beforeOrder;
    std::unordered_set<const CQdQuestion*> m_fieldsKept;
};
