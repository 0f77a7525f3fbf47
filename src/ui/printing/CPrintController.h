#pragma once

struct CPrintInfo;
class CView;
class QPrinter;
class QWidget;

// Runs a print job through a view's print hooks: prepare, the print dialog
// (unless printing directly), begin, one call per page, end. Print, Print
// Preview and printing without the dialog share it, so the three never
// lay out a page differently.
class CPrintController {
public:
    // False when the view or the user cancelled, or nothing could be drawn.
    static bool Print(CView& view, QPrinter& printer, QWidget* dialogParent, bool direct);
    // The print preview window, drawing through the same hooks.
    static void Preview(CView& view, QPrinter& printer, QWidget* dialogParent);
    // Draws every page of a prepared job onto `printer` (the preview's and
    // the printer's common part); false when the painter could not start.
    static bool Render(CView& view, QPrinter& printer, CPrintInfo info);
};
