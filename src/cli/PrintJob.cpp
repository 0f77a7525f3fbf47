/*
 * Turns command arguments into print options, applies them to an opened test and runs the
 * text-printer layout. Parse fills the options, OpenTest loads the document and overrides its
 * output type and font, and CPrintJob::Run then passes document and choices to the layout.
 */
#include "PrintJob.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CliParser.h"

bool PrintJobOptions::Parse(int argc, char* argv[], bool allowOutput, std::string& error)
{
    // `target` refers to the option member itself, so the returned lambda stays usable after
    // `count` has returned.
    const auto count = [](int max, int& target) {
        return [max, &target](const std::string& value) { return ParseInt(value, 1, max, target); };
    };
    CCliParser parser;
    parser.Positional(strTest)
        .Value(
            "--type",
            [this](const std::string& v) {
                nOutputType = v == "test"      ? kOutputTest
                              : v == "key"     ? kOutputAnswerKey
                              : v == "answers" ? kOutputTestWithAnswers
                                               : -1;
                return nOutputType >= 0;
            },
            "--type takes test, key or answers")
        .Value("--columns", count(1000, nColumns), "--columns takes a number from 1 to 1000")
        .Value("--lines", count(600, nLines), "--lines takes a number from 1 to 600")
        .Value(
            "--font",
            [this](const std::string& v) {
                // The size follows the last blank, so face names may contain blanks: "Courier New
                // 10" gives the face "Courier New" and 10. Without a blank the size is empty and
                // the value is refused, as is "Courier 10pt", where strtod stops before the end.
                const auto blank = v.rfind(' ');
                char* end = nullptr;
                const char* size = blank == std::string::npos ? "" : v.c_str() + blank + 1;
                dFontSize = std::strtod(size, &end);
                strFontFace = blank == std::string::npos ? std::string() : v.substr(0, blank);
                return !strFontFace.empty() && end != size && *end == '\0' && dFontSize > 0 && dFontSize <= 500;
            },
            "--font takes \"FACE SIZE\", for example \"Courier New 10\"")
        .Flag("--no-key-label", bKeyLabel, false);
    if (allowOutput) {
        parser
            .Choice("--paper", strPaper, {"letter", "a4"}, "--paper takes letter or a4")
            .Flag("--strict", bStrict)
            .Text("--output", strOutput);
    }
    if (!parser.Parse(argc, argv, error)) return false;
    if (strTest.empty()) error = "no test given";
    else if (allowOutput && strOutput.empty()) error = "--output FILE is required";
    // Expects `error` to be empty on entry; leftover text would make a good command line fail.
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
        // Points become units of 1/300 inch: 10 points give 41.67, rounded to 42 and stored as
        // -42. By the Windows font convention, a negative height means character height rather
        // than cell height.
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
    // The choices must be set before print_test, which lays out the pages. A kFailed result still
    // returns true, so callers check Result() themselves.
    m_layout.SetChoices(m_options.Choices());
    m_result = m_layout.print_test(m_doc);
    // A refusal has no page to show.
    return m_result != PrintTestResult::kNoFont;
}
