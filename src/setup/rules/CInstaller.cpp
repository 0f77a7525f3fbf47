#include "setup/rules/CInstaller.h"

#include "core/common/IPrompter.h"
#include "setup/rules/CInstallManifest.h"
#include "setup/rules/CShellGroupWriter.h"
#include "setup/rules/CopyInstallFile.h"
#include "setup/rules/InstallFiles.h"
#include "setup/rules/InstallPlaces.h"
#include "setup/rules/ShellCommand.h"

namespace {
constexpr const char* kGroupName = "Quindale for Windows";
}

CInstaller::CInstaller(const std::string& manifestPath, IInstallProgress& progress)
    : m_manifest(std::make_unique<CInstallManifest>(manifestPath)), m_progress(progress)
{
}

CInstaller::~CInstaller() = default;

std::string CInstaller::CreateGroupCommand()
{
    return MakeShellCommand("CreateGroup", {kGroupName});
}

std::string CInstaller::AddItemCommand(const std::string& targetDir, const char* name, const char* title)
{
    return MakeShellCommand("AddItem", {targetDir + name, title});
}

bool CInstaller::Install(const std::string& sourcePath, const std::string& place, bool bAddIcons)
{
    m_progress.ShowCopying(true);
    if (!m_manifest->Load()) {
        QdMessage("Unable to open file " + m_manifest->Path(), MsgIcon::Stop);
        m_progress.ShowCopying(false);
        return false;
    }
    const std::string targetDir = TargetDirFor(place);
    // A directory that cannot be made shows up as the first file that cannot be written.
    m_manifest->MakeDirs(targetDir.substr(0, targetDir.size() - 1));
    std::unique_ptr<CShellGroupWriter> shell;
    if (!CopyFiles(DirWithSlash(sourcePath), targetDir) || (bAddIcons && !AddIcons(targetDir, shell))) {
        m_progress.ShowCopying(false);
        return false;
    }
    m_progress.ShowCopying(false);
    if (shell) {
        m_progress.ShowClosing(true);
        shell->Release();
        m_progress.ShowClosing(false);
        m_kept.insert(m_kept.end(), shell->Kept().begin(), shell->Kept().end());
    }
    if (!m_kept.empty()) {
        std::string text = "These files were already there and were left as they are:";
        for (const std::string& path : m_kept) text += "\n" + path;
        QdMessage(text, MsgIcon::Exclamation);
    }
    QdMessage("Quindale For Windows has been installed!", MsgIcon::Information);
    return true;
}

bool CInstaller::CopyFiles(const std::string& sourceDir, const std::string& targetDir)
{
    for (const InstallFile& file : InstallFileTable()) {
        // The teacher's words are never replaced; nor is anything setup
        // did not write, and a link is never written through.
        const bool dictionary = file.kind == InstallFileKind::UserDictionary;
        if (!m_manifest->MayWrite(targetDir + file.name, dictionary)) {
            if (!dictionary) m_kept.push_back(targetDir + file.name);
            continue;
        }
        if (!CopyInstallFile(sourceDir + file.name, targetDir + file.name)) return false;
        if (!m_manifest->AddFile(targetDir + file.name)) {
            QdMessage(kDiskFullMessage, MsgIcon::Stop);
            return false;
        }
    }
    return true;
}

bool CInstaller::AddIcons(const std::string& targetDir, std::unique_ptr<CShellGroupWriter>& shell)
{
    shell = CShellGroupWriter::Initialize(*m_manifest);
    if (!shell) {
        QdMessage("Error on DDE initialize", MsgIcon::Stop);
        return false;
    }
    struct Step {
        int nMode;
        std::string command;
        const char* failure;
    };
    const Step steps[] = {
        {1, CreateGroupCommand(), "SendShellCommand(CreateGroup) failed!"},
        {0, AddItemCommand(targetDir, InstallFileName(InstallFileKind::Program), kGroupName),
         "SendShellCommand(AddItem1) failed!"},
        {2, AddItemCommand(targetDir, InstallFileName(InstallFileKind::Readme), "Readme.txt"),
         "SendShellCommand(AddItem2) failed!"},
    };
    for (const Step& step : steps) {
        if (!SendShellCommand(step.nMode, shell.get(), step.command)) {
            QdMessage(step.failure, MsgIcon::Stop);
            shell->Release();
            shell.reset();
            return false;
        }
    }
    return true;
}
