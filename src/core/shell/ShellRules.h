#pragma once
#include <cstdint>
#include <string>

// The application's own rules about what it opens and when the splash goes.
namespace ShellRules {

// Only index files go through File Open, the recent-file list, the command
// line, dropped files and the desktop hand-over: a path qualifies when it
// holds ".IDX" anywhere, in any letter case.
bool IsIndexPath(const std::string& path);

// The open rule's check: shows the index-only message when the path does
// not qualify.
bool AcceptOpenPath(const std::string& path);

// The new-test rule: the name must end in ".idx" (any letter case), and a
// test that is open (`open`) is not replaced, since its window would go on
// showing sections whose index is gone. Else the index file is written
// holding only the placeholder, ready to open. Each refusal and failure is
// said here.
enum class NewTestResult { kCreated, kRefused, kOpen };
NewTestResult CreateNewTest(const std::string& path, bool open);
// The first write of a new test's index file: the placeholder alone. False
// with the reason in `error`.
bool WriteNewTestIndex(const std::string& path, std::string* error);

// A command line opens a file unless it is empty or begins with "/e" or
// "-e" in either case (the shell's embedding switches).
bool CommandLineOpensFile(const std::string& cmdLine);

// The splash stays at least this long.
constexpr uint32_t kSplashMinMs = 2500;
// True once more than kSplashMinMs have passed since `start` (tick counts
// wrap at 2^32, so the difference is taken unsigned).
bool SplashMayGo(uint32_t start, uint32_t now);

} // namespace ShellRules
