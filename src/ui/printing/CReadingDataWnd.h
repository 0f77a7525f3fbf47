#pragma once
#include <QDialog>

// The small window without a caption that says "Reading Test Data" while
// a print job lays the test out.
class CReadingDataWnd : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 1009;
    explicit CReadingDataWnd(QWidget* parent = nullptr);
};
