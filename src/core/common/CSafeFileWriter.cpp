#include "core/common/CSafeFileWriter.h"

#include "core/common/CSyncWorker.h"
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
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Result = CSafeFileWriter::Result;
using Step = CSafeFileWriter::Step;

// The faults a test handed in; none in the program. Files are synced on a
// worker thread too, so they are asked under a lock.
std::mutex g_faultsMutex;
CSafeFileWriter::IFaults* g_pFaults = nullptr;

// Runs a step unless the test seam fails it; the result of the step, with
// errno set on failure either way.
template <class Op>
auto Checked(Step step, const std::string& target, Op op) -> decltype(op())
{
    int err = 0;
    {
        std::lock_guard<std::mutex> lock(g_faultsMutex);
        if (g_pFaults) err = g_pFaults->Fault(step, target);
    }
    if (err) {
        errno = err;
        return -1;
    }
    return op();
}

// The errno value of a failed fsync of the staged file of `target`, or 0.
int SyncFile(int fd, const std::string& target)
{
    return Checked(Step::Sync, target, [fd] { return ::fsync(fd); }) == 0 ? 0 : errno;
}

// Index files are renamed last: an index names the files it needs.
bool IsIndexFile(const std::string& target)
{
    return FileUtil::ToUpperAscii(FileUtil::ExtensionOf(target)) == ".IDX";
}

template <class R>
R Fail(std::string* error, const std::string& what, R result)
{
    if (error) *error = what;
    return result;
}

std::string DirectoryOf(const std::string& path)
{
    const std::string dir = fs::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// The temporary's name: hidden, the target's name, six random characters.
// The name is cut so that it fits wherever the target's name fits.
std::string TemporaryPrefix(const std::string& target)
{
    std::string base = fs::path(target).filename().string();
    if (base.size() > NAME_MAX - 8) base.resize(NAME_MAX - 8);
    return "." + base + ".";
}

// Removes what an earlier save of `target` left when the program died
// before its rename: only names of the writer's own pattern for it.
void RemoveLeftovers(const std::string& dir, const std::string& prefix)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        stale.push_back(dir + "/" + name);
    }
    ::closedir(d);
    for (const auto& path : stale) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
}

int SyncDirectory(const std::string& dir, const std::string& target)
{
    return Checked(Step::SyncDirectory, target, [&] {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return -1;
        int rc = ::fsync(fd);
        // Some file systems cannot sync a directory at all; nothing more can be done there.
        if (rc != 0 && errno == EINVAL) rc = 0;
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return rc;
    });
}

// The real file `path` names, when it may be written.
bool CheckTarget(const std::string& path, std::string& target, std::string* error)
{
    std::string why;
    if (!FileUtil::ResolvePath(path, target, &why)) return Fail(error, path + ": " + why, false);
    struct stat st{};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return Fail(error, target + ": " + (S_ISDIR(st.st_mode) ? FileUtil::ErrorText(EISDIR) : "not a regular file"),
                        false);
        // Replacing it by rename needs only the directory; a file the
        // teacher made read-only must not be replaced behind her back.
        if (FileUtil::IsReadOnly(target)) return Fail(error, path + " is read-only", false);
    }
    return true;
}

// Hands the bytes to `sink` chunk by chunk; false when the source failed.
using Sink = CSafeFileWriter::Sink;
using Producer = CSafeFileWriter::Producer;

