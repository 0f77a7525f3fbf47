#pragma once
#include <string>
#include <vector>

// What the QR code of a sheet page holds: which sheet format, which state
// of which test, which batch version, which page of how many. Written as
// "QDSHEET/1/<test>/<version>/<page>/<pages>" (upper-case letters, digits
// and slashes only, so the code stays small).
struct SheetQrFields {
    static constexpr int kFormat = 1;
    int nFormat = kFormat;
    std::string strTest;
    int nVersion = 0;
    int nPage = 1;
    int nPages = 1;

    std::string ToText() const;
    // False when `text` is not a sheet's code.
    static bool FromText(const std::string& text, SheetQrFields& fields);
    bool operator==(const SheetQrFields& o) const
    {
        return nFormat == o.nFormat && strTest == o.strTest && nVersion == o.nVersion && nPage == o.nPage &&
               nPages == o.nPages;
    }
};

// The modules of a QR code, row by row, without a quiet zone.
struct QrModules {
    int nSize = 0;
    std::vector<bool> dark; // nSize * nSize
    bool At(int x, int y) const { return dark[static_cast<size_t>(y * nSize + x)]; }
};
// Encodes `text` (medium error correction); an empty result when it cannot.
QrModules EncodeQr(const std::string& text);
