#include "setup/rules/Uninstall.h"

#include "core/common/IPrompter.h"
#include "setup/rules/CInstallManifest.h"

int UninstallQuindale()
{
    CInstallManifest manifest(CInstallManifest::DefaultPath());
    if (manifest.Path().empty()) {
        QdMessage("Unable to find the list of installed files: no home directory.", MsgIcon::Stop);
        return 1;
    }
    if (!manifest.Load()) {
        QdMessage("Unable to read the list of installed files " + manifest.Path(), MsgIcon::Stop);
        return 1;
    }
    if (manifest.Entries().empty()) {
        QdMessage("Quindale for Windows is not installed.", MsgIcon::Information);
        return 0;
    }
    std::vector<std::string> failures;
    if (!manifest.Uninstall(failures)) {
        for (const std::string& path : failures) QdMessage("Unable to remove " + path, MsgIcon::Stop);
        return 1;
    }
    QdMessage("Quindale for Windows has been removed.", MsgIcon::Information);
    return 0;
}
