#include "core/exchange/ExchangeQuestion.h"

#include "core/common/Cp1252.h"

namespace {

std::string Count(int n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The reason `a` and `b` share: the longest common ending that follows
// ": " in both, with a name in front; "" when they share none.
std::string SharedReason(const std::string& a, const std::string& b)
{
    for (size_t at = a.find(": "); at != std::string::npos && at > 0; at = a.find(": ", at + 1)) {
        const size_t length = a.size() - at; // ": " and the reason
        if (b.size() > length && b.compare(b.size() - length, length, a, at, length) == 0) return a.substr(at + 2);
    }
    return std::string();
}

bool HasReason(const std::string& note, const std::string& reason)
{
    return note.size() > reason.size() + 2 &&
           note.compare(note.size() - reason.size() - 2, reason.size() + 2, ": " + reason) == 0;
}

// One line per note; a run of three or more notes with one reason is one
// line naming the first and last question and how many there are.
void AddNotes(std::string& out, const char* label, const std::vector<std::string>& notes)
{
    for (size_t i = 0; i < notes.size();) {
        const std::string reason = i + 1 < notes.size() ? SharedReason(notes[i], notes[i + 1]) : std::string();
        size_t end = i + 1;
        if (!reason.empty())
            while (end < notes.size() && HasReason(notes[end], reason)) ++end;
        if (end - i >= 3) {
            const auto name = [&](const std::string& note) { return note.substr(0, note.size() - reason.size() - 2); };
            out += std::string(label) + name(notes[i]) + " to " + name(notes[end - 1]) + " (" +
                   Count(static_cast<int>(end - i), "question") + "): " + reason + "\n";
            i = end;
        } else {
            out += std::string(label) + notes[i++] + "\n";
        }
    }
}

} // namespace

std::string ExchangeReport::Summary(const char* verb) const
{
    std::string done = Count(nDone, "question");
    if (nMatching > 0) {
        const std::string matching = Count(nMatching, "Matching question") + " (" + Count(nPairs, "pair") + ")";
        done = nMatching == nDone ? matching : done + ", among them " + matching;
    }
    std::string out = std::string(verb) + " " + done + "; " + std::to_string(converted.size()) + " converted, " +
                      std::to_string(skipped.size()) + " skipped.\n";
    AddNotes(out, "Converted: ", converted);
    AddNotes(out, "Skipped: ", skipped);
    return out;
}

namespace {

// Titles show and print as they stand, codes and all.
std::string PathPart(const std::string& text)
{
    std::string out;
    for (char c : Cp1252::ToUtf8(text)) {
        out += c;
        if (c == '/') out += '/';
    }
    return out;
}

} // namespace

std::string CategoryPath(const ExchangeCategory& category)
{
    return "$course$/" + PathPart(category.strTest) + "/" + PathPart(category.strSection);
}
