#include "core/common/FileUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <climits>
#include <fstream>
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

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    if (!IsRegularFile(path)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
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
    return std::strerror(errno);
}

} // namespace FileUtil

namespace {

// Follows a chain of symbolic links to the file that really gets written.
std::string ResolveTarget(const std::string& path)
{
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::error_code ec;
        fs::path link = fs::read_symlink(target, ec);
        if (ec) break;
        if (link.is_relative()) link = fs::path(target).parent_path() / link;
        target = link.lexically_normal().string();
    }
    return target;
}

using Result = CSafeFileWriter::Result;

Result Fail(std::string* error, const std::string& what, Result result)
{
    if (error) *error = what;
    return result;
}

// Hands the bytes to `sink` chunk by chunk; false when the source failed.
using Sink = std::function<bool(const char*, size_t)>;
using Producer = std::function<bool(const Sink&, std::string& why)>;

// Writes everything to a new temporary file beside the real target of
// `path` and closes it, synced unless `sync` is false; on success `target`
// and `tmp` name the two. On failure nothing of it is left.
Result WriteTemporary(const std::string& path, const Producer& produce, bool sync, std::string& target,
                      std::string& tmp, std::string* error);
Result RenameInto(const std::string& tmp, const std::string& target, std::string* error);

Result WriteFrom(const std::string& path, const Producer& produce, std::string* error)
{
    std::string target, tmp;
    const Result result = WriteTemporary(path, produce, true, target, tmp, error);
    return result == Result::Ok ? RenameInto(tmp, target, error) : result;
}

} // namespace

CSafeFileWriter::Result CSafeFileWriter::WriteEx(const std::string& path, const std::string& bytes, std::string* error)
{
    return WriteFrom(path, [&](const Sink& sink, std::string&) {
        sink(bytes.data(), bytes.size()); // a failed write is the sink's to report
        return true;
    }, error);
}

CSafeFileWriter::Result CSafeFileWriter::CopyEx(const std::string& source, const std::string& path, std::string* error)
{
    std::FILE* in = FileUtil::IsRegularFile(source) ? std::fopen(source.c_str(), "rb") : nullptr;
    if (!in) return Fail(error, source + ": " + FileUtil::LastErrorText(), Result::SourceFailed);
    const Result result = WriteFrom(
        path,
        [&](const Sink& sink, std::string& why) {
            std::vector<char> buf(64000);
            for (;;) {
                const size_t n = std::fread(buf.data(), 1, buf.size(), in);
                if (n > 0 && !sink(buf.data(), n)) return true; // the sink reports its own failure
                if (n < buf.size()) break;
            }
            if (!std::ferror(in)) return true;
            why = source + ": " + FileUtil::LastErrorText();
            return false;
        },
        error);
    std::fclose(in);
    return result;
}

namespace {

Result WriteTemporary(const std::string& path, const Producer& produce, bool sync, std::string& target,
                      std::string& tmp, std::string* error)
{
    target = ResolveTarget(path);
    struct stat old{};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode))
        return Fail(error, target + ": not a regular file", Result::CannotCreate);

    std::string dir = fs::path(target).parent_path().string();
    if (dir.empty()) dir = ".";
    // The temporary name must fit wherever the target's name fits.
    std::string base = fs::path(target).filename().string();
    if (base.size() > NAME_MAX - 8) base.resize(NAME_MAX - 8);
    std::string tmpl = dir + "/." + base + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return Fail(error, target + ": " + FileUtil::LastErrorText(), Result::CannotCreate);
    tmp = name.data();

    auto abandon = [&](const std::string& why) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, target + ": " + why, Result::WriteFailed);
    };

    std::string writeError;
    const Sink sink = [&](const char* data, size_t size) {
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                writeError = FileUtil::LastErrorText();
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    };
    std::string sourceError;
    if (!produce(sink, sourceError)) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, sourceError, Result::SourceFailed);
    }
    if (!writeError.empty()) return abandon(writeError);
    mode_t mode = 0;
    if (existed) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) return abandon(FileUtil::LastErrorText());
    if (sync && ::fsync(fd) != 0) return abandon(FileUtil::LastErrorText());
    if (::close(fd) != 0) {
        const std::string why = FileUtil::LastErrorText();
        ::unlink(tmp.c_str());
        return Fail(error, target + ": " + why, Result::WriteFailed);
    }
    return Result::Ok;
}

Result RenameInto(const std::string& tmp, const std::string& target, std::string* error)
{
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const std::string why = FileUtil::LastErrorText();
        ::unlink(tmp.c_str());
        return Fail(error, target + ": " + why, Result::WriteFailed);
    }
    return Result::Ok;
}

} // namespace

CSafeFileBatch::~CSafeFileBatch()
{
    for (const auto& file : m_files) ::unlink(file.strTemp.c_str());
}

bool CSafeFileBatch::Add(const std::string& path, const std::string& bytes, std::string* error)
{
    PendingFile file;
    const Result result = WriteTemporary(
        path,
        [&](const Sink& sink, std::string&) {
            sink(bytes.data(), bytes.size());
            return true;
        },
        false, file.strTarget, file.strTemp, error);
    if (result != Result::Ok) return false;
    m_files.push_back(std::move(file));
    return true;
}

bool CSafeFileBatch::Commit(std::string* error)
{
    std::vector<PendingFile> files;
    files.swap(m_files);
    // One sync per file system holding the files, before any is renamed.
    std::vector<std::string> dirs;
    for (const auto& file : files) {
        std::string dir = fs::path(file.strTemp).parent_path().string();
        if (dir.empty()) dir = ".";
        if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
    }
    std::string failure;
    for (const auto& dir : dirs) {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || ::syncfs(fd) != 0) failure = dir + ": " + FileUtil::LastErrorText();
        if (fd >= 0) ::close(fd);
        if (!failure.empty()) break;
    }
    if (!failure.empty()) {
        // Not known to be on the disk: no target is replaced.
        for (const auto& file : files) ::unlink(file.strTemp.c_str());
        if (error) *error = failure;
        return false;
    }
    for (const auto& file : files) {
        std::string why;
        if (RenameInto(file.strTemp, file.strTarget, &why) != Result::Ok && failure.empty()) failure = why;
    }
    if (error && !failure.empty()) *error = failure;
    return failure.empty();
}
