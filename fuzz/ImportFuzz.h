#pragma once
// The check the importing fuzz targets share: what a reader gives, mapped
// to section records, is within the section file's limits and reads back
// from the written section file as the same records.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/QuestionImport.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/QuestionMarkup.h"
#include "core/sections/SectionDocFactory.h"

inline bool FitsOneLine(const std::string& text)
{
    return text.size() <= kMaxTextLength && text.find_first_of("\r\n") == std::string::npos;
}

inline void CheckImported(const std::vector<ExchangeCategory>& categories, ExchangeReport& report)
{
    for (const ImportedSection& s : MapImportedQuestions(categories, report)) {
        auto doc = CreateSectionDoc(s.nType);
        for (const QuestionFields& f : s.records) {
            FUZZ_CHECK(FitsOneLine(f.strQuestion) && FitsOneLine(f.strAnswer));
            for (const std::string& c : f.strChoices) FUZZ_CHECK(FitsOneLine(c));
            // Imported text is text: no picture reference comes in.
            FUZZ_CHECK(!HasPictureReference(f.strQuestion));
            doc->AppendQuestion(f);
        }
        const int count = doc->GetQuestionCount();
        FUZZ_CHECK(count == static_cast<int>(s.records.size()));
        auto again = CreateSectionDoc(s.nType);
        again->AppendFromSectionFile(doc->FormatSectionFile(), count);
        FUZZ_CHECK(again->GetQuestionCount() == count);
        FUZZ_CHECK(again->FormatSectionFile() == doc->FormatSectionFile());
        CQuestionPos pos = again->GetFirstQuestionPosition();
        for (const QuestionFields& f : s.records) {
            const QuestionFields back = again->CopyQuestionFields(again->GetNextQuestion(pos));
            // True/False keeps its answer as the letter the file holds.
            const bool sameAnswer = s.nType == kTrueFalse ? (back.strAnswer == "T") == (f.strAnswer == "1")
                                                          : back.strAnswer == f.strAnswer;
            if (back.strQuestion != f.strQuestion || !sameAnswer)
                std::fprintf(stderr, "type %d: [%s] [%s] came back as [%s] [%s]\n", static_cast<int>(s.nType),
                             f.strQuestion.c_str(), f.strAnswer.c_str(), back.strQuestion.c_str(), back.strAnswer.c_str());
            FUZZ_CHECK(back.strQuestion == f.strQuestion && sameAnswer);
            if (s.nType == kMultipleChoice) FUZZ_CHECK(back.strChoices == f.strChoices && back.nNumber == f.nNumber);
        }
    }
}

// Reads `bytes` with `read` and checks what it gives.
template <typename Reader>
void FuzzReader(const uint8_t* data, size_t size, Reader read)
{
    InstallSilentPrompter();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<ExchangeCategory> categories;
    ExchangeReport report;
    std::string error;
    if (read(bytes, categories, report, error)) CheckImported(categories, report);
}
