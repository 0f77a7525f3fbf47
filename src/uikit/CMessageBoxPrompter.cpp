/*
 * Shows a message as a modal box and turns the button pressed into the caller's answer. Icon and
 * buttons are mapped to their Qt counterparts, exec() blocks until the user has answered, and the
 * result is mapped back.
 */
#include "uikit/CMessageBoxPrompter.h"

#include "uikit/AppTitle.h"

#include <QApplication>
#include <QMessageBox>

MsgAnswer CMessageBoxPrompter::Prompt(const std::string& text, MsgIcon icon, MsgButtons buttons)
{
    QMessageBox::Icon qIcon = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::Exclamation: qIcon = QMessageBox::Warning; break;
    case MsgIcon::Stop: qIcon = QMessageBox::Critical; break;
    case MsgIcon::Information: qIcon = QMessageBox::Information; break;
    case MsgIcon::Question: qIcon = QMessageBox::Question; break;
    case MsgIcon::None: break;
    }
    QMessageBox::StandardButtons qButtons = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok: break;
    case MsgButtons::OkCancel: qButtons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: qButtons = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: qButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QMessageBox box(qIcon, QString::fromLatin1(kAppTitle), QString::fromUtf8(text.c_str()), qButtons,
                    QApplication::activeWindow());
    // Escape presses the button Qt takes for leaving the box: Cancel where there is one, No in a
    // Yes/No box, Ok when it stands alone.
    switch (box.exec()) {
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: break;
    }
    return MsgAnswer::Ok;
}
