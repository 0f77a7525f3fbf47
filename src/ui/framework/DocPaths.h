#pragma once
#include <string>

// How the framework compares document paths.
namespace DocPaths {
// Full path with "." and ".." resolved; symbolic links too when the file
// exists, so that two spellings of one file are one document.
std::string NormalisePath(const std::string& path);
// The file is there and cannot be written (a test on a CD, a shared copy).
bool IsReadOnlyFile(const std::string& path);
bool SamePath(const std::string& a, const std::string& b);
} // namespace DocPaths
