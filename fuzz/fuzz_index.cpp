// The index file reader: what it reads writes back, and the written bytes
// read again to the same test.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/common/CQdArchive.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {
std::string Store(CQdIdxDoc& doc)
{
    CQdArchive ar;
    doc.SerializeIndex(ar);
    return ar.Data();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallSilentPrompter();
    CQdIdxDoc doc;
    CQdArchive in(std::string(reinterpret_cast<const char*>(data), size));
    if (!doc.SerializeIndex(in)) return 0;
    const std::string written = Store(doc);
    CQdIdxDoc again;
    CQdArchive back(written);
    FUZZ_CHECK(again.SerializeIndex(back));
    FUZZ_CHECK(again.GetSectionCount() == doc.GetSectionCount());
    FUZZ_CHECK(again.GetTestTitle() == doc.GetTestTitle().substr(0, 52));
    for (int i = 0; i < doc.GetSectionCount(); ++i) {
        const CQdSection* a = doc.GetSection(i);
        const CQdSection* b = again.GetSection(i);
        FUZZ_CHECK(a->GetType() == b->GetType() && a->GetCount() == b->GetCount() && a->GetExt() == b->GetExt());
        FUZZ_CHECK(a->GetTitle() == b->GetTitle());
    }
    FUZZ_CHECK(Store(again) == written);
    return 0;
}
