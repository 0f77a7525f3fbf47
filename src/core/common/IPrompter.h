#pragma once
#include <string>

// Message boxes. Core shows every message through this port, then returns
// its success flag; the UI puts up a QMessageBox, the CLI writes stderr and
// tests record the text and answer from a script.
enum class MsgIcon { Exclamation, Stop, Information, Question, None };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class IPrompter {
public:
    virtual ~IPrompter() = default;
    // `text` is UTF-8.
    virtual MsgAnswer Prompt(const std::string& text, MsgIcon icon, MsgButtons buttons) = 0;
};

// Writes messages to stderr and gives the default answer (the first button).
class CStderrPrompter : public IPrompter {
public:
    MsgAnswer Prompt(const std::string& text, MsgIcon icon, MsgButtons buttons) override;
};

// The prompter every part of the program uses; never null. The one port
// that stays global, by design: a message is shown at the place of the
// failure, however deep, and handing a prompter down to every rule that may
// fail would thread it through nearly every call. Other ports (the clock,
// the printer, the file chooser) are handed to the objects that use them.
IPrompter& GetPrompter();
// Installs another prompter; nullptr restores the stderr prompter.
void SetPrompter(IPrompter* prompter);

// Shorthand for the common one-button message.
inline void QdMessage(const std::string& text, MsgIcon icon)
{
    GetPrompter().Prompt(text, icon, MsgButtons::Ok);
}

// While it lives, messages are kept here (the last in m_strText) instead of
// shown, for work that reports its failures in its own way: a check that
// lists them, a preview that draws them in its place.
class CKeptMessages : public IPrompter {
public:
    CKeptMessages() : m_previous(GetPrompter()) { SetPrompter(this); }
    ~CKeptMessages() override { SetPrompter(&m_previous); }
    CKeptMessages(const CKeptMessages&) = delete;
    CKeptMessages& operator=(const CKeptMessages&) = delete;
    MsgAnswer Prompt(const std::string& text, MsgIcon, MsgButtons) override
    {
        m_strText = text;
        return MsgAnswer::Ok;
    }
    std::string m_strText;

private:
    IPrompter& m_previous;
};
