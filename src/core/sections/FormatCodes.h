#pragma once
#include <string>
#include <vector>

// How printing gives formatting codes their effect: the text is cut into
// words, and each word passes through one style state that carries over
// from text to text within a section. Kept here, beside the markup, so the
// print layout and anything else that needs it share one copy.

// Styles; the values are the print font codes of the styles.
enum FormatStyle : int {
    kStyleBase = -1,
    kStyleUnderline = 0,
    kStyleBold = 1,
    kStyleItalic = 2,
    kStyleSubscript = 4,
    kStyleSuperscript = 5,
};

struct FormatWord {
    std::string strText;
    // Cut at "{!e": the end code closes this word.
    bool bEndsWithEndCode = false;
};

// Blank runs collapsed and trailing blanks dropped, as printing sees a text.
std::string PrepareFormattedText(const std::string& text);

// Cuts a prepared text into words. A blank between two words starts the
// word after it; an end code ends the word it is in.
std::vector<FormatWord> SplitFormatWords(const std::string& text);

// The style a word's opening code selects, from its third character:
// b, i, u, s, p; anything else (n included) gives the base style.
int GetFormatCode(const std::string& word);

// Removes formatting codes from one word: while it holds both "{!" and
// "!}", the five characters from the first "{!" go. A "{!" without any
// "!}" stays and prints as it is.
std::string StripFormatCodes(std::string word);

// One word as printing outputs it.
struct FormattedWord {
    bool bNewLine = false;    // starts on a new line
    bool bPlainSpace = false; // a blank in the base style comes first
    int nStyle = kStyleBase;  // style of strText
    std::string strText;      // the characters left after the codes are removed
};

class CFormatStyleState {
public:
    int GetStyle() const { return m_nStyle; }
    // Base style, as at the start of a section.
    void Reset() { m_nStyle = kStyleBase; }
    FormattedWord Apply(const FormatWord& word);
    // Prepares, splits and applies a whole text.
    std::vector<FormattedWord> ApplyText(const std::string& text);

private:
    int m_nStyle = kStyleBase;
};
