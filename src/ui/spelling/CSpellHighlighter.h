#pragma once
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <functional>

class CHunspellDictionary;

// Underlines the words of a field the dictionary does not know, on every
// change, with the same word walk as Check Spelling.
class CSpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // `words` gives the loaded word list, or null while there is none.
    using LoadedWords = std::function<CHunspellDictionary*()>;
    CSpellHighlighter(LoadedWords words, QTextDocument* document);
    // Underlines anew after the word list changed. The text is the same,
    // so the field hears of no change (it would take it for an edit).
    void Recheck();

protected:
    void highlightBlock(const QString& text) override;

private:
    LoadedWords m_words;
    QTextCharFormat m_format;
    QTextCharFormat m_codeFormat; // a code inside a word, which prints nothing
};
