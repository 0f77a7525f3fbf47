/*
 * Checks one text at a time, settling its words from remembered answers, the dictionary or the
 * user. OpenCustom has to succeed first, or CheckText just returns an error. CheckText gives
 * CheckWords a working copy inside the result; CheckWords scans it, and Replace edits it and moves
 * the scan position. The remembered answers outlive a single text, so a choice made in one
 * question applies in those that follow.
 */
#include "core/spelling/CSpellChecker.h"

#include "core/common/IPrompter.h"
#include "core/sections/QuestionMarkup.h"
#include "core/spelling/ISpellDictionary.h"
#include "core/spelling/ISpellPrompt.h"
#include "core/spelling/SpellWords.h"

#include <exception>

const char kCustomDictionary[] = "user.dic";

namespace {

const char kTooLong[] = "The replacement would make the text longer than 1998 characters; the word is left as it is.";

} // namespace

bool CSpellChecker::OpenCustom(const std::string& name)
{
    // Forgotten before the dictionary is opened, so the old answers are gone even when opening
    // fails.
    m_ignoreAll.clear();
    m_replaceAll.clear();
    m_bOpen = m_dictionary.OpenCustom(name);
    return m_bOpen;
}

SpellResult CSpellChecker::CheckText(const std::string& text)
{
    SpellResult result;
    result.strText = text;
    if (!m_bOpen) {
        result.nResultCode = kSpellFailed;
        return result;
    }
    // Nothing the dictionary or the dialog throws may cross the window's command.
    try {
        CheckWords(result);
    } catch (const std::exception&) {
        // The text and the replacement count keep what was done before the exception, so the
        // caller can still store it.
        result.nResultCode = kSpellFailed;
    }
    return result;
}

void CSpellChecker::CheckWords(SpellResult& result)
{
    std::string& text = result.strText;
    SpellWord word;
    for (size_t from = 0; NextSpellWord(text, from, word);) {
        from = word.nEnd;
        const std::string found = text.substr(word.nStart, word.nEnd - word.nStart);
        // Words are matched byte for byte: ignoring "Teh" leaves "teh" to be asked about.
        if (m_ignoreAll.count(found)) continue;
        const auto remembered = m_replaceAll.find(found);
        if (remembered != m_replaceAll.end()) {
            // Replace moves `from` past the new text. When it refuses, `from` stays at the old
            // word's end, so the scan goes on either way.
            Replace(result, word.nStart, word.nEnd, remembered->second, from);
            continue;
        }
        if (m_dictionary.IsKnown(found)) continue;
        SpellQuestion question;
        question.strWord = found;
        SentenceAround(text, word.nStart, word.nEnd, question.strBefore, question.strAfter);
        question.suggestions = m_dictionary.Suggest(found);
        const SpellAnswer answer = m_prompt.AskWord(question);
        switch (answer.action) {
        case SpellAction::kCancel: result.nResultCode = kSpellCancelled; return;
        case SpellAction::kIgnore: break;
        case SpellAction::kIgnoreAll: m_ignoreAll.insert(found); break;
        case SpellAction::kAdd: m_dictionary.AddWord(found); break;
        case SpellAction::kReplaceAll:
            // A replacement equal to the word is not remembered, since each later occurrence would
            // then count as a change that changes nothing.
            if (answer.strReplacement != found) m_replaceAll[found] = answer.strReplacement;
            [[fallthrough]];
        case SpellAction::kReplace:
            if (answer.strReplacement != found) Replace(result, word.nStart, word.nEnd, answer.strReplacement, from);
            break;
        }
    }
}

bool CSpellChecker::Replace(SpellResult& result, size_t start, size_t end, const std::string& replacement, size_t& next)
{
    std::string& text = result.strText;
    // The length tested is that of the finished text: 1990 bytes with a 3-byte word replaced by 12
    // bytes count as 1999.
    if (text.size() - (end - start) + replacement.size() > kMaxTextLength) {
        QdMessage(kTooLong, MsgIcon::Exclamation);
        return false;
    }
    text.replace(start, end - start, replacement);
    // The replacement is the user's own word: the walk goes on after it.
    next = start + replacement.size();
    ++result.nReplaceCount;
    return true;
}
