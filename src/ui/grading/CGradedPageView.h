#pragma once
#include <QImage>
#include <QWidget>

#include <vector>

#include "core/grading/ClassGrading.h"
#include "core/sheets/CSheetLayout.h"

// A scanned page with every bubble outlined by what was read: the answer
// that counts right (green circle) or wrong (red square), marks to decide
// (orange diamond: unsure, purple triangle: multiple), the rest blank (thin
// grey circle). Colour and shape both tell, for colour-blind teachers.
class CGradedPageView : public QWidget {
    Q_OBJECT
public:
    explicit CGradedPageView(QWidget* parent = nullptr);

    // `image` the page as scanned (null when its file cannot be read),
    // `layout` the sheet page it was printed from, `questions` those of
    // the student on it.
    void SetPage(const QImage& image, const PageReading& reading, const SheetPage& layout,
                 const std::vector<const QuestionGrade*>& questions);
    void Clear();
    // The row outlined as the one under review, or none.
    void SetCurrent(const QuestionGrade* question);

    // Where bubble `bubble` of `question` shows in the widget; empty when not.
    QRectF BubbleRect(const QuestionGrade& question, size_t bubble) const;

    QSize sizeHint() const override { return {520, 680}; }

signals:
    void BubbleClicked(const QuestionGrade* question, int bubble);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Spot {
        const QuestionGrade* question; // null for a student number bubble
        size_t bubble;
        QuestionGrade::Look look;
        QPointF centre; // image pixels
        double radius;
    };
    QTransform ImageToWidget() const;

    QImage m_image;
    std::vector<Spot> m_spots;
    const QuestionGrade* m_pCurrent = nullptr;
};

// The outline of one look, centred on `c`: shared by the page and the legend.
class QPainter;
void DrawLook(QPainter& painter, QuestionGrade::Look look, const QPointF& c, double radius);
