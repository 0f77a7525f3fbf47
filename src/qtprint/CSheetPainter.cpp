/*
 * Turns a test into a laid-out answer sheet and draws it page by page with one QPainter.
 * SheetPrintJob::Make reads and lays out once; DrawSheets then opens the painter, asks the device
 * for pages and passes each to DrawPage, which sets up point units and calls the small drawing
 * helpers. SaveSheetsPdf runs the same DrawSheets on a PDF's writer. The helpers rely on the
 * scale, pen and font that DrawPage has set before them, so its order of steps matters.
 */
#include "qtprint/CSheetPainter.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include "core/common/IPrompter.h"
#include "core/sheets/SheetQr.h"
#include "core/testindex/CQdIdxDoc.h"
#include "qtprint/CPdfFile.h"
#include "qtprint/CQtPrintDevice.h"
#include "qtprint/QtPrintFont.h"

namespace {

const char kCanceled[] = "Print canceled or in error";
const QColor kLetterGrey(170, 170, 170);
constexpr double kRingWidth = 0.8; // points

// A font of `points` on the painter's device, whose user units are points.
QFont SheetFont(const QPainter& painter, const QString& family, double points, bool bold)
{
    QFont font(family);
    // Qt turns points into pixels by the device's resolution, and DrawPage's scale would enlarge
    // them by it again; the factor cancels one of the two. 14 points at 300 dpi become 3.36, which
    // is 14 pixels before the scale and so 14 user units.
    font.setPointSizeF(points * 72.0 / painter.device()->logicalDpiY());
    font.setBold(bold);
    return font;
}

// The fonts of the text styles, made once per page.
struct TextFonts {
    struct Style {
        QFont font;
        QFontMetricsF metrics;
    };
    std::vector<Style> styles;

    TextFonts(const QPainter& painter, const QString& family)
    {
        static const struct {
            double points;
            bool bold;
        } kStyles[] = {{14, true}, {10, true}, {10, false}, {9, false}}; // in SheetText::Style's order
        for (const auto& s : kStyles) {
            const QFont font = SheetFont(painter, family, s.points, s.bold);
            styles.push_back({font, QFontMetricsF(font, painter.device())});
        }
    }
};

void DrawText(QPainter& painter, const SheetText& text, const TextFonts& fonts)
{
    // A style's number is its row in kStyles, so a style added to the enum needs a row there too.
    const TextFonts::Style& style = fonts.styles[static_cast<size_t>(text.style)];
    painter.setFont(style.font);
    // Text wider than its box ends in an ellipsis instead of running into its neighbour. The
    // metrics come from the unscaled device font, so their widths are in the same points as
    // text.w.
    const QString line = style.metrics.elidedText(CQtPrintDevice::ToQString(text.text), Qt::ElideRight, text.w);
    painter.drawText(QRectF(text.x, text.y, text.w, text.h),
                     Qt::AlignVCenter | (text.bRight ? Qt::AlignRight : Qt::AlignLeft), line);
}

void DrawBubble(QPainter& painter, double x, double y, double r, const QString& label, bool filled)
{
    // Set for each bubble, because the one before it may have left the grey letter pen and its own
    // brush behind.
    painter.setPen(QPen(Qt::black, kRingWidth));
    painter.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QPointF(x, y), r, r);
    // A filled bubble hides its letter, as a pencil mark does.
    if (filled) return;
    painter.setPen(kLetterGrey);
    painter.drawText(QRectF(x - r, y - r, 2 * r, 2 * r), Qt::AlignCenter, label);
}

void DrawQr(QPainter& painter, const SheetQrBox& box)
{
    const QrModules qr = EncodeQr(box.text);
    // No modules means nothing to draw, and the division below needs a size above zero.
    if (qr.nSize == 0) return;
    const double module = box.size / qr.nSize;
    // The box is given by its centre. With size 58, 29 modules and centre 100, a module is 2 wide,
    // the left edge is at 71 and column 3 starts at 77.
    const double left = box.x - box.size / 2, top = box.y - box.size / 2;
    // One path of all dark modules, so that neighbours print without seams.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < qr.nSize; ++y)
        for (int x = 0; x < qr.nSize; ++x)
            if (qr.At(x, y)) path.addRect(QRectF(left + x * module, top + y * module, module, module));
    painter.fillPath(path, Qt::black);
}

} // namespace

