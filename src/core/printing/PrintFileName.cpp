#include "core/printing/PrintFileName.h"

#include <cctype>

#include "core/pagesetup/PageSetup.h"

namespace {

bool IsBatchTestName(const std::string& name)
{
    if (name.size() != 6) return false;
    for (size_t i = 0; i < 4; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "TEMP"[i]) return false;
    return std::isdigit(static_cast<unsigned char>(name[4])) && std::isdigit(static_cast<unsigned char>(name[5]));
}

} // namespace

std::string PrintFileName(const std::string& testName, int outputType)
{
    std::string name = IsBatchTestName(testName) ? "TEMP" + testName.substr(4) : testName;
    if (outputType == kOutputAnswerKey) name += "-key";
    if (outputType == kOutputTestWithAnswers) name += "-answers";
    return name + ".pdf";
}
