#pragma once
#include <string>
#include <vector>

// The word list under the checker: the main dictionary and the custom
// one. Words are Windows-1252 bytes.
class ISpellDictionary {
public:
    virtual ~ISpellDictionary() = default;
    // Loads the dictionaries (once), the custom dictionary `name` created
    // when missing. False, after a message saying why, when they cannot be
    // loaded.
    virtual bool OpenCustom(const std::string& name) = 0;
    virtual bool IsKnown(const std::string& word) = 0;
    // Best first; may be empty.
    virtual std::vector<std::string> Suggest(const std::string& word) = 0;
    // Into the custom dictionary, for this and later runs. False after a
    // message when the custom dictionary cannot be written.
    virtual bool AddWord(const std::string& word) = 0;
};
