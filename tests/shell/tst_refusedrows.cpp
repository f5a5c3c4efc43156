// The list of the rows a template load refused (zText, titled "Filas Rechazadas"): where it opens and how it closes.
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include <stdexcept>

#include "platform/ui/Twips.h"
#include "shell/RefusedRows.h"
#include "shell/zText.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The window whose load refused the rows, of the size of a document window.
class frmPrueba_Carga final : public ui::Form {
public:
    frmPrueba_Carga()
    {
        setObjectName(QStringLiteral("frmPrueba_Carga"));
        resize(ui::twips(12000), ui::twips(7800));
    }
};

const RefusedRows kRefused = {{3, QStringLiteral("LA PRESENTACION 9999 NO EXISTE")}};

class RefusedRowsTest : public WindowTest {
protected:
    // The loader on `screen` with its frame's top left corner at `at`, active.
    frmPrueba_Carga &loaderAt(QScreen *screen, QPoint at)
    {
        auto &loader = ui::form<frmPrueba_Carga>();
        loader.setScreen(screen);
        loader.move(at);
        loader.showForm();
        processEvents();
        return loader;
    }
    // The load stopped at row 4 by a failing statement, after refusing row 3.
    zText &stopLoad(ui::Form &loader)
    {
        TellLoadStopped(loader, std::runtime_error("Deadlock victim"), 4, 1, kRefused);
        EXPECT_EQ(dialogs.takeOne().text,
                  QStringLiteral("Deadlock victim\r\nLA CARGA SE DETUVO EN LA FILA 4; LAS FILAS ANTERIORES YA FUERON "
                                 "AGREGADAS AL DOCUMENTO, SALVO LAS RECHAZADAS, QUE SE LISTAN CON SU MOTIVO"));
        processEvents();
        zText *list = ui::FormRegistry::find<zText>();
        if (!list || !list->isVisible())
            throw std::runtime_error("the refused rows are not listed");
        return *list;
    }
};

// Opened over the window that loaded, on that window's screen and wholly inside what the screen has room for, also
// on a laptop's small screen where the window hangs past its corner.
TEST_F(RefusedRowsTest, TheListOpensOverTheWindowThatLoadedAllOfItOnThatWindowsScreen)
{
    QScreen *laptop = laptopScreen();
    if (!laptop)
        GTEST_SKIP() << "the tests run on a display without the laptop screen";
    struct Case {
        const char *what;
        QScreen *screen;
        QPoint at; // the loader's frame, from its screen's top left corner
    } const cases[] = {
        {"on the desktop screen", QGuiApplication::primaryScreen(), {300, 200}},
        {"on the laptop's screen", laptop, {100, 150}},
        {"past the laptop screen's bottom right corner", laptop, {800, 500}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect area = c.screen->availableGeometry();
        auto &loader = loaderAt(c.screen, area.topLeft() + c.at);
        ASSERT_EQ(loader.screen(), c.screen);
        zText &list = stopLoad(loader);
        EXPECT_EQ(list.screen(), c.screen);
        EXPECT_TRUE(area.contains(list.frameGeometry())) << "the whole list is in sight";
        EXPECT_TRUE(list.frameGeometry().intersects(loader.frameGeometry())) << "over the window that loaded";
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// Listing the refused rows the list closes by Esc, as the program's lists do; made the count's list of codes not
// found again, it stays as that window always was.
TEST_F(RefusedRowsTest, EscClosesTheListOfTheRefusedRows)
{
    auto &loader = loaderAt(QGuiApplication::primaryScreen(), {0, 0});
    zText &list = stopLoad(loader);
    QTest::keyClick(list.Text1(), Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<zText>());

    zText &again = stopLoad(loader);
    again.setListing(zText::Listing::CodesNotFound);
    QTest::keyClick(again.Text1(), Qt::Key_Escape);
    processEvents();
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Transacciones no Encontradas"));
}

} // namespace
