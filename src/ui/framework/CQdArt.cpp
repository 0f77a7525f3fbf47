#include "ui/framework/CQdArt.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Every picture is drawn on a 16 x 15 grid and scaled to the image size.
using Painter = std::function<void(QPainter&)>;

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kBlue(0, 0, 160);
const QColor kRed(192, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kYellow(240, 200, 40);
const QColor kGrey(128, 128, 128);

void Page(QPainter& p, qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 3, y);
    path.lineTo(x + w, y + 3);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(x + w - 3, y), QPointF(x + w - 3, y + 3));
    p.drawLine(QPointF(x + w - 3, y + 3), QPointF(x + w, y + 3));
}

void Lines(QPainter& p, qreal x, qreal y, qreal w, int n, qreal step = 2)
{
    p.setPen(QPen(kGrey, 0.8));
    for (int i = 0; i < n; ++i) p.drawLine(QPointF(x, y + i * step), QPointF(x + w, y + i * step));
}

void Letter(QPainter& p, const QString& text, bool bold, bool italic, bool underline)
{
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRectF(0, 0, 16, 15), Qt::AlignCenter, text);
}

void Magnifier(QPainter& p, qreal cx, qreal cy, qreal r)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx + r * 0.7, cy + r * 0.7), QPointF(cx + r * 1.8, cy + r * 1.8));
}

void Printer(QPainter& p)
{
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 1, 8, 5));
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(QRectF(1, 6, 14, 6));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 10, 8, 4));
    p.setPen(QPen(kGreen, 1.2));
    p.drawPoint(QPointF(13, 8));
}

const Painter kButtons[CQdArt::kButtonCount] = {
    // New
    [](QPainter& p) { Page(p, 3, 1, 10, 13); },
    // Open
    [](QPainter& p) {
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(kYellow);
        p.drawRect(QRectF(1, 4, 12, 9));
        p.setBrush(QColor(255, 230, 120));
        QPolygonF flap({QPointF(3, 7), QPointF(15, 7), QPointF(13, 13), QPointF(1, 13)});
        p.drawPolygon(flap);
        p.setPen(QPen(kBlue, 1.0));
        p.drawArc(QRectF(8, 0, 6, 6), 0, 180 * 16);
    },
    // Save
    [](QPainter& p) {
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 1.5, 13, 12));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(QRectF(4.5, 9, 7, 4.5));
    },
    // Cut
    [](QPainter& p) {
        p.setPen(QPen(kInk, 1.0));
        p.drawLine(QPointF(5, 1), QPointF(10, 9));
        p.drawLine(QPointF(11, 1), QPointF(6, 9));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kRed, 1.2));
        p.drawEllipse(QPointF(4.5, 11.5), 2.2, 2.2);
        p.drawEllipse(QPointF(11.5, 11.5), 2.2, 2.2);
    },
    // Copy
    [](QPainter& p) {
        Page(p, 1, 1, 8, 9);
        Page(p, 6, 5, 8, 9);
        Lines(p, 7.5, 9, 5, 3);
    },
    // Paste
    [](QPainter& p) {
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(QColor(160, 110, 50));
        p.drawRect(QRectF(1, 2, 10, 12));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(QRectF(4, 1, 4, 2.5));
        Page(p, 7, 6, 8, 8.5);
    },
    // Insert Question
    [](QPainter& p) {
        Page(p, 1, 1, 10, 13);
        Lines(p, 3, 5, 6, 3);
        p.setPen(QPen(kGreen, 2.0));
        p.drawLine(QPointF(12, 8), QPointF(12, 14));
        p.drawLine(QPointF(9, 11), QPointF(15, 11));
    },
    // Delete Question
    [](QPainter& p) {
        Page(p, 1, 1, 10, 13);
        Lines(p, 3, 5, 6, 3);
        p.setPen(QPen(kRed, 2.0));
        p.drawLine(QPointF(9, 8), QPointF(15, 14));
        p.drawLine(QPointF(15, 8), QPointF(9, 14));
    },
    // Answers
    [](QPainter& p) {
        p.setPen(QPen(kGreen, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(6, 12), QPointF(14, 2)}));
    },
    // Find
    [](QPainter& p) { Magnifier(p, 6, 6, 4); },
    // Bold, Italic, Underline
    [](QPainter& p) { Letter(p, QStringLiteral("B"), true, false, false); },
    [](QPainter& p) { Letter(p, QStringLiteral("I"), false, true, false); },
    [](QPainter& p) { Letter(p, QStringLiteral("U"), false, false, true); },
    // Print
    [](QPainter& p) { Printer(p); },
    // Print Preview
    [](QPainter& p) {
        Page(p, 1, 1, 10, 13);
        Lines(p, 3, 5, 6, 4);
        Magnifier(p, 10, 8, 3);
    },
    // Page Setup: a page with its margins
    [](QPainter& p) {
        Page(p, 2, 1, 12, 13);
        p.setPen(QPen(kBlue, 0.8, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 4, 8, 8));
    },
    // Check Spelling
    [](QPainter& p) {
        QFont f(QStringLiteral("Sans"));
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        p.drawText(QRectF(0, 0, 16, 8), Qt::AlignCenter, QStringLiteral("ABC"));
        p.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4, 11), QPointF(7, 14), QPointF(13, 8)}));
    },
    // Help Contents
    [](QPainter& p) {
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(8, 7.5), 6.5, 6.5);
        QFont f(QStringLiteral("Sans"));
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        p.drawText(QRectF(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("?"));
    },
};

