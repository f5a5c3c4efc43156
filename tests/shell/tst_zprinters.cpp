/*
 * Tests the zPrinters window. It lists the printer names that dialogs gives, with none chosen for
 * the user. cImprimir leaves the window loaded and cSalida unloads it. The second test lists the
 * machine's real CUPS queues through useInstalledPrinters.
 */
#include <QComboBox>
#include <QPushButton>

#include "shell/zPrinters.h"
#include "support/CupsQueue.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class ZPrintersTest : public WindowTest {};

TEST_F(ZPrintersTest, ListsThePrintersImprimirDoesNothingSalidaCloses)
{
    // The fake user's printer list, in the order the window should show it.
    dialogs.printers = {QStringLiteral("HP LaserJet 1020"), QStringLiteral("EPSON FX-890")};
    auto &w = open<zPrinters>();
    EXPECT_EQ(w.caption(), QStringLiteral("Imprimir"));
    auto *list = child<QComboBox>(w, "Impresoras");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("HP LaserJet 1020"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("EPSON FX-890"));
    EXPECT_EQ(list->currentText(), QString()) << "no printer is chosen for the user";
    shot(w);

    child<QPushButton>(w, "cImprimir")->click();
    EXPECT_TRUE(ui::FormRegistry::isLoaded<zPrinters>());
    child<QPushButton>(w, "cSalida")->click();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<zPrinters>());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ZPrintersTest, ListsTheQueuesOfThePrintSystem)
{
    // An empty string means the PDF queue can take jobs; otherwise the assertion prints why it
    // cannot.
    ASSERT_EQ(pdfQueueProblem(), QString());
    useInstalledPrinters(dialogs);
    auto &w = open<zPrinters>();
    auto *list = child<QComboBox>(w, "Impresoras");
    EXPECT_GE(list->findText(pdfQueueName()), 0) << "among " << list->count() << " printers";
    // The list has exactly one entry for each installed printer.
    EXPECT_EQ(list->count(), dialogs.printers.size());
}

} // namespace
