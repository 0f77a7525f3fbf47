/*
 * Draws a scanned page scaled to fit the widget, with outlines on its bubbles, and turns clicks
 * back into a question and a bubble number. SetPage matches the graded rows with the printed
 * layout and stores spots in image pixels; painting, BubbleRect and the mouse handler go through
 * ImageToWidget, so resizing needs no new spots. The spots and m_pCurrent hold question pointers
 * that are compared, not read, after SetPage, so SetPage must be called again when the caller's
 * grades are rebuilt. SetPage also drops the current question, so SetCurrent comes after it.
 */
#include "ui/grading/CGradedPageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QColor ColourOf(QuestionGrade::Look look)
{
    switch (look) {
    case QuestionGrade::Look::Right: return QColor(0, 150, 60);
    case QuestionGrade::Look::Wrong: return QColor(210, 30, 30);
    case QuestionGrade::Look::Unsure: return QColor(235, 130, 0);
    case QuestionGrade::Look::Multiple: return QColor(150, 40, 200);
    case QuestionGrade::Look::Blank: break;
    }
    return QColor(150, 150, 150);
}

// The bubble's centre and radius in image pixels, through the page's transform.
bool Place(const PageReading& page, double x, double y, double r, QPointF& centre, double& radius)
{
    // The radius is the distance between two mapped points, the centre and the point r to its
    // right, so the scale and turn of the scan are included: points mapped to (100, 200) and (103,
    // 204) give hypot(3, 4) = 5.
    const ImagePoint c = SheetToImage(page, x, y);
    const ImagePoint e = SheetToImage(page, x + r, y);
    centre = QPointF(c.x, c.y);
    radius = std::hypot(e.x - c.x, e.y - c.y);
    // A transform that yields infinity or NaN makes this false, and SetPage then leaves the bubble
    // out.
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(radius);
}

} // namespace

void DrawLook(QPainter& painter, QuestionGrade::Look look, const QPointF& c, double radius)
{
    // The outline stands clear of the printed bubble: a radius of 10 gives a circle of 13.5, and
    // the diamond's corners reach 13.5 * 1.2 = 16.2. Blank uses the plain radius instead.
    const double r = radius * 1.35;
    // Pen widths in screen pixels, however small the page is drawn.
    QPen pen(ColourOf(look), look == QuestionGrade::Look::Blank ? 1.0 : 2.2);
    pen.setCosmetic(true);
    painter.setBrush(Qt::NoBrush);
    switch (look) {
    case QuestionGrade::Look::Right:
        painter.setPen(pen);
        painter.drawEllipse(c, r, r);
        break;
    case QuestionGrade::Look::Wrong:
        painter.setPen(pen);
        painter.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        break;
    case QuestionGrade::Look::Unsure: {
        pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        const QPointF pts[] = {{c.x(), c.y() - r * 1.2}, {c.x() + r * 1.2, c.y()}, {c.x(), c.y() + r * 1.2},
                               {c.x() - r * 1.2, c.y()}};
        painter.drawPolygon(pts, 4);
        break;
    }
    case QuestionGrade::Look::Multiple: {
        painter.setPen(pen);
        const QPointF pts[] = {{c.x(), c.y() - r * 1.3}, {c.x() + r * 1.2, c.y() + r * 0.9},
                               {c.x() - r * 1.2, c.y() + r * 0.9}};
        painter.drawPolygon(pts, 3);
        break;
    }
    case QuestionGrade::Look::Blank:
        painter.setPen(pen);
        painter.drawEllipse(c, radius, radius);
        break;
    }
}

CGradedPageView::CGradedPageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageView"));
    setMinimumSize(240, 300);
}

