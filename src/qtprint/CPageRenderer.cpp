#include "qtprint/CPageRenderer.h"

#include <QPainter>

#include "core/printing/PrintRender.h"

int CPageRenderer::Layout(const CQdIdxDoc& doc)
{
    m_nResult = m_layout.print_test(doc);
    return m_nResult;
}

bool CPageRenderer::RenderPage(QPainter& painter, int page)
{
    m_device.SetPainter(&painter);
    const bool ok = RenderPrintPage(m_layout.Items(), page, m_layout.conf().fonts, m_device,
                                     m_layout.conf().strTestDir);
    m_device.SetPainter(nullptr);
    return ok;
}

bool CPageRenderer::RenderAll(QPainter& painter, const std::function<bool()>& newPage)
{
    for (int page = 1; page <= PageCount(); ++page) {
        if (page > 1 && !newPage()) return false;
        if (!RenderPage(painter, page)) return false;
    }
    return true;
}
