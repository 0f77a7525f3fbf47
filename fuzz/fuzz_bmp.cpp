// The picture reader: any input is read or refused with a reason, and a
// picture it accepts has every pixel it claims.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/pictures/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallSilentPrompter();
    CBmpImage image;
    std::string reason;
    if (!ReadBmpBytes(std::string(reinterpret_cast<const char*>(data), size), image, reason)) {
        FUZZ_CHECK(!reason.empty() && image.pixels.empty());
        return 0;
    }
    FUZZ_CHECK(image.Width() > 0 && image.Height() > 0);
    FUZZ_CHECK(int64_t(image.Width()) * image.Height() <= kBmpMaxPixels);
    FUZZ_CHECK(image.pixels.size() == size_t(image.Width()) * size_t(image.Height()));
    const int bits = image.header.nBitCount;
    FUZZ_CHECK(bits == 1 || bits == 4 || bits == 8 || bits == 24);
    FUZZ_CHECK(bits == 24 || !image.colours.empty());
    // Touch the corners, so a short buffer shows.
    volatile uint32_t sum = image.Pixel(0, 0) + image.Pixel(image.Width() - 1, image.Height() - 1);
    (void)sum;
    return 0;
}
