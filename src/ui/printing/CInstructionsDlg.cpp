/*
 * Lists the six instruction fields in the order of m_strInstr, which Text() indexes by position;
 * the numeric ids do not follow that order.
 */
#include "ui/printing/CInstructionsDlg.h"

CInstructionsDlg::CInstructionsDlg(QWidget* parent)
    : CTextFieldsDlg(QStringLiteral("Instructions"),
                     {{kEditIds[0], "Essay", -1},
                      {kEditIds[1], "Multiple Choice", -1},
                      {kEditIds[2], "Matching", -1},
                      {kEditIds[3], "True/False", -1},
                      {kEditIds[4], "Identification", -1},
                      {kEditIds[5], "Group Answer", -1}},
                     90, parent)
{
}
