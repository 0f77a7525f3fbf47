#pragma once
#include <QDialog>

// Program icon, name, version and an OK button, centred over its owner.
class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* owner);
};
