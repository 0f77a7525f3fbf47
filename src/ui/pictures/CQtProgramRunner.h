#pragma once
#include "core/pictures/PaintProgram.h"

// Programs found on the search path and started by QProcess, detached and
// with an argument list: nothing goes through a shell.
class CQtProgramRunner : public IProgramRunner {
public:
    bool IsInstalled(const std::string& program) const override;
    bool StartDetached(const std::string& program, const std::vector<std::string>& args) override;
};
