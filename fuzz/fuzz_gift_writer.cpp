// The GIFT writer: a test of every question kind built from the input (see
// WriterFuzz.h) is exported and read back by the program's GIFT reader;
// each question comes back the same (as it prints), or it is listed as
// converted or skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "WriterFuzz.h"
#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/ExchangeWriters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallSilentPrompter();
    const ExchangeCategory category = FuzzCategory(data, size);
    ExchangeReport out;
    const std::string gift = WriteGift({category}, out);
    std::vector<ExchangeCategory> back;
    ExchangeReport in;
    std::string error;
    FUZZ_CHECK(ReadGift(gift, back, in, error));
    CheckReadBack(category, out, in, back);
    return 0;
}
