#include "core/grading/CTestSheets.h"

#include <sys/stat.h>

#include "core/batch/BatchFiles.h"
#include "core/common/IPrompter.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool CTestSheets::Add(const std::string& path)
{
    if (!IsFolder(path)) return AddTest(path);
    const std::string dir = path.empty() || path.back() == '/' ? path : path + "/";
    const std::vector<std::string> tests = BatchFiles::FindBatchTests(dir);
    if (tests.empty()) {
        QdMessage("No batch tests found in " + path, MsgIcon::Stop);
        return false;
    }
    bool any = false;
    for (const std::string& name : tests) any = AddTest(dir + name) || any;
    return any;
}

bool CTestSheets::AddTest(const std::string& indexPath)
{
    CQdIdxDoc doc;
    if (!doc.OnOpenDocument(indexPath)) return false;
    SheetContent content = ReadSheetContent(doc, m_options);
    CSheetLayout layout(m_dWidth, m_dHeight, content, m_options);
    m_sheets.push_back(std::make_unique<Sheet>(Sheet{indexPath, std::move(content), std::move(layout)}));
    return true;
}

const CTestSheets::Sheet* CTestSheets::FindSheet(const SheetQrFields& qr) const
{
    // A page count that differs is another layout (other options or paper).
    for (const auto& sheet : m_sheets)
        if (sheet->content.strTestId == qr.strTest && sheet->content.nVersion == qr.nVersion &&
            qr.nPages == static_cast<int>(sheet->layout.Pages().size()) && qr.nPage >= 1 && qr.nPage <= qr.nPages)
            return sheet.get();
    return nullptr;
}

const CSheetLayout* CTestSheets::Find(const SheetQrFields& qr) const
{
    const Sheet* sheet = FindSheet(qr);
    return sheet ? &sheet->layout : nullptr;
}
