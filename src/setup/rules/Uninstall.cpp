#include "setup/rules/Uninstall.h"

#include "core/common/IPrompter.h"
#include "setup/rules/CInstallManifest.h"
#include "setup/rules/SetupPlaces.h"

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
    std::vector<CInstallManifest::Failure> failures;
    if (!manifest.Uninstall(CSetupPlaces::ForUser(), failures)) {
        // One message for all, each with its reason; they stay listed.
        std::string text;
        for (const auto& f : failures) text += (text.empty() ? "" : "\n") + ("Unable to remove " + f.path + ": " + f.reason);
        QdMessage(text, MsgIcon::Stop);
        return 1;
    }
    QdMessage("Quindale for Windows has been removed.", MsgIcon::Information);
    return 0;
}
