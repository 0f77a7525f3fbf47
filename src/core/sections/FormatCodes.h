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
    // Where the word stands in the text: [nStart, nEnd). Printing cuts a
    // word too wide for the column from the text itself and goes on after
    // the piece, so it needs the places, not only the characters.
    size_t nStart = 0;
    size_t nEnd = 0;
};

// Blank runs collapsed and trailing blanks dropped, as printing sees a text.
std::string PrepareFormattedText(const std::string& text);

// The word of a prepared text that begins at `start` (empty at the end).
// Printing restarts here after a piece cut off at the column edge.
FormatWord FindFormatWord(const std::string& text, size_t start);

// Cuts a prepared text into words. A blank between two words starts the
// word after it; an end code ends the word it is in.
std::vector<FormatWord> SplitFormatWords(const std::string& text);

// The style named by the letter after the first "{!" of `text`: b, i, u,
// s, p; any other letter (n included), or none, gives `baseStyle`.
int GetFormatCode(const std::string& text, int baseStyle = kStyleBase);

// Removes formatting codes from one word: while it holds both "{!" and
// "!}", the five characters from the first "{!" go. A "{!" without any
// "!}" stays and prints as it is.
std::string StripFormatCodes(std::string word);

// Where a formatting code stands inside a word, so that printing removes
// it and changes no font ("H{!s!}2{!e!}O" prints "H2O"): the places of
// the "{!" of every such code, in order. The end code works anywhere and is
// never listed; a picture reference in front is skipped.
std::vector<size_t> FindCodesInsideWords(const std::string& text);
// The text with the end code in front of the code at `pos`, which makes it
// open a word of its own as the Character menu writes it.
std::string EndCodeBefore(const std::string& text, size_t pos);

// One word as printing outputs it.
struct FormattedWord {
    bool bNewLine = false;    // starts on a new line
    bool bPlainSpace = false; // a blank in the base style comes first
    int nStyle = kStyleBase;  // style of strText
    bool bClosing = false;    // the base style returns after this word
    std::string strText;      // the characters left after the codes are removed
};

class CFormatStyleState {
public:
    // The base style is the plain style of the place printed: the normal
    // font for questions, the instructions font for instructions.
    explicit CFormatStyleState(int baseStyle = kStyleBase) : m_nBase(baseStyle), m_nStyle(baseStyle) {}
    int GetStyle() const { return m_nStyle; }
    int GetBaseStyle() const { return m_nBase; }
    // A new base style, which is also the current style from now on.
    void SetBaseStyle(int baseStyle) { m_nBase = m_nStyle = baseStyle; }
    // Another current style, kept until the next word changes it (a choice
    // letter, for instance, is bold whatever the text before it left open).
    void SetStyle(int style) { m_nStyle = style; }
    // Base style, as at the start of a section.
    void Reset() { m_nStyle = m_nBase; }
    FormattedWord Apply(const FormatWord& word);
    // Prepares, splits and applies a whole text.
    std::vector<FormattedWord> ApplyText(const std::string& text);

private:
    int m_nBase;
    int m_nStyle;
};
