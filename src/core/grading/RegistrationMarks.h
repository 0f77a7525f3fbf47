#pragma once
#include <string>

#include "core/grading/PageReading.h"

struct FoundSheetCode;
class CSheetLayout;
struct SheetPage;

// The four registration marks of a page found in its image, searched
// where the QR code says they must be.
struct FoundMarks {
    bool bFound = false;
    std::string strError; // which mark was not found
    double centres[8] = {}; // image pixels, in the order of the page's marks
    double dInk = 0;        // grey level of their ink
};

FoundMarks FindRegistrationMarks(const GreyImage& image, const CSheetLayout& layout, const SheetPage& page,
                                 const FoundSheetCode& code);

// "top-left" and so on: where the mark sits on a page of that size.
std::string MarkCorner(double x, double y, double pageWidth, double pageHeight);
