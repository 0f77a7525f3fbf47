#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/pagesetup/PageSetupFields.h"

// The 16-bit Windows LOGFONT, kept field for field so that the 50 bytes in
// a heading file come back exactly as they were read.
struct QdLogFont {
    int16_t lfHeight = 0;
    int16_t lfWidth = 0;
    int16_t lfEscapement = 0;
    int16_t lfOrientation = 0;
    int16_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::array<char, 32> lfFaceName{}; // NUL-terminated

    static constexpr size_t kSize = 50;
    void ToBytes(unsigned char out[kSize]) const;
    static QdLogFont FromBytes(const unsigned char in[kSize]);

    // Face name up to its first NUL.
    std::string FaceName() const;
    // Stores at most 31 bytes of `name` and a NUL; the rest is zeroed.
    void SetFaceName(const std::string& name);
    // A font without a face name counts as not selected.
    bool IsSelected() const { return lfFaceName[0] != '\0'; }
    bool operator==(const QdLogFont& o) const;
    bool operator!=(const QdLogFont& o) const { return !(*this == o); }
};

// Output types.
enum { kOutputTest = 0, kOutputAnswerKey = 1, kOutputTestWithAnswers = 2 };

// The page setup record of a test. Texts are Windows-1252 bytes.
struct PageSetup {
    std::array<std::string, 6> m_strInstr; // in section-type order
    std::string m_strTitle;                 // lives in the index file
    std::string m_strTeacher;
    std::string m_strClass;
    int16_t m_nMargin = kPageSetupNumbers[kPageMargin].nNewTest;
    int16_t m_nEssaySpace = kPageSetupNumbers[kEssaySpace].nNewTest;
    int16_t m_nIdentSpace = kPageSetupNumbers[kIdentSpace].nNewTest;
    int16_t m_bOneAnswerPerLine = 0;
    QdLogFont m_lfNormal;
    QdLogFont m_lfInstr;
    int16_t m_bSectionTitles = 1;
    int16_t m_bStdHeading = 1;
    int16_t m_nOutputType = kOutputTest;
    int16_t m_bNumberConsecutively = 0;
    std::array<std::string, 3> m_strStdHeading;

    // The numbers by their place in the field list.
    int16_t& Number(PageSetupNumberId id);
    int16_t Number(PageSetupNumberId id) const;
    // Everything the Page Setup dialog edits (all but the fonts and the
    // instructions), taken from `from`.
    void TakeDialogFields(const PageSetup& from);

    // Defaults of a brand-new test.
    void ApplyNewTestDefaults();
    // Defaults when a test's heading file is missing: the same numbers,
    // flags, fonts and standard headings, teacher and class kept, and three
    // instruction texts worded as the old program worded them then.
    void ApplyMissingFileDefaults();
    // The fonts a test made in the program (File > New, import) starts
    // with, so that it prints at once: Times New Roman 12 point for the
    // questions, Arial 10 point bold for the instructions.
    void ApplyNewTestFonts();
    // Standard headings and numbering of a heading file without its tail.
    void ApplyTailDefaults();
    // What the Page Setup dialog's Default button shows: the numbers, flags
    // and standard headings of a new test (but an essay space of 16), no
    // teacher and no class; title, fonts and instructions kept.
    void ApplyDefaultButton();
};

// The instruction texts of both default sets, in section-type order.
extern const char* const kNewTestInstructions[6];
extern const char* const kMissingFileInstructions[6];
