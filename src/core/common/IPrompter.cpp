#include "core/common/IPrompter.h"
#include <cstdio>

MsgAnswer CStderrPrompter::Prompt(const std::string& text, MsgIcon /*icon*/, MsgButtons buttons)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    }
    return MsgAnswer::Ok;
}

namespace {
CStderrPrompter g_stderrPrompter;
IPrompter* g_prompter = &g_stderrPrompter;
}

IPrompter& GetPrompter() { return *g_prompter; }
void SetPrompter(IPrompter* prompter) { g_prompter = prompter ? prompter : &g_stderrPrompter; }
