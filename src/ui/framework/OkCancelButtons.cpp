/*
 * Makes a dialog's OK and Cancel box as a child of that dialog, which then deletes it.
 */
#include "ui/framework/OkCancelButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog, Qt::Orientation orientation)
{
    auto* buttons = new QDialogButtonBox(orientation, dialog);
    // The role given here, not the text, decides which signal a click raises.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
