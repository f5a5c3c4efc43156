// The invoicing settings of a warehouse, opened as the warehouse list opens
// them.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "invoicing/Register.h"
#include "invoicing/frmCat_BodegasFactura.h"
#include "lookups/zConsultas2.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The warehouse code B'2 has its quote doubled in the read statement.
const QString readSql = QStringLiteral("Exec vekGetBodegas @Opcion='32', @IdBodega='B''2'");
// The statement that reads the zone list, which fills the IdZona combo.
const QString zonesSql = QStringLiteral("Exec vekGetListasPreciosZonas @Opcion='06'");
// The settings row columns, in the order the read answer gives them.
const QStringList settingsColumns{"IdCliente",  "Cliente",          "Serie",       "Descripcion", "IdZona",
                                  "NombreZona", "IdUsuarioFactura", "FechaFactura"};

// The warehouse list as far as this window relies on it: it names the
// warehouse in the label IdBodega and its Tag, disables itself and shows the
// window.
class WarehouseListStandIn final : public ui::Form {
public:
    WarehouseListStandIn()
    {
        // Named like the warehouse list this class replaces in the tests.
        setObjectName(QStringLiteral("frmCat_BodegasCon"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Bodegas")));
    }
    void openDatosFactura(const QString &code, const QString &name)
    {
        ui::Form &w = Window(QStringLiteral("frmCat_BodegasFactura"));
        QLabel &label = WindowControl<QLabel>(w, QStringLiteral("IdBodega"));
        // The label shows "[code] [name]", while its Tag holds the bare code that the statements
        // use.
        label.setText(QStringLiteral("[") + code + QStringLiteral("] [") + name + QStringLiteral("]"));
        SetControlTag(&label, code);
        // Disables itself before showing the window, as the real list does.
        setEnabled(false);
        w.showForm();
    }
};

class BodegasFacturaTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("O'NEIL"));
        RegisterInvoicingWindows();
        // caller is a QPointer, so it becomes null if the form is destroyed.
        caller = &ui::form<WarehouseListStandIn>();
        // Zone ids 1 to 3 are at combo indexes 0 to 2, in this order.
        server.onText(zonesSql).rows({"NombreZona", "IdZona"}, {{"CAPITAL", 1}, {"OCCIDENTE", 2}, {"ORIENTE", 3}});
        server.onText(readSql).row(settingsColumns,
                                   {"C0042", "COMERCIAL LA ESQUINA", "FD", "FACTURAS DIFERENCIAS", 2, "OCCIDENTE",
                                    "LUIS", QDateTime(QDate(2025, 6, 5), QTime(14, 30, 25))});
        // A save answered with no rows is taken as success.
        server.on(QStringLiteral("vekSetBodegas")).rows({});
    }

    frmCat_BodegasFactura &open()
    {
        caller->show();
        caller->openDatosFactura(QStringLiteral("B'2"), QStringLiteral("BODEGA SUR"));
        auto *w = ui::FormRegistry::find<frmCat_BodegasFactura>();
        // Throws instead of using ASSERT, because ASSERT needs a function that returns void.
        if (!w)
            throw std::runtime_error("the settings window did not open");
        return *w;
    }
    static QString text(QWidget &w, const char *name) { return child<QLineEdit>(w, name)->text(); }
    static QString label(QWidget &w, const char *name) { return child<QLabel>(w, name)->text(); }
    static void click(QWidget &w, const char *name) { child<QPushButton>(w, name)->click(); }
    // The zone goes out as an unquoted number; the other values are quoted, and the quote in the
    // signed-in user O'NEIL is doubled.
    static QString saveSql(const char *zone, const char *customer = "C0042", const char *series = "FD")
    {
        return QStringLiteral("Exec vekSetBodegas @Opcion='09',@IdCliente='%1',@SerieFactura='%2',@IdZona=%3,"
                              "@IdUsuario='O''NEIL',@IdBodega='B''2'")
            .arg(QLatin1String(customer), QLatin1String(series), QLatin1String(zone));
    }
    static bool windowOpen()
    {
        processEvents();
        return ui::FormRegistry::find<frmCat_BodegasFactura>() != nullptr;
    }

    // Made after the fixture has cleared the windows of the last test.
    QPointer<WarehouseListStandIn> caller;
};

