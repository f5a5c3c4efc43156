#include <gtest/gtest.h>

#include "platform/sheet/LegacyReader.h"
#include "platform/ui/Application.h"
#include "shell/Windows.h"

// The test programs run headless and share one application object, the
// program's own, so that its key handling is the one under test.
int main(int argc, char **argv)
{
    qinv::sheet::RunLegacyReaderIfAsked(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    qinv::ui::Application app(argc, argv);
    qinv::RegisterShellWindows();
    return RUN_ALL_TESTS();
}
