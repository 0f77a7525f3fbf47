#pragma once
// A scratch machine for the installer: a home directory with no XDG
// variables set, and a distribution folder holding every file of the table.
#include "TestSupport.h"

#include "setup/rules/CInstaller.h"
#include "setup/rules/InstallFiles.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/stat.h>

// Sets environment variables for its lifetime (nullopt unsets).
class CScopedEnv {
public:
    void Set(const char* name, const std::optional<std::string>& value)
    {
        if (m_saved.find(name) == m_saved.end()) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Apply(name, value);
    }
    ~CScopedEnv()
    {
        for (const auto& [name, value] : m_saved) Apply(name.c_str(), value);
    }

private:
    static void Apply(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::map<std::string, std::optional<std::string>> m_saved;
};

// Records the notices as "copy+", "copy-", "close+", "close-".
class CRecordingProgress : public IInstallProgress {
public:
    void ShowCopying(bool bShow) override { calls.push_back(bShow ? "copy+" : "copy-"); }
    void ShowClosing(bool bShow) override { calls.push_back(bShow ? "close+" : "close-"); }
    std::vector<std::string> calls;
};

class CSetupMachine {
public:
    CSetupMachine()
    {
        std::filesystem::create_directories(Home());
        std::filesystem::create_directories(Dist());
        m_env.Set("HOME", Home());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) m_env.Set(name, std::nullopt);
        for (const InstallFile& f : InstallFileTable()) {
            WriteBytes(Dist() + "/" + f.name, Content(f.name));
            const bool program = f.kind == InstallFileKind::Program || f.kind == InstallFileKind::Tool;
            ::chmod((Dist() + "/" + f.name).c_str(), program ? 0755 : 0644);
        }
    }
    // What the distribution's copy of `name` holds.
    static std::string Content(const std::string& name) { return "contents of " + name + "\n"; }

    std::string Root() const { return m_root.Dir(); }
    std::string Home() const { return m_root / "home"; }
    std::string Dist() const { return m_root / "dist"; }
    std::string Target() const { return Home() + "/quindale"; }
    std::string DataHome() const { return Home() + "/.local/share"; }
    std::string ConfigHome() const { return Home() + "/.config"; }
    std::string ManifestPath() const { return DataHome() + "/quindale/setup.manifest"; }
    CScopedEnv& Env() { return m_env; }

    bool Install(bool bAddIcons = true, const std::string& place = std::string())
    {
        progress.calls.clear();
        CInstaller installer(ManifestPath(), progress);
        return installer.Install(Dist(), place.empty() ? Home() : place, bAddIcons);
    }

    CRecordingProgress progress;

private:
    CTempDir m_root;
    CScopedEnv m_env;
};

// Every path below `dir`, relative to it, sorted.
inline std::vector<std::string> Tree(const std::string& dir)
{
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        paths.push_back(std::filesystem::relative(e.path(), dir).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}
