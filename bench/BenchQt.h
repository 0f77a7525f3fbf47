#pragma once
// The Qt application the PDF benchmarks need for fonts, offscreen.
#include <QGuiApplication>

#include <memory>

inline void StartQtOffscreen()
{
    static std::unique_ptr<QGuiApplication> app;
    if (app) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quindale-bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}
