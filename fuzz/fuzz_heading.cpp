// The heading file reader: what it reads writes back, and the written
// bytes read again to the same record.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/pagesetup/HeadingFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallSilentPrompter();
    PageSetup ps;
    ps.ApplyNewTestDefaults();
    if (!HeadingFile::Decode(std::string(reinterpret_cast<const char*>(data), size), ps)) return 0;
    const std::string written = HeadingFile::Encode(ps);
    PageSetup again;
    FUZZ_CHECK(HeadingFile::Decode(written, again));
    FUZZ_CHECK(HeadingFile::Encode(again) == written);
    return 0;
}
