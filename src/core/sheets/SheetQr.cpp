#include "core/sheets/SheetQr.h"

#include <cstdlib>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

const char kPrefix[] = "QDSHEET";

// A whole decimal number in 0..999999, nothing else.
bool ParseCount(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::atoi(text.c_str());
    return true;
}

} // namespace

std::string SheetQrFields::ToText() const
{
    return std::string(kPrefix) + "/" + std::to_string(nFormat) + "/" + strTest + "/" + std::to_string(nVersion) +
           "/" + std::to_string(nPage) + "/" + std::to_string(nPages);
}

bool SheetQrFields::FromText(const std::string& text, SheetQrFields& fields)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash; (slash = text.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(text.substr(start, slash - start));
    parts.push_back(text.substr(start));
    SheetQrFields f;
    if (parts.size() != 6 || parts[0] != kPrefix || !ParseCount(parts[1], f.nFormat) || parts[2].empty() ||
        !ParseCount(parts[3], f.nVersion) || !ParseCount(parts[4], f.nPage) || !ParseCount(parts[5], f.nPages))
        return false;
    f.strTest = parts[2];
    fields = f;
    return true;
}

QrModules EncodeQr(const std::string& text)
{
    QrModules qr;
    try {
        // Level 4 of 0-8 is QR's M: a smudged corner still reads.
        const ZXing::BitMatrix bits =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).setEccLevel(4).encode(text, 0, 0);
        qr.nSize = bits.width();
        qr.dark.resize(static_cast<size_t>(qr.nSize * qr.nSize));
        for (int y = 0; y < qr.nSize; ++y)
            for (int x = 0; x < qr.nSize; ++x) qr.dark[static_cast<size_t>(y * qr.nSize + x)] = bits.get(x, y);
    } catch (const std::exception&) {
        return {};
    }
    return qr;
}
