#pragma once
#include <QFontDialog>

#include "core/pagesetup/PageSetup.h"

// The font dialog of the page setup's font buttons: printer fonts from 4
// to 20 points.
class CPrinterFontDlg : public QFontDialog {
    Q_OBJECT
public:
    static constexpr int kMinPoints = 4;
    static constexpr int kMaxPoints = 20;

    explicit CPrinterFontDlg(QWidget* parent = nullptr);
    void accept() override;

    // Lets the user choose `font` (a LOGFONT in printer units) for the
    // default printer. False when cancelled or when no printer can be
    // reached (with the message); `font` is then unchanged.
    static bool ChoosePrinterFont(QdLogFont& font, QWidget* parent);
};
