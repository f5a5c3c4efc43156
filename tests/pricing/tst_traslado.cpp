// The transfer of a presentation into another, its destination lookup (with
// the new presentation pre-filled from the origin), the package and measure
// entry and the query of the previous system's items.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <array>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "pricing/Register.h"
#include "pricing/frmCat_ArticulosGridAP.h"
#include "pricing/frmCat_ArticulosGridOld.h"
#include "pricing/frmCat_ArticulosGridTraslado.h"
#include "pricing/frmCat_ArticulosGridTrasladoConsulta.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "support/StandIn.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Columns of the presentation read used for both the origin and the destination. A non-empty Error
// refuses the read, and its text is the message the window shows.
const QStringList kReadColumns{"Error",       "IdArticulo", "Articulo",      "Presentacion", "Costo",
                               "CostoConIva", "CostoUS",    "CostoUSConIva", "Precio",       "Tasa"};

// Builds the exact statement text the window sends to read one presentation, so scripts and checks
// can match it by text.
QString readOf(int id)
{
    return QStringLiteral("vekGetArt @Opcion ='H', @IdPresentacion = ") + QString::number(id);
}

// The presentation edit window as far as the lookup knows it: its boxes, and
// the reset of a new presentation on its first activation.
class PresentationStandIn final : public ui::Form {
public:
    // Builds a named widget for each box the prefill writes: two labels, fifteen line edits, six
    // checkboxes and two radio pairs. Each line edit starts as "old", so any box that neither the
    // reset nor the prefill touched would still show it.
    PresentationStandIn()
    {
        setObjectName(QStringLiteral("frmCat_ArticulosPresentacionesData"));
        auto *layout = new QVBoxLayout(this);
        for (const char *name : {"IDARTICULOSRC", "DescripcionSrc"})
            ui::addNamed<QLabel>(layout, name);
        for (const char *name :
             {"IdProveedor", "Codigo_Proveedor", "Descripcion_Proveedor", "cAnterior", "IdMedida", "IdEmpaque",
              "Descripcion", "Impresion", "Precio", "Costo", "Alto", "Ancho", "Profundidad", "Bruto", "Neto"})
            ui::addNamed<QLineEdit>(layout, name, QStringLiteral("old"));
        for (const char *name : {"chkVM", "chkIM", "chkVT", "chkIT", "chkVP", "chkIP"})
            ui::addNamed<QCheckBox>(layout, name);
        // Each pair in a group of its own, as exclusive as the window's.
        for (const char *group : {"oVendible", "oEstado"}) {
            // Each group widget holds its own pair. Qt makes auto-exclusive radio buttons
            // exclusive only among siblings, so _0 and _1 exclude each other within the group and
            // not across groups.
            auto *pair = ui::addNamed<QWidget>(layout, group);
            auto *row = new QHBoxLayout(pair);
            for (const char *suffix : {"_0", "_1"})
                ui::addNamed<QRadioButton>(row, QByteArray(QByteArray(group) + suffix).constData());
        }
    }
    // Counts activations. The test expects 1 after the prefill, which shows that the window was
    // activated once and that the prefill came after that reset.
    int resets = 0;

protected:
    // Only the first activation resets, and later activations keep whatever was filled in. The
    // reset clears the supplier and description boxes, puts 0.00000 in price and cost, unticks
    // everything but VT and IT, and selects _0 in each pair.
    void onActivate() override
    {
        if (resets++ > 0)
            return;
        for (const char *name : {"IdProveedor", "Codigo_Proveedor", "Descripcion_Proveedor", "cAnterior", "IdMedida",
                                 "IdEmpaque", "Descripcion"})
            findChild<QLineEdit *>(QLatin1String(name))->clear();
        for (const char *name : {"Precio", "Costo"})
            findChild<QLineEdit *>(QLatin1String(name))->setText(QStringLiteral("0.00000"));
        for (const char *name : {"chkVM", "chkIM", "chkVP", "chkIP"})
            findChild<QCheckBox *>(QLatin1String(name))->setChecked(false);
        for (const char *name : {"chkVT", "chkIT"})
            findChild<QCheckBox *>(QLatin1String(name))->setChecked(true);
        for (const char *name : {"oVendible_0", "oEstado_0"})
            findChild<QRadioButton *>(QLatin1String(name))->setChecked(true);
    }
};