TEST_F(BodegasFacturaTest, ShowsTheSettingsReadOnTheFirstActivationOnly)
{
    auto &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Datos para facturar Diferencias de Inventario"));
    // The zones are read before the settings, each once.
    EXPECT_EQ(server.texts(), QStringList({zonesSql, readSql}));
    EXPECT_EQ(label(w, "IdBodega"), QStringLiteral("[B'2] [BODEGA SUR]"));
    const std::pair<const char *, QString> boxes[] = {{"IdCliente", "C0042"},
                                                      {"Cliente", "COMERCIAL LA ESQUINA"},
                                                      {"Serie", "FD"},
                                                      {"SerieFactura", "FACTURAS DIFERENCIAS"}};
    for (const auto &[name, value] : boxes)
        EXPECT_EQ(text(w, name), value) << name;
    EXPECT_EQ(w.IdZona()->currentText(), QStringLiteral("OCCIDENTE"));
    // The combo's Tag holds the zone id that was read, not its name.
    EXPECT_EQ(ControlTag(w.IdZona()), QStringLiteral("2"));
    EXPECT_EQ(w.IdZona()->count(), 3);
    EXPECT_EQ(label(w, "IdUsuarioModifica"), QStringLiteral("LUIS"));
    EXPECT_EQ(label(w, "FechaModifica"), QStringLiteral("05-jun-2025 02:30:25 PM"));
    for (QLineEdit *code : {w.IdCliente(), w.Serie()}) {
        EXPECT_TRUE(code->isReadOnly());
        // The code boxes are read-only and get a fixed background colour.
        EXPECT_EQ(code->palette().color(QPalette::Base), QColor(255, 224, 192));
    }
    EXPECT_FALSE(caller->isEnabled());
    processEvents();
    shot(w);

    const size_t from = server.statements().size();
    ui::activate(caller.data());
    ui::activate(&w);
    // Activating the window again does not send the read a second time.
    EXPECT_TRUE(server.textsSince(from).isEmpty()) << "read once per opening";
}

TEST_F(BodegasFacturaTest, CodesLongerThanTheBoxesAreShownAndSavedWhole)
{
    // The boxes cannot be typed into: their five-character limit must not cut
    // what the server or a lookup writes, or the save stores another code.
    server.onText(readSql).row(settingsColumns, {"C00042", "COMERCIAL LA ESQUINA", "FDIF01", "FACTURAS DIFERENCIAS", 2,
                                                 "OCCIDENTE", QVariant(), QVariant()});
    auto &w = open();
    EXPECT_EQ(text(w, "IdCliente"), QStringLiteral("C00042"));
    EXPECT_EQ(text(w, "Serie"), QStringLiteral("FDIF01"));
    const size_t from = server.statements().size();
    click(w, "cGrabar");
    EXPECT_EQ(server.textsSince(from), QStringList{saveSql("2", "C00042", "FDIF01")});
}

TEST_F(BodegasFacturaTest, NullAuditColumnsLeaveTheLabelsEmpty)
{
    // Null user and date columns leave the labels empty, while the other boxes still fill.
    server.onText(readSql).row(settingsColumns, {"C0042", "COMERCIAL LA ESQUINA", "FD", "FACTURAS DIFERENCIAS", 3,
                                                 "ORIENTE", QVariant(), QVariant()});
    auto &w = open();
    EXPECT_EQ(label(w, "IdUsuarioModifica"), QString());
    EXPECT_EQ(label(w, "FechaModifica"), QString());
    EXPECT_EQ(text(w, "IdCliente"), QStringLiteral("C0042"));
    EXPECT_EQ(w.IdZona()->currentText(), QStringLiteral("ORIENTE"));
}

