#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryFile>

#include "platform/sheet/LegacyReader.h"
#include "platform/ui/Application.h"
#include "shell/Windows.h"

namespace {

// The screens of the headless test programs: a desktop screen, where every
// window opens, and a laptop's 1,280 × 800 screen beside it for the windows
// larger than their screen. The file lives as long as the program.
void configureTestScreens(QTemporaryFile &file)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    if (!file.open())
        qFatal("The screens of the tests cannot be written: %s", qPrintable(file.errorString()));
    file.write(R"({"screens": [
        {"name": "Escritorio", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1.0},
        {"name": "Portatil", "x": 1920, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "dpr": 1.0}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file.fileName()));
}

} // namespace

// The test programs run headless and share one application object, the
// program's own, so that its key handling is the one under test.
int main(int argc, char **argv)
{
    qinv::sheet::RunLegacyReaderIfAsked(argc, argv);
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/qinv-screens-XXXXXX.json"));
    configureTestScreens(screens);
    ::testing::InitGoogleTest(&argc, argv);
    qinv::ui::Application app(argc, argv);
    qinv::RegisterShellWindows();
    return RUN_ALL_TESTS();
}