class ItemStandIn final : public ui::Form {
public:
    // Only its name matters: the test checks that the new-item button opens a window registered
    // under it.
    ItemStandIn() { setObjectName(QStringLiteral("frmCat_ArticulosData")); }
};

// Scripts reads for presentations 205 and 206 and a successful transfer, and keeps the item grid
// so the test can see what the transfer does to it.
class TrasladoTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        RegisterPricingWindows();
        // Rate 7.6543 is expected to show as "7.65", and 11.2 as "11.20".
        server.onText(readOf(205))
            .row(kReadColumns, {"", "B'20", "ARROZ BLANCO", "BOLSA 1 LB", 10, 11.2, 1.3, 1.456, 2.5, 7.6543});
        server.onText(readOf(206))
            .row(kReadColumns, {"", "B'20", "ARROZ BLANCO", "BOLSA 5 LB", 50, 56, 6.5, 7.28, 12.25, 7.6543});
        // An empty Error is the answer the successful transfer below receives.
        server.on(QStringLiteral("vekTrasladaPresentacion")).row({"Error"}, {""});
    }
    // As the grid would open it, for its selected presentation.
    frmCat_ArticulosGridTraslado &openTransfer()
    {
        m_grid = &searched();
        // The presentation list has the focus, as the key that opens it was pressed there.
        m_grid->lvPresentaciones()->setFocus();
        // The grid is disabled as when it opens this window, so the tests can check that it is
        // enabled again once the window closes.
        m_grid->setEnabled(false);
        auto &w = ui::form<frmCat_ArticulosGridTraslado>();
        // The origin id is handed over in the origin label's tag, which the window reads when it
        // is shown.
        SetControlTag(w.IdPresentacionOrigen(), m_grid->presentationCell(presentation_col::Id));
        w.showForm();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    frmCat_ArticulosGridTrasladoConsulta &openLookup(frmCat_ArticulosGridTraslado &w)
    {
        // Clicking the destination item label opens the lookup.
        QTest::mouseClick(child<QLabel>(w, "IdArticuloDestino"), Qt::LeftButton);
        processEvents();
        auto *lookup = ui::FormRegistry::find<frmCat_ArticulosGridTrasladoConsulta>();
        if (!lookup)
            throw std::runtime_error("the lookup did not open");
        EXPECT_TRUE(QTest::qWaitForWindowActive(lookup));
        return *lookup;
    }
    static void searchFor(frmCat_ArticulosGridTrasladoConsulta &lookup, const QString &text)
    {
        lookup.Consulta()->setFocus();
        type(lookup.Consulta(), text);
        // Enter in the query box runs the search.
        QTest::keyClick(lookup.Consulta(), Qt::Key_Return);
        processEvents();
    }
    // The lookup's presentation of that row chosen with Enter.
    static void chooseRow(frmCat_ArticulosGridTrasladoConsulta &lookup, int row)
    {
        lookup.lvPresentaciones()->setFocus();
        lookup.lvPresentaciones()->setSelectedRow(row);
        QTest::keyClick(lookup.lvPresentaciones(), Qt::Key_Return);
        processEvents();
    }
    static void clickTransfer(QWidget &w)
    {
        QTest::mouseClick(child<QPushButton>(w, "btActualizar"), Qt::LeftButton);
        processEvents();
    }
    // Reads the nine labels of one side in a fixed order. The expected values show that the six
    // cost fields follow Costo, CostoConIva, Tasa, CostoUS, CostoUSConIva and Precio, and that the
    // presentation label shows its description while its tag holds the id.
    static QStringList column(QWidget &w, bool origin)
    {
        static constexpr std::array<const char *, 9> originLabels{
            "IdArticuloOrigen", "ArticuloO",      "IdPresentacionOrigen", "CostoOrigenLSI", "CostoOrigenLCI",
            "TasaOrigen",       "CostoOrigenUSI", "CostoOrigenUSC",       "PrecioOrigen"};
        static constexpr std::array<const char *, 9> destinationLabels{
            "IdArticuloDestino", "ArticuloD",       "IdPresentacionDestino", "CostoDestinoLSI", "CostoDestinoLCI",
            "TasaDestino",       "CostoDestinoUSI", "CostoDestinoUSC",       "PrecioDestino"};
        QStringList out;
        for (const char *name : origin ? originLabels : destinationLabels)
            out << child<QLabel>(w, name)->text();
        return out;
    }
    frmCat_ArticulosGrid *m_grid = nullptr;
};

