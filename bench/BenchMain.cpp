#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QProcess>

#include "Goals.h"
#include "platform/sheet/LegacyReader.h"
#include "platform/sys/Sys.h"

namespace qinv::bench {

namespace {

struct Line {
    std::string what;
    double ratio;
    Goal goal;
    double target;
    bool hasGoal;
};

std::vector<Line> &lines()
{
    static std::vector<Line> all;
    return all;
}

std::map<std::string, ChildStep> &childSteps()
{
    static std::map<std::string, ChildStep> all;
    return all;
}

void printLine(const Line &l)
{
    if (!l.hasGoal) {
        std::printf("  %-64s %9.3f   (no goal)\n", l.what.c_str(), l.ratio);
        return;
    }
    const bool met = l.goal == Goal::AtMost ? l.ratio <= l.target : l.ratio >= l.target;
    std::printf("  %-64s %9.3f   goal %s %.3f   %s\n", l.what.c_str(), l.ratio,
                l.goal == Goal::AtMost ? "<=" : ">=", l.target, met ? "met" : "NOT MET");
}

void printGoals()
{
    if (lines().empty())
        return;
    std::printf("\nGoals (ratios measured in this run):\n");
    // A benchmark repeated by the library reports once per repetition: the last one stands.
    std::map<std::string, const Line *> last;
    std::vector<std::string> order;
    for (const Line &l : lines()) {
        if (!last.count(l.what))
            order.push_back(l.what);
        last[l.what] = &l;
    }
    for (const std::string &what : order) {
        printLine(*last[what]);
    }
}

} // namespace

// Each figure is printed as it comes out, so that a long run shows its goals as
// it goes, and again in the summary after the runs.
void reportRatio(benchmark::State &, const std::string &what, double ratio, Goal goal, double target)
{
    lines().push_back({what, ratio, goal, target, true});
    printLine(lines().back());
    std::fflush(stdout);
}

void reportFigure(benchmark::State &, const std::string &what, double figure)
{
    lines().push_back({what, figure, Goal::AtMost, 0, false});
    printLine(lines().back());
    std::fflush(stdout);
}

long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

ChildStepRegistration::ChildStepRegistration(const char *name, ChildStep step)
{
    childSteps()[name] = step;
}

std::string runChild(const char *name, const std::vector<std::string> &args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--qinv-child"), QString::fromLatin1(name)};
    for (const std::string &a : args)
        arguments << QString::fromStdString(a);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return {};
    return child.readAllStandardOutput().trimmed().toStdString();
}

} // namespace qinv::bench

// The one main of every benchmark program. Grids and reports need an application with fonts and a
// platform, offscreen so that the runs need no desktop; the programs that need none lose nothing by it.
int main(int argc, char **argv)
{
    qinv::sheet::RunLegacyReaderIfAsked(argc, argv);
    // The zone as the program settles it at start-up: every local date and time measured costs what it costs there.
    qinv::sys::readLocalZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], "--qinv-child") == 0) {
        const std::string name = argv[2];
        const std::vector<std::string> args(argv + 3, argv + argc);
        QApplication app(argc, argv);
        const auto step = qinv::bench::childSteps().find(name);
        if (step == qinv::bench::childSteps().end())
            return 2;
        const std::string out = step->second(args);
        if (out.empty())
            return 1;
        std::printf("%s\n", out.c_str());
        return 0;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qinv::bench::printGoals();
    return 0;
}
