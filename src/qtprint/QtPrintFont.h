#pragma once
#include <QFont>
#include <QString>

#include "core/pagesetup/PageSetup.h"

class QFontMetricsF;
class QPaintDevice;

// LOGFONTs of the heading file and Qt fonts. Heights and widths of a
// LOGFONT are device units of the printer (1/300 inch).
namespace QtPrintFont {

// The family that draws a face name: the faces old tests name most get
// their metric-compatible Liberation fonts, so lines break where they did.
QString FamilyOf(const std::string& faceName);

// The font of a LOGFONT on `device` (sized in its pixels). A negative
// height is the character height, a positive one the cell height, 0 a
// 12-point default.
QFont ToQFont(const QdLogFont& lf, const QPaintDevice& device);

// The average character width printers have always reported: the widths
// of the lowercase letters and the blank, weighted by their frequency in
// English text (the first definition of a TrueType font's average width).
// Newer fonts average all their glyphs instead, which is wider and would
// move every margin and column of a test.
qreal AverageCharWidth(const QFontMetricsF& metrics);

// Heights and widths between devices of different resolution, rounded as
// a 16-bit multiply-then-divide does.
int MulDiv(int number, int numerator, int denominator);
QdLogFont ScaleLogFont(const QdLogFont& lf, int fromDpiX, int fromDpiY, int toDpiX, int toDpiY);

// A font on a device of `dpi` dots per inch, with its point size and
// style, and the LOGFONT (in that device's units) that names it again.
QFont FontFromScreenLogFont(const QdLogFont& lf, int dpi);
QdLogFont ScreenLogFontFromFont(const QFont& font, int dpi);

} // namespace QtPrintFont