// Writes the temporary file of `path`; its name goes to `staged` only when
// it is complete, and synced unless `sync` takes it over to sync later.
Result Stage(const std::string& path, const Producer& produce, CSafeFileBatch::Staged& staged, std::string* error,
             CSyncWorker* sync)
{
    std::string target;
    if (!CheckTarget(path, target, error)) return Result::CannotCreate;
    struct stat old{};
    const bool existed = ::stat(target.c_str(), &old) == 0;

    const std::string dir = DirectoryOf(target);
    const std::string prefix = TemporaryPrefix(target);
    RemoveLeftovers(dir, prefix);
    std::string tmpl = dir + "/" + prefix + "XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = Checked(Step::Create, target, [&] { return ::mkstemp(name.data()); });
    if (fd < 0) return Fail(error, target + ": " + FileUtil::LastErrorText(), Result::CannotCreate);
    const std::string tmp = name.data();

    auto abandon = [&](const std::string& reason, Result result) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, reason, result);
    };

    std::string writeError;
    const Sink sink = [&](const char* data, size_t size) {
        size_t done = 0;
        while (done < size) {
            const ssize_t n = Checked(Step::Write, target, [&] { return ::write(fd, data + done, size - done); });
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
    if (!produce(sink, sourceError)) return abandon(sourceError, Result::SourceFailed);
    if (!writeError.empty()) return abandon(target + ": " + writeError, Result::WriteFailed);
    mode_t mode = 0;
    if (existed) {
        mode = old.st_mode & 07777;
        // Another owner can only be kept by a privileged process; the
        // group often can be kept by the owner.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
            mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) return abandon(target + ": " + FileUtil::LastErrorText(), Result::WriteFailed);
    if (sync) {
        sync->Add(fd, target);
        staged = {tmp, target};
        return Result::Ok;
    }
    if (const int err = SyncFile(fd, target)) return abandon(target + ": " + FileUtil::ErrorText(err), Result::WriteFailed);
    if (::close(fd) != 0) {
        const std::string reason = FileUtil::LastErrorText();
        ::unlink(tmp.c_str());
        return Fail(error, target + ": " + reason, Result::WriteFailed);
    }
    staged = {tmp, target};
    return Result::Ok;
}

Producer FromBytes(const std::string& bytes)
{
    return [&bytes](const Sink& sink, std::string&) {
        sink(bytes.data(), bytes.size()); // a failed write is the sink's to report
        return true;
    };
}

} // namespace

bool CSafeFileWriter::CheckTarget(const std::string& path, std::string* error)
{
    std::string target;
    if (!::CheckTarget(path, target, error)) return false;
    if (::access(DirectoryOf(target).c_str(), W_OK | X_OK) != 0)
        return Fail(error, DirectoryOf(target) + ": " + FileUtil::LastErrorText(), false);
    return true;
}

CSafeFileWriter::FaultScope::FaultScope(IFaults& faults)
{
    std::lock_guard<std::mutex> lock(g_faultsMutex);
    m_pPrevious = g_pFaults;
    g_pFaults = &faults;
}

CSafeFileWriter::FaultScope::~FaultScope()
{
    std::lock_guard<std::mutex> lock(g_faultsMutex);
    g_pFaults = m_pPrevious;
}

CSafeFileWriter::Result CSafeFileWriter::WriteEx(const std::string& path, const std::string& bytes, std::string* error)
{
    CSafeFileBatch batch;
    const Result result = batch.Write(path, bytes, error);
    return result == Result::Ok ? batch.Commit(error) : result;
}

CSafeFileWriter::Result CSafeFileWriter::StreamEx(const std::string& path, const Producer& produce, std::string* error)
{
    CSafeFileBatch batch;
    const Result result = batch.Stream(path, produce, error);
    return result == Result::Ok ? batch.Commit(error) : result;
}

CSafeFileWriter::Result CSafeFileWriter::CopyEx(const std::string& source, const std::string& path, std::string* error)
{
    CSafeFileBatch batch;
    const Result result = batch.Copy(source, path, error);
    return result == Result::Ok ? batch.Commit(error) : result;
}

CSafeFileBatch::CSafeFileBatch(SyncMode mode, unsigned cores)
{
    if (mode == SyncMode::InBackground)
        m_pSync = std::make_shared<CSyncWorker>(SyncFile, cores ? cores : std::thread::hardware_concurrency());
}

