#pragma once
#include <array>
#include <string>

#include "core/pagesetup/PageSetup.h"

// What the layout takes from the page setup record, copied once at the
// start of a print job so that nothing changes under a running layout.
struct PrintSettings {
    int nOutputType = kOutputTest;
    bool bSectionTitles = true;
    bool bStdHeading = true;
    std::string strTitle;   // at most kHeadingChars each
    std::string strTeacher;
    std::string strClass;
    int nMargin = kPageSetupNumbers[kPageMargin].nNewTest;
    int nEssaySpace = kPageSetupNumbers[kEssaySpace].nNewTest;
    int nIdentSpace = kPageSetupNumbers[kIdentSpace].nNewTest;
    bool bOneAnswerPerLine = false;
    std::array<std::string, 3> strStdHeading; // at most kStdHeadingChars each
    bool bNumberConsecutively = false;

    static PrintSettings FromPageSetup(const PageSetup& ps);
};
