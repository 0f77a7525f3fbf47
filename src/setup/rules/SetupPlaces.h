#pragma once
#include <string>
#include <vector>

// The folders setup writes for one user and the kind of name it gives in
// each. Uninstalling acts on nothing else, whatever its list says.
class CSetupPlaces {
public:
    CSetupPlaces(std::string dataHome, std::string configHome);
    // This user's places ($XDG_DATA_HOME, $XDG_CONFIG_HOME).
    static CSetupPlaces ForUser();

    // An absolute path without "." or ".." parts, empty parts or a
    // trailing "/".
    static bool IsNormal(const std::string& path);
    // A file of the install table in an install folder, or a menu entry,
    // directory entry, menu or MIME package in the folder setup puts it in.
    bool IsSetupFile(const std::string& path) const;
    // The install folder of such a file, or "" for a desktop file.
    static std::string InstallDirOf(const std::string& path);
    // The MIME database setup refreshes.
    bool IsMimeDatabase(const std::string& dir) const;
    // One of setup's folders (the install folders given among them) or a
    // folder above one, which setup made when it was missing.
    bool IsSetupDir(const std::string& dir, const std::vector<std::string>& installDirs) const;

private:
    std::string m_strDataHome;
    std::string m_strConfigHome;
};
