// The keys of the item grid that open its presentation transfer (F1), the
// presentation derived from the selected one ("+") and the previous system's
// query (F10), with the real windows: what the grid hands over, the grid kept
// disabled while they are open and given back when they close, and the
// legend that names the keys.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/ListView.h"
#include "pricing/Register.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "pricing/frmCat_ArticulosGridAP.h"
#include "pricing/frmCat_ArticulosGridOld.h"
#include "pricing/frmCat_ArticulosGridTraslado.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

const QString kRefusalX04Gridwindows =
    QStringLiteral("NO POSEE ACCESO A ESTA OPCION [X04], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");

class GridWindowsTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        RegisterPricingWindows();
        allowX04(true);
        server.onText(QStringLiteral("vekGetArt @Opcion ='H', @IdPresentacion = 206"))
            .row({"Error", "IdArticulo", "Articulo", "Presentacion", "Costo", "CostoConIva", "CostoUS", "CostoUSConIva",
                  "Precio", "Tasa"},
                 {"", "B'20", "ARROZ BLANCO", "BOLSA 5 LB", 50, 56, 6.5, 7.28, 12.25, 7.6543});
    }
    void allowX04(bool granted)
    {
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "X04"}}).row({"ERROR"}, {granted ? 1 : 0});
    }
    // The grid searched, the second presentation selected in the list that has the focus.
    frmCat_ArticulosGrid &ready(bool inPresentations)
    {
        auto &w = searched();
        w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(1, 0));
        (inPresentations ? w.lvPresentaciones() : w.lvArticulos())->setFocus();
        return w;
    }
    static void press(ui::ListView *list, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (key == '+')
            QTest::keyClick(list, '+', modifiers);
        else
            QTest::keyClick(list, Qt::Key(key), modifiers);
        processEvents();
    }
};

TEST_F(GridWindowsTest, EachKeyOpensItsWindowWithWhatTheGridHandsOverAndClosingGivesTheGridBack)
{
    struct Case {
        const char *what;
        bool inPresentations;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *window;
    } const cases[] = {
        {"F1", true, Qt::Key_F1, Qt::NoModifier, "frmCat_ArticulosGridTraslado"},
        {"Shift+F1 acts as F1", true, Qt::Key_F1, Qt::ShiftModifier, "frmCat_ArticulosGridTraslado"},
        {"+", true, '+', Qt::NoModifier, "frmCat_ArticulosGridAP"},
        {"F10 in the presentations", true, Qt::Key_F10, Qt::NoModifier, "frmCat_ArticulosGridOld"},
        {"F10 in the items", false, Qt::Key_F10, Qt::NoModifier, "frmCat_ArticulosGridOld"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto &w = ready(c.inPresentations);
        ui::ListView *list = c.inPresentations ? w.lvPresentaciones() : w.lvArticulos();
        const size_t before = server.statements().size();
        press(list, c.key, c.modifiers);
        EXPECT_EQ(server.calls(QStringLiteral("vekPermisos")).back().param(QStringLiteral("IDMENU")),
                  QStringLiteral("X04"));
        ui::Form *window = FindOpenWindow(QLatin1String(c.window));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(w.isEnabled()) << "the grid waits for its window";

        if (auto *transfer = qobject_cast<frmCat_ArticulosGridTraslado *>(window)) {
            EXPECT_EQ(ControlTag(transfer->IdPresentacionOrigen()), QStringLiteral("206"));
            EXPECT_EQ(server.textsSince(before).back(),
                      QStringLiteral("vekGetArt @Opcion ='H', @IdPresentacion = 206"));
            EXPECT_EQ(transfer->IdPresentacionOrigen()->text(), QStringLiteral("BOLSA 5 LB"));
        } else if (qobject_cast<frmCat_ArticulosGridAP *>(window)) {
            EXPECT_EQ(child<QLabel>(*window, "IDARTICULOSRC")->text(), QStringLiteral("B'20"));
            EXPECT_EQ(child<QLabel>(*window, "DescripcionSrc")->text(), QStringLiteral("ARROZ BLANCO"));
        }
        shot(*window);

        if (auto *old = qobject_cast<frmCat_ArticulosGridOld *>(window)) {
            old->Consulta()->setFocus();
            QTest::keyClick(old->Consulta(), Qt::Key_Escape);
        } else {
            child<QPushButton>(*window, "btRegresar")->click();
        }
        processEvents();
        EXPECT_EQ(FindOpenWindow(QLatin1String(c.window)), nullptr);
        EXPECT_TRUE(w.isEnabled()) << "closing the window gives the grid back";
        EXPECT_EQ(ui::lastActiveForm(), &w);
        w.unload();
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GridWindowsTest, WithoutTheRightOrAPresentationTheKeysOpenNothing)
{
    struct Case {
        const char *what;
        bool x04;
        bool emptyPresentations;
        bool inPresentations;
        int key;
    } const cases[] = {
        {"F1 without X04", false, false, true, Qt::Key_F1},
        {"+ without X04", false, false, true, '+'},
        {"F10 without X04", false, false, false, Qt::Key_F10},
        {"F1 without presentations", true, true, true, Qt::Key_F1},
        {"+ without presentations", true, true, true, '+'},
        {"F1 in the item list", true, false, false, Qt::Key_F1},
        {"+ in the item list", true, false, false, '+'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        allowX04(c.x04);
        if (c.emptyPresentations)
            server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "M"}}).rows(kPresentationColumns);
        auto &w = ready(c.inPresentations);
        press(c.inPresentations ? w.lvPresentaciones() : w.lvArticulos(), c.key);
        if (!c.x04) {
            EXPECT_EQ(dialogs.takeOne().text, kRefusalX04Gridwindows);
        }
        EXPECT_TRUE(w.isEnabled());
        for (const char *name : {"frmCat_ArticulosGridTraslado", "frmCat_ArticulosGridAP", "frmCat_ArticulosGridOld"})
            EXPECT_EQ(FindOpenWindow(QLatin1String(name)), nullptr) << name;
        w.unload();
        processEvents();
        allowX04(true);
        scriptGrid();
    }
}

TEST_F(GridWindowsTest, TheLegendNamesTheKeys)
{
    auto &w = openGrid();
    QStringList legends;
    for (const QLabel *label : w.findChildren<QLabel *>())
        legends << label->text();
    const QString all = legends.join(u'|');
    for (const char *text :
         {"[F1] Traslado de Existencias", "[F10] Sistema Anterior", "[+] Presentacion a Partir de la Seleccionada"})
        EXPECT_TRUE(all.contains(QLatin1String(text))) << text;
    shot(w);
}

} // namespace