void CGradedPageView::SetPage(const QImage& image, const PageReading& reading, const SheetPage& layout,
                              const std::vector<const QuestionGrade*>& questions)
{
    m_image = image;
    m_spots.clear();
    m_pCurrent = nullptr;
    Spot spot{};
    // The rows as read keep no positions; the layout has them, by section,
    // question and label.
    for (const QuestionGrade* q : questions) {
        // The index i is kept as the spot's bubble number, which BubbleClicked reports. A label
        // finds an answer bubble by its text or a score bubble by its points, so "5" matches
        // nPoints 5; a label without a match gets no spot.
        for (size_t i = 0; i < q->labels.size(); ++i) {
            for (const SheetBubble& b : layout.bubbles)
                if (b.nSection == q->nSection && b.nQuestion == q->nQuestion && b.answer == q->labels[i] &&
                    Place(reading, b.x, b.y, b.r, spot.centre, spot.radius))
                    m_spots.push_back({q, i, q->LookOf(i), spot.centre, spot.radius});
            for (const SheetScore& b : layout.scores)
                if (b.nSection == q->nSection && b.nQuestion == q->nQuestion &&
                    std::to_string(b.nPoints) == q->labels[i] && Place(reading, b.x, b.y, b.r, spot.centre, spot.radius))
                    m_spots.push_back({q, i, q->LookOf(i), spot.centre, spot.radius});
        }
    }
    for (const SheetIdBubble& b : layout.id) {
        // A negative nDigit becomes a huge size_t, so this one test covers both ends of the range;
        // bubbles the reading lacks get no spot.
        if (static_cast<size_t>(b.nDigit) >= reading.digits.size()) continue;
        const RowReading& digit = reading.digits[static_cast<size_t>(b.nDigit)];
        if (static_cast<size_t>(b.nValue) >= digit.bubbles.size()) continue;
        const BubbleMark mark = digit.bubbles[static_cast<size_t>(b.nValue)].mark;
        const QuestionGrade::Look look = mark == BubbleMark::Filled   ? QuestionGrade::Look::Right
                                         : mark == BubbleMark::Unsure ? QuestionGrade::Look::Unsure
                                                                      : QuestionGrade::Look::Blank;
        // The null question keeps these spots out of clicks, BubbleRect and the frame round the
        // current row.
        if (Place(reading, b.x, b.y, b.r, spot.centre, spot.radius))
            m_spots.push_back({nullptr, static_cast<size_t>(b.nValue), look, spot.centre, spot.radius});
    }
    update();
}

void CGradedPageView::Clear()
{
    m_image = QImage();
    m_spots.clear();
    m_pCurrent = nullptr;
    update();
}

void CGradedPageView::SetCurrent(const QuestionGrade* question)
{
    m_pCurrent = question;
    update();
}

QTransform CGradedPageView::ImageToWidget() const
{
    if (m_image.isNull()) return {};
    // The smaller ratio lets the whole page fit, and the rest is split into equal margins. An
    // image of 1000 x 1000 in a widget of 500 x 700 gets scale 0.5, left margin 0 and top margin
    // (700 - 500) / 2 = 100.
    const double scale = std::min(width() / double(m_image.width()), height() / double(m_image.height()));
    QTransform t;
    // Qt applies the later call first: a point is scaled, then moved, so the margins stay in
    // widget pixels.
    t.translate((width() - m_image.width() * scale) / 2, (height() - m_image.height() * scale) / 2);
    t.scale(scale, scale);
    return t;
}

QRectF CGradedPageView::BubbleRect(const QuestionGrade& question, size_t bubble) const
{
    const QTransform t = ImageToWidget();
    for (const Spot& s : m_spots)
        if (s.question == &question && s.bubble == bubble)
            return t.mapRect(QRectF(s.centre.x() - s.radius, s.centre.y() - s.radius, 2 * s.radius, 2 * s.radius));
    return {};
}

void CGradedPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(96, 96, 96));
    if (m_image.isNull()) {
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, tr("No page to show"));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(ImageToWidget());
    painter.drawImage(QPointF(0, 0), m_image);
    QRectF current;
    for (const Spot& s : m_spots) {
        DrawLook(painter, s.look, s.centre, s.radius);
        // Without the null test, a view with no current question would frame the student number
        // bubbles, whose question is null too. Each square reaches two radii from its centre, and
        // their union frames the whole row.
        if (m_pCurrent && s.question == m_pCurrent)
            current |= QRectF(s.centre.x() - 2 * s.radius, s.centre.y() - 2 * s.radius, 4 * s.radius, 4 * s.radius);
    }
    if (!current.isNull()) {
        QPen pen(QColor(0, 90, 220), 2.5);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawRect(current);
    }
}

void CGradedPageView::mousePressEvent(QMouseEvent* event)
{
    bool invertible = false;
    // The press is mapped to image pixels, where the spots are. A widget without width or height
    // has scale 0, which cannot be inverted.
    const QPointF p = ImageToWidget().inverted(&invertible).map(event->position());
    if (!invertible) return;
    // The reach of 1.5 radii forgives near misses; where two spots overlap, the one stored first
    // wins.
    for (const Spot& s : m_spots)
        if (s.question && std::hypot(p.x() - s.centre.x(), p.y() - s.centre.y()) <= s.radius * 1.5) {
            emit BubbleClicked(s.question, static_cast<int>(s.bubble));
            return;
        }
}
