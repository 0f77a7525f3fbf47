#include "setup/rules/CopyInstallFile.h"

#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"

#include <sys/stat.h>

int CopyInstallFile(const std::string& source, const std::string& target)
{
    switch (CSafeFileWriter::CopyEx(source, target)) {
    case CSafeFileWriter::Result::Ok:
        break;
    case CSafeFileWriter::Result::SourceFailed:
        QdMessage("File " + source + "not found", MsgIcon::Stop);
        return 0;
    case CSafeFileWriter::Result::CannotCreate:
        QdMessage("Unable to open file " + target, MsgIcon::Stop);
        return 0;
    case CSafeFileWriter::Result::WriteFailed:
        QdMessage(kDiskFullMessage, MsgIcon::Stop);
        return 0;
    }
    // The writer gives a new file the default mode; a program must stay runnable.
    struct stat st{};
    if (::stat(source.c_str(), &st) == 0 && (st.st_mode & 0111) != 0
        && ::chmod(target.c_str(), st.st_mode & 0777) != 0) {
        QdMessage(kDiskFullMessage, MsgIcon::Stop);
        return 0;
    }
    return 1;
}
