#include "setup/rules/InstallPlaces.h"

#include "core/common/FileUtil.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

// /proc/self/mounts writes blanks in a path as octal escapes ("\040").
std::string UnescapeMountPath(const std::string& field)
{
    std::string path;
    for (size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && field.size() - i >= 4
                           && std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                          field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                                          [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            path += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            path += field[i];
        }
    }
    return path;
}

bool IsVolumeMountPoint(const std::string& path)
{
    for (const char* root : {"/media/", "/run/media/", "/mnt/"}) {
        const std::string r = root;
        if (path.size() > r.size() && path.compare(0, r.size(), r) == 0) return true;
    }
    return path == "/mnt";
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

} // namespace

std::vector<std::string> BuildInstallPlaces(const std::string& home, const std::string& mounts,
                                            const std::function<bool(const std::string&)>& isWritable)
{
    std::vector<std::string> places;
    auto add = [&](const std::string& place) {
        if (!place.empty() && std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(place);
    };
    if (!home.empty() && home[0] == '/') add(WithoutTrailingSlash(home));
    for (const char* system : {"/opt", "/usr/local"})
        if (isWritable(system)) add(system);
    std::istringstream lines(mounts);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        if (!(fields >> device >> mountPoint)) continue;
        const std::string path = UnescapeMountPath(mountPoint);
        if (IsVolumeMountPoint(path) && isWritable(path)) add(path);
    }
    return places;
}

std::vector<std::string> SystemInstallPlaces()
{
    const char* home = std::getenv("HOME");
    std::string mounts;
    FileUtil::ReadWholeFile("/proc/self/mounts", mounts);
    return BuildInstallPlaces(home ? home : "", mounts, [](const std::string& dir) {
        return ::access(dir.c_str(), W_OK | X_OK) == 0;
    });
}

std::string SourcePathText(const std::string& programDir)
{
    if (programDir.size() > 1 && programDir.back() == '/') return programDir.substr(0, programDir.size() - 1);
    return programDir;
}

std::string DirWithSlash(const std::string& dir)
{
    return !dir.empty() && dir.back() == '/' ? dir : dir + "/";
}

std::string TargetDirFor(const std::string& place)
{
    const std::string base = WithoutTrailingSlash(place);
    return (base == "/" ? std::string() : base) + kInstallDirName + "/";
}
