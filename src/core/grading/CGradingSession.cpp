#include "core/grading/CGradingSession.h"

#include <algorithm>

bool CGradingSession::Open(const std::string& path, GradingFile file)
{
    auto sheets = std::make_unique<CTestSheets>(file.dPageWidth, file.dPageHeight, file.options);
    for (const std::string& test : file.tests)
        if (!sheets->Add(test)) return false;
    m_strPath = path;
    m_file = std::move(file);
    m_pSheets = std::move(sheets);
    Regrade();
    return true;
}

void CGradingSession::AddPages(const std::vector<std::string>& scans, std::vector<PageReading> pages)
{
    for (const std::string& scan : scans)
        if (std::find(m_file.scans.begin(), m_file.scans.end(), scan) == m_file.scans.end())
            m_file.scans.push_back(scan);
    for (PageReading& page : pages) {
        // The pictures of rows live in the scans, not in the file.
        for (RowReading& row : page.rows) row.strCropPng.clear();
        const auto same = std::find_if(m_file.pages.begin(), m_file.pages.end(), [&page](const PageReading& p) {
            return p.strFile == page.strFile && p.nPage == page.nPage;
        });
        if (same != m_file.pages.end()) *same = std::move(page);
        else m_file.pages.push_back(std::move(page));
    }
    Regrade();
}

void CGradingSession::Decide(const ReviewMark& mark, int choice)
{
    const QuestionGrade& q = m_result.students.at(mark.nStudent).questions.at(mark.nQuestion);
    m_file.Decide({q.page, q.nSection, q.nQuestion, choice});
    Regrade();
}

bool CGradingSession::Save(std::string& error) const
{
    return SaveGradingFile(m_strPath, m_file, error);
}

const PageReading* CGradingSession::FindPage(const PageRef& ref) const
{
    for (const PageReading& page : m_file.pages)
        if (page.strFile == ref.strFile && page.nPage == ref.nPage) return &page;
    return nullptr;
}

void CGradingSession::Regrade()
{
    m_result = GradeClass(m_file.pages, *m_pSheets, m_file.decisions);
}
