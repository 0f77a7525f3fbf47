#include "ui/framework/CentreDialog.h"

#include <QWidget>

void CentreOverMainWindow(QWidget* dialog)
{
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (owner) dialog->move(owner->geometry().center() - dialog->rect().center());
}
