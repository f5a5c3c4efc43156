#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/sheet/LegacyReader.h"

// The one main of every benchmark program. Grids and reports need an application with fonts and a
// platform, offscreen so that the runs need no desktop; the programs that need none lose nothing by it.
int main(int argc, char **argv)
{
    qinv::sheet::RunLegacyReaderIfAsked(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
