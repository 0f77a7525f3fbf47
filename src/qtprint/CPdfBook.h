#pragma once
#include <QPageSize>
#include <QPainter>
#include <QString>

#include <string>

#include "qtprint/CPdfFile.h"

class CPageRenderer;
class CSafeFileBatch;

// The pages of print jobs in one PDF file, one job after another: a test's
// own file, or every version of a batch in one file for a print shop.
class CPdfBook {
public:
    CPdfBook(QPageSize::PageSizeId paper, const QString& title);
    ~CPdfBook();
    CPdfBook(const CPdfBook&) = delete;
    CPdfBook& operator=(const CPdfBook&) = delete;

    // The device jobs are measured on before they are appended.
    QPdfWriter& Writer() { return m_pdf.Writer(); }
    // Draws every page of a laid-out job after those already there; false
    // after the message.
    bool Append(CPageRenderer& renderer);
    bool IsEmpty() const { return !m_painter.isActive(); }
    // Ends the file and writes it as CPdfFile::Save does.
    bool Save(const std::string& path, CSafeFileBatch* files = nullptr);

private:
    CPdfFile m_pdf;
    QPainter m_painter;
};
