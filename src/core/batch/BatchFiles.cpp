#include "core/batch/BatchFiles.h"

#include <algorithm>
#include <cstdio>

#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

bool DeleteEarlierBatch(const std::string& dir)
{
    bool ok = true;
    for (const auto& name : FileUtil::ListRegularFiles(dir)) {
        if (!IsBatchFileName(name) || FileUtil::RemoveFile(dir + name)) continue;
        // Reported, and the run goes on: the new tests are written whole
        // all the same.
        QdMessage("Unable to delete the earlier batch file " + dir + name + " (" + FileUtil::LastErrorText() + ")",
                  MsgIcon::Stop);
        ok = false;
    }
    return ok;
}

std::vector<std::string> FindBatchTests(const std::string& dir)
{
    std::vector<std::string> tests;
    for (const auto& name : FileUtil::ListRegularFiles(dir))
        if (IsBatchFileName(name) && FileUtil::ToUpperAscii(name.substr(7)) == "IDX") tests.push_back(name);
    // The directory's own order is not stable here: take them by number
    // (then by name, for TEMP03.IDX beside temp03.idx).
    std::sort(tests.begin(), tests.end(), [](const std::string& a, const std::string& b) {
        const int na = std::stoi(a.substr(4, 2)), nb = std::stoi(b.substr(4, 2));
        return na != nb ? na < nb : a < b;
    });
    return tests;
}

std::string HeadingFileOf(const std::string& indexName)
{
    return indexName.substr(0, indexName.rfind('.')) + ".hed";
}

bool ShareFirstHeading(const std::string& dir, const std::vector<std::string>& tests)
{
    if (tests.empty()) return true;
    const std::string first = dir + HeadingFileOf(tests.front());
    bool ok = true;
    for (size_t i = 1; i < tests.size(); ++i)
        if (!CopyFileContents(first, dir + HeadingFileOf(tests[i]))) ok = false;
    return ok;
}

} // namespace BatchFiles
