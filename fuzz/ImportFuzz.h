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
        // Compared as the documents give them (a True/False answer as T or F).
        CQuestionPos pos = again->GetFirstQuestionPosition();
        CQuestionPos was = doc->GetFirstQuestionPosition();
        for (size_t k = 0; k < s.records.size(); ++k) {
            const QuestionFields f = doc->CopyQuestionFields(doc->GetNextQuestion(was));
            const QuestionFields back = again->CopyQuestionFields(again->GetNextQuestion(pos));
            FUZZ_CHECK(back.strQuestion == f.strQuestion && back.strAnswer == f.strAnswer);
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
