#pragma once
#include <string>

// The user's base directories after the XDG rules: the variable when it
// holds an absolute path, else the default below $HOME; "" when neither
// can be had.
std::string XdgDataHome();
std::string XdgConfigHome();
