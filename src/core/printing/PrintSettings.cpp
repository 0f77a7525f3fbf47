#include "core/printing/PrintSettings.h"

#include <algorithm>

namespace {
// A damaged heading file may hold numbers below their range; they would put
// text left of the page or lines back over earlier ones.
int AtLeastLowest(const PageSetup& ps, PageSetupNumberId id)
{
    return std::max(kPageSetupNumbers[id].nMin, int(ps.Number(id)));
}
} // namespace

PrintSettings PrintSettings::FromPageSetup(const PageSetup& ps)
{
    PrintSettings s;
    // An output type the program never stores prints as a Test, not as a
    // mixture of the three.
    const int type = ps.m_nOutputType;
    s.nOutputType = type == kOutputAnswerKey || type == kOutputTestWithAnswers ? type : int(kOutputTest);
    s.bSectionTitles = ps.m_bSectionTitles != 0;
    s.bStdHeading = ps.m_bStdHeading != 0;
    s.strTitle = ps.m_strTitle.substr(0, kHeadingChars);
    s.strTeacher = ps.m_strTeacher.substr(0, kHeadingChars);
    s.strClass = ps.m_strClass.substr(0, kHeadingChars);
    s.nMargin = AtLeastLowest(ps, kPageMargin);
    s.nEssaySpace = AtLeastLowest(ps, kEssaySpace);
    s.nIdentSpace = AtLeastLowest(ps, kIdentSpace);
    s.bOneAnswerPerLine = ps.m_bOneAnswerPerLine != 0;
    for (size_t i = 0; i < s.strStdHeading.size(); ++i) s.strStdHeading[i] = ps.m_strStdHeading[i].substr(0, kStdHeadingChars);
    s.bNumberConsecutively = ps.m_bNumberConsecutively != 0;
    return s;
}
