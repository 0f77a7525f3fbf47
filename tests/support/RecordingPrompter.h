#pragma once
// A prompter for tests: records every message and answers from a script,
// else with `defaultAnswer` when set, else with the first button (OK or
// Yes). Installs itself for its lifetime and then puts back the prompter
// that was there before.
#include "core/common/IPrompter.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class RecordingPrompter : public IPrompter {
public:
    struct Message {
        std::string text;
        MsgIcon icon;
        MsgButtons buttons;
    };

    RecordingPrompter() : m_pPrevious(&GetPrompter()) { SetPrompter(this); }
    ~RecordingPrompter() override { SetPrompter(m_pPrevious); }
    RecordingPrompter(const RecordingPrompter&) = delete;
    RecordingPrompter& operator=(const RecordingPrompter&) = delete;

    MsgAnswer Prompt(const std::string& text, MsgIcon icon, MsgButtons buttons) override
    {
        messages.push_back({text, icon, buttons});
        if (!script.empty()) {
            const MsgAnswer answer = script.front();
            script.pop_front();
            return answer;
        }
        if (defaultAnswer) return *defaultAnswer;
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : messages) texts.push_back(m.text);
        return texts;
    }
    void Clear() { messages.clear(); }

    std::vector<Message> messages;
    std::deque<MsgAnswer> script;
    std::optional<MsgAnswer> defaultAnswer;

private:
    IPrompter* m_pPrevious;
};
