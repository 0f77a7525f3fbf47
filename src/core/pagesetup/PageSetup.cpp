/*
 * Supplies the sets of defaults for a page setup and the byte form of its fonts. The sets share
 * one routine for numbers, flags and headings; they differ in the instructions, the column of
 * numbers they take and what they clear. Font fields have fixed places in the bytes, and two fonts
 * are equal when those bytes are. The new-test fonts are a step of their own, to be taken after
 * the defaults that empty the face names.
 */
#include "core/pagesetup/PageSetup.h"
#include <cstring>

// Runs in step with m_strInstr, entry i going to instruction i, so the order here and in the list
// below must not change.
const char* const kNewTestInstructions[6] = {
    "ESSAY -- Write your answer(s) to the following question(s) in the space provided.",
    "MULTIPLE CHOICE -- Write the letter of your choice on the blank line.",
    "MATCHING -- Select the letter from the right column that best matches the number in the left column.",
    "TRUE/FALSE -- Indicate whether each statement is True or False.",
    "IDENTIFICATION -- Write a brief answer to the following questions(s) in the space provided.",
    "GROUP ANSWER -- Write the letter of your choice from the answers above the question.",
};

// The last three entries are the pointers of the list above, so a text changed there changes here
// too.
const char* const kMissingFileInstructions[6] = {
    "ESSAY -- Write your answer(s) to the following questions(s) in the space provided.",
    "MULTIPLE CHOICE -- Write the letter of your choice in the blank.",
    "MATCHING -- Select the letter in the right column that best matches the number in the left column.",
    kNewTestInstructions[3],
    kNewTestInstructions[4],
    kNewTestInstructions[5],
};

namespace {
// Low byte first, whatever the machine's own order: -50 is 0xFFCE and is stored as CE, FF. The
// unsigned copy keeps the shift free of the sign.
void PutInt16(unsigned char* p, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    p[0] = static_cast<unsigned char>(u & 0xFF);
    p[1] = static_cast<unsigned char>(u >> 8);
}
// The reverse of PutInt16: CE, FF joins to 0xFFCE, which is -50 again.
int16_t GetInt16(const unsigned char* p)
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
} // namespace

// Five 16-bit numbers take bytes 0 to 9, eight single bytes 10 to 17 and the face name 18 to 49.
// FromBytes must use the same places.
void QdLogFont::ToBytes(unsigned char out[kSize]) const
{
    PutInt16(out + 0, lfHeight);
    PutInt16(out + 2, lfWidth);
    PutInt16(out + 4, lfEscapement);
    PutInt16(out + 6, lfOrientation);
    PutInt16(out + 8, lfWeight);
    out[10] = lfItalic;
    out[11] = lfUnderline;
    out[12] = lfStrikeOut;
    out[13] = lfCharSet;
    out[14] = lfOutPrecision;
    out[15] = lfClipPrecision;
    out[16] = lfQuality;
    out[17] = lfPitchAndFamily;
    std::memcpy(out + 18, lfFaceName.data(), 32);
}

QdLogFont QdLogFont::FromBytes(const unsigned char in[kSize])
{
    QdLogFont f;
    f.lfHeight = GetInt16(in + 0);
    f.lfWidth = GetInt16(in + 2);
    f.lfEscapement = GetInt16(in + 4);
    f.lfOrientation = GetInt16(in + 6);
    f.lfWeight = GetInt16(in + 8);
    f.lfItalic = in[10];
    f.lfUnderline = in[11];
    f.lfStrikeOut = in[12];
    f.lfCharSet = in[13];
    f.lfOutPrecision = in[14];
    f.lfClipPrecision = in[15];
    f.lfQuality = in[16];
    f.lfPitchAndFamily = in[17];
    std::memcpy(f.lfFaceName.data(), in + 18, 32);
    return f;
}

std::string QdLogFont::FaceName() const
{
    // strnlen stops at the end of the array, so a name read from a file that fills it without a
    // closing null is not read past.
    return std::string(lfFaceName.data(), strnlen(lfFaceName.data(), lfFaceName.size()));
}

void QdLogFont::SetFaceName(const std::string& name)
{
    // Clearing first matters to operator==, which compares the whole array: the tail of a longer
    // old name would make equal names differ. At most 31 bytes are copied, which leaves the last
    // one null.
    lfFaceName.fill('\0');
    std::memcpy(lfFaceName.data(), name.data(), name.size() < 31 ? name.size() : 31);
}

