#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Where the words of a question text (Windows-1252) stand, as the spelling
// check and the underlining see them. Formatting codes, the picture
// reference at the start and the answer group marker are no words; words
// with digits in them ("H2O", "3rd") are left alone.
struct SpellWord {
    size_t nStart = 0;
    size_t nEnd = 0; // one past the last character
};

// The first word that begins at `from` or later; false when there is none.
// `from` must not lie inside a word or a code.
bool NextSpellWord(const std::string& text, size_t from, SpellWord& word);
std::vector<SpellWord> FindSpellWords(const std::string& text);

// The sentence around [start, end) of `text`, without formatting codes
// and the marks before the words: the text before the word and after it.
void SentenceAround(const std::string& text, size_t start, size_t end, std::string& before, std::string& after);
