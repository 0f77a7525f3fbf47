#pragma once
#include <QIcon>
#include <QPixmap>

// The program's pictures, painted in code so that they stay sharp at
// every size: the toolbar strips and the window icons.
class CQdArt {
public:
    static constexpr int kButtonCount = 18;
    // Image sizes of the two strips (one image per toolbar button).
    static QSize ImageSize(bool large) { return large ? QSize(24, 23) : QSize(16, 15); }
    static QSize ButtonSize(bool large) { return large ? QSize(32, 30) : QSize(24, 22); }

    // All 18 images left to right in button order.
    static QPixmap ToolbarStrip(bool large);
    // Image `index` (0 to 17) of a strip.
    static QPixmap ButtonImage(int index, bool large);

    // Icon 2 (program), 3 (test index windows), 4 (section windows).
    static QPixmap IconPixmap(int iconId, int size);
    static QIcon Icon(int iconId);
};
