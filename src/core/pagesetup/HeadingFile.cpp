/*
 * Turns a page setup into a byte string and back. Fields are told apart by their position alone,
 * so Encode and Decode must go through them in the same order, and a field put in the middle would
 * shift all that follow.
 */
#include "core/pagesetup/HeadingFile.h"
#include "core/common/CQdArchive.h"

namespace {

// Goes through ToBytes instead of writing the struct's memory, so the machine's padding and byte
// order do not reach the file.
void WriteFont(CQdArchive& ar, const QdLogFont& f)
{
    unsigned char b[QdLogFont::kSize];
    f.ToBytes(b);
    ar.Write(b, sizeof b);
}

// A font cut short by the end of the file is not applied at all.
void ReadFont(CQdArchive& ar, QdLogFont& f)
{
    unsigned char b[QdLogFont::kSize];
    if (ar.Read(b, sizeof b) == sizeof b) f = QdLogFont::FromBytes(b);
}

} // namespace

namespace HeadingFile {

std::string Encode(const PageSetup& ps)
{
    CQdArchive ar;
    for (const auto& s : ps.m_strInstr) ar.WriteString(s);
    ar.WriteString(ps.m_strTeacher);
    ar.WriteString(ps.m_strClass);
    ar.WriteInt16(ps.m_nMargin);
    ar.WriteInt16(ps.m_nEssaySpace);
    ar.WriteInt16(ps.m_nIdentSpace);
    WriteFont(ar, ps.m_lfNormal);
    ar.WriteInt16(ps.m_bSectionTitles);
    ar.WriteInt16(ps.m_bStdHeading);
    ar.WriteInt16(ps.m_nOutputType);
    WriteFont(ar, ps.m_lfInstr);
    ar.WriteInt16(ps.m_bOneAnswerPerLine);
    for (const auto& s : ps.m_strStdHeading) ar.WriteString(s);
    ar.WriteInt16(ps.m_bNumberConsecutively);
    return ar.Data();
}

bool Decode(const std::string& bytes, PageSetup& ps)
{
    CQdArchive ar(bytes);
    PageSetup rec = ps;
    for (auto& s : rec.m_strInstr)
        if (!ar.ReadString(s)) return false;
    if (!ar.ReadString(rec.m_strTeacher) || !ar.ReadString(rec.m_strClass)) return false;

    // From here to the tail the results are ignored, because a file may end anywhere after the
    // strings and still decode.
    ar.ReadInt16(rec.m_nMargin);
    ar.ReadInt16(rec.m_nEssaySpace);
    ar.ReadInt16(rec.m_nIdentSpace);
    ReadFont(ar, rec.m_lfNormal);
    ar.ReadInt16(rec.m_bSectionTitles);
    ar.ReadInt16(rec.m_bStdHeading);
    ar.ReadInt16(rec.m_nOutputType);
    ReadFont(ar, rec.m_lfInstr);
    ar.ReadInt16(rec.m_bOneAnswerPerLine);

    // Read aside first, because the tail counts as a whole: a file ending after two headings gets
    // all the default headings, not a mix of its own and the defaults.
    std::array<std::string, 3> headings;
    int16_t consecutive = 0;
    if (ar.ReadString(headings[0]) && ar.ReadString(headings[1]) && ar.ReadString(headings[2]) &&
        ar.ReadInt16(consecutive)) {
        rec.m_strStdHeading = headings;
        rec.m_bNumberConsecutively = consecutive;
    } else {
        rec.ApplyTailDefaults();
    }
    if (rec.m_bOneAnswerPerLine != 0 && rec.m_bOneAnswerPerLine != 1) rec.m_bOneAnswerPerLine = 0;
    ps = rec;
    return true;
}

} // namespace HeadingFile