TEST_F(TrasladoTest, TheDestinationChosenInTheLookupIsTransferredAndTheOriginLeavesTheGrid)
{
    auto &w = openTransfer();
    EXPECT_EQ(column(w, true),
              (QStringList{"B'20", "ARROZ BLANCO", "BOLSA 1 LB", "10.00", "11.20", "7.65", "1.30", "1.46", "2.50"}));
    // The destination side stays empty until a presentation is chosen.
    EXPECT_EQ(column(w, false), QStringList(9, QString()));

    auto &lookup = openLookup(w);
    // The transfer window is disabled while the lookup is open, and enabled again when the lookup
    // closes.
    EXPECT_FALSE(w.isEnabled());
    // The query is upper-cased and its quote doubled, so "o'b" is sent as 'O''B'.
    searchFor(lookup, QStringLiteral("o'b"));
    EXPECT_TRUE(server.texts().contains(
        QStringLiteral("Exec vekGetArticulos @OPCION = 'X', @IDFAMILIACON = '', @CONSULTA='O''B'")));
    // After the search, the lookup reads the first listed item's presentations, and the item id
    // B'20 is sent as 'B''20'.
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='B''20'"));
    ASSERT_EQ(lookup.lvPresentaciones()->count(), 3);
    shot(lookup);
    // Row 1 is BOLSA 5 LB, id 206, so choosing it triggers the destination read for 206.
    chooseRow(lookup, 1);
    EXPECT_EQ(server.last().text, readOf(206));
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridTrasladoConsulta>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    // The destination id lives in the tag, while the label shows "BOLSA 5 LB".
    EXPECT_EQ(ControlTag(w.IdPresentacionDestino()), QStringLiteral("206"));
    EXPECT_EQ(column(w, false),
              (QStringList{"B'20", "ARROZ BLANCO", "BOLSA 5 LB", "50.00", "56.00", "7.65", "6.50", "7.28", "12.25"}));
    shot(w);

    // "No" sends nothing; "Yes" sends the transfer.
    dialogs.answer(ui::Answer::No);
    clickTransfer(w);
    const Box question = dialogs.takeOne();
    EXPECT_EQ(question.title, QStringLiteral("Trasladar?"));
    EXPECT_EQ(question.icon, ui::Icon::Question);
    // Only the start and end of the long question are checked.
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("Traslado de Presentacion: \n\nEste proceso NO traslada")));
    EXPECT_TRUE(question.text.endsWith(QStringLiteral("desactivada.\n\nEste proceso NO TIENE REVERSION, desea "
                                                      "continuar?")));
    EXPECT_TRUE(server.calls(QStringLiteral("vekTrasladaPresentacion")).empty());

    dialogs.answer(ui::Answer::Yes);
    clickTransfer(w);
    // Sends the origin and destination ids and the signed-in user.
    EXPECT_EQ(server.calls(QStringLiteral("vekTrasladaPresentacion")).front().text,
              QStringLiteral("Exec vekTrasladaPresentacion @PreO = 205,@PreD = 206,@IdUsuario='ana'"));
    const std::vector<Box> &boxes = dialogs.shown();
    EXPECT_EQ(boxes.back().text, QStringLiteral("Traslado efectuado exitosamente"));
    EXPECT_EQ(boxes.back().title, QStringLiteral("Info"));
    // On success an Info box is shown, the window closes, the grid is enabled, and the origin 205
    // drops out of the grid's list, leaving 206 and 207.
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridTraslado>(), nullptr);
    EXPECT_TRUE(m_grid->isEnabled());
    ASSERT_EQ(m_grid->lvPresentaciones()->count(), 2);
    EXPECT_EQ(m_grid->lvPresentaciones()->text(0), QStringLiteral("206"));
    EXPECT_EQ(m_grid->lvPresentaciones()->text(1), QStringLiteral("207"));
}

