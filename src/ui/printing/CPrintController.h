#pragma once
#include <string>

struct CPrintInfo;
class CView;
class QPagedPaintDevice;
class QPageLayout;
class QPrinter;
class QWidget;

// Runs a print job through a view's print hooks: prepare, the print dialog
// (unless printing directly), begin, one call per page, end. Print, Print
// Preview and printing without the dialog share it, so the three never
// lay out a page differently.
class CPrintController {
public:
    // False when the view or the user cancelled, or nothing could be drawn.
    // The view may ask for no dialog (CPrintInfo::m_bDirect); without a
    // printer installed such a job becomes its PDF file.
    static bool Print(CView& view, QPrinter& printer, QWidget* dialogParent, bool direct);
    // The print preview window, drawing through the same hooks.
    static void Preview(CView& view, QPrinter& printer, QWidget* dialogParent);
    // Draws every page of a prepared job onto `device` (the preview's, the
    // printer's and the PDF file's common part); false when the job could
    // not start or was cancelled, with the message.
    static bool Render(CView& view, QPagedPaintDevice& device, CPrintInfo info);
    // The job as a PDF file of that page layout, written whole or not at all.
    static bool RenderPdf(CView& view, const QPageLayout& layout, const CPrintInfo& info, const std::string& path);
    // The print dialog's file name: the test's name with .pdf.
    static void ProposeFileName(QPrinter& printer, const std::string& pdfPath);
};
