/*
 * Decides which paths and command lines the application acts on, writes the starting index file of
 * a new test, and times the splash. The functions keep no state between calls. CreateNewTest makes
 * its checks before it calls WriteNewTestIndex, so a refused name or an open test leaves the file
 * on disk untouched.
 */
#include "core/shell/ShellRules.h"

#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"

#include <cctype>

namespace ShellRules {

bool IsIndexPath(const std::string& path)
{
    return FileUtil::ToUpperAscii(path).find(".IDX") != std::string::npos;
}

bool AcceptOpenPath(const std::string& path)
{
    if (IsIndexPath(path)) return true;
    QdMessage("Only Test Index files (*.idx) may be opened by the File Open command", MsgIcon::Exclamation);
    return false;
}

NewTestResult CreateNewTest(const std::string& path, bool open)
{
    // Stricter than IsIndexPath, which would let "a.idx.bak" through; here the extension itself
    // has to match.
    if (!FileUtil::EqualsNoCase(FileUtil::ExtensionOf(path), ".idx")) {
        QdMessage("A test name must end in .idx: " + path, MsgIcon::Exclamation);
        return NewTestResult::kRefused;
    }
    if (open) {
        QdMessage("The test " + path + " is open. Close it before replacing it.", MsgIcon::Exclamation);
        return NewTestResult::kOpen;
    }
    std::string error;
    if (!WriteNewTestIndex(path, &error)) {
        QdMessage("Unable to create the test " + path + "\n" + error, MsgIcon::Stop);
        return NewTestResult::kRefused;
    }
    return NewTestResult::kCreated;
}

bool WriteNewTestIndex(const std::string& path, std::string* error)
{
    return CSafeFileWriter::Write(path, "dummy", error);
}

bool CommandLineOpensFile(const std::string& cmdLine)
{
    if (cmdLine.empty()) return false;
    // Just the first two characters are looked at: "/Embedding" and "-E" give false, "/p" gives
    // true.
    const bool embedding = cmdLine.size() >= 2 && (cmdLine[0] == '/' || cmdLine[0] == '-') &&
                           std::tolower(static_cast<unsigned char>(cmdLine[1])) == 'e';
    return !embedding;
}

bool SplashMayGo(uint32_t start, uint32_t now)
{
    // Across a wrap, start 4294967000 and now 3000 give 3296, so the splash may go; a difference
    // of exactly 2500 is still too short.
    return static_cast<uint32_t>(now - start) > kSplashMinMs;
}

} // namespace ShellRules