// The keyboard alone: the presentation highlighted is the one Enter chooses,
// though the list keeps the presentation's id in a hidden first column.
TEST_F(TrasladoTest, EnterChoosesThePresentationHighlighted)
{
    // 207 is scripted here because two Down presses reach the third presentation.
    server.onText(readOf(207))
        .row(kReadColumns, {"", "B'20", "ARROZ BLANCO", "QUINTAL", 100, 112, 13, 14.56, 150, 7.6543});
    auto &w = openTransfer();
    struct Case {
        int downs;
        const char *chosen;
    };
    // No Down presses pick the first row, 205; two presses pick 207.
    for (const Case &c : {Case{0, "205"}, Case{2, "207"}}) {
        SCOPED_TRACE(c.downs);
        auto &lookup = openLookup(w);
        searchFor(lookup, QStringLiteral("ARROZ"));
        // Down in the query box moves the keyboard into the item list, and Enter there moves it
        // into the presentations.
        pressKey(Qt::Key_Down);
        ASSERT_EQ(keyboard(), lookup.lvArticulos());
        pressKey(Qt::Key_Return);
        ASSERT_EQ(keyboard(), lookup.lvPresentaciones());
        for (int i = 0; i < c.downs; ++i)
            pressKey(Qt::Key_Down);
        // The highlighted row must be the one Enter then chooses.
        EXPECT_TRUE(highlightsRow(lookup.lvPresentaciones(), c.downs));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridTrasladoConsulta>(), nullptr);
        EXPECT_EQ(ControlTag(w.IdPresentacionDestino()), QLatin1String(c.chosen));
    }
}

TEST_F(TrasladoTest, AClickOnAnItemReadsItsPresentationsOnce)
{
    auto &w = openTransfer();
    auto &lookup = openLookup(w);
    searchFor(lookup, QStringLiteral("ARROZ"));
    ui::ListView *items = lookup.lvArticulos();
    // Clicks the centre of column 1 of an item row and returns the statements the click caused.
    const auto clickRow = [&](int row) {
        const size_t before = server.statements().size();
        const QRect cell = items->visualRect(items->model()->index(row, 1));
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, cell.center());
        processEvents();
        return server.textsSince(before);
    };
    // Another row, and the row already chosen: one read each.
    EXPECT_EQ(clickRow(1), QStringList{"EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='A-10'"});
    // Clicking the row already chosen reads its presentations again, exactly once.
    EXPECT_EQ(clickRow(1), QStringList{"EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='A-10'"});
    EXPECT_EQ(clickRow(2), QStringList{"EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='C-30'"});
}

TEST_F(TrasladoTest, ChecksRefusalsAndAFailedDestinationLeaveTheWindowAsItWas)
{
    auto &w = openTransfer();
    struct Case {
        const char *destination;
        const char *message;
    };
    // An empty destination, and one equal to the origin 205, are refused with a Critical Error box
    // each.
    for (const Case &c : {Case{"", "Debe seleccionar una presentacion destino"},
                          Case{"205", "La presentacion destino debe ser diferente de la presentacion origen"}}) {
        SetControlTag(w.IdPresentacionDestino(), QLatin1String(c.destination));
        clickTransfer(w);
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QLatin1String(c.message));
        EXPECT_EQ(box.icon, ui::Icon::Critical);
        EXPECT_EQ(box.title, QStringLiteral("Error"));
    }

    // A destination the server refuses: shown, no destination left, the window stays.
    server.onText(readOf(208)).row(kReadColumns, {"LA PRESENTACION ESTA INACTIVA", {}, {}, {}, {}, {}, {}, {}, {}, {}});
    // For this part the lookup's presentation list holds 206 and 208.
    server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "M"}})
        .rows({"IDPRESENTACION", "DESCRIPCION", "PROVEEDOR"}, {{206, "BOLSA 5 LB", ""}, {208, "VIEJA", ""}});
    auto &lookup = openLookup(w);
    searchFor(lookup, QStringLiteral("ARROZ"));
    // 206 is chosen first, so there is a destination for the refusal to clear.
    chooseRow(lookup, 0);
    EXPECT_EQ(column(w, false)[2], QStringLiteral("BOLSA 5 LB"));
    auto &again = openLookup(w);
    searchFor(again, QStringLiteral("ARROZ"));
    chooseRow(again, 1);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("LA PRESENTACION ESTA INACTIVA"));
    // The refused read clears all nine destination labels and the tag, rather than keeping 206.
    EXPECT_EQ(column(w, false), QStringList(9, QString()));
    EXPECT_TRUE(ControlTag(w.IdPresentacionDestino()).isEmpty());
    ASSERT_NE(ui::FormRegistry::find<frmCat_ArticulosGridTraslado>(), nullptr);
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridTrasladoConsulta>(), nullptr);
    EXPECT_TRUE(w.isEnabled());

    // A destination read without a row shows no other destination's data under
    // its id: it is a failed read too.
    server.onText(readOf(208)).rows(kReadColumns);
    auto &chosen = openLookup(w);
    searchFor(chosen, QStringLiteral("ARROZ"));
    // 206 is chosen again first, so the empty read has a destination to wipe.
    chooseRow(chosen, 0);
    auto &empty = openLookup(w);
    searchFor(empty, QStringLiteral("ARROZ"));
    chooseRow(empty, 1);
    // No row at all is treated as a failed read, and it still shows some message.
    EXPECT_FALSE(dialogs.takeOne().text.isEmpty());
    EXPECT_EQ(column(w, false), QStringList(9, QString()));
    EXPECT_TRUE(ControlTag(w.IdPresentacionDestino()).isEmpty());
    ASSERT_NE(ui::FormRegistry::find<frmCat_ArticulosGridTraslado>(), nullptr);

    // A refused transfer keeps both columns and the grid.
    auto &third = openLookup(w);
    searchFor(third, QStringLiteral("ARROZ"));
    chooseRow(third, 0);
    const QStringList destination = column(w, false);
    // The transfer is refused; the message is shown, both sides are kept, and the grid still lists
    // three presentations.
    server.on(QStringLiteral("vekTrasladaPresentacion")).row({"Error"}, {"TIENE RESERVAS"});
    dialogs.answer(ui::Answer::Yes);
    clickTransfer(w);
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("TIENE RESERVAS"));
    EXPECT_EQ(column(w, false), destination);
    EXPECT_EQ(m_grid->lvPresentaciones()->count(), 3);
    EXPECT_NE(ui::FormRegistry::find<frmCat_ArticulosGridTraslado>(), nullptr);

    // Coming back to the window reads nothing again.
    const size_t before = server.statements().size();
    desktopActivates(*m_grid);
    ui::activate(&w);
    // No statement is sent on returning to the window.
    EXPECT_EQ(server.statements().size(), before);
}

