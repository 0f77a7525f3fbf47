#pragma once
#include <string>
#include <vector>

// The four buttons of the Move dialog.
enum class MoveButton { kUp, kDown, kTop, kBottom };

// What the Move dialog works on: its list lines, each with the section
// position it stood at before the dialog and its selection. A line moves
// with its position and its selection, so an entry that is moved stays
// selected at its new place and a displaced one keeps its own state.
class CMoveList {
public:
    explicit CMoveList(const std::vector<std::string>& lines);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const std::string& GetLine(int index) const { return m_entries[size_t(index)].strLine; }
    bool IsSelected(int index) const { return m_entries[size_t(index)].bSelected; }
    void SetSelected(int index, bool selected) { m_entries[size_t(index)].bSelected = selected; }

    // One press of a button on the selected entries (the first 200 of
    // them). False, after the message, when none is selected in a list
    // that is not empty; the list is unchanged then.
    bool Press(MoveButton button);

    // The section positions in the present list order: the new order.
    std::vector<int> Order() const;

private:
    struct Entry {
        int nPosition;
        std::string strLine;
        bool bSelected;
    };
    void MoveEntry(int from, int to);

    std::vector<Entry> m_entries;
};
