#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Small file helpers on native paths (UTF-8 on Linux).
namespace FileUtil {

bool Exists(const std::string& path);          // any kind of entry
bool IsRegularFile(const std::string& path);
// Size of a regular file, -1 when it cannot be read.
int64_t FileSize(const std::string& path);

// Index and heading files are read whole; no real test comes near this.
constexpr int64_t kMaxWholeFileBytes = 16 * 1024 * 1024;
enum class ReadResult { Ok, Missing, TooLarge, Failed };
// Reads the whole file when it holds at most `maxBytes`. Missing only for
// a path that names nothing; `error` (when given) gets the system's reason.
ReadResult ReadFile(const std::string& path, std::string& bytes, int64_t maxBytes, std::string* error = nullptr);
// The whole file up to kMaxWholeFileBytes; false when it cannot be read.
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
std::string ErrorText(int err);

// The file a path really names: every symbolic link, in the directories
// and in the name, resolved as the file system resolves it (a relative
// link from the directory it lies in). A name that does not exist yet
// keeps its place in the real directory. False, with the system's reason
// in `error`, for a loop of links.
bool ResolvePath(const std::string& path, std::string& real, std::string* error = nullptr);
// A file no one may write, judged by its mode bits (a process running as
// root could write it anyway, but the teacher marked it read-only), or one
// this process may not write.
bool IsReadOnly(const std::string& path);

} // namespace FileUtil
