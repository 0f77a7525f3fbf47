#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/printing/IPrintDevice.h"

class QPaintDevice;
class QPainter;

// A printer, a print preview page or a PDF file behind the print engine's
// device port: sizes in the device's own units (300 to the inch from the
// printer factory), every width measured with QFontMetricsF on the device
// itself, so the layout and the drawing agree; fonts and word widths are
// kept for the whole process.
class CQtPrintDevice : public IPrintDevice {
public:
    // Device units: LOGFONT heights in heading files are in 1/300 inch.
    static constexpr int kUnitsPerInch = 300;

    // Measures on `device`; draws on `painter` once one is given.
    explicit CQtPrintDevice(QPaintDevice& device);
    ~CQtPrintDevice() override;
    CQtPrintDevice(const CQtPrintDevice&) = delete;
    CQtPrintDevice& operator=(const CQtPrintDevice&) = delete;

    void SetPainter(QPainter* painter);

    int HorzRes() const override;
    int VertRes() const override;
    bool CanCreateFont(const QdLogFont& font) const override;
    int TextHeight(const QdLogFont& font) const override;
    int ExternalLeading(const QdLogFont& font) const override;
    int AveCharWidth(const QdLogFont& font) const override;
    int TextWidth(const QdLogFont& font, const std::string& text) const override;
    bool DrawText(int x, int y, const QdLogFont& font, const std::string& text) override;
    bool DrawPicture(int x, int y, const std::string& reference, const CBmpImage* picture, int width,
                     int height) override;

    // The Qt font of a LOGFONT, and how far below an item's top edge its
    // baseline lies: what other writers draw with to match this one.
    const QFont& QtFont(const QdLogFont& font) const { return Get(font).font; }
    qreal Ascent(const QdLogFont& font) const { return Get(font).ascent; }

    // Windows-1252 bytes as text to draw.
    static QString ToQString(const std::string& bytes);

private:
    struct Font {
        QdLogFont lf;
        int nDpiX, nDpiY; // of the device it was made for
        QFont font;
        QFontMetricsF metrics;
        qreal ascent;
        int nHeight;      // ascent and descent, each rounded as printers do
        int nAveCharWidth;
        // Widths of the words measured so far: tests repeat their words,
        // and shaping a word costs far more than finding it again.
        mutable std::unordered_map<std::string, int> widths;
    };
    // The Qt font of a LOGFONT on this device's resolution.
    const Font& Get(const QdLogFont& lf) const;
    // Every font made in the process, with the widths measured in it, shared
    // by all jobs (a batch prints dozens of tests in the same few fonts);
    // dropped with the Qt application. Used on the GUI thread only.
    static std::vector<std::unique_ptr<Font>>& SharedFonts();
    static void DropSharedFonts();

    QPaintDevice& m_device;
    QPainter* m_pPainter = nullptr;
    mutable const Font* m_pLast = nullptr;
    const Font* m_pSelected = nullptr; // the painter's font
};
