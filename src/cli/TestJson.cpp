/*
 * Builds the JSON text of a whole test: title, page setup, then its sections with their questions.
 * The helpers write values into one shared CJsonWriter, each filling in the value for a key its
 * caller has just written. Section questions come from separate files through
 * WriteSectionQuestions, and a file that cannot be read clears `ok` without stopping the rest.
 */
#include "TestJson.h"

#include "JsonWriter.h"
#include "SectionJson.h"
#include "core/common/Cp1252.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

void WriteFont(CJsonWriter& w, const QdLogFont& f)
{
    w.BeginObject();
    w.Key("faceName"); w.String(Cp1252::ToUtf8(f.FaceName()));
    w.Key("height"); w.Number(f.lfHeight);
    w.Key("width"); w.Number(f.lfWidth);
    w.Key("escapement"); w.Number(f.lfEscapement);
    w.Key("orientation"); w.Number(f.lfOrientation);
    w.Key("weight"); w.Number(f.lfWeight);
    // The style fields are written as the numbers the font record holds, not as JSON booleans.
    w.Key("italic"); w.Number(f.lfItalic);
    w.Key("underline"); w.Number(f.lfUnderline);
    w.Key("strikeOut"); w.Number(f.lfStrikeOut);
    w.Key("charSet"); w.Number(f.lfCharSet);
    w.Key("outPrecision"); w.Number(f.lfOutPrecision);
    w.Key("clipPrecision"); w.Number(f.lfClipPrecision);
    w.Key("quality"); w.Number(f.lfQuality);
    w.Key("pitchAndFamily"); w.Number(f.lfPitchAndFamily);
    w.EndObject();
}

// `end` is one past the last string, so equal pointers give an empty array.
void WriteStrings(CJsonWriter& w, const std::string* begin, const std::string* end)
{
    w.BeginArray();
    for (auto* s = begin; s != end; ++s) w.String(Cp1252::ToUtf8(*s));
    w.EndArray();
}

void WritePageSetup(CJsonWriter& w, const PageSetup& ps)
{
    w.BeginObject();
    // The pointer arithmetic needs at least six instruction strings here, and at least three
    // standard headings further down.
    w.Key("instructions"); WriteStrings(w, ps.m_strInstr.data(), ps.m_strInstr.data() + 6);
    w.Key("teacher"); w.String(Cp1252::ToUtf8(ps.m_strTeacher));
    w.Key("class"); w.String(Cp1252::ToUtf8(ps.m_strClass));
    // Key names come from the kPageSetupNumbers table, with the loop index serving as the number's
    // id. The table's order must therefore match PageSetupNumberId, or values would appear under
    // the wrong names.
    for (int id = 0; id < kPageSetupNumberCount; ++id) {
        w.Key(kPageSetupNumbers[size_t(id)].szName);
        w.Number(ps.Number(PageSetupNumberId(id)));
    }
    w.Key("oneAnswerPerLine"); w.Number(ps.m_bOneAnswerPerLine);
    w.Key("sectionTitles"); w.Number(ps.m_bSectionTitles);
    w.Key("stdHeading"); w.Number(ps.m_bStdHeading);
    w.Key("outputType"); w.Number(ps.m_nOutputType);
    w.Key("numberConsecutively"); w.Number(ps.m_bNumberConsecutively);
    w.Key("stdHeadings"); WriteStrings(w, ps.m_strStdHeading.data(), ps.m_strStdHeading.data() + 3);
    w.Key("normalFont"); WriteFont(w, ps.m_lfNormal);
    w.Key("instrFont"); WriteFont(w, ps.m_lfInstr);
    w.EndObject();
}

} // namespace

std::string TestToJson(const CQdIdxDoc& doc, bool& ok)
{
    ok = true;
    CJsonWriter w;
    w.BeginObject();
    w.Key("title"); w.String(Cp1252::ToUtf8(doc.GetTestTitle()));
    w.Key("pageSetup"); WritePageSetup(w, doc.PageSetupRecord());
    w.Key("sections");
    w.BeginArray();
    for (int i = 0; i < doc.GetSectionCount(); ++i) {
        const CQdSection& s = *doc.GetSection(i);
        w.BeginObject();
        w.Key("type"); w.Number(s.GetType());
        w.Key("typeName"); w.String(SectionTypeName(s.GetType()));
        w.Key("title"); w.String(Cp1252::ToUtf8(s.GetTitle()));
        w.Key("count"); w.Number(s.GetCount());
        w.Key("ext"); w.String(Cp1252::ToUtf8(s.GetExt()));
        w.Key("line"); w.String(Cp1252::ToUtf8(FormatSectionLine(s)));
        w.Key("questions");
        // A section's file is the test's base path with the section's extension appended. `ok` is
        // only ever cleared in the loop, so a later good section cannot hide an earlier failure.
        if (!WriteSectionQuestions(w, doc.GetBasePath() + s.GetExt(), s.GetType(), s.GetCount())) ok = false;
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return w.Text();
}
