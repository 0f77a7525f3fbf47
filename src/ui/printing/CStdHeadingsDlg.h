#pragma once
#include <array>

#include "core/pagesetup/PageSetupFields.h"
#include "ui/printing/CTextFieldsDlg.h"

// The three standard headings printed as fill-in lines beside the heading.
class CStdHeadingsDlg : public CTextFieldsDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 1072;
    static constexpr int kHeadingIds[3] = {211, 212, 213};
    static constexpr int kMaxChars = kStdHeadingChars;

    explicit CStdHeadingsDlg(QWidget* parent = nullptr);

    std::array<std::string, 3> m_strHeading;

protected:
    std::string& Text(size_t index) override { return m_strHeading[index]; }
};