TEST_F(BodegasFacturaTest, LookupsWriteTheirBoxesAndTheSaveSendsThem)
{
    auto &w = open();
    server.on(QStringLiteral("vekGetClientes")).rows({"Codigo", "NIT", "Nombre"}, {{"C0077", "123-4", "TIENDA NUEVA"}});
    // A double-click on the customer box opens the lookup with kind 5 and mode TEXT3, and disables
    // this window until a choice is made.
    QTest::mouseDClick(w.IdCliente(), Qt::LeftButton);
    auto *lookup = ui::FormRegistry::find<zConsultas2>();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(gHand.gLookupKind, 5);
    EXPECT_EQ(gHand.gLookupMode, QStringLiteral("TEXT3"));
    EXPECT_FALSE(w.isEnabled());
    QTest::keyClick(lookup->searchBox(), Qt::Key_Return);
    lookup->grid()->setCurrentCell(1, 1);
    QTest::keyClick(lookup->grid(), Qt::Key_Return);
    processEvents();
    EXPECT_EQ(text(w, "IdCliente"), QStringLiteral("C0077"));
    // The customer name comes from the third column, Nombre, not from the NIT column.
    EXPECT_EQ(text(w, "Cliente"), QStringLiteral("TIENDA NUEVA")) << "the NIT column is skipped";
    EXPECT_TRUE(w.isEnabled());

    server.on(QStringLiteral("vekGetSeriesFacturas")).rows({"Serie", "Descripcion"}, {{"FX", "SERIE X"}});
    // The series lookup uses kind 6 and mode TEXT.
    QTest::mouseDClick(w.Serie(), Qt::LeftButton);
    lookup = ui::FormRegistry::find<zConsultas2>();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(gHand.gLookupKind, 6);
    EXPECT_EQ(gHand.gLookupMode, QStringLiteral("TEXT"));
    QTest::keyClick(lookup->searchBox(), Qt::Key_Return);
    lookup->grid()->setCurrentCell(1, 1);
    QTest::keyClick(lookup->grid(), Qt::Key_Return);
    processEvents();
    EXPECT_EQ(text(w, "Serie"), QStringLiteral("FX"));
    EXPECT_EQ(text(w, "SerieFactura"), QStringLiteral("SERIE X"));
    // Coming back from a lookup does not read the settings again, so what was chosen is kept.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetBodegas")).size(), 1u) << "coming back keeps the choices";

    // setCurrentIndex does not emit activated, so the test emits it as a user's pick would. Index
    // 2 is ORIENTE, so zone 3 is sent.
    w.IdZona()->setCurrentIndex(2);
    emit w.IdZona()->activated(2);
    const size_t from = server.statements().size();
    click(w, "cGrabar");
    EXPECT_EQ(server.textsSince(from), QStringList{saveSql("3", "C0077", "FX")});
    // A successful save closes the window, enables the caller again and leaves it as the last
    // active form, without showing any box.
    EXPECT_FALSE(windowOpen());
    EXPECT_TRUE(caller->isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), caller.data());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BodegasFacturaTest, TheZoneSentIsTheOneReadUnlessChanged)
{
    const struct {
        const char *name;
        QVariant zone;
        const char *sent;
    } cases[] = {{"read", 2, "2"}, {"Null zone", QVariant(), "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Blank codes are saved without any check. A Null zone is sent as 0, and a zone that was
        // read is sent as it was.
        server.onText(readSql).row(settingsColumns, {"", "", "", "", c.zone, "OCCIDENTE", QVariant(), QVariant()});
        auto &w = open();
        const size_t from = server.statements().size();
        click(w, "cGrabar");
        EXPECT_EQ(server.textsSince(from), QStringList{saveSql(c.sent, "", "")}) << "no validation";
        EXPECT_FALSE(windowOpen());
    }
}

TEST_F(BodegasFacturaTest, SalidaDiscardsAndARefusedSaveKeepsTheWindow)
{
    auto &w = open();
    w.IdCliente()->setText(QStringLiteral("C0099"));
    // Salida closes the window without saving, even after an edit.
    click(w, "cSalida");
    EXPECT_FALSE(windowOpen());
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetBodegas")).empty());
    EXPECT_TRUE(caller->isEnabled());

    const struct {
        const char *name;
        QStringList columns;
        QVariantList row;
        const char *shown;
    } refusals[] = {
        {"Error", {"Error"}, {"CLIENTE INACTIVO"}, "CLIENTE INACTIVO"},
        {"ERROR", {"ERROR", "ERRDESC"}, {1, "SERIE NO EXISTE"}, "SERIE NO EXISTE"},
        {"ERRNUM", {"ERRNUM", "ERRDESC"}, {547, "ZONA NO VALIDA"}, "ZONA NO VALIDA"},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.name);
        server.on(QStringLiteral("vekSetBodegas")).row(r.columns, r.row);
        auto &again = open();
        click(again, "cGrabar");
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QLatin1String(r.shown));
        EXPECT_TRUE(windowOpen());
        EXPECT_FALSE(caller->isEnabled());
        // Closes the window so the next refusal case opens it fresh.
        again.unload();
        processEvents();
    }
}

// Settings that cannot be read when the window opens are told, and the window
// closes: nothing can be stored over them, and the warehouse list is given back.
TEST_F(BodegasFacturaTest, SettingsThatCannotBeReadCloseTheWindowAndNothingIsStored)
{
    // The read statement fails with a server error.
    server.onText(readSql).fails(QStringLiteral("Timeout expired"));
    caller->show();
    caller->openDatosFactura(QStringLiteral("B'2"), QStringLiteral("BODEGA SUR"));
    // The error box includes the server's message.
    EXPECT_TRUE(dialogs.takeOne().text.contains(QStringLiteral("Timeout expired")));
    processEvents();
    // The window closes itself, the caller is enabled again and becomes the last active form, and
    // no save is sent.
    EXPECT_EQ(ui::FormRegistry::find<frmCat_BodegasFactura>(), nullptr);
    EXPECT_TRUE(caller->isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), caller.data());
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetBodegas")).empty());
}

} // namespace
