// The pending entries and deliveries: the user's warehouses, the pending
// documents of one, the slip shown as a pre-print, and the print that marks a
// document so it leaves the list; and the slip layout as it comes out on paper.
#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include "MovTest.h"
#include "movements/arMov_EntregasPendientes.h"
#include "movements/arMov_Imp.h"
#include "movements/frmMov_PdtEntradas.h"
#include "movements/frmMov_PdtEntregas.h"
#include "platform/report/PrintSink.h"
#include "platform/report/Report.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/zCommon.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Columns of the pending-document rows the scripted server returns for options K and J, in this
// order; the list test expects them under its own headings, from TRAN. to REFERENCIA.
const QStringList kPendingColumns = {"IDMOVIMIENTO",    "DESCRIPCION", "SERIE",     "NUMERO",
                                     "FECHA_DOCUMENTO", "REFTIPO",     "REFERENCIA"};

// Columns of the slip rows returned for option L; each row that slipRows builds fills these twenty
// names in this order.
const QStringList kSlipColumns = {"TRANSACCION",   "BODEGA",     "FECHA_DOCUMENTO", "SERIE",        "NUMERO",
                                  "INICIALES",     "IDARTICULO", "ARTICULO",        "PRESENTACION", "PROVEEDOR",
                                  "NUMERO_LOTE",   "CANTIDAD",   "REFERENCIA",      "CLIENTE",      "VENDEDOR",
                                  "INSTRUCCIONES", "DESPACHO",   "USUARIO",         "RESPONSABLE",  "REPORTDATE"};

// `count` lines of delivery 120; line i carries i + 0.5 bundles.
std::vector<QVariantList> slipRows(int count)
{
    std::vector<QVariantList> rows;
    // Line i carries i + 0.5, so sixty lines total 60 * 61 / 2 + 60 * 0.5 = 1830 + 30 = 1,860, the
    // TotalCantidad that the two-page test expects; article codes are zero-padded to three digits,
    // A-001 to A-060.
    for (int i = 1; i <= count; ++i)
        rows.push_back({"SALIDA POR VENTA",
                        "CENTRAL",
                        QDate(2025, 6, 5),
                        "B",
                        120,
                        "AG",
                        QStringLiteral("A-%1").arg(i, 3, 10, QLatin1Char('0')),
                        "ACEITE DE OLIVA",
                        "CAJA 12 X 1 LT",
                        "OLIVARES S.A.",
                        "L-1",
                        i + 0.5,
                        "FAC-7781",
                        "TIENDA LA ESQUINA",
                        "PEDRO SOTO",
                        "ENTREGAR POR LA MANANA",
                        "RUTA 4, CAMION 2",
                        "ana",
                        "JEFE DE BODEGA",
                        QDateTime(QDate(2025, 6, 5), QTime(14, 7, 9))});
    return rows;
}

