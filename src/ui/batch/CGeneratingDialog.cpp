#include "ui/batch/CGeneratingDialog.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

CGeneratingDialog::CGeneratingDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_pOwner(owner)
{
    setObjectName(QString::number(kDialogId));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("notice"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

CGeneratingDialog::~CGeneratingDialog() { HideNotice(); }

void CGeneratingDialog::ShowNotice(const std::string& text)
{
    findChild<QLabel*>(QStringLiteral("notice"))->setText(QString::fromStdString(text));
    adjustSize();
    resize(qMax(width(), 200), qMax(height(), 60));
    if (m_pOwner) {
        const QPoint centre = m_pOwner->mapToGlobal(m_pOwner->rect().center());
        move(centre - rect().center());
    }
    show();
    repaint();
    if (!m_bCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_bCursor = true;
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CGeneratingDialog::HideNotice()
{
    hide();
    if (m_bCursor) {
        QApplication::restoreOverrideCursor();
        m_bCursor = false;
    }
}

void CGeneratingDialog::Beep() { QApplication::beep(); }
