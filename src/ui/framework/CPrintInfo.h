#pragma once
#include <string>

class QPrinter;

// What a print job tells the view it prints, and what the view tells back:
// the framework's print information.
struct CPrintInfo {
    QPrinter* m_pPrinter = nullptr;
    bool m_bPreview = false;  // drawn for the print preview window
    bool m_bDirect = false;   // no print dialog (batch printing)
    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF;  // set by the view once it knows
    int m_nFromPage = 1;      // the range the user chose
    int m_nToPage = 0xFFFF;
    int m_nCurPage = 1;
    bool m_bContinuePrinting = true;
    // Where a job without the dialog goes on a machine without a printer
    // (a PDF file); empty: nowhere.
    std::string m_strPdfPath;
    // Test, Answer key or Test with answers for this print; -1 until the
    // view gives its test's own.
    int m_nOutputType = -1;

    void SetMaxPage(int page) { m_nMaxPage = page; }
};
