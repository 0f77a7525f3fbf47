#pragma once
#include <QObject>

#include "hunspell/CHunspellDictionary.h"

#include <memory>
#include <string>

class QTextDocument;

// The program's spelling: one word list for every window, loaded when
// first needed. The underlining works quietly (no dictionary, no lines);
// Check Spelling opens the list and says why when it cannot.
class CSpellService : public QObject {
    Q_OBJECT
public:
    explicit CSpellService(HunspellPlaces places, QObject* parent = nullptr);
    ~CSpellService() override;

    // The places of this program: the dictionary directories, and the
    // custom dictionary beside the profile `profilePath`.
    static HunspellPlaces ProgramPlaces(const std::string& profilePath);

    // The word list for a check (its OpenCustom reports a missing dictionary).
    CHunspellDictionary& Dictionary() { return *m_pDictionary; }
    // The loaded word list for the underlining; null without a dictionary.
    CHunspellDictionary* LoadedWords();
    // Adds to the custom dictionary and redraws every underlined field.
    bool AddWord(const std::string& word);
    // Tells the fields that the word list changed (after a check that added words).
    void NotifyWordsChanged() { emit wordsChanged(); }
    // Underlines the unknown words of a field's document as it is typed.
    void Underline(QTextDocument* document);

signals:
    void wordsChanged();

private:
    std::unique_ptr<CHunspellDictionary> m_pDictionary;
    bool m_bTried = false;
};
