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
    if (!fs::is_directory(fs::symlink_status(mimeDir, ec))) return true;
    const fs::path packages = fs::path(mimeDir) / "packages";
    if (HasPackages(packages)) {
        const int status = RunQuietly({"update-mime-database", mimeDir});
        return status == 0 || status == -1;
    }
    // No package left: the files update-mime-database generated go, and
    // nothing else (a link is removed itself, never followed).
    static const char* const kGenerated[] = {"aliases", "generic-icons", "globs",      "globs2",
                                             "icons",   "magic",         "mime.cache", "subclasses",
                                             "treemagic", "types",       "version",    "XMLnamespaces"};
    bool ok = true;
    auto remove = [&](const fs::path& path) {
        if (!fs::remove(path, ec) && ec) ok = false;
    };
    for (const char* name : kGenerated)
        if (fs::is_regular_file(fs::symlink_status(fs::path(mimeDir) / name, ec))) remove(fs::path(mimeDir) / name);
    // Each media type's folder holds one generated description per type.
    for (const auto& entry : fs::directory_iterator(mimeDir, ec)) {
        if (entry.path().filename() == "packages" || !entry.is_directory(ec) || entry.is_symlink(ec)) continue;
        for (const auto& type : fs::directory_iterator(entry.path(), ec))
            if (type.path().extension() == ".xml" && type.is_regular_file(ec) && !type.is_symlink(ec))
                remove(type.path());
        if (fs::is_empty(entry.path(), ec)) remove(entry.path());
    }
    return ok;
}