// The stamp the window is expected to place on the printout: picture `picture` of zCommon's icon
// list, in ARGB32 so it compares with printedStampPendientes pixel for pixel. The cases use 2
// after a preview and 4 after a print.
QImage stampPendientes(int picture)
{
    return ui::form<zCommon>().ListaDeIconos().picture(picture).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The image the run layout holds for its WMark item on page 0, also in ARGB32. It is an empty
// QImage when that page has no WMark or the item has no image, so it then matches no expected
// stamp.
QImage printedStampPendientes(report::Report &layout)
{
    const report::PageItem *mark = layout.document().find(0, QStringLiteral("WMark"));
    // A negative image index means the item carries no picture, and indexing the images with it
    // would be out of range.
    if (!mark || mark->image < 0)
        return {};
    return layout.document().images[size_t(mark->image)].convertToFormat(QImage::Format_ARGB32);
}

// A print sink that throws ReportError on every print; the printing test swaps it in to check that
// the window shows the text in an Error box and that no job reaches the recording printer.
class FailingPrinter final : public report::PrintSink {
public:
    void print(const report::Document &, const report::PrintRequest &) override
    {
        throw report::ReportError(QStringLiteral("La impresora no responde."));
    }
};

// An empty form with the object name frmMenu; the closing test hides it and expects the pending
// window to show it again as it closes.
class MenuStandIn final : public ui::Form {
public:
    MenuStandIn() { setObjectName(QStringLiteral("frmMenu")); }
};

// Scripts in SetUp the warehouses, the pending lists and the slip, so each test sees the same
// server answers.
class PendientesTest : public MovPrintingTest {
protected:
    void SetUp() override
    {
        MovPrintingTest::SetUp();
        // The three warehouses are chosen for the list text: N'1 holds a quote, which the list
        // statement must double as N''1, and ids of two, three and five characters are expected
        // with every dash in the same column.
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "P"}})
            .rows({"IDBODEGA", "NOMBRE"}, {{"01", "CENTRAL"}, {"N'1", "NORTE"}, {"00002", "SUR"}});
        // Entries (K) and deliveries (J) get the same two documents; the first has a null
        // reference, which the list shows as an empty cell, and the second has OC-55.
        for (const char *opcion : {"K", "J"})
            server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", opcion}})
                .rows(kPendingColumns, {{5, "SALIDA POR VENTA", "B", 120, QDate(2025, 6, 5), "FAC", QVariant()},
                                        {7, "ENTRADA POR COMPRA", "A", 9, QDate(2025, 6, 4), "OC", "OC-55"}});
        // Three slip lines for option L, the option that both the preview and the print send; the
        // page test scripts sixty in its place.
        server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "L"}}).rows(kSlipColumns, slipRows(3));
    }

    // The window with the pending documents of warehouse "01" listed.
    template <class W> W &openListed()
    {
        // Opens the window and chooses row 0, warehouse 01, so the list holds both documents with
        // no row selected yet, which the test without a chosen document relies on.
        auto &w = open<W>();
        choose(w, 0);
        return w;
    }
    // setCurrentIndex alone does not emit activated, which Qt emits only on user interaction, so
    // the signal is emitted by hand to reach the window's handler as a click would.
    void choose(ui::Form &w, int row)
    {
        auto *combo = child<QComboBox>(w, "cbBodegas");
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }
};

