#pragma once
// The main of the window benchmarks: widgets need a QApplication, offscreen
// unless the caller chose a platform.
#include "BenchRun.h"

#include <QApplication>

inline int RunWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
