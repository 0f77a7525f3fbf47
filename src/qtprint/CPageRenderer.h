#pragma once
#include <functional>

#include "core/printing/CPrintLayout.h"
#include "qtprint/CQtPrintDevice.h"

class CQdIdxDoc;
class QPaintDevice;
class QPainter;

// One print job of a test on a Qt paint device (printer, preview page or
// PDF file): the layout measured on the device, then any page drawn from
// the finished list. Print, Print Preview and PDF all draw through it.
class CPageRenderer {
public:
    explicit CPageRenderer(QPaintDevice& device) : m_device(device), m_layout(m_device) {}

    // What this job prints besides the page setup; before Layout.
    void SetChoices(const PrintJobChoices& choices) { m_layout.SetChoices(choices); }
    // The layout phase, as print_test ends it.
    PrintTestResult Layout(const CQdIdxDoc& doc);
    // The pages to draw: all of a finished layout, only the first of a
    // failed one.
    int PageCount() const { return m_result == PrintTestResult::kPrinted ? m_layout.PageCount() : 1; }
    // Draws page `page` (from 1); false, after the message, when the
    // painter would not take it.
    bool RenderPage(QPainter& painter, int page);
    // The same page on another device (the PDF writer), measured as laid out.
    bool RenderPage(IPrintDevice& device, int page) const;
    // Every page, a new page between them; false when one failed.
    bool RenderAll(QPainter& painter, const std::function<bool()>& newPage);

    const CPrintLayout& Layout() const { return m_layout; }

private:
    CQtPrintDevice m_device;
    CPrintLayout m_layout;
    PrintTestResult m_result = PrintTestResult::kFailed;
};
