#pragma once
#include <string>

#include "core/grading/PageReading.h"

// A sheet's QR code as found on a page: what it says and where its corners
// are in the image (top-left, top-right, bottom-right, bottom-left of the
// code as printed, so a page upside down shows as such).
struct FoundSheetCode {
    bool bFound = false;
    bool bSheet = false; // the text is a sheet's code
    SheetQrFields fields;
    double corners[8] = {};
};

FoundSheetCode FindSheetCode(const GreyImage& image);
