#pragma once
// The main of a Google Benchmark program that runs under Qt's application object. Windows are
// painted offscreen unless QT_QPA_PLATFORM names another platform; an argument that neither Qt
// nor the benchmark library takes ends the program with 1, before anything is measured.
#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <functional>
#include <type_traits>

// atEnd runs after the benchmarks, while the application still exists (what holds its widgets
// goes there).
template <class Application> int runBenchmarks(int argc, char** argv, const std::function<void()>& atEnd = {}) {
    if constexpr (std::is_base_of_v<QGuiApplication, Application>)
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd) atEnd();
    return 0;
}

// The program's main(), under Application (QApplication, or QCoreApplication with no window).
#define MIRVEX_BENCHMARK_MAIN(Application)                                                                   \
    int main(int argc, char** argv) {                                                                        \
        return runBenchmarks<Application>(argc, argv);                                                       \
    }
