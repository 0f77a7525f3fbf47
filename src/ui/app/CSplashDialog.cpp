#include "ui/app/CSplashDialog.h"

#include "ui/framework/CQdArt.h"
#include "ui/framework/MenuTables.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace {
int IconExtent() { return QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize); }
}

CSplashIconButton::CSplashIconButton(QWidget* parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("1008"));
    setEnabled(false);
    setFlat(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFixedSize(2 * IconExtent() + 2 * kShadow, 2 * IconExtent() + 2 * kShadow);
}

void CSplashIconButton::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter p(this);
    // The frame, then the shadow bands on the right and at the bottom.
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - kShadow - 1, h - kShadow - 1);
    p.fillRect(QRect(QPoint(w - kShadow, kShadow), QPoint(w - 1, h - 1)), Qt::darkGray);
    p.fillRect(QRect(QPoint(kShadow, h - kShadow), QPoint(w - 1, h - 1)), Qt::darkGray);
    // The icon drawn at its own size and stretched, so it looks doubled.
    const QPixmap icon = CQdArt::IconPixmap(2, IconExtent());
    p.drawPixmap(QRect(2, 2, w - 2 * kShadow, h - 2 * kShadow), icon);
}

CSplashDialog::CSplashDialog(QWidget* owner)
    : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint), m_pIcon(new CSplashIconButton(this))
{
    setObjectName(QStringLiteral("1051"));
    setModal(false);
    auto* title = new QLabel(QString::fromLatin1(kAppTitle), this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: black;"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 12, 16, 12);
    layout->setHorizontalSpacing(14);
    layout->addWidget(m_pIcon, 0, 0, 2, 1, Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(title, 0, 1, Qt::AlignBottom);
    layout->addWidget(line, 1, 1, Qt::AlignTop);
}

void CSplashDialog::ShowNow()
{
    adjustSize();
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->frameGeometry();
        move(area.center() - rect().center());
    }
    show();
    repaint();
}
