// The GIFT writer: a test of every question kind built from the input (see
// WriterFuzz.h) is exported and read back by the program's GIFT reader;
// the section and each question come back the same (as they print), or
// they are listed as converted or skipped.
#include <cstddef>
#include <cstdint>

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