TEST_F(TrasladoTest, AnOriginTheServerRefusesClosesTheWindow)
{
    // The origin read is refused with a message.
    server.onText(readOf(205)).row(kReadColumns, {"NO EXISTE", {}, {}, {}, {}, {}, {}, {}, {}, {}});
    m_grid = &searched();
    // Opened step by step here, without openTransfer's wait for an active window, since this
    // window is expected to close.
    m_grid->setEnabled(false);
    auto &w = ui::form<frmCat_ArticulosGridTraslado>();
    SetControlTag(w.IdPresentacionOrigen(), QStringLiteral("205"));
    w.showForm();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("NO EXISTE"));
    // The close takes effect after events are processed, and then the grid is enabled again.
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridTraslado>(), nullptr);
    EXPECT_TRUE(m_grid->isEnabled());
}

// Columns of the prefill read. VMARCA, VTIPO and VPROVEEDOR are two-character flags, VENDIBLE and
// ESTADO single letters.
const QStringList kPrefillColumns{"IDPROVEEDOR",
                                  "CODIGO_PROVEEDOR",
                                  "DESCRIPCION_PROVEEDOR",
                                  "ANTERIOR",
                                  "IDMEDIDA",
                                  "IDEMPAQUE",
                                  "DESCRIPCION",
                                  "IMPRESION",
                                  "VMARCA",
                                  "VTIPO",
                                  "VPROVEEDOR",
                                  "VENDIBLE",
                                  "ESTADO",
                                  "PRECIO",
                                  "COSTO",
                                  "Alto",
                                  "Ancho",
                                  "Profundidad",
                                  "Bruto",
                                  "Neto"};

