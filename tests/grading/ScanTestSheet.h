#pragma once
// A test on disk whose answer sheet the reading tests fill in and scan:
// every kind of question, and a long Multiple Choice section so that one
// page holds many rows.
#include <memory>
#include <string>

#include "FakeScan.h"
#include "SheetTestFiles.h"
#include "TestSupport.h"
#include "core/grading/PageReading.h"

class CScanTestSheet : public ISheetLookup {
public:
    CScanTestSheet()
    {
        CSheetTestFiles files(m_dir.Dir());
        std::vector<QuestionFields> many;
        for (int i = 0; i < 24; ++i)
            many.push_back(QuestionFields::Choices("Q" + std::to_string(i), {"a", "b", "c", "d", "e"}, i % 5));
        m_bMade = files.AddEveryType() && files.AddSection(kMultipleChoice, many, "Many") && files.Save();
        m_job = std::make_unique<SheetPrintJob>(
            SheetPrintJob::Make(files.Doc(), SheetOptions{}, CSheetPainter::PaperPoints(QPageSize::Letter)));
    }
    bool Made() const { return m_bMade; }
    const SheetPrintJob& Job() const { return *m_job; }
    const SheetPage& Page() const { return m_job->layout.Pages().front(); }
    std::string Path(const std::string& name) const { return m_dir / name; }

    const CSheetLayout* Find(const SheetQrFields& qr) const override
    {
        const bool ours = qr.strTest == m_job->content.strTestId && qr.nVersion == m_job->content.nVersion;
        return ours ? &m_job->layout : nullptr;
    }

private:
    CTempDir m_dir;
    bool m_bMade = false;
    std::unique_ptr<SheetPrintJob> m_job;
};
