#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/grading/CTestSheets.h"
#include "core/grading/ClassGrading.h"
#include "core/grading/GradingFile.h"

// A class's grading as the teacher works on it: the file it is kept in,
// the tests' sheets, and the grades that follow from the pages read and
// the decisions made. Every change is saved at once.
class CGradingSession {
public:
    // The sheets of file.tests are laid out again; false after the message
    // when one cannot be read.
    bool Open(const std::string& path, GradingFile file);

    // Pages read from newly chosen scans, added after those already there
    // (a page read before is replaced).
    void AddPages(const std::vector<std::string>& scans, std::vector<PageReading> pages);
    // The teacher's choice for an undecided (or decided) mark: a bubble of
    // its row, or -1 for none.
    void Decide(const ReviewMark& mark, int choice);

    // Writes the file; false with `error` when it could not be written
    // (the last good one stays).
    bool Save(std::string& error) const;

    const std::string& Path() const { return m_strPath; }
    const GradingFile& File() const { return m_file; }
    const CTestSheets& Sheets() const { return *m_pSheets; }
    const GradingResult& Result() const { return m_result; }
    // The page as read, or null.
    const PageReading* FindPage(const PageRef& ref) const;

private:
    void Regrade();

    std::string m_strPath;
    GradingFile m_file;
    std::unique_ptr<CTestSheets> m_pSheets;
    GradingResult m_result;
};
