/*
 * Drives three companion windows of the product generator through their menu actions against the
 * test server's scripted answers: the description builder, the statistics view and the removal
 * window. Each test selects grid rows, opens the window through opened(), sets its controls and
 * compares the exact statement texts recorded since a saved count. It then checks the grid and
 * that the window has left the form registry. Cases run in loops, so each one ends with
 * FormRegistry::destroyAll() and processEvents() so that the next starts with no open forms.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "AdminTest.h"
#include "admin/frmAdm_GeneradorDescripcion.h"
#include "admin/frmAdm_GeneradorEliminaReg.h"
#include "admin/frmAdm_GeneradorEstadistica.h"
#include "platform/ini/Ini.h"

namespace qinv::test {
namespace {

class GeneradorCompanionsTest : public GeneratorTest {
protected:
    // Triggers the generator action named by key and returns the window that action left in the
    // form registry. Throwing on a missing window turns a failed open into a test error that names
    // the key, instead of a null dereference.
    template <class W> W &opened(frmAdm_Generador &generator, const char *key)
    {
        child<QAction>(generator, key)->trigger();
        auto *w = ui::FormRegistry::find<W>();
        if (!w)
            throw std::runtime_error(std::string("no window for ") + key);
        return *w;
    }
};

TEST_F(GeneradorCompanionsTest, DescriptionIsBuiltFromFamilySubfamilyAndText)
{
    // Each chosen part is followed by one space, and the extra text comes last. Family and
    // subfamily with 20W50 give ACEITES, space, MOTOR, space, 20W50. Subfamily only with " X"
    // gives MOTOR and then two spaces before X. The literal is the description as sent, with
    // quotes doubled, so D'ORO travels as 'D''ORO'.
    const struct {
        bool family, subfamily;
        const char *text;
        const char *description;
        const char *literal;
    } cases[] = {
        {true, true, "20W50", "ACEITES MOTOR 20W50", "'ACEITES MOTOR 20W50'"},
        {true, false, "", "ACEITES ", "'ACEITES '"},
        {false, false, "D'ORO", "D'ORO", "'D''ORO'"},
        {false, true, " X", "MOTOR  X", "'MOTOR  X'"},
    };
    // Option 08 answers no rows, because only the statements sent are checked: one per selected
    // product.
    server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "08"}}).rows({});
    for (const auto &c : cases) {
        auto &generator = generatorWith({product("K1", "ACEITE 1", {}, 0, "ACEITES", "MOTOR"),
                                         product("K2", "ACEITE 2", {}, 0, "ACEITES", "MOTOR")});
        // The width stored here for the user is expected on the new-description column after the
        // update.
        WriteIniValue(gConnections.gIniFile, QStringLiteral("KDXINV-U01"), QStringLiteral("3"), QStringLiteral("4500"));
        selectRows(generator.grid(), 1, 2);
        auto &w = opened<frmAdm_GeneradorDescripcion>(generator, "GD");
        shot(w, QStringLiteral("descripcion"));
        child<QCheckBox>(w, "chkFamilia")->setChecked(c.family);
        child<QCheckBox>(w, "chkSubFamilia")->setChecked(c.subfamily);
        child<QLineEdit>(w, "TextoAdicional")->setText(QLatin1String(c.text));
        // The counts are taken just before the click, so the checks cover only the update's
        // statements and connections.
        const size_t before = server.statements().size();
        const int opened = server.opened();
        child<QPushButton>(w, "btActualizar")->click();
        processEvents();
        const QString description = QString::fromUtf8(c.description);
        QStringList expected;
        for (const char *code : {"K1", "K2"})
            expected << QStringLiteral("Exec qOneGetArt @Opcion='08',@Descripcion=%1,@IdUsuario='U01',@CodProd='%2'")
                            .arg(QLatin1String(c.literal), QLatin1String(code));
        EXPECT_EQ(server.textsSince(before), expected) << c.description;
        // Both products' statements share one connection.
        EXPECT_EQ(server.opened() - opened, 1);
        EXPECT_EQ(generator.grid()->text(2, admin::gcNuevaDescripcion), description);
        EXPECT_EQ(generator.grid()->colWidthTwips(admin::gcNuevaDescripcion), 4500);
        EXPECT_EQ(ui::FormRegistry::find<frmAdm_GeneradorDescripcion>(), nullptr);
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(GeneradorCompanionsTest, StatisticsShowCountsAndShares)
{
    // Row values fill the five columns in order. Counts print with thousands separators and shares
    // as percentages with two decimals, while a zero count shows as empty text. So a zero item
    // count gives " (0.00%)" and a zero total gives an empty label.
    const struct {
        QVariantList row;
        const char *total, *items, *presentations;
    } cases[] = {
        {{1234, 12, 0.9724, 0, 0.0}, "1,234", "12 (0.97%)", " (0.00%)"},
        {{0, 0, 0.0, 0, 0.0}, "", " (0.00%)", " (0.00%)"},
    };
    for (const auto &c : cases) {
        // Clearing the server makes option 15 answer with this case's row alone.
        server.clear();
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "15"}})
            .row({"Total", "cArticulos", "pArticulos", "cPresentaciones", "pPresentaciones"}, c.row);
        auto &generator = generatorWith({product("K1", "A")});
        auto &w = opened<frmAdm_GeneradorEstadistica>(generator, "ES");
        EXPECT_EQ(server.last().text, QStringLiteral("Exec qOneGetArt @Opcion='15'"));
        EXPECT_EQ(child<QLabel>(w, "cTotal")->text(), QLatin1String(c.total));
        EXPECT_EQ(child<QLabel>(w, "cArticulos")->text(), QLatin1String(c.items));
        EXPECT_EQ(child<QLabel>(w, "cPresentaciones")->text(), QLatin1String(c.presentations));
        shot(w, QStringLiteral("estadistica"));
        const size_t before = server.statements().size();
        // A second trigger while the window is open sends no statement.
        child<QAction>(generator, "ES")->trigger();
        EXPECT_EQ(server.statements().size(), before) << "a second press only brings it to the front";
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(GeneradorCompanionsTest, RemovalSkipsRowsWithNothingToRemoveThenReloads)
{
    server.on(QStringLiteral("qOneSetArt")).rows({});
    // K1 carries item A1 and presentation 55, K2 carries neither, and K3 carries item A'2 with
    // presentation 0. The first option sends a removal for K1's presentation only. The second
    // sends one per product with an item code, K1 and K3, doubling K3's quote. K2 gets nothing
    // either way.
    const struct {
        const char *option;
        QStringList sent;
    } cases[] = {
        {"op01", {"Exec qOneSetArt @Opcion='14', @IdPresentacion=55"}},
        {"Op02",
         {"Exec qOneSetArt @Opcion='15', @IdArticulo='A1'", "Exec qOneSetArt @Opcion='15', @IdArticulo='A''2'"}},
    };
    for (const auto &c : cases) {
        auto &generator = generatorWith({product("K1", "A", "A1", 55), product("K2", "B"), product("K3", "C", "A'2")});
        selectRows(generator.grid(), 1, 3);
        auto &w = opened<frmAdm_GeneradorEliminaReg>(generator, "ER");
        // The first option is checked when the window opens.
        EXPECT_TRUE(child<QRadioButton>(w, "op01")->isChecked());
        shot(w, QStringLiteral("elimina"));
        child<QRadioButton>(w, c.option)->setChecked(true);
        const size_t before = server.statements().size();
        child<QPushButton>(w, "btActualizar")->click();
        processEvents();
        QStringList expected = c.sent;
        // After the removals, the grid reloads with an empty query.
        expected << QStringLiteral("EXEC qOneGetArt @Opcion='01', @Consulta=''");
        EXPECT_EQ(server.textsSince(before), expected) << c.option;
        EXPECT_EQ(ui::FormRegistry::find<frmAdm_GeneradorEliminaReg>(), nullptr);
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

} // namespace
} // namespace qinv::test
