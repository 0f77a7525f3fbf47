#include "setup/rules/MimeDatabase.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a program found on PATH, its output dropped. -1 when it could not
// be started, else its exit status.
int RunQuietly(std::vector<std::string> argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasPackages(const fs::path& packages)
{
    std::error_code ec;
    return fs::is_directory(packages, ec) && !fs::is_empty(packages, ec);
}

} // namespace

bool RefreshMimeDatabase(const std::string& mimeDir)
{
    std::error_code ec;
    if (!fs::is_directory(mimeDir, ec)) return true;
    const fs::path packages = fs::path(mimeDir) / "packages";
    if (HasPackages(packages)) {
        const int status = RunQuietly({"update-mime-database", mimeDir});
        return status == 0 || status == -1;
    }
    // Everything beside packages/ is generated from it.
    bool ok = true;
    for (const auto& entry : fs::directory_iterator(mimeDir, ec)) {
        if (entry.path().filename() == "packages") continue;
        fs::remove_all(entry.path(), ec);
        if (ec) ok = false;
    }
    return ok;
}
