// The lines of the journal of granted certifications, read at every "Autorizar" and at every change of the
// journal under its lock: a megabyte of each shape of damage a line may take, next to a megabyte of whole
// entries read the same way.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include <algorithm>
#include <string>
#include <vector>

#include "Goals.h"
#include "invoicing/fel/FelJournalLine.h"

namespace {

constexpr int kMegabyte = 1 << 20;

const QByteArray kEntry = R"({"servidor":"SRVTEST","base_datos":"QuorvantelaOne","tipo":"FAC","serie":"A",)"
                          R"("numero":15,"identificador":"FEL-77","uuid":"5F1A2B3C-1D2E-4F5A"})";

struct Damage {
    const char *what;
    QByteArray line;
};

std::vector<Damage> damagedLines()
{
    const int deep = kMegabyte / 5;
    return {
        {"braces that never close", QByteArray(kMegabyte, '{')},
        {"braces that close, no JSON",
         QByteArray("{").repeated(kMegabyte / 2) + QByteArray("}").repeated(kMegabyte / 2)},
        {"objects nested a megabyte deep",
         QByteArray(R"({"a":)").repeated(deep) + '1' + QByteArray("}").repeated(deep)},
        {"objects each closed wrong", QByteArray(R"({"a":)").repeated(deep) + "{}" + QByteArray(",}").repeated(deep)},
        {"a text that never closes", R"({"a":")" + QByteArray(kMegabyte, 'x')},
        {"escaped quotes that never close", R"({"a":")" + QByteArray(R"(\")").repeated(kMegabyte / 2)},
        {"braces in a text that never closes", R"({"a":")" + QByteArray(kMegabyte, '{')},
        {"quotes and braces", QByteArray("{\"").repeated(kMegabyte / 2)},
        {"a text that closes where another begins", R"({"a":"{")" + QByteArray(R"(,":":",")").repeated(kMegabyte / 8)},
        {"braces and NUL bytes", QByteArray("{\0", 2).repeated(kMegabyte / 2)},
        {"a number beyond a double's", R"({"a":)" + QByteArray(kMegabyte, '1') + '}'},
        {"arrays that never close", R"({"a":)" + QByteArray(kMegabyte, '[')},
    };
}

// Each damaged line, with a whole entry after it, against a line of whole entries of the same size; the
// worst of them carries the goal. The first reading of a process is shown apart from the repeats.
void BM_JournalLineDamagedAgainstWhole_1MB(benchmark::State &state)
{
    const QByteArray whole = kEntry.repeated(kMegabyte / kEntry.size());
    const std::vector<Damage> damages = damagedLines();
    std::vector<double> wholeMs;
    std::vector<std::vector<double>> damagedMs(damages.size());
    for (auto _ : state) {
        wholeMs.push_back(qinv::bench::cpuMillis([&] {
            if (qinv::fel::entriesOf(whole).size() != whole.size() / kEntry.size())
                state.SkipWithError("a whole entry was not found");
        }));
        for (size_t i = 0; i < damages.size(); ++i) {
            const QByteArray line = damages[i].line + kEntry;
            damagedMs[i].push_back(qinv::bench::cpuMillis([&] {
                const QList<qinv::fel::LineEntry> entries = qinv::fel::entriesOf(line);
                if (entries.isEmpty() || entries.last().from != damages[i].line.size())
                    state.SkipWithError("the entry after the damage was not found");
            }));
        }
    }
    if (wholeMs.size() < 2)
        return;
    const double firstWhole = wholeMs.front();
    const double repeatedWhole = qinv::bench::median({wholeMs.begin() + 1, wholeMs.end()});
    double firstWorst = 0;
    double repeatedWorst = 0;
    std::string worst;
    for (size_t i = 0; i < damages.size(); ++i) {
        const double repeated = qinv::bench::median({damagedMs[i].begin() + 1, damagedMs[i].end()});
        firstWorst = std::max(firstWorst, damagedMs[i].front());
        if (repeated >= repeatedWorst) {
            repeatedWorst = repeated;
            worst = damages[i].what;
        }
    }
    state.counters["whole_cpu_ms"] = repeatedWhole;
    state.counters["worst_damage_cpu_ms"] = repeatedWorst;
    qinv::bench::reportFigure(state, "journal line 1 MB, first reading: worst damage / whole entries",
                              firstWorst / firstWhole);
    qinv::bench::reportRatio(state, "journal line 1 MB, repeats: worst damage (" + worst + ") / whole entries",
                             repeatedWorst / repeatedWhole, qinv::bench::Goal::AtMost, 1.0);
}
BENCHMARK(BM_JournalLineDamagedAgainstWhole_1MB)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace
