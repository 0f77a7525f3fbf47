#pragma once
#include <string>
#include <vector>

// The word dialog: what the user decides about one unknown word.
enum class SpellAction { kReplace, kReplaceAll, kIgnore, kIgnoreAll, kAdd, kCancel };

struct SpellQuestion {
    std::string strWord;
    // The word in its sentence, formatting codes left out.
    std::string strBefore;
    std::string strAfter;
    std::vector<std::string> suggestions;
};

struct SpellAnswer {
    SpellAction action = SpellAction::kIgnore;
    std::string strReplacement; // Replace and Replace All (Windows-1252)
};

class ISpellPrompt {
public:
    virtual ~ISpellPrompt() = default;
    virtual SpellAnswer AskWord(const SpellQuestion& question) = 0;
};
