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
    std::string strTitle;   // at most 50 characters each
    std::string strTeacher;
    std::string strClass;
    int nMargin = 5;
    int nEssaySpace = 15;
    int nIdentSpace = 3;
    bool bOneAnswerPerLine = false;
    std::array<std::string, 3> strStdHeading; // at most 40 characters each
    bool bNumberConsecutively = false;

    static PrintSettings FromPageSetup(const PageSetup& ps);
};
