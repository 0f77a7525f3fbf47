#pragma once
#include <string>
#include <vector>

// One file of an archive: its path inside the archive ("/" between
// folders) and its bytes.
struct ZipEntry {
    std::string strPath;
    std::string bytes;
};

// The entries packed, deflated and in the order given, into the bytes of a
// zip archive, so that it is saved like any other file (through the safe
// writer). False, with the reason in `why`, when it cannot be made.
bool ZipFiles(const std::vector<ZipEntry>& entries, std::string& zip, std::string& why);
