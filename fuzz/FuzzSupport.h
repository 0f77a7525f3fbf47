#pragma once
// Shared pieces of the fuzz targets: a prompter that keeps quiet, and a
// check that stops the run (with a crash libFuzzer records) when a round
// trip does not hold.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/common/IPrompter.h"

class CSilentPrompter : public IPrompter {
public:
    MsgAnswer Prompt(const std::string&, MsgIcon, MsgButtons buttons) override
    {
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
};

inline void InstallSilentPrompter()
{
    static CSilentPrompter prompter;
    SetPrompter(&prompter);
}

#define FUZZ_CHECK(cond)                                                              \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "%s:%d: round trip broken: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)
