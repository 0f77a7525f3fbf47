#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Quindale for Windows"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
