#include "setup/CSetupFrame.h"

#include <QMenuBar>

CSetupFrame::CSetupFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quindale for Windows"));
    menuBar()->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    setCentralWidget(new QWidget(this));
    resize(480, 320);
}
