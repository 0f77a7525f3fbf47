#include "qtprint/CQtPrintDevice.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>

#include "core/common/Cp1252.h"
#include "core/pictures/BmpReader.h"
#include "qtprint/QtPrintFont.h"

CQtPrintDevice::CQtPrintDevice(QPaintDevice& device) : m_device(device) {}

CQtPrintDevice::~CQtPrintDevice() = default;

void CQtPrintDevice::SetPainter(QPainter* painter)
{
    m_pPainter = painter;
    m_pSelected = nullptr;
}

QString CQtPrintDevice::ToQString(const std::string& bytes)
{
    static const std::array<QChar, 256> kChars = [] {
        std::array<QChar, 256> chars{};
        for (int b = 0; b < 256; ++b) chars[static_cast<size_t>(b)] = QChar(static_cast<char16_t>(Cp1252::ToCodePoint(static_cast<unsigned char>(b))));
        return chars;
    }();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (unsigned char c : bytes) *out++ = kChars[c];
    return text;
}

std::vector<std::unique_ptr<CQtPrintDevice::Font>>& CQtPrintDevice::SharedFonts()
{
    static std::vector<std::unique_ptr<Font>> fonts;
    return fonts;
}

void CQtPrintDevice::DropSharedFonts()
{
    SharedFonts().clear();
}

const CQtPrintDevice::Font& CQtPrintDevice::Get(const QdLogFont& lf) const
{
    // A page changes between a handful of fonts: the last one and a short
    // list find them without hashing.
    if (m_pLast && m_pLast->lf == lf) return *m_pLast;
    const int dpiX = m_device.logicalDpiX();
    const int dpiY = m_device.logicalDpiY();
    auto& fonts = SharedFonts();
    for (const auto& f : fonts)
        if (f->lf == lf && f->nDpiX == dpiX && f->nDpiY == dpiY) return *(m_pLast = f.get());
    const QFont font = QtPrintFont::ToQFont(lf, m_device);
    QFontMetricsF metrics(font, &m_device);
    const qreal ascent = metrics.ascent();
    const int height = static_cast<int>(std::lround(ascent) + std::lround(metrics.descent()));
    const int average = static_cast<int>(std::lround(QtPrintFont::AverageCharWidth(metrics)));
    // Qt fonts must not outlive the application that made them.
    if (fonts.empty()) qAddPostRoutine(DropSharedFonts);
    fonts.push_back(std::make_unique<Font>(Font{lf, dpiX, dpiY, font, metrics, ascent, height, average, {}}));
    return *(m_pLast = fonts.back().get());
}

int CQtPrintDevice::HorzRes() const { return m_device.width(); }

int CQtPrintDevice::VertRes() const { return m_device.height(); }

bool CQtPrintDevice::CanCreateFont(const QdLogFont& font) const
{
    // Font matching always finds a face; a font without one is not a font.
    return font.IsSelected();
}

int CQtPrintDevice::TextHeight(const QdLogFont& font) const
{
    return Get(font).nHeight;
}

int CQtPrintDevice::ExternalLeading(const QdLogFont& font) const
{
    return static_cast<int>(std::lround(Get(font).metrics.leading()));
}

int CQtPrintDevice::AveCharWidth(const QdLogFont& font) const
{
    return Get(font).nAveCharWidth;
}

int CQtPrintDevice::TextWidth(const QdLogFont& font, const std::string& text) const
{
    const Font& f = Get(font);
    const auto known = f.widths.find(text);
    if (known != f.widths.end()) return known->second;
    const int width = static_cast<int>(std::lround(f.metrics.horizontalAdvance(ToQString(text))));
    f.widths.emplace(text, width);
    return width;
}

bool CQtPrintDevice::DrawText(int x, int y, const QdLogFont& font, const std::string& text)
{
    if (!m_pPainter || !m_pPainter->isActive()) return false;
    const Font& f = Get(font);
    // Only a change of font goes to the painter.
    if (m_pSelected != &f) {
        m_pPainter->setFont(f.font);
        m_pSelected = &f;
    }
    // Items are placed by their top edge; Qt draws on the baseline.
    m_pPainter->drawText(QPointF(x, y + f.ascent), ToQString(text));
    return true;
}

bool CQtPrintDevice::DrawPicture(int x, int y, const std::string&, const CBmpImage* picture, int width, int height)
{
    if (!m_pPainter || !m_pPainter->isActive()) return false;
    if (!picture || width <= 0 || height <= 0) return true;
    // The decoded pixels are 0xAARRGGBB words, as ARGB32 holds them; the
    // image only borrows them for this one drawing.
    const QImage image(reinterpret_cast<const uchar*>(picture->pixels.data()), picture->Width(), picture->Height(),
                       static_cast<qsizetype>(picture->Width()) * 4, QImage::Format_ARGB32);
    // Every pixel stretched onto the rectangle, the painter left as it was.
    m_pPainter->save();
    m_pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_pPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    try {
        m_pPainter->drawImage(QRect(x, y, width, height), image);
    } catch (...) {
        // Out of memory in the engine's copy: the caller says so on the page.
        m_pPainter->restore();
        throw;
    }
    m_pPainter->restore();
    return true;
}
