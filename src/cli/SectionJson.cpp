/*
 * Writes a section's questions as a JSON array, reading them from the section file through the
 * document class for its type. WriteSectionQuestions walks the questions and WriteQuestion picks
 * the keys that suit the type, with text converted from Windows-1252 to UTF-8.
 */
#include "SectionJson.h"

#include "JsonWriter.h"
#include "core/common/Cp1252.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/sections/SectionTypes.h"

namespace {

void Text(CJsonWriter& w, const char* key, const std::string& bytes)
{
    w.Key(key);
    w.String(Cp1252::ToUtf8(bytes));
}

void Choices(CJsonWriter& w, const CQdQuestion& q)
{
    w.Key("choices");
    w.BeginArray();
    // Five entries are written whatever the question holds, so an index in the array matches the
    // choice's position.
    for (int i = 0; i < 5; ++i) w.String(Cp1252::ToUtf8(q.GetChoice(i)));
    w.EndArray();
    w.Key("correct");
    w.Number(q.GetNumber());
}

// The same accessors serve different types: GetNumber is the correct choice for Multiple Choice
// but the seed for Matching, and GetAnswerText is the right-hand column there.
void WriteQuestion(CJsonWriter& w, int type, const CQdQuestion& q)
{
    w.BeginObject();
    switch (type) {
    case kEssay:
    case kIdentification:
        Text(w, "question", q.GetQuestionText());
        Text(w, "answer", q.GetAnswerText());
        break;
    case kMultipleChoice:
        Text(w, "question", q.GetQuestionText());
        Choices(w, q);
        break;
    case kMatching:
        Text(w, "left", q.GetQuestionText());
        Text(w, "right", q.GetAnswerText());
        w.Key("seed");
        w.Number(q.GetNumber());
        break;
    case kTrueFalse:
        Text(w, "statement", q.GetQuestionText());
        w.Key("answer");
        w.String(q.IsTrue() ? "T" : "F");
        break;
    case kGroupAnswer:
        Text(w, "question", q.GetQuestionText());
        Choices(w, q);
        w.Key("header");
        w.Bool(q.IsAnswerGroup());
        break;
    }
    w.EndObject();
}

} // namespace

bool WriteSectionQuestions(CJsonWriter& w, const std::string& sectionPath, int type, int count)
{
    w.BeginArray();
    auto doc = CreateSectionDoc(static_cast<SectionType>(type), sectionPath);
    const bool ok = doc && doc->ReadSectionFile(count);
    if (ok) {
        CQuestionPos pos = doc->GetFirstQuestionPosition();
        while (pos) WriteQuestion(w, type, *doc->GetNextQuestion(pos));
    }
    // The array is closed on failure too, so the caller's JSON stays well formed with an empty
    // list.
    w.EndArray();
    return ok;
}
