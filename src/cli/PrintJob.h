#pragma once
#include <string>

#include "core/printing/CPrintLayout.h"
#include "core/printing/CTextPrintDevice.h"
#include "core/testindex/CQdIdxDoc.h"

// The options shared by `layout` and `print`, and the layout run on the
// text printer that both start from.
struct PrintJobOptions {
    std::string strTest;
    std::string strOutput;   // print only
    int nOutputType = -1;    // -1: as the page setup says
    int nColumns = 85;
    int nLines = 66;
    std::string strFontFace; // stands in for a normal font not selected
    double dFontSize = 0;
    std::string strPaper;    // PDF output: letter, a4, or "" for the locale's
    bool bKeyLabel = true;   // --no-key-label: the old key page exactly
    bool bStrict = false;    // print only: warnings make the run fail

    // Reads ARGS after the command name. False with `error` set on bad use.
    bool Parse(int argc, char* argv[], bool allowOutput, std::string& error);
    // Opens the test and applies --type and --font to it (in memory only).
    bool OpenTest(CQdIdxDoc& doc) const;
    // The job's choices the heading file does not keep.
    PrintJobChoices Choices() const;
};

class CPrintJob {
public:
    explicit CPrintJob(const PrintJobOptions& options)
        : m_options(options), m_device(options.nColumns, options.nLines), m_layout(m_device)
    {
    }
    // Opens the test and lays it out. False when there is nothing to show:
    // the test did not open or its normal font is not selected (reported).
    bool Run();
    PrintTestResult Result() const { return m_result; }
    CPrintLayout& Layout() { return m_layout; }
    CTextPrintDevice& Device() { return m_device; }

private:
    PrintJobOptions m_options;
    CQdIdxDoc m_doc;
    CTextPrintDevice m_device;
    CPrintLayout m_layout;
    PrintTestResult m_result = PrintTestResult::kFailed;
};
