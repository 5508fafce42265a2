#pragma once

// main() of a benchmark program that draws: fonts need a GUI application, no screen is
// needed, so Qt runs on its offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

inline int runOffscreenBenchmarks(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
