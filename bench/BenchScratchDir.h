#pragma once
// A scratch directory for one benchmark's files, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

class CBenchScratchDir {
public:
    CBenchScratchDir()
    {
        char tmpl[] = "/tmp/quindale-bench-XXXXXX";
        m_dir = std::string(::mkdtemp(tmpl)) + "/";
    }
    ~CBenchScratchDir() { std::filesystem::remove_all(m_dir); }
    CBenchScratchDir(const CBenchScratchDir&) = delete;
    CBenchScratchDir& operator=(const CBenchScratchDir&) = delete;
    // The directory with a trailing separator.
    const std::string& Dir() const { return m_dir; }

private:
    std::string m_dir;
};
