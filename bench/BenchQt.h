#pragma once
// The Qt application the PDF benchmarks need for fonts, offscreen, owned by
// their main(): it goes before Qt's own statics do (a static application
// outlived them and crashed the program at exit).
#include <QGuiApplication>

#include "BenchRun.h"

inline int RunBenchmarksWithQt(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
