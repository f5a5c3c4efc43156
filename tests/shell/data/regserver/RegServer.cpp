// A component library with only a registration entry point, for the tests of
// the program's self-registration. What the entry does is steered by the
// environment: QINV_REGSERVER_MARK names a file it appends a line to,
// QINV_REGSERVER_SLEEP_MS makes it take that long.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

extern "C" __attribute__((visibility("default"))) long DllRegisterServer()
{
    const char *mark = std::getenv("QINV_REGSERVER_MARK");
    const char *sleep = std::getenv("QINV_REGSERVER_SLEEP_MS");
    const std::string markFile = mark ? mark : "";
    const int sleepMs = sleep ? std::atoi(sleep) : 0;
    if (sleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    if (!markFile.empty()) {
        if (std::FILE *f = std::fopen(markFile.c_str(), "a")) {
            std::fputs("registrado\n", f);
            std::fclose(f);
        }
    }
    // A failure code: only the end of the call counts, not its answer.
    return -2147467259L;
}
