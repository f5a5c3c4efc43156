/*
 * Tests zSislog, the transaction log window. Opened from the item edit window, it shows its
 * caption and an empty one-column list and disables its opener. When it closes, it enables the
 * opener again itself and unloads. Opened alone, closing it loads no other form.
 */
#include "platform/ui/ListView.h"
#include "shell/zSislog.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Stands in for the item edit window, which the log gives back on closing.
class ItemEditWindow final : public ui::Form {
public:
    ItemEditWindow() { setObjectName(QStringLiteral("frmCat_ArticulosData")); }
};

class ZSislogTest : public WindowTest {};

TEST_F(ZSislogTest, OpensEmptyAndClosingGivesTheItemEditWindowBack)
{
    auto &item = open<ItemEditWindow>();
    auto &log = ui::form<zSislog>();
    // The opener is to be disabled on open, with nothing to do on close, so any re-enabling seen
    // later comes from the log.
    log.showFrom(&item, ui::CallerOnOpen::Disable, ui::CallerOnClose::Nothing);
    EXPECT_EQ(log.caption(), QStringLiteral("Log de Transacciones"));
    auto *list = child<ui::ListView>(log, "lvData");
    EXPECT_EQ(list->count(), 0);
    ASSERT_EQ(list->columnCount(), 1);
    EXPECT_EQ(list->columnTitle(0), QStringLiteral("Detalle"));
    EXPECT_FALSE(item.isEnabled());
    shot(log);

    log.close();
    EXPECT_TRUE(item.isEnabled()) << "given back by the log itself, whatever rule its opener chose";
    EXPECT_FALSE(ui::FormRegistry::isLoaded<zSislog>());
}

TEST_F(ZSislogTest, ClosingWithoutTheItemEditWindowLoadsNothing)
{
    // Opened and closed without the item edit window being loaded; closing must not load that
    // window just to enable it.
    open<zSislog>().close();
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<ItemEditWindow>());
    EXPECT_TRUE(ui::FormRegistry::loaded().isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
