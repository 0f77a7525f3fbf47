#pragma once
#include "common/IPrompter.h"

#include <deque>
#include <string>
#include <vector>

// Records every message and answers from a script, else with a default.
// Installs itself for its lifetime.
class RecordingPrompter : public IPrompter {
public:
    struct Message {
        std::string text;
        MsgIcon icon;
        MsgButtons buttons;
    };

    RecordingPrompter() { SetPrompter(this); }
    ~RecordingPrompter() override { SetPrompter(nullptr); }

    MsgAnswer Prompt(const std::string& text, MsgIcon icon, MsgButtons buttons) override
    {
        messages.push_back({text, icon, buttons});
        if (!script.empty()) {
            const MsgAnswer answer = script.front();
            script.pop_front();
            return answer;
        }
        return defaultAnswer;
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
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
};
