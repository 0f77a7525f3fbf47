#include "core/batch/BatchFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsIndexName(const std::string& name) { return FileUtil::ToUpperAscii(FileUtil::ExtensionOf(name)) == ".IDX"; }

// "nn" of a batch file name.
int NumberOf(const std::string& name) { return (name[4] - '0') * 10 + (name[5] - '0'); }

// The title field at the start of an index file; false when it cannot be read.
bool ReadIndexTitle(const std::string& path, std::string& title)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char field[kIndexTitleBytes] = {};
    const size_t got = std::fread(field, 1, sizeof field, f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    title.assign(field, strnlen(field, got));
    return !failed;
}

// Names of the regular files and symbolic links of `dir`, the links not
// followed: a dangling link named like a batch file is found too.
std::vector<std::pair<std::string, bool>> ListFilesAndLinks(const std::string& dir)
{
    std::vector<std::pair<std::string, bool>> entries; // name, is a regular file
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return entries;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        struct stat st{};
        if (name.empty() || name[0] == '.' || ::lstat((dir + name).c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) entries.emplace_back(name, S_ISREG(st.st_mode));
    }
    ::closedir(d);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Titles of the folder's tests not named like batch tests: a batch found
// there was drawn from one of them.
std::vector<std::string> SourceTitlesIn(const std::string& dir)
{
    std::vector<std::string> titles;
    std::string title;
    for (const auto& name : FileUtil::ListRegularFiles(dir))
        if (IsIndexName(name) && !BatchFiles::IsBatchFileName(name) && ReadIndexTitle(dir + name, title))
            titles.push_back(title);
    return titles;
}

} // namespace

namespace BatchFiles {

std::string TestName(int g)
{
    char name[16];
    std::snprintf(name, sizeof name, "temp%02d", g);
    return name;
}

bool IsBatchFileName(const std::string& name)
{
    const std::string upper = FileUtil::ToUpperAscii(name);
    if (upper.size() != 10 || upper.compare(0, 4, "TEMP") != 0 || !IsDigit(upper[4]) || !IsDigit(upper[5]) ||
        upper[6] != '.')
        return false;
    const std::string ext = upper.substr(7);
    return ext == "IDX" || ext == "HED" || (IsDigit(ext[0]) && IsDigit(ext[1]) && IsDigit(ext[2]));
}

bool IsBatchTitle(const std::string& title, int number, const std::vector<std::string>& sourceTitles)
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " - %02d", number);
    const size_t n = std::strlen(suffix);
    if (title.size() >= n && title.compare(title.size() - n, n, suffix) == 0) return true;
    // A long source title leaves the number, or part of it, cut off.
    return std::any_of(sourceTitles.begin(), sourceTitles.end(), [&](const std::string& source) {
        return title == (source + suffix).substr(0, kIndexTitleBytes);
    });
}

std::vector<NamedTest> FindNamedTests(const std::string& dir, const std::vector<std::string>& sourceTitles)
{
    std::map<int, NamedTest> tests;
    for (const auto& [name, regular] : ListFilesAndLinks(dir)) {
        if (!IsBatchFileName(name)) continue;
        NamedTest& test = tests[NumberOf(name)];
        test.nNumber = NumberOf(name);
        test.files.push_back(name);
        if (regular && IsIndexName(name)) test.indexes.push_back(name);
    }
    std::vector<NamedTest> found;
    for (auto& [number, test] : tests) {
        for (const auto& index : test.indexes) {
            std::string title;
            // An index that cannot be read cannot be shown to be a batch's.
            if (ReadIndexTitle(dir + index, title) && IsBatchTitle(title, number, sourceTitles)) continue;
            test.bBatch = false;
            test.strTeachersName = index.substr(0, index.size() - 4);
            break;
        }
        found.push_back(std::move(test));
    }
    return found;
}

void ReportTeachersTest(const NamedTest& test)
{
    // Nothing failed: the teacher is told why that test was not touched.
    QdMessage(test.strTeachersName + " is not a batch test; it was left as it is", MsgIcon::Information);
}

bool DeleteEarlierBatch(const std::string& dir, const std::string& sourceTitle, std::set<int>& kept)
{
    bool ok = true;
    for (const auto& test : FindNamedTests(dir, {sourceTitle})) {
        if (!test.bBatch) {
            ReportTeachersTest(test);
            kept.insert(test.nNumber);
            continue;
        }
        for (const auto& name : test.files) {
            // A link goes itself; what it points to is not the batch's.
            if (FileUtil::RemoveFile(dir + name)) continue;
            // Reported, and the run goes on: the new tests are written whole
            // all the same.
            QdMessage("Unable to delete the earlier batch file " + dir + name + " (" + FileUtil::LastErrorText() + ")",
                      MsgIcon::Stop);
            ok = false;
        }
    }
    return ok;
}

bool CheckFolder(const std::string& dir)
{
    // A file made and removed again: the one test that answers for
    // permissions, read-only mounts and full inode tables alike.
    std::string probe = (dir.empty() ? "./" : dir) + ".quindale-batch-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    std::string shown = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
    QdMessage("Unable to write in " + (shown.empty() ? std::string(".") : shown) + ": " + FileUtil::LastErrorText(),
              MsgIcon::Stop);
    return false;
}

bool ReplaceLink(const std::string& path, std::string* error)
{
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || ::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    if (error) *error = path + ": " + FileUtil::LastErrorText();
    return false;
}

std::vector<std::string> FindBatchTests(const std::string& dir, bool report)
{
    std::vector<std::string> tests;
    for (const auto& test : FindNamedTests(dir, SourceTitlesIn(dir))) {
        if (test.bBatch) tests.insert(tests.end(), test.indexes.begin(), test.indexes.end());
        else if (report) ReportTeachersTest(test);
    }
    return tests;
}

std::string HeadingFileOf(const std::string& dir, const std::string& indexName)
{
    const std::string path = FindHeadingFile(dir, indexName.substr(0, indexName.rfind('.')));
    return path.substr(dir.size());
}

bool ShareFirstHeading(const std::string& dir, const std::vector<std::string>& tests)
{
    if (tests.size() < 2) return true;
    // One message for a folder that takes no file, rather than one per test.
    if (!CheckFolder(dir)) return false;
    const std::string first = dir + HeadingFileOf(dir, tests.front());
    bool ok = true;
    for (size_t i = 1; i < tests.size(); ++i) {
        const std::string target = dir + HeadingFileOf(dir, tests[i]);
        if (target == first) continue; // TEMP01.IDX beside temp01.idx: one heading file
        std::string error;
        if (!ReplaceLink(target, &error)) {
            QdMessage("Unable to open file " + target + "\n" + error, MsgIcon::Exclamation);
            ok = false;
        } else if (!CopyFileContents(first, target)) {
            ok = false;
        }
    }
    return ok;
}

} // namespace BatchFiles