SheetPrintJob SheetPrintJob::Make(const CQdIdxDoc& doc, const SheetOptions& options, const QSizeF& pagePoints)
{
    SheetContent content = ReadSheetContent(doc, options);
    // The layout is built from the content, so this has to happen before the content is moved into
    // the job.
    CSheetLayout layout(pagePoints.width(), pagePoints.height(), content, options);
    const QdLogFont normal = doc.GetNormalFont();
    const QString family =
        normal.IsSelected() ? QtPrintFont::FamilyOf(normal.FaceName()) : QStringLiteral("Liberation Sans");
    return {std::move(content), std::move(layout), family};
}

namespace CSheetPainter {

void DrawPage(QPainter& painter, const SheetPrintJob& sheet, int pageIndex)
{
    // Pages count from 0 here. at() throws for an index out of range, before the painter's state
    // has been saved or changed.
    const SheetPage& page = sheet.layout.Pages().at(static_cast<size_t>(pageIndex));
    painter.save();
    // User units become points from the paper's corner, wherever the
    // device's own origin is (a printer's margins).
    QPointF origin;
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(painter.device()))
        origin = paged->pageLayout().paintRect(QPageLayout::Point).topLeft();
    // Scaling comes first, so the translation is in points: with a left margin of 18 points, a
    // mark 30 points from the paper's edge lands 12 points from the device's origin.
    painter.scale(painter.device()->logicalDpiX() / 72.0, painter.device()->logicalDpiY() / 72.0);
    painter.translate(-origin);
    painter.setRenderHint(QPainter::Antialiasing);

    for (const SheetMark& m : page.marks)
        painter.fillRect(QRectF(m.x - m.size / 2, m.y - m.size / 2, m.size, m.size), Qt::black);
    DrawQr(painter, page.qr);
    painter.setPen(QPen(Qt::black, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    for (const SheetBox& b : page.boxes) painter.drawRect(QRectF(b.x, b.y, b.w, b.h));
    painter.setPen(Qt::black);
    const TextFonts fonts(painter, sheet.strFamily);
    for (const SheetText& t : page.texts) DrawText(painter, t, fonts);

    // DrawBubble sets no font of its own, and DrawText changes the painter's, so this must stand
    // between the texts and the bubbles.
    painter.setFont(SheetFont(painter, sheet.strFamily, 7, false));
    for (const SheetIdBubble& b : page.id) DrawBubble(painter, b.x, b.y, b.r, QString::number(b.nValue), false);
    for (const SheetBubble& b : page.bubbles)
        DrawBubble(painter, b.x, b.y, b.r, QString::fromStdString(b.answer), b.bFilled);
    for (const SheetScore& b : page.scores) DrawBubble(painter, b.x, b.y, b.r, QString::number(b.nPoints), false);
    painter.restore();
}

// Copies are collated: two copies of a two-page sheet come out as pages 1, 2, 1, 2 before the next
// sheet starts.
bool DrawSheets(QPagedPaintDevice& device, const std::vector<SheetPrintJob>& sheets, int copies)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        QdMessage(kCanceled, MsgIcon::Information);
        return false;
    }
    bool first = true;
    for (const SheetPrintJob& sheet : sheets)
        for (int copy = 0; copy < copies; ++copy)
            for (int page = 0; page < static_cast<int>(sheet.layout.Pages().size()); ++page) {
                // begin() has already opened the first page; asking for one there too would put a
                // blank page in front.
                if (!first && !device.newPage()) {
                    painter.end();
                    QdMessage(kCanceled, MsgIcon::Information);
                    return false;
                }
                first = false;
                DrawPage(painter, sheet, page);
            }
    if (!painter.end()) {
        QdMessage(kCanceled, MsgIcon::Information);
        return false;
    }
    return true;
}

bool SaveSheetsPdf(const std::vector<SheetPrintJob>& sheets, int copies, QPageSize::PageSizeId paper,
                   const std::string& path, CSafeFileBatch* files)
{
    // No margins: the marks' place is measured from the paper's edge.
    const QPageLayout layout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    // The title is the file name without its folder and last extension: "out/quiz.v2.pdf" gives
    // "quiz.v2".
    CPdfFile pdf(layout, QFileInfo(QString::fromStdString(path)).completeBaseName());
    // The painter has to have ended before the file is saved, and a failed drawing is not saved at
    // all.
    return DrawSheets(pdf.Writer(), sheets, copies) && pdf.Save(path, files);
}

// QPageSize rounds to whole points: A4 is 595 by 842.
QSizeF PaperPoints(QPageSize::PageSizeId paper) { return QSizeF(QPageSize(paper).sizePoints()); }

} // namespace CSheetPainter
