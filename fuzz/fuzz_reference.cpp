// The clipboard reference reader: a reference it accepts formats back to
// text that reads to the same reference.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/testindex/SectionReference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallSilentPrompter();
    SectionReference ref;
    if (!ParseSectionReference(std::string(reinterpret_cast<const char*>(data), size), ref)) return 0;
    FUZZ_CHECK(!ref.sourcePath.empty() && ref.sourcePath[0] == '/');
    FUZZ_CHECK(ref.sourcePath.find('\0') == std::string::npos);
    const size_t dot = ref.sourcePath.size() - 4;
    FUZZ_CHECK(ref.sourcePath[dot] == '.');
    const std::string text = FormatSectionReference(ref.sourcePath.substr(0, dot), ref.sourcePath.substr(dot),
                                                    ref.title, ref.type, ref.count);
    SectionReference again;
    FUZZ_CHECK(ParseSectionReference(text, again));
    FUZZ_CHECK(again.sourcePath == ref.sourcePath && again.title == ref.title && again.type == ref.type &&
               again.count == ref.count);
    return 0;
}
