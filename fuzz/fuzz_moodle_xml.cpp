// The Moodle XML reader: what it reads maps to section records within the
// section file's limits that read back the same.
#include <cstddef>
#include <cstdint>

#include "ImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReader(data, size, ReadMoodleXml);
    return 0;
}
