#pragma once
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class CSpellService;

// Underlines the words of a field the dictionary does not know, on every
// change, with the same word walk as Check Spelling.
class CSpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    CSpellHighlighter(CSpellService& spelling, QTextDocument* document);
    // Underlines anew after the word list changed. The text is the same,
    // so the field hears of no change (it would take it for an edit).
    void Recheck();

protected:
    void highlightBlock(const QString& text) override;

private:
    CSpellService& m_spelling;
    QTextCharFormat m_format;
    QTextCharFormat m_codeFormat; // a code inside a word, which prints nothing
};
