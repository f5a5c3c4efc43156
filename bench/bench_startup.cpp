// From launch to the login window on screen, next to a minimal dialog of the
// same toolkit: each program is started afresh and ended by a small library
// loaded into it the moment its first window shows (startup/ExitOnShow.cpp).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <vector>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "Goals.h"

namespace {

constexpr int kLaunches = 15;

// Processor time of the finished children of this process, user and system.
double childrenCpuMillis()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Launch {
    double ms = 0;  // wall clock
    double cpu = 0; // the child's processor time
    int objects = 0;
    QString window;
};

Launch launch(const QString &program, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QINV_EXIT_ON_SHOW));
    process.setProcessEnvironment(environment);
    Launch l;
    const double cpuBefore = childrenCpuMillis();
    l.ms = qinv::bench::millis([&] {
        process.start(program, {});
        process.waitForFinished(-1);
    });
    l.cpu = childrenCpuMillis() - cpuBefore;
    const QStringList words = QString::fromUtf8(process.readAllStandardOutput()).simplified().split(u' ');
    if (words.size() == 2) {
        l.window = words[0];
        l.objects = words[1].toInt();
    }
    return l;
}

void BM_StartupToLoginAgainstMinimalDialog(benchmark::State &state)
{
    // The program with a workstation's qOne.ini of one connection beside it, as the login reads it.
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("QuorvantelaInventario"));
    QFile::copy(QStringLiteral(QINV_PROGRAM), program);
    QFile ini(folder.filePath(QStringLiteral("qOne.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write("[GENERAL]\r\nCONEXIONES=1\r\n\r\n[CONEXION1]\r\nNOMBRE=OFICINA CENTRAL\r\nSERVER=127.0.0.1\r\n"
              "DATABASE=QuorvantelaOne\r\nWS1=\r\nWS2=\r\nWEBSERVICE=0\r\n");
    ini.close();

    std::vector<double> login;
    std::vector<double> dialog;
    std::vector<double> loginWall;
    std::vector<double> dialogWall;
    Launch lastLogin;
    Launch lastDialog;
    for (auto _ : state) {
        login.clear();
        dialog.clear();
        loginWall.clear();
        dialogWall.clear();
        // Taken in turns, so that both meet the same state of the machine.
        for (int i = 0; i < kLaunches; ++i) {
            lastLogin = launch(program, folder.path());
            lastDialog = launch(QStringLiteral(QINV_MINIMAL_DIALOG), folder.path());
            login.push_back(lastLogin.cpu);
            dialog.push_back(lastDialog.cpu);
            loginWall.push_back(lastLogin.ms);
            dialogWall.push_back(lastDialog.ms);
        }
    }
    if (lastLogin.window != QLatin1String("fLogin") || lastDialog.window != QLatin1String("dlgMinimal")) {
        state.SkipWithError(("the first window shown was not the login: " + lastLogin.window.toStdString()).c_str());
        return;
    }
    state.counters["login_cpu_ms"] = qinv::bench::median(login);
    state.counters["dialog_cpu_ms"] = qinv::bench::median(dialog);
    state.counters["login_wall_ms"] = qinv::bench::median(loginWall);
    state.counters["dialog_wall_ms"] = qinv::bench::median(dialogWall);
    state.counters["login_objects"] = lastLogin.objects;
    state.counters["dialog_objects"] = lastDialog.objects;
    qinv::bench::reportRatio(state, "launch to login window / launch to a minimal dialog (processor, medians)",
                             qinv::bench::median(login) / qinv::bench::median(dialog), qinv::bench::Goal::AtMost, 1.3);
}
BENCHMARK(BM_StartupToLoginAgainstMinimalDialog)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
