#pragma once
#include <memory>
#include <string>
#include <vector>

class CInstallManifest;

// Carries out the shell's group commands on a freedesktop desktop:
// "[CreateGroup(name)]" makes a submenu of the applications menu and
// "[AddItem(path,title)]" puts an entry for the file into it. The program's
// entry also brings the MIME type of its test files. Everything written is
// listed in the manifest.
class CShellGroupWriter {
public:
    CShellGroupWriter(std::string dataHome, std::string configHome, CInstallManifest& manifest);
    // The writer for this user's base directories, or null without them.
    static std::unique_ptr<CShellGroupWriter> Initialize(CInstallManifest& manifest);

    // Commands are carried out only between Connect and Disconnect.
    bool Connect();
    // True when every command in `text` was carried out.
    bool Execute(const std::string& text);
    void Disconnect();
    // Brings the desktop's caches up to date with what was written.
    void Release();
    // The files that were in the way and were left as they are.
    const std::vector<std::string>& Kept() const { return m_kept; }

private:
    bool CreateGroup(const std::vector<std::string>& args);
    bool AddItem(const std::vector<std::string>& args);
    bool WriteMenu();
    bool RegisterMimeType();
    // Writes through the safe writer, making the folders, and lists all of
    // it; a file setup may not replace is kept (`pWritten` false).
    bool WriteListed(const std::string& path, const std::string& bytes, bool* pWritten = nullptr);

    std::string m_strDataHome;
    std::string m_strConfigHome;
    CInstallManifest& m_manifest;
    bool m_bConnected = false;
    std::string m_strGroup;   // the group items go into; "" before CreateGroup
    std::string m_strGroupId; // its file-name id
    std::vector<std::string> m_items; // desktop file names in the group
    bool m_bMimeWritten = false;
    std::vector<std::string> m_kept;
};

// Sends one command to the group writer. Mode 1 connects first, mode 2
// disconnects afterwards, 0 does neither. 1 when it was carried out.
int SendShellCommand(int nMode, CShellGroupWriter* pInstance, const std::string& command);
