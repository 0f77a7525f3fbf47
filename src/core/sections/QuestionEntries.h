#pragma once
#include <string>
#include <vector>

class CQdSectionDoc;

// The lists in which a teacher picks questions (Move, Get Questions): one
// entry per record in section order.

// The most selected entries one command takes; further ones are ignored.
constexpr int kMaxSelectedEntries = 200;
// Entry texts are cut to this many characters.
constexpr size_t kMaxEntryText = 300;

// Each record's question text; an answer group header shows as "ANSWERS:"
// followed by its choices longer than one character.
std::vector<std::string> QuestionEntryTexts(CQdSectionDoc& doc);

// The list lines: "%3d. " with a running number and the text, but a text
// beginning "ANSWERS:   " (a header with choices) stands unnumbered and
// does not advance the count.
std::vector<std::string> NumberedEntryLines(const std::vector<std::string>& texts);

// The first kMaxSelectedEntries of the selected indices, ascending.
std::vector<int> LimitSelection(std::vector<int> selected);
