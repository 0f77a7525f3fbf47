#include "core/batch/BatchFiles.h"

#include <cstdio>

#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"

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

} // namespace BatchFiles
