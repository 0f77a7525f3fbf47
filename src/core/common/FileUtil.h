#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Small file helpers on native paths (UTF-8 on Linux).
namespace FileUtil {

bool Exists(const std::string& path);          // any kind of entry
bool IsRegularFile(const std::string& path);
// Size of a regular file, -1 when it cannot be read.
int64_t FileSize(const std::string& path);
// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
bool RemoveFile(const std::string& path);
// Names (not paths) of the visible regular files in `dir`.
std::vector<std::string> ListRegularFiles(const std::string& dir);
// Upper-case copy for comparisons made without regard to case (ASCII only,
// like the old program's upper-case paths).
std::string ToUpperAscii(std::string s);
bool EqualsNoCase(const std::string& a, const std::string& b);
// Text from the last period to the end (".001"), or "" when there is none.
std::string ExtensionOf(const std::string& path);
// Last error of the C library as text, for messages.
std::string LastErrorText();

} // namespace FileUtil

// Writes a file so that a failure never destroys the last good copy: the
// bytes go to a temporary file in the target's directory, which is flushed,
// synced and then renamed over the target. A symbolic link is written
// through to its real target; an existing file keeps its permissions.
class CSafeFileWriter {
public:
    enum class Result { Ok, CannotCreate, WriteFailed, SourceFailed };
    // On any failure the target is untouched, no temporary file is left
    // behind and `error` (when given) says why.
    static Result WriteEx(const std::string& path, const std::string& bytes, std::string* error = nullptr);
    // Copies the file at `source` in chunks, so that its size never matters.
    // SourceFailed when it cannot be opened or read (checked before the
    // target's directory is touched).
    static Result CopyEx(const std::string& source, const std::string& path, std::string* error = nullptr);
    static bool Write(const std::string& path, const std::string& bytes, std::string* error = nullptr)
    {
        return WriteEx(path, bytes, error) == Result::Ok;
    }
};

// Many files written as one set, as safely as CSafeFileWriter writes one:
// each goes to a temporary file beside its target at once, and Commit makes
// them all durable with one sync of the file system before renaming each
// over its target. A batch of small files then costs one disk flush instead
// of one each. Files not committed are removed with the set.
class CSafeFileBatch {
public:
    CSafeFileBatch() = default;
    ~CSafeFileBatch();
    CSafeFileBatch(const CSafeFileBatch&) = delete;
    CSafeFileBatch& operator=(const CSafeFileBatch&) = delete;

    // False, with nothing left of this file and `error` saying why, when its
    // temporary file cannot be written; its target is untouched either way.
    bool Add(const std::string& path, const std::string& bytes, std::string* error = nullptr);
    // False when the sync failed (then no target is replaced) or a file
    // could not be renamed (the others are); `error` names the first failure.
    bool Commit(std::string* error = nullptr);

private:
    struct PendingFile {
        std::string strTarget;
        std::string strTemp;
    };
    std::vector<PendingFile> m_files;
};

