#pragma once
#include <QMainWindow>

// The installer's main window: an empty frame behind the dialog, with a
// menu that holds only Exit. (The program's own main frame is CMainFrame
// in the shared framework library, which setup links for its messages.)
class CSetupFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CSetupFrame(QWidget* parent = nullptr);
};
