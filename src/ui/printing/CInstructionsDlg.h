#pragma once
#include <array>

#include "ui/printing/CTextFieldsDlg.h"

// The instruction text printed under each section title, one per section
// type, in section-type order.
class CInstructionsDlg : public CTextFieldsDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 1004;
    // The edits in section-type order: Essay, Multiple Choice, Matching,
    // True/False, Identification, Group Answer.
    static constexpr int kEditIds[6] = {104, 106, 105, 103, 107, 108};

    explicit CInstructionsDlg(QWidget* parent = nullptr);

    std::array<std::string, 6> m_strInstr;

protected:
    std::string& Text(size_t index) override { return m_strInstr[index]; }
};