TEST_F(PendientesTest, TheUsersWarehousesListTheirPendingDocuments)
{
    // Each window with its caption and the option letter its list statement sends.
    struct Case {
        const char *window;
        const char *caption;
        const char *opcion;
    };
    const Case cases[] = {{"frmMov_PdtEntradas", "Entradas Pendientes", "K"},
                          {"frmMov_PdtEntregas", "Entregas Pendientes", "J"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        // Statements are counted from here, so only what opening the window sends is compared: the
        // warehouse query for the user.
        const size_t start = server.statements().size();
        ui::Form &w = Window(QLatin1String(c.window));
        w.showForm();
        EXPECT_EQ(w.caption(), QLatin1String(c.caption));
        EXPECT_EQ(server.textsSince(start), QStringList{"Exec vekGetBodegas @OPCION='P', @IDUSUARIO='ana'"});
        auto *combo = child<QComboBox>(w, "cbBodegas");
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("01    - CENTRAL"));
        EXPECT_EQ(combo->itemText(1), QStringLiteral("N'1   - NORTE"));
        EXPECT_EQ(combo->itemText(2), QStringLiteral("00002 - SUR"));
        EXPECT_EQ(combo->currentIndex(), -1) << "no warehouse is preselected";
        auto *list = child<ui::ListView>(w, "lvData");
        EXPECT_EQ(list->count(), 0);

        // A click that leaves the combo empty asks nothing.
        emit combo->activated(-1);
        EXPECT_EQ(server.statements().size(), start + 1);

        // Each choice sends the list statement for that warehouse; row 1 checks that the quote in
        // N'1 arrives doubled.
        for (int row : {0, 1}) {
            choose(w, row);
            EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetMovInv @OPCION='%1', @IDBODEGA='%2'")
                                              .arg(QLatin1String(c.opcion), row == 0 ? "01" : "N''1"));
        }
        ASSERT_EQ(list->count(), 2);
        const QStringList headers = {"TRAN.", "TRANSACCION", "SERIE", "NUMERO", "FECHA", "TIPO", "REFERENCIA"};
        // The expected first row: the date shown as day, short month and year, and the null
        // reference as an empty cell.
        const QStringList first = {"5", "SALIDA POR VENTA", "B", "120", "05-jun-2025", "FAC", ""};
        for (int col = 0; col < headers.size(); ++col) {
            EXPECT_EQ(list->columnTitle(col), headers[col]);
            EXPECT_EQ(list->subItem(0, col), first[col]) << col;
        }
        EXPECT_EQ(list->subItem(1, 6), QStringLiteral("OC-55"));
        list->setSelectedRow(0);
        shot(w, QLatin1String(c.window));
        EXPECT_TRUE(dialogs.shown().empty());
        // Forms are destroyed and events processed so the next case opens its window afresh.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(PendientesTest, ClosingShowsTheMainWindowAgain)
{
    // The menu is hidden first, so its being visible afterwards can only come from closing the
    // pending window.
    auto &menu = ui::form<MenuStandIn>();
    menu.hide();
    auto &w = open<frmMov_PdtEntregas>();
    child<QPushButton>(w, "cSalida")->click();
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_PdtEntregas>(), nullptr);
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(PendientesTest, WithoutAChosenDocumentConsultarAndImprimirDoNothing)
{
    // One window with no warehouse chosen and one listed with no row selected; neither button may
    // send a statement, print or show a box.
    auto &empty = open<frmMov_PdtEntradas>();
    auto &unselected = openListed<frmMov_PdtEntregas>();
    ASSERT_EQ(child<ui::ListView>(unselected, "lvData")->selectedRow(), -1);
    const size_t before = server.statements().size();
    for (ui::Form *w : {static_cast<ui::Form *>(&empty), static_cast<ui::Form *>(&unselected)})
        for (const char *button : {"cConsultar", "cImprimir"})
            child<QPushButton>(*w, button)->click();
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

// How each case asks for the slip: a preview through cConsultar, a print through cImprimir, a
// print dialog refused, or a print whose sink throws.
enum class Action { Preview, Print, CancelledDialog, PrinterFails };

TEST_F(PendientesTest, EachWayOfPrintingSendsItsSlipStatementAndStamp)
{
    // The user's printer is set: deliveries print on this name, while entries print on the printer
    // their dialog answers.
    setUserPrinter(QStringLiteral("Bodega Central"));
    // The preview sends ACTUALIZA 'N' and the print 'S'; only a print is followed by reading the
    // list again, with K for entries and J for deliveries.
    const QString preview = QStringLiteral("Exec vekGetMovInv @OPCION='L', @ACTUALIZA = 'N', @IDUSUARIO='ana', "
                                           "@IDMOVIMIENTO=5, @IDBODEGA='01', @NUMERO=120");
    const QString print = QStringLiteral("Exec vekGetMovInv @OPCION='L', @ACTUALIZA='S', @IDUSUARIO='ana', "
                                         "@IDMOVIMIENTO=5, @IDBODEGA='01', @NUMERO=120");
    const QString reloadK = QStringLiteral("Exec vekGetMovInv @OPCION='K', @IDBODEGA='01'");
    const QString reloadJ = QStringLiteral("Exec vekGetMovInv @OPCION='J', @IDBODEGA='01'");
    struct Case {
        bool entries;
        Action action;
        QStringList sent;
        int stamp;         // 0: nothing was run
        bool dialog;       // the print dialog was shown
        QString printedOn; // "" = nothing printed
    };
    // Only entries show a print dialog; a refused dialog sends nothing and runs no layout, while a
    // failing printer still sends the print statement and reloads the list.
    const Case cases[] = {
        {true, Action::Preview, {preview}, 2, false, {}},
        {true, Action::Print, {print, reloadK}, 4, true, "Oficina"},
        {true, Action::CancelledDialog, {}, 0, true, {}},
        {true, Action::PrinterFails, {print, reloadK}, 4, true, {}},
        {false, Action::Preview, {preview}, 2, false, {}},
        {false, Action::Print, {print, reloadJ}, 4, false, "Bodega Central"},
        {false, Action::PrinterFails, {print, reloadJ}, 4, false, {}},
    };
    FailingPrinter failing;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.entries ? "entries " : "deliveries ") << int(c.action));
        ui::Form &w = c.entries ? static_cast<ui::Form &>(openListed<frmMov_PdtEntradas>())
                                : static_cast<ui::Form &>(openListed<frmMov_PdtEntregas>());
        child<ui::ListView>(w, "lvData")->setSelectedRow(0);
        // The sink is chosen per case and set back to the recording printer at the end of the
        // loop.
        report::setPrintSink(c.action == Action::PrinterFails ? static_cast<report::PrintSink *>(&failing) : &printer);
        // A dialog answer is queued only where an entry's print will show the dialog, so no answer
        // is left over for a later case.
        if (c.entries && (c.action == Action::Print || c.action == Action::PrinterFails))
            dialogs.answerDialog(true);
        if (c.action == Action::CancelledDialog)
            dialogs.answerDialog(false);
        const size_t before = server.statements().size();
        const size_t jobs = printer.jobs.size();
        const size_t seen = dialogs.shown().size();
        child<QPushButton>(w, c.action == Action::Preview ? "cConsultar" : "cImprimir")->click();
        processEvents();
        EXPECT_EQ(server.textsSince(before), c.sent);

        // The printout of a printed entry is the document's; every other run is the slip.
        report::Report &layout = c.entries && c.action != Action::Preview
                                     ? static_cast<report::Report &>(report::instance<arMov_Imp>())
                                     : report::instance<arMov_EntregasPendientes>();
        // A stamp of 0 means nothing ran, which is checked on the entry printout's layout.
        if (c.stamp) {
            EXPECT_EQ(printedStampPendientes(layout), stampPendientes(c.stamp));
            EXPECT_EQ(layout.document().textsOf(QStringLiteral("lUsuario")).value(0), QStringLiteral("ana"));
            EXPECT_EQ(layout.document().textsOf(QStringLiteral("NomCorp")).value(0), gSys.gNomCorp);
        } else {
            EXPECT_FALSE(report::instance<arMov_Imp>().hasRun()) << "nothing was run";
        }
        EXPECT_EQ(printer.jobs.size(), jobs + (c.printedOn.isEmpty() ? 0 : 1));
        if (!c.printedOn.isEmpty()) {
            EXPECT_EQ(printer.jobs.back().request.printerName, c.printedOn);
        }

        // Only the boxes shown in this case; the print dialog, when expected, comes first and is
        // removed, so what remains is the error box or nothing.
        std::vector<Box> boxes(dialogs.shown().begin() + std::ptrdiff_t(seen), dialogs.shown().end());
        if (c.dialog) {
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.front().kind, Box::Kind::Print);
            boxes.erase(boxes.begin());
        }
        if (c.action == Action::PrinterFails) {
            ASSERT_EQ(boxes.size(), 1U);
            EXPECT_EQ(boxes[0].text, QStringLiteral("La impresora no responde."));
            EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // A preview shows its window with the print button disabled and leaves the direct-print
        // flag cleared.
        if (c.action == Action::Preview) {
            ASSERT_NE(layout.previewWindow(), nullptr);
            EXPECT_TRUE(layout.previewWindow()->isVisible());
            const QAction *printButton = layout.previewWindow()->button(QStringLiteral("Imprimir"));
            ASSERT_NE(printButton, nullptr);
            EXPECT_FALSE(printButton->isEnabled()) << "a pre-print cannot reach paper";
            EXPECT_FALSE(gOther.gDirectPrint);
        }
        // The printer, forms and layouts are all reset so the next case starts with no window open
        // and no layout run.
        report::setPrintSink(&printer);
        ui::FormRegistry::destroyAll();
        report::Registry::closeAll();
        processEvents();
    }
}

