#include "shell/RegisterDLL.h"

#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include <QFileInfo>
#include <QLibrary>

#include "platform/sys/Sys.h"

namespace qinv {

namespace {

// A registration entry point takes nothing and answers a result code.
using EntryPoint = long (*)();

} // namespace

bool RegisterDllServer(const QString &dllPath, bool unregister, int waitMs)
{
    const char *entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    if (!QFileInfo::exists(dllPath))
        return false;

    // Destroying a QLibrary never unloads it: a library whose thread is still
    // running stays loaded.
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
