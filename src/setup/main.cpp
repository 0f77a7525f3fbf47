// quindale-setup: copies the distribution's files from the folder it is
// started from and adds the menu entries; --uninstall takes them away.
#include "setup/CInstallDlg.h"
#include "setup/CSetupFrame.h"
#include "setup/rules/CInstallManifest.h"
#include "setup/rules/InstallPlaces.h"
#include "setup/rules/Uninstall.h"
#include "uikit/CMessageBoxPrompter.h"

#include <QApplication>
#include <QPalette>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "Usage: quindale-setup [--uninstall]\n"
    "Without options, shows the installation dialog.\n"
    "  --uninstall  removes what quindale-setup installed for this user\n";

// Light grey dialogs with black text.
void SetDialogColours()
{
    QPalette palette = QApplication::palette();
    const QColor grey(192, 192, 192);
    for (auto role : {QPalette::Window, QPalette::Button}) palette.setColor(role, grey);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) palette.setColor(role, Qt::black);
    QApplication::setPalette(palette);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        // Uninstalling needs no display.
        if (argc == 2 && std::strcmp(argv[1], "--uninstall") == 0) return UninstallQuindale();
        std::fputs(kUsage, std::strcmp(argv[1], "--help") == 0 ? stdout : stderr);
        return std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    QApplication app(argc, argv);
    SetDialogColours();
    CMessageBoxPrompter prompter;
    SetPrompter(&prompter);

    CSetupFrame frame;
    frame.show();
    CInstallDlg dialog(SourcePathText(QCoreApplication::applicationDirPath().toStdString()), SystemInstallPlaces(),
                       CInstallManifest::DefaultPath(), &frame);
    // The program ends when the dialog does, whatever it returned.
    QTimer::singleShot(0, &frame, [&] {
        dialog.exec();
        frame.close();
    });
    const int status = app.exec();
    SetPrompter(nullptr);
    return status;
}