TEST_F(TrasladoTest, ANewPresentationIsPrefilledFromTheOriginAfterItsOwnReset)
{
    WindowStandIn presentationName =
        WindowStandIn::of<PresentationStandIn>(QStringLiteral("frmCat_ArticulosPresentacionesData"));
    WindowStandIn itemName = WindowStandIn::of<ItemStandIn>(QStringLiteral("frmCat_ArticulosData"));
    // Null CODIGO_PROVEEDOR and ANTERIOR give empty boxes, and a null PRECIO gives "0.00000".
    // COSTO 1.234567 gives "1.23457" with five decimals, while sizes and weights get two decimals,
    // with a null Profundidad shown as "0.00".
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "J"}})
        .row(kPrefillColumns, {"P01", {},  "DESC PROV", {}, "3",      "7",  "BOLSA 1 LB", "1 LB", "10",  "01",
                               "11",  "N", "I",         {}, 1.234567, 10.5, 20,           {},     1.005, 0.5});
    auto &w = openTransfer();
    auto &lookup = openLookup(w);

    // No item listed yet.
    QTest::mouseClick(child<QPushButton>(lookup, "cNuevaPresentacion"), Qt::LeftButton);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe seleccionar un articulo"));

    searchFor(lookup, QStringLiteral("ARROZ"));
    lookup.lvArticulos()->setSelectedRow(1);
    dialogs.answer(ui::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(lookup, "cNuevaPresentacion"), Qt::LeftButton);
    processEvents();
    const Box question = dialogs.takeOne();
    EXPECT_EQ(question.text,
              QStringLiteral("Desea utilizar la informacion de la presentacion actual para pre-llenar la nueva?"));
    EXPECT_EQ(question.title, QStringLiteral("?"));
    // The prefill reads the origin, 205, not a presentation of the item chosen.
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetArticulos @OPCION='J', @IDPRESENTACION=205"));
    auto *p = ui::FormRegistry::find<PresentationStandIn>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->resets, 1);
    EXPECT_EQ(gHand.gPresentacionDataCaller.data(), &lookup);
    EXPECT_FALSE(lookup.isEnabled());
    EXPECT_EQ(child<QLabel>(*p, "IDARTICULOSRC")->text(), QStringLiteral("A-10"));
    EXPECT_EQ(child<QLabel>(*p, "DescripcionSrc")->text(), QStringLiteral("FRIJOL"));
    QStringList boxes;
    for (const char *name :
         {"IdProveedor", "Codigo_Proveedor", "Descripcion_Proveedor", "cAnterior", "IdMedida", "IdEmpaque",
          "Descripcion", "Impresion", "Precio", "Costo", "Alto", "Ancho", "Profundidad", "Bruto", "Neto"})
        boxes << child<QLineEdit>(*p, name)->text();
    EXPECT_EQ(boxes, (QStringList{"P01", "", "DESC PROV", "", "3", "7", "BOLSA 1 LB", "1 LB", "0.00000", "1.23457",
                                  "10.50", "20.00", "0.00", "1.01", "0.50"}));
    QString flags;
    for (const char *name : {"chkVM", "chkIM", "chkVT", "chkIT", "chkVP", "chkIP"})
        flags += child<QCheckBox>(*p, name)->isChecked() ? u'1' : u'0';
    EXPECT_EQ(flags, QStringLiteral("100111"));
    // VENDIBLE "N" and ESTADO "I" select the _1 buttons over the reset's _0.
    EXPECT_TRUE(child<QRadioButton>(*p, "oVendible_1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(*p, "oEstado_1")->isChecked());

    // "No" opens it as any new presentation.
    p->unload();
    lookup.setEnabled(true);
    processEvents();
    const size_t before = server.statements().size();
    dialogs.answer(ui::Answer::No);
    QTest::mouseClick(child<QPushButton>(lookup, "cNuevaPresentacion"), Qt::LeftButton);
    processEvents();
    dialogs.takeOne();
    // Answering "No" skips the prefill read altogether.
    for (const QString &sql : server.textsSince(before))
        EXPECT_FALSE(sql.contains(QStringLiteral("'J'"))) << sql.toStdString();
    ASSERT_NE(ui::FormRegistry::find<PresentationStandIn>(), nullptr);
    ui::FormRegistry::find<PresentationStandIn>()->unload();
    lookup.setEnabled(true);

    // "+" for a new item.
    QTest::mouseClick(child<QPushButton>(lookup, "cNuevoArticulo"), Qt::LeftButton);
    EXPECT_NE(ui::FormRegistry::find<ItemStandIn>(), nullptr);
    // The new item window opens as a new record, with the lookup as its caller.
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_EQ(gHand.gArticuloDataCaller.data(), &lookup);
    EXPECT_FALSE(lookup.isEnabled());
}

// The catalog edit windows as the entry knows them: their code box.
template <int N> class CodeWindow final : public ui::Form {
public:
    CodeWindow()
    {
        setObjectName(QLatin1String(N == 0 ? "frmCat_EmpaquesData" : "frmCat_MedidasData"));
        auto *layout = new QVBoxLayout(this);
        ui::addNamed<QLineEdit>(layout, N == 0 ? "IdEmpaque" : "IdMedida");
    }
};

class ArticulosGridAPTest : public WindowTest {
protected:
    // Opens the package and measure entry window on its own, with no grid, after signing in as
    // "ana". Package 7 and measure 3, with factor 0.4536, are found, and any other code returns no
    // row.
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        RegisterPricingWindows();
        server.on(QStringLiteral("vekGetEmpaques"), {{"IDEMPAQUE", "7"}}).row({"DESCRIPCION"}, {"SACO"});
        server.on(QStringLiteral("vekGetEmpaques")).rows({"DESCRIPCION"});
        server.on(QStringLiteral("vekGetMedidas"), {{"IDMEDIDA", "3"}})
            .row({"DESCRIPCION", "Factor"}, {"LIBRA", 0.4536});
        server.on(QStringLiteral("vekGetMedidas")).rows({"DESCRIPCION", "Factor"});
    }
    // Clears the box, types, then moves focus to next, since the code is looked up on leaving the
    // box.
    static void leave(QLineEdit *box, const QString &text, QWidget *next)
    {
        box->setFocus();
        box->clear();
        type(box, text);
        next->setFocus();
        processEvents();
    }
    WindowStandIn packages = WindowStandIn::of<CodeWindow<0>>(QStringLiteral("frmCat_EmpaquesData"));
    WindowStandIn measures = WindowStandIn::of<CodeWindow<1>>(QStringLiteral("frmCat_MedidasData"));
};

