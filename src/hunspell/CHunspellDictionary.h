#pragma once
#include "core/spelling/ISpellDictionary.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Hunspell;

// Where the word lists are.
struct HunspellPlaces {
    // Searched in order for <language>.aff and <language>.dic.
    std::vector<std::string> dictionaryDirs;
    // The custom dictionary's directory (made when missing).
    std::string strUserDir;
    std::string strLanguage = "en_US";
};

// The word list on Hunspell: a main dictionary of the system (or one beside
// the program) and the custom dictionary, a UTF-8 file of one word a line.
// Words come and go as Windows-1252 and are converted for the dictionary's
// own encoding. Answers are kept, since the underlining asks again on
// every key press.
class CHunspellDictionary : public ISpellDictionary {
public:
    explicit CHunspellDictionary(HunspellPlaces places);
    ~CHunspellDictionary() override;

    // $DICPATH, the system's places, then the program's directory.
    static std::vector<std::string> DefaultDictionaryDirs(const std::string& programDir);

    // Loads the main dictionary (the first time) and the custom dictionary
    // `name`, creating it when missing. False, with the reason in `error`,
    // when there is no main dictionary.
    bool Load(const std::string& name, std::string* error = nullptr);
    bool IsLoaded() const { return m_pHunspell != nullptr; }
    // The custom dictionary's path (after a load).
    const std::string& CustomPath() const { return m_strCustomPath; }
    // Why the custom dictionary could not be read; "" when it was. Words
    // are then never added to it, so that it is never rewritten unread.
    const std::string& CustomError() const { return m_strCustomError; }

    bool OpenCustom(const std::string& name) override;
    bool IsKnown(const std::string& word) override;
    std::vector<std::string> Suggest(const std::string& word) override;
    bool AddWord(const std::string& word) override;

private:
    bool ToDictionary(const std::string& word, std::string& out) const;
    bool FromDictionary(const std::string& word, std::string& out) const;
    void LoadCustomWords();
    std::string CustomUnreadMessage() const;

    HunspellPlaces m_places;
    std::unique_ptr<Hunspell> m_pHunspell;
    std::string m_strEncoding;
    std::string m_strCustomName;
    std::string m_strCustomPath;
    std::string m_strCustomError;
    bool m_bCustomErrorShown = false;
    std::vector<std::string> m_customWords; // UTF-8, in the file's order
    std::unordered_set<std::string> m_customSet; // the same, to look up
    std::unordered_map<std::string, bool> m_known;
};
