#include "PrintJob.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool ParseCount(const char* text, int max, int& value)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < 1 || n > max) return false;
    value = static_cast<int>(n);
    return true;
}

} // namespace

bool PrintJobOptions::Parse(int argc, char* argv[], bool allowOutput, std::string& error)
{
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--type" && hasValue) {
            const std::string v = argv[++i];
            nOutputType = v == "test" ? kOutputTest : v == "key" ? kOutputAnswerKey : v == "answers" ? kOutputTestWithAnswers : -1;
            if (nOutputType < 0) {
                error = "--type takes test, key or answers";
                return false;
            }
        } else if (arg == "--columns" && hasValue) {
            if (!ParseCount(argv[++i], 1000, nColumns)) {
                error = "--columns takes a number from 1 to 1000";
                return false;
            }
        } else if (arg == "--lines" && hasValue) {
            if (!ParseCount(argv[++i], 600, nLines)) {
                error = "--lines takes a number from 1 to 600";
                return false;
            }
        } else if (arg == "--font" && hasValue) {
            const std::string v = argv[++i];
            const auto blank = v.rfind(' ');
            char* end = nullptr;
            const char* size = blank == std::string::npos ? "" : v.c_str() + blank + 1;
            dFontSize = std::strtod(size, &end);
            strFontFace = blank == std::string::npos ? std::string() : v.substr(0, blank);
            if (strFontFace.empty() || end == size || *end != '\0' || !(dFontSize > 0 && dFontSize <= 500)) {
                error = "--font takes \"FACE SIZE\", for example \"Courier New 10\"";
                return false;
            }
        } else if (arg == "--paper" && hasValue && allowOutput) {
            strPaper = argv[++i];
            if (strPaper != "letter" && strPaper != "a4") {
                error = "--paper takes letter or a4";
                return false;
            }
        } else if (arg == "--no-key-label") {
            bKeyLabel = false;
        } else if (arg == "--strict" && allowOutput) {
            bStrict = true;
        } else if (arg == "--output" && hasValue && allowOutput) {
            strOutput = argv[++i];
        } else if (strTest.empty() && arg.compare(0, 2, "--") != 0) {
            strTest = arg;
        } else {
            error = "unexpected argument: " + arg;
            return false;
        }
    }
    if (strTest.empty()) error = "no test given";
    else if (allowOutput && strOutput.empty()) error = "--output FILE is required";
    return error.empty();
}

bool PrintJobOptions::OpenTest(CQdIdxDoc& doc) const
{
    if (!doc.OnOpenDocument(strTest)) return false;
    if (nOutputType >= 0) {
        PageSetup ps = doc.GetPageSetup();
        ps.m_nOutputType = static_cast<int16_t>(nOutputType);
        doc.SetPageSetup(ps);
    }
    if (!doc.GetNormalFont().IsSelected() && !strFontFace.empty()) {
        QdLogFont font;
        font.SetFaceName(strFontFace);
        font.lfHeight = static_cast<int16_t>(-std::lround(dFontSize * 300.0 / 72.0));
        font.lfWeight = 400;
        doc.SetNormalFont(font);
    }
    return true;
}

PrintJobChoices PrintJobOptions::Choices() const
{
    PrintJobChoices choices;
    choices.bKeyLabel = bKeyLabel;
    return choices;
}

bool CPrintJob::Run()
{
    if (!m_options.OpenTest(m_doc)) return false;
    m_layout.SetChoices(m_options.Choices());
    m_nResult = m_layout.print_test(m_doc);
    // The layout has refused with its message; there is no page to show.
    return m_doc.GetNormalFont().IsSelected();
}
