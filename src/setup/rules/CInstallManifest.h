#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CSetupPlaces;

// The list of what setup put in place for this user, so that uninstalling
// removes exactly that: the files it wrote (with their size and SHA-256,
// so a file changed since is known), the directories it had to create and
// the MIME databases it refreshed. Saved after every change, so an
// installation that stops half-way can still be taken back.
class CInstallManifest {
public:
    enum class EntryKind { Dir, File, MimeDatabase };
    struct Entry {
        Entry(EntryKind k, std::string p) : kind(k), path(std::move(p)) {}
        EntryKind kind;
        std::string path;
        // Files: what setup wrote. Lists of earlier setups have no record.
        bool bRecorded = false;
        uint64_t nSize = 0;
        std::string strHash;
    };
    // What stands at a path compared with what setup wrote there last.
    enum class Match {
        Missing,   // nothing there
        Same,      // the file setup wrote, unchanged
        NoRecord,  // a regular file listed by an earlier setup without its record
        Different, // a regular file setup did not write, or one changed since
        Folder,    // a folder, which no write replaces
        NotAFile,  // a link or anything else
    };
    struct Failure {
        std::string path;
        std::string reason;
    };

    // `path` "" keeps the list in memory only.
    explicit CInstallManifest(std::string path) : m_strPath(std::move(path)) {}
    // $XDG_DATA_HOME/quindale/setup.manifest, or "" without a home.
    static std::string DefaultPath();

    // Reads the saved list; a missing file is an empty list. False when
    // the file cannot be read or is not such a list.
    bool Load();
    // Lists the file setup has just written at `path` with its size and
    // hash. False when it cannot be read or the list not saved.
    bool AddFile(const std::string& path);
    // Takes a file off the list (one setup keeps as it found it).
    bool DropFile(const std::string& path);
    bool AddMimeDatabase(const std::string& dir);
    // Creates `dir` and its missing parents, listing each one created.
    // False when the directory is not there afterwards.
    bool MakeDirs(const std::string& dir);

    Match Check(const std::string& path) const;
    // Whether setup may write its file at `path`: nothing is there, or the
    // file it wrote there last (a file an earlier setup listed counts), or
    // a folder (the write refuses it with its message).
    // `bKeepExisting`: whatever is there stays. A file setup keeps and did
    // not write as it is now is taken off the list.
    bool MayWrite(const std::string& path, bool bKeepExisting);

    // Removes the listed files that are still what setup wrote, refreshes
    // the MIME database, removes the directories that are empty, then the
    // list itself. Only paths in `places` are touched; whatever fails a
    // check or could not be removed stays listed and is named in
    // `failures` with the reason.
    bool Uninstall(const CSetupPlaces& places, std::vector<Failure>& failures);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const std::string& Path() const { return m_strPath; }

private:
    bool Add(const Entry& entry);
    bool Save();
    const Entry* FindFile(const std::string& path) const;
    // Makes the missing directories up to `dir` and lists them, unsaved;
    // true when any was made.
    bool CreateMissingDirs(const std::string& dir);
    // Removes one listed file when every check passes; else the reason.
    std::string RemoveFile(const CSetupPlaces& places, const Entry& entry) const;

    std::string m_strPath;
    std::vector<Entry> m_entries;
};
