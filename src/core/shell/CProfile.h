#pragma once
#include <string>
#include <utility>
#include <vector>

// The settings file "quindale.ini": INI sections of key=value lines, names
// compared without regard to case as in the old profile API. Changes are
// kept in memory until Flush, which rewrites the whole file safely.
class CProfile {
public:
    explicit CProfile(std::string path);

    const std::string& GetPath() const { return m_strPath; }
    // Reads the file; a missing file is an empty profile (not an error).
    // A file that exists but cannot be read is reported, gives an empty
    // profile, and is never written over (false).
    bool Load();
    // Writes the file (creating its directory); false when it cannot. The
    // first failed write is reported, later ones are not.
    bool Flush();

    std::string GetString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal value; `def` when absent or not a number.
    int GetInt(const std::string& section, const std::string& key, int def) const;
    void SetString(const std::string& section, const std::string& key, const std::string& value);
    void RemoveKey(const std::string& section, const std::string& key);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    Section* Find(const std::string& section);
    const Section* Find(const std::string& section) const;

    std::string m_strPath;
    std::vector<Section> m_sections;
    bool m_bUnreadable = false;
    bool m_bWriteReported = false;
};
