#pragma once
// A program runner for tests: knows a set of installed programs and
// records what it starts.
#include "core/pictures/PaintProgram.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

struct RecordingRunner : IProgramRunner {
    std::set<std::string> installed;
    bool startWorks = true;
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    bool IsInstalled(const std::string& program) const override { return installed.count(program) != 0; }
    bool StartDetached(const std::string& program, const std::vector<std::string>& args) override
    {
        started.emplace_back(program, args);
        return startWorks;
    }
};
