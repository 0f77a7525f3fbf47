#include "setup/rules/CInstallManifest.h"

#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "setup/rules/MimeDatabase.h"
#include "setup/rules/SetupPlaces.h"
#include "setup/rules/Sha256.h"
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

bool IsHash(const std::string& text)
{
    return text.size() == 64
           && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A file's record after its tag: "SIZE HASH /path", or "/path" as earlier
// setups wrote it.
bool ParseFileRecord(const std::string& rest, CInstallManifest::Entry& entry)
{
    if (!rest.empty() && rest[0] == '/') {
        entry.path = rest;
        return true;
    }
    const auto space = rest.find(' ');
    const auto second = space == std::string::npos ? std::string::npos : rest.find(' ', space + 1);
    if (second == std::string::npos || second + 1 >= rest.size() || rest[second + 1] != '/') return false;
    const std::string size = rest.substr(0, space);
    if (size.empty() || size.size() > 19 || !std::all_of(size.begin(), size.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    entry.strHash = rest.substr(space + 1, second - space - 1);
    if (!IsHash(entry.strHash)) return false;
    entry.nSize = std::stoull(size);
    entry.bRecorded = true;
    entry.path = rest.substr(second + 1);
    return true;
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
        if (space == std::string::npos) return false;
        const std::string tag = line.substr(0, space);
        const auto* known = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                         [&](const KindName& k) { return tag == k.tag; });
        if (known == std::end(kKindNames)) return false;
        Entry entry(known->kind, line.substr(space + 1));
        if (entry.kind == EntryKind::File ? !ParseFileRecord(entry.path, entry) : entry.path.empty() || entry.path[0] != '/')
            return false;
        m_entries.push_back(entry);
    }
    return true;
}

bool CInstallManifest::Add(const Entry& entry)
{
    if (entry.path.empty() || entry.path[0] != '/' || entry.path.find('\n') != std::string::npos) return false;
    auto listed = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const Entry& e) { return e.kind == entry.kind && e.path == entry.path; });
    if (listed == m_entries.end())
        m_entries.push_back(entry);
    else
        *listed = entry;
    return true;
}

bool CInstallManifest::AddFile(const std::string& path)
{
    Entry entry(EntryKind::File, path);
    entry.bRecorded = true;
    return CSha256::OfFile(path, entry.strHash, entry.nSize) && Add(entry) && Save();
}

bool CInstallManifest::DropFile(const std::string& path)
{
    const auto end = std::remove_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& e) { return e.kind == EntryKind::File && e.path == path; });
    if (end == m_entries.end()) return true;
    m_entries.erase(end, m_entries.end());
    return Save();
}

bool CInstallManifest::AddMimeDatabase(const std::string& dir)
{
    return Add(Entry(EntryKind::MimeDatabase, dir)) && Save();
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
        created = Add(Entry(EntryKind::Dir, *it)) || created;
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
        bytes += std::string(name->tag) + " ";
        if (e.bRecorded) bytes += std::to_string(e.nSize) + " " + e.strHash + " ";
        bytes += e.path + "\n";
    }
    return CSafeFileWriter::Write(m_strPath, bytes);
}

const CInstallManifest::Entry* CInstallManifest::FindFile(const std::string& path) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& e) { return e.kind == EntryKind::File && e.path == path; });
    return it == m_entries.end() ? nullptr : &*it;
}

CInstallManifest::Match CInstallManifest::Check(const std::string& path) const
{
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Match::Missing : Match::NotAFile;
    if (S_ISDIR(st.st_mode)) return Match::Folder;
    if (!S_ISREG(st.st_mode)) return Match::NotAFile;
    const Entry* entry = FindFile(path);
    if (!entry) return Match::Different;
    if (!entry->bRecorded) return Match::NoRecord;
    if (static_cast<uint64_t>(st.st_size) != entry->nSize) return Match::Different;
    std::string hash;
    uint64_t size = 0;
    return CSha256::OfFile(path, hash, size) && size == entry->nSize && hash == entry->strHash ? Match::Same
                                                                                              : Match::Different;
}

bool CInstallManifest::MayWrite(const std::string& path, bool bKeepExisting)
{
    const Match match = Check(path);
    if (match == Match::Missing || match == Match::Folder) return true;
    if (match == Match::Same || (match == Match::NoRecord && !bKeepExisting)) return !bKeepExisting;
    DropFile(path);
    return false;
}

std::string CInstallManifest::RemoveFile(const CSetupPlaces& places, const Entry& entry) const
{
    if (!places.IsSetupFile(entry.path)) return "it is not in a place setup writes";
    switch (Check(entry.path)) {
    case Match::Missing: return std::string();
    case Match::Folder:
    case Match::NotAFile: return "it is not the file setup wrote";
    case Match::NoRecord: return "setup has no record of the file it wrote there";
    case Match::Different: return "it has changed since setup wrote it";
    case Match::Same: break;
    }
    if (::unlink(entry.path.c_str()) != 0 && errno != ENOENT) return FileUtil::LastErrorText();
    return std::string();
}

bool CInstallManifest::Uninstall(const CSetupPlaces& places, std::vector<Failure>& failures)
{
    failures.clear();
    std::vector<Entry> kept;
    auto keep = [&](const Entry& e, const std::string& reason) {
        failures.push_back({e.path, reason});
        kept.insert(kept.begin(), e);
    };
    std::vector<std::string> installDirs;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->kind != EntryKind::File) continue;
        if (places.IsSetupFile(it->path)) {
            const std::string dir = CSetupPlaces::InstallDirOf(it->path);
            if (!dir.empty()) installDirs.push_back(dir);
        }
        const std::string reason = RemoveFile(places, *it);
        if (!reason.empty()) keep(*it, reason);
    }
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->kind != EntryKind::MimeDatabase) continue;
        if (!places.IsMimeDatabase(it->path))
            keep(*it, "it is not the MIME database setup refreshes");
        else if (!RefreshMimeDatabase(it->path))
            keep(*it, "the MIME database could not be brought up to date");
    }
    if (!m_strPath.empty()) ::unlink(m_strPath.c_str());
    // A directory that holds something else (a teacher's tests) is theirs
    // now, unless it holds a file that could not be removed: then it stays
    // listed for the next attempt.
    const bool filesLeft = !failures.empty();
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->kind != EntryKind::Dir) continue;
        if (!places.IsSetupDir(it->path, installDirs)) {
            keep(*it, "it is not a folder setup makes");
            continue;
        }
        if (::rmdir(it->path.c_str()) == 0 || errno == ENOENT) continue;
        if (errno != ENOTEMPTY && errno != EEXIST)
            keep(*it, FileUtil::LastErrorText());
        else if (filesLeft)
            kept.insert(kept.begin(), *it);
    }
    m_entries = kept;
    if (!m_entries.empty()) Save();
    return failures.empty();
}