CSafeFileBatch::~CSafeFileBatch()
{
    Discard();
}

void CSafeFileBatch::Discard()
{
    for (const auto& s : m_staged) ::unlink(s.tmp.c_str());
    m_staged.clear();
}

void CSafeFileBatch::Keep(const Staged& staged)
{
    // The same target staged again (a file listed twice) replaces the
    // earlier copy, whose temporary counts as a leftover by now.
    for (auto it = m_staged.begin(); it != m_staged.end();) {
        if (it->target == staged.target) {
            ::unlink(it->tmp.c_str());
            it = m_staged.erase(it);
        } else {
            ++it;
        }
    }
    m_staged.push_back(staged);
}

void CSafeFileBatch::Adopt(CSafeFileBatch& other)
{
    for (const auto& staged : other.m_staged) Keep(staged);
    other.m_staged.clear();
}

CSafeFileBatch::Result CSafeFileBatch::Write(const std::string& path, const std::string& bytes, std::string* error)
{
    return Stream(path, FromBytes(bytes), error);
}

CSafeFileBatch::Result CSafeFileBatch::Stream(const std::string& path, const CSafeFileWriter::Producer& produce,
                                              std::string* error)
{
    return StageFile(path, produce, error);
}

CSafeFileBatch::Result CSafeFileBatch::StageFile(const std::string& path, const CSafeFileWriter::Producer& produce,
                                                 std::string* error)
{
    Staged staged;
    const Result result = Stage(path, produce, staged, error, m_pSync.get());
    if (result == Result::Ok) Keep(staged);
    return result;
}

CSafeFileBatch::Result CSafeFileBatch::Copy(const std::string& source, const std::string& path, std::string* error)
{
    std::FILE* in = nullptr;
    struct stat st{};
    if (::stat(source.c_str(), &st) != 0)
        return Fail(error, source + ": " + FileUtil::LastErrorText(), Result::SourceFailed);
    if (!S_ISREG(st.st_mode)) return Fail(error, source + ": not a regular file", Result::SourceFailed);
    if (!(in = std::fopen(source.c_str(), "rb")))
        return Fail(error, source + ": " + FileUtil::LastErrorText(), Result::SourceFailed);
    const Result result = StageFile(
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

CSafeFileBatch::Result CSafeFileBatch::Commit(std::string* error)
{
    if (m_pSync) {
        // Every file durable before any target is replaced.
        std::string why;
        if (!m_pSync->Wait(&why)) {
            Discard();
            return Fail(error, why, Result::WriteFailed);
        }
    }
    // A power cut must neither undo a save nor keep an index without the
    // files it lists: those are renamed and their directories synced first.
    for (const bool index : {false, true}) {
        std::vector<std::pair<std::string, std::string>> dirs; // directory, a target renamed there
        for (auto it = m_staged.begin(); it != m_staged.end();) {
            if (IsIndexFile(it->target) != index) {
                ++it;
                continue;
            }
            const Staged s = *it;
            if (Checked(Step::Rename, s.target, [&] { return ::rename(s.tmp.c_str(), s.target.c_str()); }) != 0) {
                const std::string why = FileUtil::LastErrorText();
                Discard();
                return Fail(error, s.target + ": " + why, Result::WriteFailed);
            }
            it = m_staged.erase(it);
            const std::string dir = DirectoryOf(s.target);
            const auto known = std::find_if(dirs.begin(), dirs.end(), [&](const auto& d) { return d.first == dir; });
            if (known == dirs.end()) dirs.emplace_back(dir, s.target);
            else known->second = s.target;
        }
        for (const auto& [dir, target] : dirs) {
            if (SyncDirectory(dir, target) != 0) {
                const std::string why = FileUtil::LastErrorText();
                Discard();
                return Fail(error, target + ": " + why, Result::WriteFailed);
            }
        }
    }
    return Result::Ok;
}
