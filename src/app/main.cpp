#include "ui/app/CInstanceChannel.h"
#include "ui/app/CQdApp.h"
#include "core/common/IPrompter.h"
#include "ui/framework/CMainFrame.h"
#include "uikit/CMessageBoxPrompter.h"
#include "core/shell/ShellRules.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quindale"));

    QStringList args = QApplication::arguments().mid(1);
    const std::string cmdLine = args.join(QLatin1Char(' ')).toStdString();
    // A test opened from the desktop while the program runs goes to the
    // running program; the path is made absolute for its working directory.
    if (ShellRules::CommandLineOpensFile(cmdLine)) {
        const QString path = QFileInfo(args.join(QLatin1Char(' '))).absoluteFilePath();
        if (CInstanceChannel::SendToRunning(path)) return 0;
    }

    CMessageBoxPrompter prompter;
    SetPrompter(&prompter);
    CQdApp app(args, CQdApp::DefaultProfilePath());
    // Start-up timing: quit as soon as the main window has been shown.
    const bool quitAfterShow = qEnvironmentVariableIsSet("QUINDALE_QUIT_AFTER_SHOW");
    if (!app.InitInstance()) return 1;

    CInstanceChannel channel;
    channel.Listen([&app](const QString& path) {
        CMainFrame* frame = app.MainFrame();
        if (frame->isMinimized()) frame->showNormal();
        frame->raise();
        frame->activateWindow();
        app.OpenDocumentFile(path.toStdString());
    });

    if (quitAfterShow) QTimer::singleShot(0, &qtApp, &QApplication::quit);
    const int rc = QApplication::exec();
    app.ExitInstance();
    SetPrompter(nullptr);
    return rc;
}
