#pragma once
#include <string>
#include <vector>

// The list of what setup put in place for this user, so that uninstalling
// removes exactly that: the files it wrote, the directories it had to
// create and the MIME databases it refreshed. Saved after every change, so
// an installation that stops half-way can still be taken back.
class CInstallManifest {
public:
    enum class EntryKind { Dir, File, MimeDatabase };
    struct Entry {
        EntryKind kind;
        std::string path;
    };

    // `path` "" keeps the list in memory only.
    explicit CInstallManifest(std::string path) : m_strPath(std::move(path)) {}
    // $XDG_DATA_HOME/quindale/setup.manifest, or "" without a home.
    static std::string DefaultPath();

    // Reads the saved list; a missing file is an empty list. False when
    // the file cannot be read or is not such a list.
    bool Load();
    // Each returns false when the list could not be saved.
    bool AddFile(const std::string& path);
    bool AddMimeDatabase(const std::string& dir);
    // Creates `dir` and its missing parents, listing each one created.
    // False when the directory is not there afterwards.
    bool MakeDirs(const std::string& dir);

    // Removes the files, refreshes the MIME databases, removes the
    // directories that are empty, then the list itself. Whatever could
    // not be removed stays listed; `failures` names it.
    bool Uninstall(std::vector<std::string>& failures);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const std::string& Path() const { return m_strPath; }

private:
    bool Add(EntryKind kind, const std::string& path);
    bool Save();
    // Makes the missing directories up to `dir` and lists them, unsaved;
    // true when any was made.
    bool CreateMissingDirs(const std::string& dir);

    std::string m_strPath;
    std::vector<Entry> m_entries;
};
