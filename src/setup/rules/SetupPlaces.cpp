#include "setup/rules/SetupPlaces.h"

#include "setup/rules/InstallFiles.h"
#include "setup/rules/InstallPlaces.h"
#include "setup/rules/XdgDirs.h"

namespace {

std::string DirOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// `dir` is `root` or a folder above it.
bool IsAtOrAbove(const std::string& dir, const std::string& root)
{
    return dir == root || (root.compare(0, dir.size(), dir) == 0 && (dir == "/" || root[dir.size()] == '/'));
}

} // namespace

CSetupPlaces::CSetupPlaces(std::string dataHome, std::string configHome)
    : m_strDataHome(std::move(dataHome)), m_strConfigHome(std::move(configHome))
{
}

CSetupPlaces CSetupPlaces::ForUser() { return CSetupPlaces(XdgDataHome(), XdgConfigHome()); }

bool CSetupPlaces::IsNormal(const std::string& path)
{
    if (path.empty() || path[0] != '/') return false;
    if (path == "/") return true;
    if (path.back() == '/') return false;
    for (size_t start = 1; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return path.find('\n') == std::string::npos;
}

std::string CSetupPlaces::InstallDirOf(const std::string& path)
{
    if (!IsNormal(path) || !FindInstallFile(NameOf(path))) return std::string();
    const std::string dir = DirOf(path);
    return EndsWith(dir, kInstallDirName) ? dir : std::string();
}

bool CSetupPlaces::IsSetupFile(const std::string& path) const
{
    if (!IsNormal(path)) return false;
    if (!InstallDirOf(path).empty()) return true;
    if (m_strDataHome.empty() || m_strConfigHome.empty()) return false;
    struct Folder {
        std::string dir;
        const char* suffix;
    };
    const Folder folders[] = {
        {m_strDataHome + "/applications", ".desktop"},
        {m_strDataHome + "/desktop-directories", ".directory"},
        {m_strConfigHome + "/menus/applications-merged", ".menu"},
        {m_strDataHome + "/mime/packages", "/quindale.xml"},
    };
    for (const Folder& f : folders)
        if (DirOf(path) == f.dir && EndsWith("/" + NameOf(path), f.suffix)) return true;
    return false;
}

bool CSetupPlaces::IsMimeDatabase(const std::string& dir) const
{
    return !m_strDataHome.empty() && dir == m_strDataHome + "/mime";
}

bool CSetupPlaces::IsSetupDir(const std::string& dir, const std::vector<std::string>& installDirs) const
{
    if (!IsNormal(dir)) return false;
    std::vector<std::string> roots = installDirs;
    if (!m_strDataHome.empty() && !m_strConfigHome.empty()) {
        for (const char* sub : {"/applications", "/desktop-directories", "/mime/packages", "/quindale"})
            roots.push_back(m_strDataHome + sub);
        roots.push_back(m_strConfigHome + "/menus/applications-merged");
    }
    for (const std::string& root : roots)
        if (IsAtOrAbove(dir, root)) return true;
    return false;
}