bool QdLogFont::operator==(const QdLogFont& o) const
{
    unsigned char a[kSize], b[kSize];
    ToBytes(a);
    o.ToBytes(b);
    return std::memcmp(a, b, kSize) == 0;
}

namespace {
// Indexed by PageSetupNumberId, so the order here must follow that of its values.
constexpr int16_t PageSetup::*kNumberMembers[kPageSetupNumberCount] = {
    &PageSetup::m_nMargin, &PageSetup::m_nEssaySpace, &PageSetup::m_nIdentSpace};

void SetStandardHeadings(PageSetup& ps)
{
    for (size_t i = 0; i < ps.m_strStdHeading.size(); ++i) ps.m_strStdHeading[i] = kStandardHeadings[i];
}

// The numbers (their new-test or Default-button values), flags and standard
// headings every set of defaults shares.
void ApplyLayoutDefaults(PageSetup& ps, int16_t PageSetupNumber::*value)
{
    // value is a pointer to a member and picks the column of kPageSetupNumbers to read, so one
    // loop serves both the new-test and the Default-button values.
    ps.m_bSectionTitles = 1;
    ps.m_bStdHeading = 1;
    for (int id = 0; id < kPageSetupNumberCount; ++id)
        ps.Number(PageSetupNumberId(id)) = kPageSetupNumbers[size_t(id)].*value;
    ps.m_nOutputType = kOutputTest;
    ps.m_bOneAnswerPerLine = 0;
    ps.m_bNumberConsecutively = 0;
    SetStandardHeadings(ps);
}

void ApplyCommonDefaults(PageSetup& ps)
{
    ApplyLayoutDefaults(ps, &PageSetupNumber::nNewTest);
    // Emptying the face name is what makes a font "not selected"; the
    // other fields are kept as held.
    ps.m_lfNormal.lfFaceName.fill('\0');
    ps.m_lfInstr.lfFaceName.fill('\0');
}
} // namespace

int16_t& PageSetup::Number(PageSetupNumberId id) { return this->*kNumberMembers[id]; }

int16_t PageSetup::Number(PageSetupNumberId id) const { return this->*kNumberMembers[id]; }

// Copies everything and then puts back the instructions and fonts. A field added to PageSetup is
// therefore taken from the dialog unless it is restored here as well.
void PageSetup::TakeDialogFields(const PageSetup& from)
{
    const PageSetup kept = *this;
    *this = from;
    m_strInstr = kept.m_strInstr;
    m_lfNormal = kept.m_lfNormal;
    m_lfInstr = kept.m_lfInstr;
}

void PageSetup::ApplyNewTestDefaults()
{
    for (int i = 0; i < 6; ++i) m_strInstr[i] = kNewTestInstructions[i];
    ApplyCommonDefaults(*this);
}

namespace {
// A LOGFONT of `points` at the printer's 300 units per inch.
QdLogFont PrinterFont(const char* face, int points, int weight, uint8_t pitchAndFamily)
{
    QdLogFont font;
    // Negative, which in a LOGFONT asks for the height of the characters and not of the cell.
    // Adding 36, half of 72, rounds to the nearest unit: 12 points give 3636 / 72 = 50, and 10
    // points give 3036 / 72 = 42 where the exact height is 41.67.
    font.lfHeight = static_cast<int16_t>(-((points * 300 + 36) / 72));
    font.lfWeight = static_cast<int16_t>(weight);
    font.lfPitchAndFamily = pitchAndFamily;
    font.SetFaceName(face);
    return font;
}
} // namespace

// Call after ApplyNewTestDefaults, not before: that one empties both face names and would leave
// these fonts not selected.
void PageSetup::ApplyNewTestFonts()
{
    m_lfNormal = PrinterFont("Times New Roman", 12, 400, 0x12);
    m_lfInstr = PrinterFont("Arial", 10, 700, 0x22);
}

void PageSetup::ApplyMissingFileDefaults()
{
    for (int i = 0; i < 6; ++i) m_strInstr[i] = kMissingFileInstructions[i];
    ApplyCommonDefaults(*this);
}

// Covers just the fields at the end of a heading file, so Decode can call it without losing what
// it has already read.
void PageSetup::ApplyTailDefaults()
{
    SetStandardHeadings(*this);
    m_bNumberConsecutively = 0;
}

// Leaves the instructions and both fonts as they are, unlike the other two full sets, but clears
// the teacher and the class, which those keep.
void PageSetup::ApplyDefaultButton()
{
    ApplyLayoutDefaults(*this, &PageSetupNumber::nDefaultButton);
    m_strTeacher.clear();
    m_strClass.clear();
}
