#include "core/sheets/TestIdentity.h"

#include <cstdint>
#include <cstdio>

#include "core/common/FileUtil.h"
#include "core/testindex/CQdIdxDoc.h"

std::string HashFiles(const std::vector<std::string>& files)
{
    // 64-bit FNV-1a, each file's length mixed in too so that bytes moving
    // from one file to the next change the hash.
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (const std::string& bytes : files) {
        for (unsigned char c : bytes) mix(c);
        for (int shift = 0; shift < 64; shift += 8) mix(static_cast<unsigned char>(bytes.size() >> shift));
    }
    char text[16];
    std::snprintf(text, sizeof text, "%012llX", static_cast<unsigned long long>(h >> 16));
    return text;
}

std::string TestIdentity(const CQdIdxDoc& doc)
{
    // A file that cannot be read counts as empty: the sheet still prints,
    // and its identity changes once the file is back.
    std::vector<std::string> files(1);
    const std::string index = doc.GetPathName().empty() ? doc.GetBasePath() + ".idx" : doc.GetPathName();
    FileUtil::ReadWholeFile(index, files[0]);
    for (int s = 0; s < doc.GetSectionCount(); ++s) {
        files.emplace_back();
        FileUtil::ReadWholeFile(doc.GetBasePath() + doc.GetSection(s)->GetExt(), files.back());
    }
    return HashFiles(files);
}
