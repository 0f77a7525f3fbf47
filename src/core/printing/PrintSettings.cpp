#include "core/printing/PrintSettings.h"

#include <algorithm>

PrintSettings PrintSettings::FromPageSetup(const PageSetup& ps)
{
    PrintSettings s;
    // An output type the program never stores prints as a Test, not as a
    // mixture of the three.
    const int type = ps.m_nOutputType;
    s.nOutputType = type == kOutputAnswerKey || type == kOutputTestWithAnswers ? type : int(kOutputTest);
    s.bSectionTitles = ps.m_bSectionTitles != 0;
    s.bStdHeading = ps.m_bStdHeading != 0;
    s.strTitle = ps.m_strTitle.substr(0, 50);
    s.strTeacher = ps.m_strTeacher.substr(0, 50);
    s.strClass = ps.m_strClass.substr(0, 50);
    // A damaged heading file may hold negative numbers; they would put text
    // left of the page or lines back over earlier ones.
    s.nMargin = std::max<int>(0, ps.m_nMargin);
    s.nEssaySpace = std::max<int>(0, ps.m_nEssaySpace);
    s.nIdentSpace = std::max<int>(0, ps.m_nIdentSpace);
    s.bOneAnswerPerLine = ps.m_bOneAnswerPerLine != 0;
    for (size_t i = 0; i < s.strStdHeading.size(); ++i) s.strStdHeading[i] = ps.m_strStdHeading[i].substr(0, 40);
    s.bNumberConsecutively = ps.m_bNumberConsecutively != 0;
    return s;
}