TEST_F(PendientesTest, DeliveriesPrintOnTheUsersPrinterAndAPreviewNeverPrints)
{
    auto &w = openListed<frmMov_PdtEntregas>();
    auto *list = child<ui::ListView>(w, "lvData");
    auto &slip = report::instance<arMov_EntregasPendientes>();
    // Each print starts from the design: a name that names no printer, or
    // none, prints on the current printer, not on the last one chosen.
    for (const char *name : {"Bodega Central", "", "Impresora Vieja", " Bodega Central ", "Oficina"}) {
        SCOPED_TRACE(name);
        setUserPrinter(QLatin1String(name));
        list->setSelectedRow(0);
        child<QPushButton>(w, "cImprimir")->click();
        ASSERT_FALSE(printer.jobs.empty());
        EXPECT_EQ(printer.jobs.back().request.printerName,
                  QLatin1String(name).trimmed() == QLatin1String("Bodega Central") ? QStringLiteral("Bodega Central")
                                                                                   : QStringLiteral("Oficina"));
        EXPECT_EQ(printer.jobs.back().request.copies, 1);
    }
    EXPECT_TRUE(gOther.gDirectPrint) << "the flag stays set after a direct print";

    // The preview starts on the printer the last direct print named, but only shows.
    setUserPrinter(QStringLiteral("Bodega Central"));
    list->setSelectedRow(0);
    child<QPushButton>(w, "cImprimir")->click();
    const size_t jobs = printer.jobs.size();
    list->setSelectedRow(0);
    child<QPushButton>(w, "cConsultar")->click();
    EXPECT_EQ(printer.jobs.size(), jobs);
    EXPECT_FALSE(gOther.gDirectPrint);
    EXPECT_EQ(slip.printerName(), QStringLiteral("Bodega Central"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PendientesTest, APrintedEntryIsTheDocumentsPrintoutOnTheChosenPrinterAndCopies)
{
    // A direct print of a document before leaves the user's printer named.
    gOther.gDirectPrint = true;
    // With a direct printer already named, the entry's print still goes through its dialog: one
    // box, and one job on the printer the dialog answers.
    gOther.gDirectPrinterName = QStringLiteral("Bodega Central");
    auto &w = openListed<frmMov_PdtEntradas>();
    child<ui::ListView>(w, "lvData")->setSelectedRow(0);
    dialogs.answerDialog(true);
    child<QPushButton>(w, "cImprimir")->click();
    ASSERT_EQ(dialogs.shown().size(), 1U);
    ASSERT_EQ(printer.jobs.size(), 1U);
    EXPECT_EQ(printer.jobs[0].request.printerName, QStringLiteral("Oficina")) << "the dialog's printer";
    auto &layout = report::instance<arMov_Imp>();
    // The printed entry is arMov_Imp's printout, which carries the total-bundles label, the
    // reviewer line and the slip's instructions as its notes.
    EXPECT_EQ(layout.document().textsOf(QStringLiteral("lblTotalCantidad")), QStringList{"TOTAL BULTOS"});
    EXPECT_TRUE(layout.document().textsOf(QStringLiteral("lRevisado")).contains(QStringLiteral("REVISADO POR:")));
    EXPECT_EQ(layout.document().textsOf(QStringLiteral("NOTAS")), QStringList{"ENTREGAR POR LA MANANA"});
}

TEST_F(PendientesTest, TheSlipPrintsItsHeaderOnEveryPageAndItsTotalsAndSignaturesOnce)
{
    // Sixty lines replace the three scripted in SetUp, enough for the slip to take two pages.
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "L"}}).rows(kSlipColumns, slipRows(60));
    // The printing station reaches the layout by name alone.
    report::Report &slip = NewLayout(QStringLiteral("arMov_EntregasPendientes"));
    // The captions and the stamp are set here, since the layout is created by name and no window
    // fills them; the checks below read them.
    slip.control(QStringLiteral("NomCorp")).setCaption(gSys.gNomCorp);
    slip.control(QStringLiteral("lUsuario")).setCaption(QStringLiteral("ana"));
    slip.control(QStringLiteral("WMark")).setPicture(stampPendientes(4));
    // The server records the connection string of each statement, which is checked right after the
    // run.
    slip.data().setConnectionString(gLogin.gConnectionString);
    slip.data().setSource(QStringLiteral("Exec vekGetMovInv @OPCION='L', @ACTUALIZA='S', @IDUSUARIO='luis', "
                                         "@IDMOVIMIENTO=5, @IDBODEGA='01', @NUMERO=120"));
    slip.run();
    EXPECT_EQ(server.last().connectionString, gLogin.gConnectionString);
    const report::Document &doc = slip.document();
    // Landscape, with left and top margins of 720; the expected positions below add that 720 to
    // each designed coordinate.
    EXPECT_EQ(doc.setup.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.setup.leftMargin, 720);
    EXPECT_EQ(doc.setup.topMargin, 720);
    ASSERT_EQ(doc.pageCount(), 2);
    // Page-header items appear once on each of the two pages, and fPaginas shows the page count 2
    // on both.
    for (const char *each : {"TRANSACCION", "NUMERO", "lblIDARTICULO", "lblCANTIDAD", "fPagina", "WMark"})
        EXPECT_EQ(doc.textsOf(QLatin1String(each)).size(), 2) << each;
    EXPECT_EQ(doc.textsOf(QStringLiteral("fPaginas")), QStringList({"2", "2"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("FECHA_DOCUMENTO")).value(0), QStringLiteral("05-jun-2025"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("REPORTDATE")).value(0), QStringLiteral("05-jun-2025   14:07:09"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("CANTIDAD")).value(0), QStringLiteral("1.50"));
    // 1 + 2 + ... + 60 and 60 halves.
    EXPECT_EQ(doc.textsOf(QStringLiteral("TotalCantidad")), QStringList{"1,860.00"});
    // The totals, the footer fields and the signature labels appear once in the whole document,
    // not on each page.
    for (const char *once : {"lblTotalBultos", "REFERENCIA", "CLIENTE", "VENDEDOR", "INSTRUCCIONES", "DESPACHO",
                             "lblEntrega", "lblRecibe", "lblOperador", "lblJefeBodega", "USUARIO", "RESPONSABLE"})
        EXPECT_EQ(doc.textsOf(QLatin1String(once)).size(), 1) << once;
    // The signatures are found on page index 1, the second page, after the sixtieth line.
    EXPECT_NE(doc.find(1, QStringLiteral("lblJefeBodega")), nullptr) << "after the last line";

    // Positions as designed, from the sheet's corner inside the margins.
    struct Place {
        const char *control;
        int x, y;
    };
    // Positions are the design's plus the 720 margin on each axis; for example, NUMERO, designed
    // at 12780 by 540, lands at 13500 by 1260.
    const Place places[] = {{"NomCorp", 1530 + 720, 720},
                            {"NUMERO", 12780 + 720, 540 + 720},
                            {"lblNUMERO_LOTE", 10620 + 720, 1890 + 720},
                            {"IDARTICULO", 720, 2085 + 720}};
    for (const Place &p : places) {
        const report::PageItem *item = doc.find(0, QLatin1String(p.control));
        ASSERT_NE(item, nullptr) << p.control;
        EXPECT_EQ(item->x, p.x) << p.control;
        EXPECT_EQ(item->y, p.y) << p.control;
    }
    // The header number and the line cells use different font families, each checked through the
    // font index of its page item.
    const report::PageItem *numero = doc.find(0, QStringLiteral("NUMERO"));
    EXPECT_EQ(doc.fonts[size_t(numero->font)].family, QStringLiteral("Arial Black"));
    const report::PageItem *line = doc.find(0, QStringLiteral("IDARTICULO"));
    EXPECT_EQ(doc.fonts[size_t(line->font)].family, QStringLiteral("Arial Narrow"));

    // The PDF text holds the data, including the last article A-060; the once-only labels appear a
    // single time across both pages.
    const QString text = PdfText(slip, QStringLiteral("arMov_EntregasPendientes"));
    for (const char *expected : {"SALIDA POR VENTA", "A-060", "1,860.00", "TIENDA LA ESQUINA", "RUTA 4, CAMION 2"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    for (const char *once : {"TOTAL BULTOS", "PERSONA QUE ENTREGA:", "PERSONA QUE RECIBE:", "OPERADOR DE SISTEMA:",
                             "JEFE DE BODEGA:", "FACTURA:"})
        EXPECT_EQ(text.count(QLatin1String(once)), 1) << once;
    // The layout is closed, since it was created here by name and not through a window.
    slip.close();
}

} // namespace
