/*
 * Lays a test out once and then draws its pages from the stored items. Layout comes first, since
 * page count and drawing depend on its result.
 */
#include "qtprint/CPageRenderer.h"

#include <QPainter>

#include "core/printing/PrintRender.h"

PrintTestResult CPageRenderer::Layout(const CQdIdxDoc& doc)
{
    m_result = m_layout.print_test(doc);
    return m_result;
}

bool CPageRenderer::RenderPage(QPainter& painter, int page)
{
    // The painter is lent for one page; clearing it keeps the device from holding a pointer to a
    // painter already gone.
    m_device.SetPainter(&painter);
    const bool ok = RenderPage(m_device, page);
    m_device.SetPainter(nullptr);
    return ok;
}

bool CPageRenderer::RenderPage(IPrintDevice& device, int page) const
{
    return RenderPrintPage(m_layout.Items(), page, m_layout.conf().fonts, device, m_layout.conf().strTestDir);
}

bool CPageRenderer::RenderAll(QPainter& painter, const std::function<bool()>& newPage)
{
    for (int page = 1; page <= PageCount(); ++page) {
        if (page > 1 && !newPage()) return false;
        if (!RenderPage(painter, page)) return false;
    }
    return true;
}
