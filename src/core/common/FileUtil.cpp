#include "core/common/FileUtil.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace FileUtil {

bool Exists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileSize(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

ReadResult ReadFile(const std::string& path, std::string& bytes, int64_t maxBytes, std::string* error)
{
    bytes.clear();
    auto fail = [&](ReadResult result, const std::string& why) {
        if (error) *error = why;
        return result;
    };
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed, LastErrorText());
    if (!S_ISREG(st.st_mode)) return fail(ReadResult::Failed, ErrorText(S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
    if (st.st_size > maxBytes) return fail(ReadResult::TooLarge, "");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(ReadResult::Failed, LastErrorText());
    // The size may change under us: never take more than the limit.
    char buf[65536];
    size_t n = 0;
    bool tooLarge = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (static_cast<int64_t>(bytes.size() + n) > maxBytes) {
            tooLarge = true;
            break;
        }
        bytes.append(buf, n);
    }
    const bool readError = std::ferror(f) != 0;
    const std::string why = readError ? LastErrorText() : std::string();
    std::fclose(f);
    if (tooLarge) return fail(ReadResult::TooLarge, "");
    return readError ? fail(ReadResult::Failed, why) : ReadResult::Ok;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    return ReadFile(path, bytes, kMaxWholeFileBytes) == ReadResult::Ok;
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

std::vector<std::string> ListRegularFiles(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue; // hidden
        std::string full = dir;
        if (!full.empty() && full.back() != '/') full += '/';
        if (IsRegularFile(full + name)) names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::string ToUpperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ToUpperAscii(a) == ToUpperAscii(b);
}

std::string ExtensionOf(const std::string& path)
{
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string LastErrorText()
{
    return ErrorText(errno);
}

std::string ErrorText(int err)
{
    return std::strerror(err);
}

bool ResolvePath(const std::string& path, std::string& real, std::string* error)
{
    // Symbolic links a path may pass, as the kernel allows.
    constexpr int kMaxHops = 40;
    std::string current = path;
    for (int hops = 0; hops <= kMaxHops; ++hops) {
        const fs::path p(current);
        std::string dir = p.parent_path().string();
        if (dir.empty()) dir = ".";
        char buf[PATH_MAX];
        if (!::realpath(dir.c_str(), buf)) {
            if (errno == ELOOP) {
                if (error) *error = LastErrorText();
                return false;
            }
            real = current; // a missing directory is the write's to report
            return true;
        }
        std::string realDir = buf;
        if (realDir.back() != '/') realDir += '/';
        const std::string candidate = realDir + p.filename().string();
        struct stat st{};
        if (::lstat(candidate.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            real = candidate;
            return true;
        }
        std::error_code ec;
        const fs::path link = fs::read_symlink(candidate, ec);
        if (ec) {
            real = candidate;
            return true;
        }
        current = link.is_absolute() ? link.string() : realDir + link.string();
    }
    if (error) *error = ErrorText(ELOOP);
    return false;
}

bool IsReadOnly(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS);
}

} // namespace FileUtil
