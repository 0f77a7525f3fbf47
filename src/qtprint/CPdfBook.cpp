/*
 * Strings print jobs together under one painter, opened by the first Append and ended by Save.
 */
#include "qtprint/CPdfBook.h"

#include "core/common/IPrompter.h"
#include "qtprint/CPageRenderer.h"

CPdfBook::CPdfBook(QPageSize::PageSizeId paper, const QString& title) : m_pdf(CPdfFile::DefaultLayout(paper), title) {}

CPdfBook::~CPdfBook()
{
    if (m_painter.isActive()) m_painter.end();
}

bool CPdfBook::Append(CPageRenderer& renderer)
{
    QPdfWriter& writer = m_pdf.Writer();
    if (m_painter.isActive()) {
        // RenderAll asks for new pages only between a job's own, so the break before a later job
        // is made here.
        if (!writer.newPage()) return false;
    } else if (!m_painter.begin(&writer)) {
        QdMessage("Print canceled or in error", MsgIcon::Information);
        return false;
    }
    return renderer.RenderAll(m_painter, [&writer] { return writer.newPage(); });
}

bool CPdfBook::Save(const std::string& path, CSafeFileBatch* files)
{
    // Ending the painter completes the PDF in the buffer, so it must precede the save.
    if (m_painter.isActive() && !m_painter.end()) return false;
    return m_pdf.Save(path, files);
}
