#pragma once
// Shared pieces of the core tests: a scratch directory, the recording
// prompter, and byte helpers for building files by hand.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RecordingPrompter.h"
#include "core/common/IClock.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"

class CTempDir {
public:
    CTempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quindale-test-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        m_path = ::mkdtemp(buf.data());
    }
    ~CTempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    // The directory with a trailing separator.
    std::string Dir() const { return m_path + "/"; }
    std::string operator/(const std::string& name) const { return Dir() + name; }

private:
    std::string m_path;
};

// A full disk, as far as one process can tell: writes past `bytes` fail
// (with SIGXFSZ ignored) for as long as this lives.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_saved;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    struct rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string Le16(int v)
{
    const auto u = static_cast<uint16_t>(v);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// A fixed-width zero-padded field.
inline std::string Field(const std::string& text, size_t width)
{
    std::string f = text.substr(0, width);
    f.resize(width, '\0');
    return f;
}

// Every name in `dir`, hidden ones too (the writer's temporaries are hidden).
inline std::vector<std::string> AllNames(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A clock standing still at `now`, for a test to hand in.
class CFixedClock : public IClock {
public:
    explicit CFixedClock(int64_t now) : m_nNow(now) {}
    int64_t Now() const override { return m_nNow; }
    uint32_t TickCount() const override { return 0; }
    int64_t m_nNow;
};

// Fails one step of the safe writer for as long as it lives: the `nth`
// (0-based) time `step` runs for a target whose name ends in `suffix`
// ("" for any target). Every step seen is recorded.
class CWriterFault : public CSafeFileWriter::IFaults {
public:
    using Step = CSafeFileWriter::Step;
    CWriterFault(Step step, std::string suffix, int err = EIO, int nth = 0)
        : m_step(step), m_strSuffix(std::move(suffix)), m_nErr(err), m_nNth(nth), m_scope(*this)
    {
    }
    int Fault(Step s, const std::string& target) override
    {
        seen.emplace_back(s, target);
        const bool match = s == m_step && target.size() >= m_strSuffix.size() &&
                           target.compare(target.size() - m_strSuffix.size(), m_strSuffix.size(), m_strSuffix) == 0;
        return match && m_nCount++ == m_nNth ? m_nErr : 0;
    }
    std::vector<std::pair<Step, std::string>> seen;

private:
    Step m_step;
    std::string m_strSuffix;
    int m_nErr;
    int m_nNth;
    int m_nCount = 0;
    CSafeFileWriter::FaultScope m_scope;
};

// Runs `body` in a child process whose address space, and whose writable
// data, may grow by only `spareBytes` beyond what it holds at the start
// (the data too: the malloc arenas of threads gone before keep address
// space reserved that the child could fill without growing). The child's
// exit status (body's result), or -1 when it did not exit by itself (a crash).
inline int RunWithLittleMemory(long spareBytes, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        struct rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + spareBytes;
        ::setrlimit(RLIMIT_AS, &limit);
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.compare(0, 7, "VmData:") != 0) continue;
            limit.rlim_cur = limit.rlim_max = std::stoull(line.substr(7)) * 1024 + spareBytes;
            ::setrlimit(RLIMIT_DATA, &limit);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
