#include "ui/printing/CPrintController.h"

#include "ui/framework/CPrintInfo.h"
#include "ui/framework/CView.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

bool CPrintController::Print(CView& view, QPrinter& printer, QWidget* dialogParent, bool direct)
{
    CPrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bDirect = direct;
    if (!view.OnPreparePrinting(info)) return false;
    if (!direct) {
        QPrintDialog dlg(&printer, dialogParent);
        if (dlg.exec() != QDialog::Accepted) return false;
    }
    return Render(view, printer, info);
}

void CPrintController::Preview(CView& view, QPrinter& printer, QWidget* dialogParent)
{
    CPrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bPreview = true;
    if (!view.OnPreparePrinting(info)) return;
    QPrintPreviewDialog dlg(&printer, dialogParent);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [&view, info](QPrinter* target) { Render(view, *target, info); });
    dlg.exec();
}

bool CPrintController::Render(CView& view, QPrinter& printer, CPrintInfo info)
{
    info.m_pPrinter = &printer;
    if (printer.printRange() == QPrinter::PageRange) {
        info.m_nFromPage = printer.fromPage();
        info.m_nToPage = printer.toPage();
    }
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    view.OnBeginPrinting(painter, info);
    const int last = std::min(info.m_nMaxPage, info.m_nToPage);
    bool first = true;
    for (int page = std::max(info.m_nMinPage, info.m_nFromPage); page <= last && info.m_bContinuePrinting; ++page) {
        if (!first) printer.newPage();
        first = false;
        info.m_nCurPage = page;
        view.OnPrint(painter, info);
    }
    view.OnEndPrinting(painter, info);
    return painter.end();
}