TEST_F(ArticulosGridAPTest, CodesAreLookedUpOnLeavingAndTheMeasureKeepsItsFactor)
{
    auto &w = open<frmCat_ArticulosGridAP>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    shot(w);
    // Costo is where focus goes when a code box is left.
    QLineEdit *costo = child<QLineEdit>(w, "Costo");
    struct Case {
        QLineEdit *code;
        QLineEdit *text;
        const char *typed;
        const char *sent;
        const char *code_after;
        const char *text_after;
        const char *tag; // nullptr: the package has none
    };
    // An unknown code clears both boxes, and an empty one is sent as 0. A found measure keeps its
    // factor in the code box's tag, and an unknown measure gets "1".
    const Case cases[] = {
        {w.IdEmpaque(), w.EmpaqueDescripcion(), "7", "EXEC vekGetEmpaques @OPCION='G', @IDEMPAQUE=7", "7", "SACO",
         nullptr},
        {w.IdEmpaque(), w.EmpaqueDescripcion(), "99", "EXEC vekGetEmpaques @OPCION='G', @IDEMPAQUE=99", "", "",
         nullptr},
        {w.IdEmpaque(), w.EmpaqueDescripcion(), "", "EXEC vekGetEmpaques @OPCION='G', @IDEMPAQUE=0", "", "", nullptr},
        {w.IdMedida(), w.MedidaDescripcion(), "3", "EXEC vekGetMedidas @OPCION='G', @IDMEDIDA=3", "3", "LIBRA",
         "0.4536"},
        {w.IdMedida(), w.MedidaDescripcion(), "55", "EXEC vekGetMedidas @OPCION='G', @IDMEDIDA=55", "", "", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sent);
        // "antes" is set first, so the test can see the description replaced or cleared.
        c.text->setText(QStringLiteral("antes"));
        leave(c.code, QLatin1String(c.typed), costo);
        EXPECT_EQ(server.last().text, QLatin1String(c.sent));
        EXPECT_EQ(c.code->text(), QLatin1String(c.code_after));
        EXPECT_EQ(c.text->text(), QLatin1String(c.text_after));
        if (c.tag) {
            EXPECT_EQ(ControlTag(c.code), QLatin1String(c.tag));
        }
    }
    // Letters never reach a code box.
    leave(w.IdEmpaque(), QStringLiteral("7a"), costo);
    // The box was cleared and "7a" typed, so the rejected letter leaves "7".
    EXPECT_EQ(w.IdEmpaque()->text(), QStringLiteral("7"));
}

