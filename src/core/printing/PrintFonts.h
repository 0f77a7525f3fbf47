#pragma once
#include <array>

#include "core/pagesetup/PageSetup.h"

// The six print fonts, in this order.
enum PrintFontIndex : int {
    kPrintFontNormal = 0,
    kPrintFontItalic,
    kPrintFontBold,
    kPrintFontUnderline,
    kPrintFontInstr,
    kPrintFontScript,
};
using PrintFonts = std::array<QdLogFont, 6>;

// The fonts made from the page setup's normal and instructions fonts.
PrintFonts MakePrintFonts(const QdLogFont& normal, const QdLogFont& instr);

// Which of the six fonts draws items of a font code (normal for any code
// without a font of its own, pictures included).
int PrintFontIndexOf(int fontCode);
