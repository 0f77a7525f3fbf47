#include "SectionJson.h"
#include "JsonWriter.h"

// Questions are filled in once the section documents exist.
bool WriteSectionQuestions(CJsonWriter& w, const std::string&, int, int)
{
    w.BeginArray();
    w.EndArray();
    return true;
}
