#include "ui/printing/CReadingDataWnd.h"

#include <QLabel>
#include <QVBoxLayout>

CReadingDataWnd::CReadingDataWnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QString::number(kDialogId));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Reading Test Data"), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->setContentsMargins(24, 16, 24, 16);
    setStyleSheet(QStringLiteral("CReadingDataWnd { border: 1px solid palette(dark); }"));
    adjustSize();
}
