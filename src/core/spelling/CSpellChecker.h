#pragma once
#include <map>
#include <set>
#include <string>

#include "core/spelling/ISpellChecker.h"

class ISpellDictionary;
class ISpellPrompt;

// The checker of one text over a word list and a word dialog: it walks
// the words, asks about the unknown ones and applies the user's answers.
// What Ignore All and Replace All remember lasts until the next OpenCustom,
// that is for the rest of one Check Spelling.
class CSpellChecker : public ISpellChecker {
public:
    CSpellChecker(ISpellDictionary& dictionary, ISpellPrompt& prompt) : m_dictionary(dictionary), m_prompt(prompt) {}

    bool OpenCustom(const std::string& name) override;
    SpellResult CheckText(const std::string& text) override;

private:
    // Puts `replacement` in place of [start, end); false (after a message)
    // when the text would grow beyond what a section file line carries.
    bool Replace(SpellResult& result, size_t start, size_t end, const std::string& replacement, size_t& next);
    void CheckWords(SpellResult& result);

    ISpellDictionary& m_dictionary;
    ISpellPrompt& m_prompt;
    bool m_bOpen = false;
    std::set<std::string> m_ignoreAll;
    std::map<std::string, std::string> m_replaceAll;
};
