#include "ui/printing/CStdHeadingsDlg.h"

CStdHeadingsDlg::CStdHeadingsDlg(QWidget* parent)
    : CTextFieldsDlg(QStringLiteral("Standard Headings"),
                     {{kHeadingIds[0], "Heading 1:", kMaxChars},
                      {kHeadingIds[1], "Heading 2:", kMaxChars},
                      {kHeadingIds[2], "Heading 3:", kMaxChars}},
                     kMaxChars, parent)
{
}
