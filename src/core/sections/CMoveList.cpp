#include "core/sections/CMoveList.h"

#include <algorithm>
#include <utility>

#include "core/common/IPrompter.h"
#include "core/sections/QuestionEntries.h"

CMoveList::CMoveList(const std::vector<std::string>& lines)
{
    m_entries.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) m_entries.push_back({int(i), lines[i], false});
}

bool CMoveList::Press(MoveButton button)
{
    std::vector<int> selected;
    for (int i = 0; i < GetCount(); ++i)
        if (IsSelected(i)) selected.push_back(i);
    selected = LimitSelection(std::move(selected));
    if (selected.empty()) {
        if (m_entries.empty()) return true;
        QdMessage("You must select at least one question", MsgIcon::Exclamation);
        return false;
    }
    const int last = GetCount() - 1;
    // Up and top work from the first selected entry, down and bottom from
    // the last, so an entry never passes one still to be handled.
    switch (button) {
    case MoveButton::kUp:
        for (int s : selected)
            if (s > 0) std::swap(m_entries[size_t(s - 1)], m_entries[size_t(s)]);
        break;
    case MoveButton::kDown:
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            if (*it < last) std::swap(m_entries[size_t(*it)], m_entries[size_t(*it + 1)]);
        break;
    case MoveButton::kTop: {
        int target = 0;
        for (int s : selected) MoveEntry(s, target++);
        break;
    }
    case MoveButton::kBottom: {
        int target = last;
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) MoveEntry(*it, target--);
        break;
    }
    }
    return true;
}

void CMoveList::MoveEntry(int from, int to)
{
    const auto first = m_entries.begin();
    if (from > to) std::rotate(first + to, first + from, first + from + 1);
    else if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
}

std::vector<int> CMoveList::Order() const
{
    std::vector<int> order;
    order.reserve(m_entries.size());
    for (const Entry& e : m_entries) order.push_back(e.nPosition);
    return order;
}
