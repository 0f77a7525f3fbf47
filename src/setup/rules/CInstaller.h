#pragma once
#include <memory>
#include <string>
#include <vector>

class CInstallManifest;
class CShellGroupWriter;

// The notices shown while setup works; the dialog shows windows, tests
// record the calls.
class IInstallProgress {
public:
    virtual ~IInstallProgress() = default;
    // "Installing Quindale for Windows" while files are copied.
    virtual void ShowCopying(bool bShow) = 0;
    // "Waiting for DDE connection to complete" while the shell is let go.
    virtual void ShowClosing(bool bShow) = 0;
};

// One installation: copies the distribution's files from the source
// directory into the place's quindale directory and, when asked, adds the
// menu group. A file in the way that setup did not write (a link among
// them) is left as it is and named; the user dictionary is never replaced.
// Every message goes through the prompter; nothing is rolled back after a
// failure.
class CInstaller {
public:
    // What gets installed is added to the list of installed files at
    // `manifestPath` (see CInstallManifest).
    CInstaller(const std::string& manifestPath, IInstallProgress& progress);
    ~CInstaller();

    // `sourcePath` is the Source Path text, `place` the chosen place.
    // True after "Quindale For Windows has been installed!".
    bool Install(const std::string& sourcePath, const std::string& place, bool bAddIcons);

    // The group commands for an installation into `targetDir` (with its
    // trailing "/"), in the order they are sent.
    static std::string CreateGroupCommand();
    static std::string AddItemCommand(const std::string& targetDir, const char* name, const char* title);

private:
    bool CopyFiles(const std::string& sourceDir, const std::string& targetDir);
    // Sends the group commands; the writer stays open for the caller to release.
    bool AddIcons(const std::string& targetDir, std::unique_ptr<CShellGroupWriter>& shell);

    std::unique_ptr<CInstallManifest> m_manifest;
    IInstallProgress& m_progress;
    std::vector<std::string> m_kept; // files in the way, left as they were
};
