#include "setup/rules/InstallFiles.h"

const std::vector<InstallFile>& InstallFileTable()
{
    // The spelling dictionary is not here: it comes with the system's
    // Hunspell package. The menu entry's icon is a file of its own.
    static const std::vector<InstallFile> table = {
        {"quindale", InstallFileKind::Program},
        {"quindale-cli", InstallFileKind::Tool},
        {"quindale.svg", InstallFileKind::Icon},
        {"quindale.html", InstallFileKind::Help},
        {"readme.txt", InstallFileKind::Readme},
        {"user.dic", InstallFileKind::UserDictionary},
    };
    return table;
}

const InstallFile* FindInstallFile(const std::string& name)
{
    for (const InstallFile& f : InstallFileTable())
        if (name == f.name) return &f;
    return nullptr;
}

const char* InstallFileName(InstallFileKind kind)
{
    for (const InstallFile& f : InstallFileTable())
        if (f.kind == kind) return f.name;
    return "";
}
