#pragma once
#include <string>

constexpr const char* kDiskFullMessage =
    "Unable to install Quindale for Windows. Your disk may be full or write protected.";

// Copies one file of the distribution through the safe writer, so a full
// disk never leaves half a program behind; an executable keeps its mode.
// Returns 1, or 0 after the message.
int CopyInstallFile(const std::string& source, const std::string& target);
