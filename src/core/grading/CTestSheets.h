#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/grading/PageReading.h"
#include "core/sheets/CSheetLayout.h"
#include "core/sheets/SheetContent.h"

// The answer sheets of the tests a class wrote, laid out again as they were
// printed: a test of its own, or every batch test (TEMPnn) of a folder. A
// page finds its sheet by the test identity and version in its QR code.
class CTestSheets : public ISheetLookup {
public:
    struct Sheet {
        std::string strPath; // the index file
        SheetContent content;
        CSheetLayout layout;
    };

    // The paper and options must be those the sheets were printed with.
    CTestSheets(double pageWidth, double pageHeight, const SheetOptions& options)
        : m_dWidth(pageWidth), m_dHeight(pageHeight), m_options(options)
    {
    }

    // A test's index file, or a folder of batch tests. False after the
    // message when nothing could be read there.
    bool Add(const std::string& path);

    const CSheetLayout* Find(const SheetQrFields& qr) const override;
    const Sheet* FindSheet(const SheetQrFields& qr) const;
    const std::vector<std::unique_ptr<Sheet>>& Sheets() const { return m_sheets; }
    const SheetOptions& Options() const { return m_options; }

private:
    bool AddTest(const std::string& indexPath);

    double m_dWidth, m_dHeight;
    SheetOptions m_options;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
};
