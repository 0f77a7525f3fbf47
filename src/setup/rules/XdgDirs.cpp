#include "setup/rules/XdgDirs.h"

#include <cstdlib>

namespace {

std::string BaseDir(const char* variable, const char* belowHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + belowHome;
    return std::string();
}

} // namespace

std::string XdgDataHome() { return BaseDir("XDG_DATA_HOME", "/.local/share"); }
std::string XdgConfigHome() { return BaseDir("XDG_CONFIG_HOME", "/.config"); }
