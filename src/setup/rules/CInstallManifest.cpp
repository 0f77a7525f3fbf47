#include "setup/rules/CInstallManifest.h"

#include "core/common/FileUtil.h"
#include "setup/rules/MimeDatabase.h"
#include "setup/rules/XdgDirs.h"

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct KindName {
    CInstallManifest::EntryKind kind;
    const char* tag;
};
const KindName kKindNames[] = {
    {CInstallManifest::EntryKind::Dir, "dir"},
    {CInstallManifest::EntryKind::File, "file"},
    {CInstallManifest::EntryKind::MimeDatabase, "mime"},
};

std::string ParentOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

bool IsDir(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string CInstallManifest::DefaultPath()
{
    const std::string data = XdgDataHome();
    return data.empty() ? std::string() : data + "/quindale/setup.manifest";
}

bool CInstallManifest::Load()
{
    m_entries.clear();
    if (m_strPath.empty() || !FileUtil::Exists(m_strPath)) return true;
    std::string bytes;
    if (!FileUtil::ReadWholeFile(m_strPath, bytes)) return false;
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        const auto space = line.find(' ');
        if (space == std::string::npos || space + 1 >= line.size() || line[space + 1] != '/') return false;
        const std::string tag = line.substr(0, space);
        const auto* known = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                         [&](const KindName& k) { return tag == k.tag; });
        if (known == std::end(kKindNames)) return false;
        m_entries.push_back({known->kind, line.substr(space + 1)});
    }
    return true;
}

bool CInstallManifest::Add(EntryKind kind, const std::string& path)
{
    if (path.empty() || path[0] != '/' || path.find('\n') != std::string::npos) return false;
    const bool listed = std::any_of(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& e) { return e.kind == kind && e.path == path; });
    if (!listed) m_entries.push_back({kind, path});
    return true;
}

bool CInstallManifest::AddFile(const std::string& path)
{
    return Add(EntryKind::File, path) && Save();
}

bool CInstallManifest::AddMimeDatabase(const std::string& dir)
{
    return Add(EntryKind::MimeDatabase, dir) && Save();
}

bool CInstallManifest::MakeDirs(const std::string& dir)
{
    if (dir.empty() || dir[0] != '/') return false;
    if (CreateMissingDirs(dir) && !Save()) return false;
    return IsDir(dir);
}

bool CInstallManifest::CreateMissingDirs(const std::string& dir)
{
    // Parents first, so uninstalling in reverse removes children first.
    std::vector<std::string> missing;
    for (std::string d = dir; !FileUtil::Exists(d); d = ParentOf(d)) missing.push_back(d);
    bool created = false;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) != 0) break;
        created = Add(EntryKind::Dir, *it) || created;
    }
    return created;
}

bool CInstallManifest::Save()
{
    if (m_strPath.empty()) return true;
    CreateMissingDirs(ParentOf(m_strPath));
    std::string bytes;
    for (const Entry& e : m_entries) {
        const auto* name = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                        [&](const KindName& k) { return e.kind == k.kind; });
        bytes += std::string(name->tag) + " " + e.path + "\n";
    }
    return CSafeFileWriter::Write(m_strPath, bytes);
}

bool CInstallManifest::Uninstall(std::vector<std::string>& failures)
{
    failures.clear();
    std::vector<Entry> kept;
    auto sweep = [&](EntryKind kind, const auto& remove) {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
            if (it->kind == kind && !remove(it->path)) {
                failures.push_back(it->path);
                kept.insert(kept.begin(), *it);
            }
    };
    sweep(EntryKind::File, [](const std::string& p) { return ::unlink(p.c_str()) == 0 || errno == ENOENT; });
    sweep(EntryKind::MimeDatabase, [](const std::string& p) { return RefreshMimeDatabase(p); });
    if (!m_strPath.empty()) ::unlink(m_strPath.c_str());
    // A directory that holds something else (a teacher's tests) is theirs
    // now, unless it holds a file that could not be removed: then it stays
    // listed for the next attempt.
    const bool filesLeft = !failures.empty();
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->kind != EntryKind::Dir || ::rmdir(it->path.c_str()) == 0 || errno == ENOENT) continue;
        if (errno != ENOTEMPTY && errno != EEXIST)
            failures.push_back(it->path);
        else if (!filesLeft)
            continue;
        kept.insert(kept.begin(), *it);
    }
    m_entries = kept;
    if (!m_entries.empty()) Save();
    return failures.empty();
}
