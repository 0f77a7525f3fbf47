#pragma once
#include <string>

#include "core/pagesetup/PageSetup.h"

struct CBmpImage;

// What the print layout needs from a printer: the printable area and the
// metrics of a font, all in device units, and drawing. Fonts are named by
// their LOGFONT; the device makes and caches whatever it draws with.
class IPrintDevice {
public:
    virtual ~IPrintDevice() = default;

    // Printable width and height.
    virtual int HorzRes() const = 0;
    virtual int VertRes() const = 0;

    // False when the device cannot make the font at all.
    virtual bool CanCreateFont(const QdLogFont& font) const = 0;
    virtual int TextHeight(const QdLogFont& font) const = 0;
    virtual int ExternalLeading(const QdLogFont& font) const = 0;
    virtual int AveCharWidth(const QdLogFont& font) const = 0;
    // Width of Windows-1252 text.
    virtual int TextWidth(const QdLogFont& font, const std::string& text) const = 0;

    // Drawing; false when the page cannot take it (job cancelled, device error).
    virtual bool DrawText(int x, int y, const QdLogFont& font, const std::string& text) = 0;
    // A picture item: `picture` stretched onto `width` x `height` at (x, y);
    // no picture when it could not be loaded (its place stays empty).
    virtual bool DrawPicture(int x, int y, const std::string& reference, const CBmpImage* picture, int width,
                             int height) = 0;
};
