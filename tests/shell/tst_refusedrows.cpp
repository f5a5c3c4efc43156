// The list of the rows a template load refused (zText, titled "Filas Rechazadas"): where it opens and how it closes.
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <stdexcept>

#include "platform/ui/Twips.h"
#include "shell/RefusedRows.h"
#include "shell/zText.h"
#include "support/ScreenPlaces.h"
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
    // The loader at `place`, active.
    frmPrueba_Carga &loaderAt(const ScreenPlace &place)
    {
        auto &loader = ui::form<frmPrueba_Carga>();
        placeOn(loader, place);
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
    const std::vector<ScreenPlace> places = screenPlaces();
    if (places.empty())
        GTEST_SKIP() << "the tests run on a display without the laptop screen";
    for (const ScreenPlace &place : places) {
        SCOPED_TRACE(place.what);
        auto &loader = loaderAt(place);
        ASSERT_EQ(loader.screen(), place.screen);
        zText &list = stopLoad(loader);
        EXPECT_TRUE(liesOverOnItsScreen(list, loader));
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// The list closes by Esc, as the program's lists do, listing the refused rows or, made the count's list again, its
// codes not found.
TEST_F(RefusedRowsTest, EscClosesTheListWhateverItLists)
{
    const struct {
        zText::Listing listing;
        const char *title;
    } listings[] = {
        {zText::Listing::RefusedRows, "Filas Rechazadas"},
        {zText::Listing::CodesNotFound, "Transacciones no Encontradas"},
    };
    auto &loader = loaderAt({"the desktop screen's top left corner", QGuiApplication::primaryScreen(), {0, 0}});
    for (const auto &l : listings) {
        SCOPED_TRACE(l.title);
        zText &list = stopLoad(loader);
        list.setListing(l.listing);
        ASSERT_EQ(list.windowTitle(), QLatin1String(l.title));
        QTest::keyClick(list.Text1(), Qt::Key_Escape);
        processEvents();
        EXPECT_FALSE(ui::FormRegistry::isLoaded<zText>());
    }
}

} // namespace
