#include "setup/CProgressNotice.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

CProgressNotice* CProgressNotice::Create(int id, QWidget* parent)
{
    if (id == kClosingId)
        return new CProgressNotice(id, "Waiting for DDE connection to complete", "Select CLOSE if prompted", parent);
    return new CProgressNotice(kCopyingId, "Installing Quindale for Windows", "Please Wait", parent);
}

CProgressNotice::CProgressNotice(int id, const char* line1, const char* line2, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QString::number(id));
    // Without a caption the frame is the only edge the window has.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(2);
    auto* lines = new QVBoxLayout(frame);
    lines->setContentsMargins(30, 18, 30, 18);
    for (const char* text : {line1, line2}) {
        auto* label = new QLabel(QString::fromLatin1(text), frame);
        label->setAlignment(Qt::AlignCenter);
        lines->addWidget(label);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CProgressNotice::ShowNow()
{
    show();
    raise();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
