#pragma once
#include <QFont>
#include <QRect>

// Dialog units of a font, as the old forms and dialogs were laid out in:
// a quarter of the font's average character width across, an eighth of
// its height down.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);
    int X(int du) const { return qRound(du * m_cxBase / 4.0); }
    int Y(int du) const { return qRound(du * m_cyBase / 8.0); }
    QRect Rect(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }
    QSize Size(int cx, int cy) const { return QSize(X(cx), Y(cy)); }

private:
    double m_cxBase;
    double m_cyBase;
};
