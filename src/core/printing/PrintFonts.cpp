#include "core/printing/PrintFonts.h"

#include "core/printing/CPrintItem.h"

PrintFonts MakePrintFonts(const QdLogFont& normal, const QdLogFont& instr)
{
    PrintFonts fonts;
    QdLogFont plain = normal;
    plain.lfWeight = 400;
    fonts[kPrintFontNormal] = plain;
    fonts[kPrintFontItalic] = plain;
    fonts[kPrintFontItalic].lfItalic = 1;
    fonts[kPrintFontBold] = normal;
    fonts[kPrintFontBold].lfWeight = 700;
    fonts[kPrintFontUnderline] = plain;
    fonts[kPrintFontUnderline].lfUnderline = 1;
    fonts[kPrintFontInstr] = instr.IsSelected() ? instr : plain;
    fonts[kPrintFontScript] = plain;
    // Single precision, truncated toward zero, as the script size always was.
    fonts[kPrintFontScript].lfHeight = static_cast<int16_t>(static_cast<float>(normal.lfHeight) * 0.6f);
    return fonts;
}

int PrintFontIndexOf(int fontCode)
{
    switch (fontCode) {
    case FONT_UNDERLINE: return kPrintFontUnderline;
    case FONT_BOLD: return kPrintFontBold;
    case FONT_ITALIC: return kPrintFontItalic;
    case FONT_INSTR: return kPrintFontInstr;
    case FONT_SUBSCRIPT:
    case FONT_SUPERSCRIPT: return kPrintFontScript;
    default: return kPrintFontNormal;
    }
}