TEST_F(ArticulosGridAPTest, PlusOpensTheNewRecordWindowAndGrabarOnlyChecks)
{
    auto &w = open<frmCat_ArticulosGridAP>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.IdMedida()->setFocus();
    w.IdMedida()->setText(QStringLiteral("3"));
    // "+" opens the new-measure window instead of being typed into the box.
    type(w.IdMedida(), QStringLiteral("+"));
    EXPECT_EQ(w.IdMedida()->text(), QStringLiteral("3")) << "the + is not typed";
    auto *measure = ui::FormRegistry::find<CodeWindow<1>>();
    ASSERT_NE(measure, nullptr);
    // The new window's code shows "Auto...", marked as a new record with this window as caller,
    // which is disabled meanwhile.
    EXPECT_EQ(child<QLineEdit>(*measure, "IdMedida")->text(), QStringLiteral("Auto..."));
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_EQ(gHand.gCallerForm.data(), &w);
    EXPECT_FALSE(w.isEnabled());
    measure->unload();
    w.setEnabled(true);

    QTest::mouseClick(child<QPushButton>(w, "nEmpaque"), Qt::LeftButton);
    auto *package = ui::FormRegistry::find<CodeWindow<0>>();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(child<QLineEdit>(*package, "IdEmpaque")->text(), QStringLiteral("Auto..."));
    package->unload();
    w.setEnabled(true);

    const size_t before = server.statements().size();
    struct Case {
        const char *package;
        const char *measure;
        const char *message; // nullptr: nothing happens
    };
    // Grabar only checks its fields: first a missing package, then a missing measure. With both
    // present it shows nothing more and writes nothing.
    for (const Case &c : {Case{"", "", "El Empaque es un campo Obligatorio"},
                          Case{"SACO", "", "La Medida es un campo Obligatorio"}, Case{"SACO", "LIBRA", nullptr}}) {
        w.EmpaqueDescripcion()->setText(QLatin1String(c.package));
        w.MedidaDescripcion()->setText(QLatin1String(c.measure));
        QTest::mouseClick(child<QPushButton>(w, "btActualizar"), Qt::LeftButton);
        if (c.message) {
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, QLatin1String(c.message));
            EXPECT_EQ(box.title, QStringLiteral("Error"));
        } else {
            // The two Error boxes from the earlier cases remain the only ones shown.
            EXPECT_EQ(dialogs.shown().size(), 2u);
        }
    }
    for (const QString &sql : server.textsSince(before))
        EXPECT_FALSE(sql.contains(QStringLiteral("vekSet"))) << sql.toStdString();
    EXPECT_NE(ui::FormRegistry::find<frmCat_ArticulosGridAP>(), nullptr);
}

class ArticulosGridOldTest : public GridFixture {};

TEST_F(ArticulosGridOldTest, SearchListsTheOldItemsAndTheKeysMoveBetweenBoxAndList)
{
    // FRIJOL's null cost and price show as blank cells, and 1234.5 shows as "1,234.50".
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "Y"}})
        .rows({"CODIGO", "DESCRIPCION", "COSTO", "PREVENDOL"},
              {{"0101", "ARROZ", 1234.5, 2}, {"0102", "FRIJOL", {}, {}}});
    auto &w = open<frmCat_ArticulosGridOld>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Consulta()->setFocus();
    // With an empty list, Down keeps the focus in the query box.
    QTest::keyClick(w.Consulta(), Qt::Key_Down);
    EXPECT_TRUE(w.Consulta()->hasFocus()) << "an empty list";
    type(w.Consulta(), QStringLiteral("o'b"));
    QTest::keyClick(w.Consulta(), Qt::Key_Return);
    // The query is upper-cased and its quote doubled.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulos @OPCION = 'Y', @CONSULTA = 'O''B'"));
    ASSERT_EQ(w.lvData()->count(), 2);
    EXPECT_EQ(rowOf(w.lvData(), 0), (QStringList{"0101", "ARROZ", "1,234.50", "2.00"}));
    EXPECT_EQ(rowOf(w.lvData(), 1), (QStringList{"0102", "FRIJOL", "", ""}));
    shot(w);
    // Down moves into a filled list, and Escape returns to the query box.
    QTest::keyClick(w.Consulta(), Qt::Key_Down);
    EXPECT_TRUE(w.lvData()->hasFocus());
    QTest::keyClick(w.lvData(), Qt::Key_Escape);
    EXPECT_TRUE(w.Consulta()->hasFocus());

    // An empty result empties the list instead of keeping the old rows.
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "Y"}})
        .rows({"CODIGO", "DESCRIPCION", "COSTO", "PREVENDOL"});
    QTest::keyClick(w.Consulta(), Qt::Key_Return);
    EXPECT_EQ(w.lvData()->count(), 0);
    // Escape in the query box closes the window.
    QTest::keyClick(w.Consulta(), Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridOld>(), nullptr);
}

} // namespace
