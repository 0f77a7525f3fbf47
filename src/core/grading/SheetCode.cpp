#include "core/grading/SheetCode.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace {

// Looks in the part of the image from (x0, y0), w by h pixels.
FoundSheetCode Search(const GreyImage& image, int x0, int y0, int w, int h, bool hard)
{
    FoundSheetCode found;
    const ZXing::ImageView view(image.pixels.data() + static_cast<size_t>(y0) * image.nWidth + x0, w, h,
                                ZXing::ImageFormat::Lum, image.nWidth);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(hard).setTryRotate(hard).setTryDownscale(true);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid()) continue;
        SheetQrFields fields;
        const bool sheet = SheetQrFields::FromText(result.text(), fields);
        // A sheet's code wins over any other code on the page.
        if (found.bFound && (found.bSheet || !sheet)) continue;
        found.bFound = true;
        found.bSheet = sheet;
        found.fields = fields;
        const ZXing::Position& p = result.position();
        for (int i = 0; i < 4; ++i) {
            found.corners[2 * i] = p[i].x + x0;
            found.corners[2 * i + 1] = p[i].y + y0;
        }
    }
    return found;
}

} // namespace

FoundSheetCode FindSheetCode(const GreyImage& image)
{
    if (image.nWidth <= 0 || image.nHeight <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.nWidth) * static_cast<size_t>(image.nHeight))
        return {};
    // The code prints at the top right: look there first, quickly; then
    // everywhere, also turned, for a page fed upside down or photographed.
    const int x0 = image.nWidth * 2 / 5, h = image.nHeight * 2 / 5;
    FoundSheetCode found = Search(image, x0, 0, image.nWidth - x0, h, false);
    if (found.bSheet) return found;
    FoundSheetCode whole = Search(image, 0, 0, image.nWidth, image.nHeight, true);
    return whole.bFound ? whole : found;
}
