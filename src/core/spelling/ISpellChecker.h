#pragma once
#include <string>

// The spelling checker as a section window drives it: one text at a time,
// the user choosing replacements in the checker's own word dialog.

// Result codes of a check.
constexpr int kSpellDone = 0;
constexpr int kSpellCancelled = -3;  // the user cancelled in the word dialog
constexpr int kSpellFailed = 1;      // any code above 0 is an error

// The custom dictionary every check opens.
extern const char kCustomDictionary[]; // "user.dic"

struct SpellResult {
    std::string strText;     // the text with every replacement made
    int nReplaceCount = 0;   // how many replacements were made
    int nResultCode = kSpellDone;
};

class ISpellChecker {
public:
    virtual ~ISpellChecker() = default;
    // Starts a check: opens the dictionaries and the custom one `name`,
    // creating it when it does not exist; what Ignore All and Replace All
    // remembered is forgotten. False when the checker cannot work; it has
    // then said why itself.
    virtual bool OpenCustom(const std::string& name) = 0;
    // Checks one text (Windows-1252), asking the user about every word it
    // does not know. A cancelled check still hands back the replacements
    // made before the cancel.
    virtual SpellResult CheckText(const std::string& text) = 0;
};
