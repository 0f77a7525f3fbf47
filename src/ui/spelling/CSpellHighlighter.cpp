#include "ui/spelling/CSpellHighlighter.h"

#include "core/common/Cp1252.h"
#include "core/sections/FormatCodes.h"
#include "core/spelling/SpellWords.h"
#include "hunspell/CHunspellDictionary.h"

#include <QSignalBlocker>
#include <QTextDocument>

CSpellHighlighter::CSpellHighlighter(LoadedWords words, QTextDocument* document)
    : QSyntaxHighlighter(document), m_words(std::move(words))
{
    m_format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_format.setUnderlineColor(Qt::red);
    m_codeFormat.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_codeFormat.setUnderlineColor(QColor(0, 96, 224));
    m_codeFormat.setForeground(QColor(0, 96, 224));
}

void CSpellHighlighter::Recheck()
{
    const QSignalBlocker quiet(document());
    rehighlight();
}

void CSpellHighlighter::highlightBlock(const QString& text)
{
    CHunspellDictionary* words = m_words();
    std::string bytes;
    // The fields hold only Windows-1252 characters, one QChar each, so a
    // byte's place is the character's place.
    if (!Cp1252::FromUtf8(text.toStdString(), bytes)) return;
    // Marked like a misspelling, in a colour of its own.
    for (size_t start : FindCodesInsideWords(bytes)) setFormat(int(start), 5, m_codeFormat);
    if (!words) return;
    for (const SpellWord& w : FindSpellWords(bytes))
        if (!words->IsKnown(bytes.substr(w.nStart, w.nEnd - w.nStart)))
            setFormat(int(w.nStart), int(w.nEnd - w.nStart), m_format);
}
