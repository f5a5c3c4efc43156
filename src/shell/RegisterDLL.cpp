#include "shell/RegisterDLL.h"

#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include <QFileInfo>
#include <QLibrary>

#include "platform/sys/Sys.h"

namespace qinv {

namespace {

// A registration entry point takes nothing and answers a result code.
using EntryPoint = long (*)();

// Keeps a library mapped until the program ends, because a registration
// thread that outlasted its wait is still running inside it. Qt unloads a
// library at the unload() of any of its instances, so the pin is a load of its
// own, under another spelling of the same path, asked never to unload.
void keepLoaded(const QString &dllPath)
{
    static std::vector<std::unique_ptr<QLibrary>> pinned;
    const QFileInfo file(dllPath);
    auto pin = std::make_unique<QLibrary>(file.absolutePath() + QStringLiteral("/./") + file.fileName());
    pin->setLoadHints(QLibrary::PreventUnloadHint);
    pin->load();
    pinned.push_back(std::move(pin));
}

} // namespace

bool RegisterDllServer(const QString &dllPath, bool unregister, int waitMs)
{
    const char *entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    if (!QFileInfo::exists(dllPath))
        return false;

    QLibrary library(dllPath);
    if (!library.load())
        return false;
    const auto entry = reinterpret_cast<EntryPoint>(library.resolve(entryName));
    if (!entry) {
        library.unload();
        return false;
    }

    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread worker;
    try {
        worker = std::thread([entry, finished] {
            entry();
            finished->set_value();
        });
    } catch (const std::system_error &) {
        return false;
    }
    if (done.wait_for(std::chrono::milliseconds(waitMs)) != std::future_status::ready) {
        keepLoaded(dllPath);
        worker.detach();
        return false;
    }
    worker.join();
    library.unload();
    return true;
}

void RegisterHttpLibrary()
{
    RegisterDllServer(sys::programFile(QStringLiteral("librerias/ChilkatAx-9.5.0-win32.dll")), false);
}

} // namespace qinv
