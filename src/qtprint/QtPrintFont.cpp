/*
 * Converts LOGFONTs to Qt fonts and back. StyledFont sets face, weight and style for both
 * conversions to Qt; ToQFont then sizes the font in device pixels for printing, while
 * FontFromScreenLogFont sizes it in points, and ScreenLogFontFromFont goes the other way.
 * ScaleLogFont moves sizes between resolutions through MulDiv, whose range fits the 16-bit fields.
 */
#include "qtprint/QtPrintFont.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/common/Cp1252.h"

namespace QtPrintFont {

namespace {

// The pitch-and-family byte's family bits.
enum { kFamilyRoman = 0x10, kFamilySwiss = 0x20, kFamilyModern = 0x30, kFamilyScript = 0x40 };
enum { kFixedPitch = 0x01 };
// Negative, so ToQFont takes it as a character height and skips the cell-height correction.
constexpr int kDefaultHeight = -50; // 12 points at 300 units per inch

bool SameFace(const std::string& a, const char* b)
{
    return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QFont::StyleHint StyleHintOf(uint8_t pitchAndFamily)
{
    // The family bits win over the pitch bit: 0x31 is a typewriter face by its family, while 0x01
    // names no family and becomes one only through its fixed pitch.
    switch (pitchAndFamily & 0xF0) {
    case kFamilyRoman: return QFont::Serif;
    case kFamilySwiss: return QFont::SansSerif;
    case kFamilyModern: return QFont::TypeWriter;
    case kFamilyScript: return QFont::Cursive;
    default: return (pitchAndFamily & kFixedPitch) ? QFont::TypeWriter : QFont::AnyStyle;
    }
}

// The face, weight and style of a LOGFONT; its size is set by the caller.
QFont StyledFont(const QdLogFont& lf)
{
    QFont font(FamilyOf(lf.FaceName()));
    font.setStyleHint(StyleHintOf(lf.lfPitchAndFamily));
    // A weight of 0 leaves the choice open and becomes normal, 400. Qt takes weights from 1 to
    // 1000 only.
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight == 0 ? 400 : lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

} // namespace

QString FamilyOf(const std::string& faceName)
{
    static const struct {
        const char* face;
        const char* family;
    } kStandIns[] = {
        {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"}, {"Tms Rmn", "Liberation Serif"},
        {"Arial", "Liberation Sans"},            {"Helvetica", "Liberation Sans"}, {"Helv", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},      {"Courier", "Liberation Mono"},
    };
    // Whole names are compared, ignoring case, so "Arial Black" does not match "Arial" and keeps
    // its own name.
    for (const auto& s : kStandIns)
        if (SameFace(faceName, s.face)) return QString::fromLatin1(s.family);
    return QString::fromStdString(Cp1252::ToUtf8(faceName));
}

QFont ToQFont(const QdLogFont& lf, const QPaintDevice& device)
{
    QFont font = StyledFont(lf);
    // Measured and drawn at 300 units per inch: unhinted outlines keep
    // every width proportional, so the layout's sums hold on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    const int height = lf.lfHeight == 0 ? kDefaultHeight : lf.lfHeight;
    font.setPixelSize(std::max(1, std::abs(height)));
    if (height > 0) {
        // A cell height counts the ascent and descent together.
        const qreal cell = QFontMetricsF(font, &device).height();
        // The first size was only a trial to learn the cell's proportion. For a height of 50 that
        // measures a cell of 57.5, 50 * 50 / 57.5 gives 43 pixels, whose cell is close to 50.
        if (cell > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / cell))));
    }
    // Comes after the final size, since the stretch is a percentage of the average width at that
    // size: 30 wanted against 25 measured gives 120. A width of 0 keeps the face's own
    // proportions.
    if (lf.lfWidth > 0) {
        const qreal average = QFontMetricsF(font, &device).averageCharWidth();
        if (average > 0) font.setStretch(std::clamp(static_cast<int>(std::lround(lf.lfWidth * 100 / average)), 1, 4000));
    }
    return font;
}

qreal AverageCharWidth(const QFontMetricsF& metrics)
{
    // Entries 0 to 25 belong to a to z and the last to the blank. They add up to 1000, hence the
    // division at the end; changing one entry means adjusting another.
    static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                     56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};
    qreal sum = 0;
    for (int i = 0; i < 26; ++i) sum += metrics.horizontalAdvance(QChar(u'a' + i)) * kWeights[i];
    sum += metrics.horizontalAdvance(QChar(u' ')) * kWeights[26];
    return sum / 1000;
}

int MulDiv(int number, int numerator, int denominator)
{
    // The same answer as the Windows function of this name gives for a zero divisor.
    if (denominator == 0) return -1;
    // Rounded half away from zero, and kept to 16 bits.
    const long long q = std::llround(static_cast<double>(number) * numerator / denominator);
    // The clamp lets ScaleLogFont narrow the result without wrapping: 20000 taken from 300 to 600
    // dpi would be 40000 and stays at 32767.
    return static_cast<int>(std::clamp<long long>(q, INT16_MIN, INT16_MAX));
}

// Heights scale by the vertical resolution, widths by the horizontal one. The sign survives, so a
// character height stays one, and 0 still means the default.
QdLogFont ScaleLogFont(const QdLogFont& lf, int fromDpiX, int fromDpiY, int toDpiX, int toDpiY)
{
    QdLogFont out = lf;
    out.lfHeight = static_cast<int16_t>(MulDiv(lf.lfHeight, toDpiY, fromDpiY));
    out.lfWidth = static_cast<int16_t>(MulDiv(lf.lfWidth, toDpiX, fromDpiX));
    return out;
}

QFont FontFromScreenLogFont(const QdLogFont& lf, int dpi)
{
    QFont font = StyledFont(lf);
    // At 96 dpi the default is -50 * 96 / 300 = -16, which the next line turns into 12 points.
    const int height = lf.lfHeight == 0 ? MulDiv(kDefaultHeight, dpi, 300) : lf.lfHeight;
    font.setPointSizeF(std::max(1.0, std::abs(height) * 72.0 / std::max(1, dpi)));
    return font;
}

QdLogFont ScreenLogFontFromFont(const QFont& font, int dpi)
{
    QdLogFont lf;
    // pointSizeF() is -1 for a font that was sized in pixels, so its size is worked out from
    // those.
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / std::max(1, dpi);
    // Negative marks a character height. 12 points at 96 dpi give -16, which FontFromScreenLogFont
    // reads back as 12 points.
    lf.lfHeight = static_cast<int16_t>(-std::lround(points * dpi / 72.0));
    lf.lfWeight = static_cast<int16_t>(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    // StyleHintOf turns the first three values back into the same hints. For other hints only a
    // fixed pitch is kept.
    switch (font.styleHint()) {
    case QFont::Serif: lf.lfPitchAndFamily = kFamilyRoman | 0x02; break;
    case QFont::SansSerif: lf.lfPitchAndFamily = kFamilySwiss | 0x02; break;
    case QFont::TypeWriter: lf.lfPitchAndFamily = kFamilyModern | kFixedPitch; break;
    default: lf.lfPitchAndFamily = font.fixedPitch() ? (kFamilyModern | kFixedPitch) : 0; break;
    }
    std::string face;
    if (!Cp1252::FromUtf8(font.family().toStdString(), face)) face = font.family().toLatin1().toStdString();
    lf.SetFaceName(face);
    return lf;
}

} // namespace QtPrintFont
