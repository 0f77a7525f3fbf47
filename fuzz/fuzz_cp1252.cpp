// The Windows-1252 / UTF-8 converter: every byte string survives a round
// trip, and UTF-8 it accepts is the one canonical form of what it decoded.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/common/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string back;
    FUZZ_CHECK(Cp1252::FromUtf8(Cp1252::ToUtf8(input), back));
    FUZZ_CHECK(back == input);

    std::string bytes, bad;
    if (Cp1252::FromUtf8(input, bytes, &bad)) {
        FUZZ_CHECK(Cp1252::ToUtf8(bytes) == input);
    } else {
        FUZZ_CHECK(!bad.empty() && input.find(bad) != std::string::npos);
    }
    return 0;
}
