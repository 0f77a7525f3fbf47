#include "core/sections/CSectionUndo.h"

#include <algorithm>
#include <unordered_map>

namespace {
const char kImplicitStep[] = "Edit";
}

void CSectionChange::SwapFields()
{
    for (auto& [record, fields] : m_fields) CQdSectionDoc::ExchangeFields(*record, fields);
}

void CSectionChange::Reorder(const std::vector<CQdQuestion*>& from, const std::vector<CQdQuestion*>& to)
{
    if (from.empty() && to.empty()) return;
    std::unordered_map<CQdQuestion*, std::unique_ptr<CQdQuestion>> pool;
    for (auto& record : m_doc.ReplaceRecords(m_nFirst, static_cast<int>(from.size()), {})) {
        CQdQuestion* key = record.get();
        pool.emplace(key, std::move(record));
    }
    for (auto& record : m_owned) {
        CQdQuestion* key = record.get();
        pool.emplace(key, std::move(record));
    }
    m_owned.clear();
    std::vector<std::unique_ptr<CQdQuestion>> in;
    in.reserve(to.size());
    for (CQdQuestion* record : to) {
        auto it = pool.find(record);
        if (it == pool.end()) continue;
        in.push_back(std::move(it->second));
        pool.erase(it);
    }
    for (auto& entry : pool) m_owned.push_back(std::move(entry.second));
    m_doc.ReplaceRecords(m_nFirst, 0, std::move(in));
}

void CSectionChange::Undo()
{
    SwapFields();
    Reorder(m_afterRange, m_beforeRange);
    m_doc.UpdateAllViews();
}

void CSectionChange::Redo()
{
    Reorder(m_beforeRange, m_afterRange);
    SwapFields();
    m_doc.UpdateAllViews();
}

CSectionUndo::CSectionUndo(CQdSectionDoc& doc) : m_doc(doc), m_docAlive(doc.GetLifeToken())
{
    m_doc.SetJournal(this);
    if (m_doc.IsModified()) m_stack.ForgetCleanState();
    // The document is unmodified exactly at the saved step.
    m_stack.SetChangedHandler([this] {
        if (m_doc.IsModified() == m_stack.IsClean()) m_doc.SetModifiedFlag(!m_stack.IsClean());
    });
}

CSectionUndo::~CSectionUndo()
{
    if (!m_docAlive.expired()) m_doc.SetJournal(nullptr);
}

void CSectionUndo::Begin(const std::string& name, SectionSpot where)
{
    if (m_bImplicit) {
        m_bImplicit = false;
        m_nDepth = 1;
        End(where);
    }
    if (m_nDepth++ > 0) return;
    m_pOpen = std::make_unique<CSectionChange>(m_doc, name);
    m_pOpen->m_before = where;
    m_bListSnapped = false;
    m_beforeOrder.clear();
    m_fieldsKept.clear();
}

bool CSectionUndo::End(SectionSpot after)
{
    if (m_nDepth == 0 || --m_nDepth > 0) return false;
    std::unique_ptr<CSectionChange> step = std::move(m_pOpen);
    step->m_after = after.nFirst ? after : step->m_before;
    // The stored fields are the old ones; a record that ends as it began
    // needs no entry.
    auto& fields = step->m_fields;
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [](const auto& entry) { return entry.first->Fields() == entry.second; }),
                 fields.end());
    if (m_bListSnapped) {
        const std::vector<CQdQuestion*> afterOrder = CurrentOrder();
        size_t prefix = 0;
        while (prefix < m_beforeOrder.size() && prefix < afterOrder.size() && m_beforeOrder[prefix] == afterOrder[prefix])
            ++prefix;
        size_t suffix = 0;
        while (suffix < m_beforeOrder.size() - prefix && suffix < afterOrder.size() - prefix &&
               m_beforeOrder[m_beforeOrder.size() - 1 - suffix] == afterOrder[afterOrder.size() - 1 - suffix])
            ++suffix;
        step->m_nFirst = static_cast<int>(prefix);
        step->m_beforeRange.assign(m_beforeOrder.begin() + prefix, m_beforeOrder.end() - suffix);
        step->m_afterRange.assign(afterOrder.begin() + prefix, afterOrder.end() - suffix);
        m_beforeOrder.clear();
        m_beforeOrder.shrink_to_fit();
    }
    m_fieldsKept.clear();
    const bool changed = !fields.empty() || !step->m_beforeRange.empty() || !step->m_afterRange.empty();
    // Nothing to take back: a record inserted and removed again goes with the step.
    if (!changed) return false;
    m_stack.Push(std::move(step));
    return true;
}

bool CSectionUndo::Undo(SectionSpot* where)
{
    if (m_bImplicit) End({});
    const auto* step = static_cast<const CSectionChange*>(m_stack.NextUndo());
    if (!step || m_nDepth > 0) return false;
    if (where) *where = step->m_before;
    return m_stack.Undo();
}

bool CSectionUndo::Redo(SectionSpot* where)
{
    if (m_bImplicit) End({});
    const auto* step = static_cast<const CSectionChange*>(m_stack.NextRedo());
    if (!step || m_nDepth > 0) return false;
    if (where) *where = step->m_after;
    return m_stack.Redo();
}

void CSectionUndo::EnsureGroup()
{
    if (m_nDepth > 0) return;
    Begin(kImplicitStep, {});
    m_bImplicit = true;
}

void CSectionUndo::OnListChanging()
{
    EnsureGroup();
    if (m_bListSnapped) return;
    m_bListSnapped = true;
    m_beforeOrder = CurrentOrder();
}

void CSectionUndo::OnFieldsChanging(const CQdQuestion& record)
{
    EnsureGroup();
    if (!m_fieldsKept.insert(&record).second) return;
    m_pOpen->m_fields.emplace_back(const_cast<CQdQuestion*>(&record), record.Fields());
}

void CSectionUndo::OnRecordRemoved(std::unique_ptr<CQdQuestion> record)
{
    EnsureGroup();
    m_pOpen->m_owned.push_back(std::move(record));
}

void CSectionUndo::OnSaved()
{
    if (m_bImplicit) End({});
    m_stack.SetClean();
}

std::vector<CQdQuestion*> CSectionUndo::CurrentOrder() const
{
    std::vector<CQdQuestion*> order;
    order.reserve(static_cast<size_t>(m_doc.GetQuestionCount()));
    auto& doc = const_cast<CQdSectionDoc&>(m_doc);
    for (CQuestionPos pos = doc.GetFirstQuestionPosition(); pos;) order.push_back(doc.GetNextQuestion(pos));
    return order;
}
