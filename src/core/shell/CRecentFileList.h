#pragma once
#include <string>
#include <vector>

class CProfile;

// The four most recently opened or saved tests, newest first. Only index
// paths are kept; section files never enter the list.
class CRecentFileList {
public:
    static constexpr int kSize = 4;

    // Puts the path at the top; a path already listed moves up.
    void Add(const std::string& path);
    void Remove(int index);
    const std::vector<std::string>& Items() const { return m_items; }

    // "Recent File List", keys "File1" to "File4".
    void ReadFrom(const CProfile& profile);
    bool WriteTo(CProfile& profile) const;

private:
    std::vector<std::string> m_items;
};
