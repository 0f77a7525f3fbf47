// The section file reader. The input is a type byte, a 16-bit count and
// the file's bytes; what is read writes back, and the written file reads
// again to the same records, through the file reader as well.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

#include "FuzzSupport.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallSilentPrompter();
    if (size < 3) return 0;
    const auto type = static_cast<SectionType>(data[0] % kSectionTypeCount);
    // Counts past a few hundred only repeat empty records.
    const int count = (data[1] | (data[2] << 8)) % 256;
    const std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

    auto doc = CreateSectionDoc(type);
    doc->AppendFromSectionFile(bytes, count);
    FUZZ_CHECK(doc->GetQuestionCount() == count);
    const std::string written = doc->FormatSectionFile();
    auto again = CreateSectionDoc(type);
    again->AppendFromSectionFile(written, count);
    FUZZ_CHECK(again->FormatSectionFile() == written);

    // The streaming file reader reads what the byte reader reads.
    static const std::string path = "/tmp/quindale-fuzz-section-" + std::to_string(::getpid()) + ".001";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        auto fromFile = CreateSectionDoc(type, path);
        FUZZ_CHECK(fromFile->ReadSectionFile(count));
        FUZZ_CHECK(fromFile->FormatSectionFile() == written);
    }
    return 0;
}
