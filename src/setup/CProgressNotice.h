#pragma once
#include <QDialog>

// A caption-less window of two lines, shown while setup works.
class CProgressNotice : public QDialog {
    Q_OBJECT
public:
    enum { kCopyingId = 103, kClosingId = 104 };
    // Window 103 or 104 with its lines.
    static CProgressNotice* Create(int id, QWidget* parent);

    // Shows the window and lets it paint before the work starts.
    void ShowNow();

private:
    CProgressNotice(int id, const char* line1, const char* line2, QWidget* parent);
};
