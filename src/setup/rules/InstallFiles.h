#pragma once
#include <string>
#include <vector>

// What the distribution folder holds and setup copies, in copying order.
// Each file keeps its name in the source and the target directory.
enum class InstallFileKind { Program, Tool, Icon, Help, Readme, UserDictionary };

struct InstallFile {
    const char* name;
    InstallFileKind kind;
};

const std::vector<InstallFile>& InstallFileTable();
// The row named `name`, or null.
const InstallFile* FindInstallFile(const std::string& name);
// The name of the first row of `kind`.
const char* InstallFileName(InstallFileKind kind);