QPixmap Render(const QSize& size, const Painter& paint, qreal gridW = 16, qreal gridH = 15)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size.width() / gridW, size.height() / gridH);
    paint(p);
    return pix;
}

// A test sheet with a check mark; the index and section icons add a list
// or a pencil to it.
void ProgramIcon(QPainter& p)
{
    Page(p, 2, 0.5, 12, 15);
    Lines(p, 4, 4, 5, 4, 2.5);
    p.setPen(QPen(kRed, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(8, 11), QPointF(10, 13.5), QPointF(15, 6)}));
}

void IndexIcon(QPainter& p)
{
    Page(p, 2, 0.5, 12, 15);
    p.setPen(QPen(kBlue, 1.2));
    for (int i = 0; i < 4; ++i) {
        p.drawPoint(QPointF(4.5, 4 + i * 3));
        p.drawLine(QPointF(6, 4 + i * 3), QPointF(12, 4 + i * 3));
    }
}

void SectionIcon(QPainter& p)
{
    Page(p, 1, 0.5, 12, 15);
    Lines(p, 3, 4, 7, 4, 2.5);
    p.setPen(QPen(kInk, 0.6));
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF({QPointF(14, 4), QPointF(16, 6), QPointF(9, 14), QPointF(7, 14), QPointF(7, 12)}));
}

} // namespace

QPixmap CQdArt::ButtonImage(int index, bool large)
{
    if (index < 0 || index >= kButtonCount) return {};
    return Render(ImageSize(large), kButtons[index]);
}

QPixmap CQdArt::ToolbarStrip(bool large)
{
    const QSize image = ImageSize(large);
    QPixmap strip(image.width() * kButtonCount, image.height());
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (int i = 0; i < kButtonCount; ++i) p.drawPixmap(i * image.width(), 0, ButtonImage(i, large));
    return strip;
}

QPixmap CQdArt::IconPixmap(int iconId, int size)
{
    switch (iconId) {
    case 3: return Render(QSize(size, size), IndexIcon, 16, 16);
    case 4: return Render(QSize(size, size), SectionIcon, 16, 16);
    default: return Render(QSize(size, size), ProgramIcon, 16, 16);
    }
}

QIcon CQdArt::Icon(int iconId)
{
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(IconPixmap(iconId, size));
    return icon;
}
