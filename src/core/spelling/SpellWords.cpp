/*
 * Finds words by scanning the bytes of the raw question text, codes included, so the offsets it
 * hands out can be used directly to edit that text. NextSpellWord is the scanner, and
 * FindSpellWords repeats it from the end of the word before. SentenceAround cuts the context on
 * both sides of a word and strips the codes from it. Both the scanner and the context start behind
 * the marks that MarksLength measures.
 */
#include "core/spelling/SpellWords.h"

#include "core/sections/QuestionMarkup.h"

#include <algorithm>

namespace {

bool IsLetter(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // Windows-1252 letters: Š Œ Ž š œ ž Ÿ ƒ ª µ º and À to ÿ but × and ÷.
    switch (c) {
    case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA: return true;
    default: break;
    }
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsApostrophe(unsigned char c) { return c == '\'' || c == 0x92; }

unsigned char At(const std::string& text, size_t i)
{
    // The 0 given past the end is neither letter, digit, space nor sentence mark, so callers can
    // look one byte ahead without a check.
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

// "{!x!}": five characters, whatever the letter.
bool IsCodeAt(const std::string& text, size_t i)
{
    return i + 5 <= text.size() && text.compare(i, 2, "{!") == 0 && text.compare(i + 3, 2, "!}") == 0;
}

// The picture reference or the answer group marker at the start.
size_t MarksLength(const std::string& text)
{
    PictureReference ref;
    // The reference's length follows from what is left over: 30 bytes with a rest of 12 give 18.
    if (ParsePictureReference(text, ref)) return text.size() - ref.strRest.size();
    if (IsAnswerGroupText(text)) return 10;
    return 0;
}

std::string WithoutCodes(const std::string& text, size_t from, size_t to)
{
    std::string out;
    for (size_t i = from; i < to;) {
        if (IsCodeAt(text, i) && i + 5 <= to) {
            // A line break still parts the words on either side.
            if (text[i + 2] == 'n' && !out.empty() && out.back() != ' ') out += ' ';
            i += 5;
            continue;
        }
        out += text[i++];
    }
    return out;
}

bool EndsSentence(const std::string& text, size_t i)
{
    const unsigned char c = At(text, i);
    // A period inside "3.5" ends nothing, because a digit follows it.
    return (c == '.' || c == '!' || c == '?') && (i + 1 >= text.size() || At(text, i + 1) == ' ' || IsCodeAt(text, i + 1));
}

constexpr size_t kContextMax = 160;

} // namespace

bool NextSpellWord(const std::string& text, size_t from, SpellWord& word)
{
    // A scan from 0 must not report words inside the marks; a later `from` is already behind them.
    size_t i = std::max(from, MarksLength(text));
    while (i < text.size()) {
        if (IsCodeAt(text, i)) {
            i += 5;
            continue;
        }
        const unsigned char c = At(text, i);
        if (!IsLetter(c) && !IsDigit(c)) {
            ++i;
            continue;
        }
        size_t j = i;
        bool digits = false;
        while (j < text.size()) {
            const unsigned char d = At(text, j);
            if (IsLetter(d)) {
                ++j;
            } else if (IsDigit(d)) {
                digits = true;
                ++j;
            } else if (IsApostrophe(d) && IsLetter(At(text, j + 1))) {
                // The letter after the apostrophe is taken with it: "don't" is one word, while the
                // last character of "cats'" stays outside.
                j += 2;
            } else {
                break;
            }
        }
        // A run holding a digit is used up whole, so "H2O" yields neither "H" nor "O".
        if (!digits) {
            word = {i, j};
            return true;
        }
        i = j;
    }
    return false;
}

std::vector<SpellWord> FindSpellWords(const std::string& text)
{
    std::vector<SpellWord> words;
    SpellWord word;
    for (size_t from = 0; NextSpellWord(text, from, word); from = word.nEnd) words.push_back(word);
    return words;
}

void SentenceAround(const std::string& text, size_t start, size_t end, std::string& before, std::string& after)
{
    const size_t marks = MarksLength(text);
    // For a word at 500 the search goes back to 340 at most. The comparison comes before the
    // subtraction because an unsigned 100 - 160 would wrap to a huge offset.
    size_t first = std::max(marks, start > kContextMax ? start - kContextMax : size_t(0));
    for (size_t i = start; i > first; --i)
        if (EndsSentence(text, i - 1)) {
            // i lies just behind the closing mark, so the previous sentence's period stays out of
            // the context.
            first = i;
            break;
        }
    size_t last = std::min(text.size(), end + kContextMax);
    for (size_t i = end; i < last; ++i)
        if (EndsSentence(text, i)) {
            last = i + 1;
            break;
        }
    before = WithoutCodes(text, first, start);
    // If nothing but spaces is left, find_first_not_of gives npos and the whole string is erased.
    before.erase(0, before.find_first_not_of(' '));
    after = WithoutCodes(text, end, last);
}
