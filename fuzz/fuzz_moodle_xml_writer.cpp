// The Moodle XML writer: a test of every question kind built from the input
// (see WriterFuzz.h; two more essays show a picture named by the first
// choice) is exported and read back by the program's Moodle XML reader. The
// file holds no character XML cannot hold and reads as XML; the picture
// file is read once; each question comes back the same (as it prints), or
// it is listed as converted or skipped.
#include <cstddef>
#include <cstdint>

#include "WriterFuzz.h"
#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/ExchangeWriters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallSilentPrompter();
    ExchangeCategory category = FuzzCategory(data, size);
    const ExchangeQuestion* mc = nullptr;
    for (const ExchangeQuestion& q : category.questions)
        if (q.nKind == ExchangeKind::kMultiChoice) mc = &q;
    if (mc) {
        const std::string picture = mc->choices[0].strText;
        for (int twice = 0; twice < 2; ++twice) {
            ExchangeQuestion q;
            q.strName = category.strSection + " - p" + std::to_string(twice);
            q.strPicture = picture;
            category.questions.push_back(q);
        }
    }
    ExchangeReport out;
    int loads = 0;
    const std::string xml =
        WriteMoodleXml({category}, out, [&](const std::string& path, std::string& png, std::string& why) {
            ++loads;
            png = path;
            why = "an odd name";
            return path.size() % 2 == 0;
        });
    FUZZ_CHECK(loads <= 1);
    for (char c : xml) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t');
    std::vector<ExchangeCategory> back;
    ExchangeReport in;
    std::string error;
    FUZZ_CHECK(ReadMoodleXml(xml, back, in, error));
    // A picture that could not be read is reported as skipped; its
    // question is written without it.
    ExchangeReport written = out;
    written.skipped.clear();
    for (const std::string& note : out.skipped)
        (note.find(": the picture ") != std::string::npos ? written.converted : written.skipped).push_back(note);
    CheckReadBack(category, written, in, back);
    return 0;
}
