// The item, presentation and lot search of new lines and the customs
// declaration picker: what each context and mode asks of the server, what
// the user sees in the grids, the cycle-count lock, where the chosen lot
// goes, and where each way out leads.
#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "MovTest.h"
#include "counts/frmMov_InventarioFisicoGrid.h"
#include "movements/frmMov_ArtCon.h"
#include "movements/frmMov_ArtData.h"
#include "movements/frmMov_ArtDua.h"
#include "movements/frmMov_Data.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "support/StandIn.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The parameter read of whether barcodes are used; SetUp answers "N", and the search reads it
// again each time it is activated.
const QString kEanSqlFrmmovArtcon = QStringLiteral("Select Valor From Parametros Where Parametro='EAN'");
// Columns of the option "I" lots; option "E" lots answer only the first four.
const QStringList kLotColumns = {"IDLOTE",     "NUMERO_LOTE", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO", "RESERVADO",
                                 "DISPONIBLE", "IdDua",       "LineaDua"};

// A window of the count folder: its labels by name, its Tag.
class CountWindow : public ui::Form {
public:
    // The object name lets FindOpenWindow find the window by the name of the count window it takes
    // the place of; each pair becomes a named label with that caption.
    CountWindow(const char *name, const std::vector<std::pair<const char *, QString>> &labels)
    {
        setObjectName(QLatin1String(name));
        auto *layout = new QFormLayout(this);
        for (const auto &[label, caption] : labels)
            ui::addNamedRow<QLabel>(layout, QString::fromLatin1(label), label, caption);
    }
};

class frmPrueba_Captura final : public CountWindow {
public:
    // Count 44 of warehouse "02": a context 2 search sends @NUMERO=44 for presentations and locks
    // in warehouse '02', as the flow cases check.
    frmPrueba_Captura() : CountWindow("frmMov_InventariosData", {{"Numero", "44"}, {"IdBodega", "02"}}) {}
};

// The moments a window was enabled, as counts of the statements the server
// had received by then.
class EnabledAt final : public QObject {
public:
    // Parented to the window, so it is deleted with it; the filter sees the window's own events.
    EnabledAt(QWidget &window, const FakeServer &server) : QObject(&window), m_server(server)
    {
        window.installEventFilter(this);
    }
    // One entry per enabling: how many statements the server had received at that moment.
    std::vector<size_t> moments;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only changes that leave the window enabled count; disabling is ignored.
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget *>(watched)->isEnabled())
            moments.push_back(m_server.statements().size());
        // Returning false lets the event reach the window as usual.
        return false;
    }

private:
    // Held by reference: the server must outlive the window.
    const FakeServer &m_server;
};

class frmPrueba_LineaConteo final : public CountWindow {
public:
    // Empty captions, so any text the tests find in these labels was written by the search when it
    // handed a lot over.
    frmPrueba_LineaConteo()
        : CountWindow("frmMov_ArtDataInv",
                      {{"IdArticulo", ""}, {"Descripcion", ""}, {"Presentacion", ""}, {"Lote", ""}})
    {
    }
};

// The item edit window: closing gives the focus back to its caller.
class frmPrueba_Articulo final : public ui::Form {
public:
    frmPrueba_Articulo() { setObjectName(QStringLiteral("frmCat_ArticulosData")); }

protected:
    void onUnload() override
    {
        // With no caller recorded nothing is re-enabled; otherwise the caller gets enabled and
        // active again, as the F10 test expects.
        if (QWidget *caller = gHand.gArticuloDataCaller) {
            caller->setEnabled(true);
            ui::activate(caller);
        }
    }
};

QString labelTag(ui::Form &w, const char *name)
{
    // The Tag stored on the label, as against the text shown; the hand-over checks both.
    return ControlTag(child<QLabel>(w, name));
}

class MovArtConTest : public MovTest {
protected:
    void SetUp() override
    {
        MovTest::SetUp();
        // "N" answers the barcode parameter read.
        server.onText(kEanSqlFrmmovArtcon).row({"Valor"}, {"N"});
        scriptItems({{"A-100", "ACEITE DE OLIVA"}, {"A-200", "ACEITE VEGETAL"}});
        // Option "M" (a document's presentations) and option "28" (a count's) give the same two
        // presentations; the second has no barcode.
        for (const char *opcion : {"M", "28"})
            server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", opcion}})
                .rows({"IdPresentacion", "DESCRIPCION", "PROVEEDOR", "EAN"},
                      {{7001, "CAJA 12 X 1 LT", "OLIVARES S.A.", "7401234567890"},
                       {7002, "BOTELLA 1 LT", "OLIVARES S.A.", QVariant()}});
        server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "I"}})
            .rows(kLotColumns, {{88, "L-1", QDate(2025, 6, 5), QVariant(), 1234.5, 10, 345, 2},
                                {89, "L-2", QVariant(), QDate(2026, 1, 31), 0, 3, 0, 0}});
        // Entry lots: lots 88 and 90, only id, number and dates.
        server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "E"}})
            .rows(kLotColumns.mid(0, 4),
                  {{88, "L-1", QDate(2025, 6, 5), QVariant()}, {90, "L-3", QVariant(), QVariant()}});
        // An empty Error is no lock; the refusal test scripts a non-empty one.
        server.on(QStringLiteral("vekSetInventarioCiclico")).row({"Error"}, {""});
        server.on(QStringLiteral("vekGetDuas")).rows({"IdDua", "Dua", "LineaDua"}, {{501, "DUA-2025-501", 3}});
        // Count 45 of warehouse "03", as the count grid reads it.
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "D"}})
            .row({"FECHA", "IDBODEGA", "NOMBRE", "IDUSUARIO", "ESTADO", "DESCRIPCION"},
                 {QDate(2025, 6, 2), "03", "SUR", "maria", "P", "CONTEO ANUAL"});
        // Count lines: the columns only, no rows.
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "01"}})
            .rows({"IdTabla", "IdArticulo", "Articulo", "Presentacion", "Proveedor", "Lote", "Conteo"});
    }

    void scriptItems(const std::vector<QVariantList> &rows)
    {
        // Every search in the default field is answered to option "B" with these rows.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "B"}}).rows({"IDARTICULO", "DESCRIPCION"}, rows);
    }

    // The search as the caller of `context` opens it.
    frmMov_ArtCon &openSearch(int context, const QString &descripcion = QStringLiteral("ENTRADA POR COMPRA"))
    {
        ui::Form *caller = nullptr;
        // Context 1: the document window, whose Insert on the "cSalida" button opens the search
        // itself, so the search is fetched from the registry.
        if (context == 1) {
            auto &document = showDocument(descripcion);
            QTest::keyClick(child<QPushButton>(document, "cSalida"), Qt::Key_Insert);
            processEvents();
            return *ui::FormRegistry::find<frmMov_ArtCon>();
        }
        if (!descripcion.isEmpty())
            showDocument(descripcion); // a movement document left open says nothing to a count
        if (context == 3) {
            // The count grid of count 45, whose warehouse is "03", and its "Nuevo".
            auto &grid = ui::form<frmMov_InventarioFisicoGrid>();
            grid.setTag(QStringLiteral("45"));
            grid.showForm();
            processEvents();
            // The grid's action named "N" opens the search for a new counted line.
            grid.findChild<QAction *>(QStringLiteral("N"))->trigger();
            processEvents();
            return *ui::FormRegistry::find<frmMov_ArtCon>();
        }
        // Context 2, and any other value: the capture window is the caller, the context goes into
        // gHand.gItemPickContext, and the caller is disabled before the search is shown, as a
        // caller that hands over the keys does.
        caller = &ui::form<frmPrueba_Captura>();
        caller->showForm();
        gHand.gItemPickContext = qint16(context);
        gHand.gNewRecord = true;
        caller->setEnabled(false);
        auto &w = ui::form<frmMov_ArtCon>();
        w.showForm();
        processEvents();
        return w;
    }

    QLineEdit *box(frmMov_ArtCon &w) { return child<QLineEdit>(w, "Articulo"); }
    ui::ListView *items(frmMov_ArtCon &w) { return child<ui::ListView>(w, "lvArticulos"); }
    ui::Grid *presentations(frmMov_ArtCon &w) { return child<ui::Grid>(w, "vsPresentaciones"); }
    ui::Grid *lots(frmMov_ArtCon &w) { return child<ui::Grid>(w, "vsLotes"); }

    // Types the text and Enter, then Down to the first item.
    void findAndTakeFirst(frmMov_ArtCon &w, const QString &text = QStringLiteral("aceite"))
    {
        // Return searches; the box then shows the text uppercased, e.g. "aceite" becomes "ACEITE".
        type(box(w), text);
        QTest::keyClick(box(w), Qt::Key_Return);
        // Down from the box moves to the first item, whose presentations and lots are then read.
        QTest::keyClick(box(w), Qt::Key_Down);
        processEvents();
    }

    void enterOnLots(frmMov_ArtCon &w)
    {
        // Return on the lots hands the current lot over, or the first one when no lot row is
        // current.
        QTest::keyClick(lots(w), Qt::Key_Return);
        processEvents();
    }

    WindowStandIn captura = WindowStandIn::of<frmPrueba_Captura>(QStringLiteral("frmMov_InventariosData"));
    WindowStandIn grid = WindowStandIn::of<frmMov_InventarioFisicoGrid>(QStringLiteral("frmMov_InventarioFisicoGrid"));
    WindowStandIn linea = WindowStandIn::of<frmPrueba_LineaConteo>(QStringLiteral("frmMov_ArtDataInv"));
    WindowStandIn articulo = WindowStandIn::of<frmPrueba_Articulo>(QStringLiteral("frmCat_ArticulosData"));
};

struct FlowCase {
    int context;
    const char *descripcion; // the movement type shown by the document
    // Copied into gSys.gFMode; with "F" an entry document in context 1 reads declarations and
    // opens the picker.
    const char *fMode;
    QStringList sent;   // from the item search to the choice of the lot
    const char *opened; // window shown on Enter in the lots
};

// The text typed by findAndTakeFirst, sent uppercased.
const QString kItemSql = QStringLiteral("Exec vekGetArticulos @OPCION='B', @CONSULTA='ACEITE'");
// Warehouse '01' comes from the document; the barcode is sent empty.
const QString kPresentacionesDoc =
    QStringLiteral("Exec vekGetArticulos @OPCION='M', @IDARTICULO='A-100', @IDBODEGA='01', @Ean=''");
// Exit lots are read with @DETRES='T', the warehouse and presentation 7001.
const QString kLotesSalida = QStringLiteral(
    "Exec vekGetLotes @OPCION='I', @DETRES='T', @IDARTICULO='A-100', @IDBODEGA='01', @IDPRESENTACION=7001");
// Entry lots are read by item alone.
const QString kLotesEntrada = QStringLiteral("Exec vekGetLotes @OPCION='E', @IDARTICULO='A-100'");

QString lockSql(const char *bodega)
{
    // Presentation 7001 is checked in the caller's warehouse: '01' for the document, '02' for the
    // capture, '03' for the count grid.
    return QStringLiteral("Exec vekSetInventarioCiclico @Opcion=4,@IdBodega='%1',@IdPresentacion=7001")
        .arg(QLatin1String(bodega));
}

QString countPresentations(int numero)
{
    // A count's presentations go by count number: 44 from the capture, 45 from the count grid.
    return QStringLiteral("Exec vekGetArticulos @OPCION='28', @IDARTICULO='A-100', @NUMERO=%1, @Ean=''").arg(numero);
}

TEST_F(MovArtConTest, EachContextAndModeAsksItsStatementsAndHandsTheLotToItsWindow)
{
    // Sent only in the entry case of context 1 with mode "F", after the lock.
    const QString duas = QStringLiteral("Exec vekGetDuas @Opcion='06', @IdPresentacion=7001");
    // Each case reads as: context, type, mode, statements sent from the search to the choice of
    // the lot, window opened; e.g. the fourth case (entry, mode "F") adds the declarations and
    // opens the picker instead of the quantity window.
    const FlowCase cases[] = {
        {1, "SALIDA POR AJUSTE", "", {kItemSql, kPresentacionesDoc, kLotesSalida, lockSql("01")}, "frmMov_ArtData"},
        {1, "SALIDA POR AJUSTE", "F", {kItemSql, kPresentacionesDoc, kLotesSalida, lockSql("01")}, "frmMov_ArtData"},
        {1, "ENTRADA POR COMPRA", "", {kItemSql, kPresentacionesDoc, kLotesEntrada, lockSql("01")}, "frmMov_ArtData"},
        {1,
         "ENTRADA POR COMPRA",
         "F",
         {kItemSql, kPresentacionesDoc, kLotesEntrada, lockSql("01"), duas},
         "frmMov_ArtDua"},
        {2,
         "SALIDA POR AJUSTE",
         "F",
         {kItemSql, countPresentations(44), kLotesEntrada, lockSql("02")},
         "frmMov_ArtDataInv"},
        {2, "", "", {kItemSql, countPresentations(44), kLotesEntrada, lockSql("02")}, "frmMov_ArtDataInv"},
        {3,
         "SALIDA POR AJUSTE",
         "",
         {kItemSql, countPresentations(45), kLotesEntrada, lockSql("03")},
         "frmMov_ArtDataInv"},
        {3, "", "F", {kItemSql, countPresentations(45), kLotesEntrada, lockSql("03")}, "frmMov_ArtDataInv"},
    };
    for (const FlowCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "context " << c.context << " " << c.descripcion << " mode " << c.fMode);
        // The mode is set before the search opens, since the cases rely on it for the lot
        // hand-over.
        gSys.gFMode = QLatin1String(c.fMode);
        auto &w = openSearch(c.context, QLatin1String(c.descripcion));
        // Only a document of an exit type makes the search work in exit mode; contexts 2 and 3
        // stay in "E" even with "SALIDA POR AJUSTE" left open.
        const bool exit = c.context == 1 && QLatin1String(c.descripcion).startsWith(QLatin1Char('S'));
        EXPECT_EQ(w.modo(), exit ? QStringLiteral("S") : QStringLiteral("E"));
        EXPECT_EQ(w.caption(), QStringLiteral("Agregar artículos"));
        const size_t before = server.statements().size();
        findAndTakeFirst(w);
        EXPECT_EQ(box(w)->text(), QStringLiteral("ACEITE"));
        ASSERT_EQ(lots(w)->dataRows(), 2);
        // Columns 5 and 6, reserved and available, are shown only in exit mode.
        EXPECT_EQ(lots(w)->colHidden(5), !exit);
        EXPECT_EQ(lots(w)->colHidden(6), !exit);
        // Row 0 is the heading, so a row below 1 means no lot is current.
        EXPECT_LT(lots(w)->row(), 1) << "no lot is current yet";
        enterOnLots(w);
        EXPECT_EQ(server.textsSince(before), c.sent);

        // The search is disabled while the opened window has the keys.
        EXPECT_FALSE(w.isEnabled());
        ui::Form *opened = FindOpenWindow(QLatin1String(c.opened));
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        // The hand-over names item, presentation and the first lot (Enter found no lot row current).
        ui::Form &quantity = c.context == 1 ? static_cast<ui::Form &>(ui::form<frmMov_ArtData>()) : *opened;
        EXPECT_EQ(child<QLabel>(quantity, "IdArticulo")->text(), QStringLiteral("A-100"));
        EXPECT_EQ(labelTag(quantity, "IdArticulo"), QStringLiteral("A-100"));
        EXPECT_EQ(child<QLabel>(quantity, "Descripcion")->text(), QStringLiteral("ACEITE DE OLIVA"));
        EXPECT_EQ(child<QLabel>(quantity, "Presentacion")->text(), QStringLiteral("CAJA 12 X 1 LT"));
        EXPECT_EQ(labelTag(quantity, "Presentacion"), QStringLiteral("7001"));
        EXPECT_EQ(child<QLabel>(quantity, "Lote")->text(), QStringLiteral("L-1"));
        EXPECT_EQ(labelTag(quantity, "Lote"), QStringLiteral("88"));
        if (c.context == 1) {
            EXPECT_EQ(child<QLabel>(quantity, "IdDua")->text(), exit ? QStringLiteral("345") : QString());
            EXPECT_EQ(labelTag(quantity, "IdDua"), exit ? QStringLiteral("345") : QString());
            EXPECT_EQ(child<QLabel>(quantity, "LineaDua")->text(), exit ? QStringLiteral("2") : QString());
        }
        EXPECT_TRUE(dialogs.shown().empty());
        // Every window is destroyed between cases so the next case opens fresh ones.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(MovArtConTest, LotsShowTheirQuantitiesAndDatesAsTheUserReadsThem)
{
    auto &w = openSearch(1, QStringLiteral("SALIDA POR AJUSTE"));
    findAndTakeFirst(w);
    ui::Grid *g = lots(w);
    const QStringList headings = {"",          "IdLote",     "Numero", "Produccion", "Vencimiento",
                                  "Reservado", "Disponible", "Dua",    "Linea Dua"};
    // Column 0 is skipped; headings are checked from column 1.
    for (int col = 1; col < headings.size(); ++col)
        EXPECT_EQ(g->text(0, col), headings[col]);
    // The IdLote column is hidden though its heading is set.
    EXPECT_TRUE(g->colHidden(1));
    // Dates show as day, short month and year, a missing date as the empty mask; quantities with
    // thousands separators and a trailing point, e.g. 1234.5 gives "1,234.5", 10 gives "10." and 0
    // gives ".".
    const QStringList first = {"", "88", "L-1", "05-jun-2025", "  /  /    ", "1,234.5", "10.", "345", "2"};
    const QStringList second = {"", "89", "L-2", "  /  /    ", "31-ene-2026", ".", "3.", "0", "0"};
    for (int col = 1; col < first.size(); ++col) {
        EXPECT_EQ(g->text(1, col), first[col]) << col;
        EXPECT_EQ(g->text(2, col), second[col]) << col;
    }
    ui::Grid *p = presentations(w);
    EXPECT_EQ(p->text(0, 1), QStringLiteral("IdPresentacion"));
    // Unlike the lot id, the presentation id column stays visible.
    EXPECT_FALSE(p->colHidden(1)) << "the presentation id is shown";
    EXPECT_EQ(p->text(1, 4), QStringLiteral("7401234567890"));
    EXPECT_EQ(p->text(2, 4), QString());
    shot(w, QStringLiteral("frmMov_ArtCon"));

    // Another presentation lists its own lots.
    server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "I"}, {"IDPRESENTACION", "7002"}})
        .rows(kLotColumns, {{91, "L-9", QVariant(), QVariant(), 1, 1, 0, 0}});
    const size_t before = server.statements().size();
    p->setFocus();
    // Down moves to the second presentation, which reads its lots at once.
    QTest::keyClick(p, Qt::Key_Down);
    EXPECT_EQ(server.textsSince(before),
              QStringList{QStringLiteral("Exec vekGetLotes @OPCION='I', @DETRES='T', @IDARTICULO='A-100', "
                                         "@IDBODEGA='01', @IDPRESENTACION=7002")});
    ASSERT_EQ(g->dataRows(), 1);
    EXPECT_EQ(g->text(1, 2), QStringLiteral("L-9"));
}

TEST_F(MovArtConTest, APresentationHeldByACycleCountIsRefusedInBothModes)
{
    // A non-empty Error is the lock; both modes must refuse it.
    server.on(QStringLiteral("vekSetInventarioCiclico")).row({"Error"}, {"CICLICO 12"});
    for (const char *descripcion : {"SALIDA POR AJUSTE", "ENTRADA POR COMPRA"}) {
        SCOPED_TRACE(descripcion);
        auto &w = openSearch(1, QLatin1String(descripcion));
        findAndTakeFirst(w);
        // A lot other than the first is made current, to check that the refusal keeps it.
        lots(w)->setCurrentCell(2, 2);
        enterOnLots(w);
        const Box refused = dialogs.takeOne();
        EXPECT_EQ(refused.text, QStringLiteral("Presentacion en inventario ciclico, no puede ser operada"));
        EXPECT_EQ(refused.title, QStringLiteral("Error"));
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(lots(w)->row(), 2) << "the window stays as it was";
        EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
        EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtDua>(), nullptr);
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(MovArtConTest, TextsAreQuotedAndIdsAreSentOnlyAsNumbers)
{
    scriptItems({{"O'B-1", "ACEITE D'ORO"}});
    // A presentation id that is no number, to see that ids are never put into a statement as text.
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "M"}})
        .rows({"IdPresentacion", "DESCRIPCION", "PROVEEDOR", "EAN"}, {{"7001; DROP", "CAJA", "", ""}});
    auto &w = openSearch(1, QStringLiteral("SALIDA POR AJUSTE"));
    const size_t before = server.statements().size();
    findAndTakeFirst(w, QStringLiteral("d'oro"));
    const QStringList sent = server.textsSince(before);
    // Only the item search and the presentations: no lots statement follows for that id.
    ASSERT_EQ(sent.size(), 2);
    // The text is uppercased and its quote doubled: "d'oro" becomes 'D''ORO'.
    EXPECT_EQ(sent[0], QStringLiteral("Exec vekGetArticulos @OPCION='B', @CONSULTA='D''ORO'"));
    EXPECT_EQ(sent[1],
              QStringLiteral("Exec vekGetArticulos @OPCION='M', @IDARTICULO='O''B-1', @IDBODEGA='01', @Ean=''"));
    const Box refused = dialogs.takeOne();
    EXPECT_EQ(refused.title, QStringLiteral("Error")) << "a presentation id that is no number asks for no lots";
    EXPECT_EQ(lots(w)->dataRows(), 0);
}

TEST_F(MovArtConTest, EachWayOutGivesTheCallerBack)
{
    for (int context : {1, 2, 3}) {
        SCOPED_TRACE(context);
        // With an empty description contexts 2 and 3 open no document; context 1 still opens one.
        auto &w = openSearch(context, QString());
        ui::Form *caller = FindOpenWindow(context == 1   ? QStringLiteral("frmMov_Data")
                                          : context == 2 ? QStringLiteral("frmMov_InventariosData")
                                                         : QStringLiteral("frmMov_InventarioFisicoGrid"));
        ASSERT_NE(caller, nullptr);
        EXPECT_FALSE(caller->isEnabled());
        // Owned by the caller window, so it goes with it in destroyAll.
        const EnabledAt *enabled = new EnabledAt(*caller, server);
        const size_t before = server.statements().size();
        // The capture's search is left through its close box, the others through Escape in the
        // box.
        if (context == 2) {
            clickCloseBox(w);
        } else {
            QTest::keyClick(box(w), Qt::Key_Escape);
        }
        processEvents();
        EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtCon>(), nullptr);
        EXPECT_TRUE(caller->isEnabled());
        EXPECT_EQ(ui::lastActiveForm(), caller);
        // The count grid reads its counted lines once more when it gets the keys back.
        if (context == 3) {
            const QString lines = QStringLiteral("Exec vekGetInventarioFisico @Opcion='01', @Numero=45");
            EXPECT_EQ(server.textsSince(before), QStringList{lines});
            ASSERT_EQ(enabled->moments.size(), 1U);
            // One statement after `before` means the grid was enabled only after its lines were
            // read.
            EXPECT_EQ(enabled->moments[0], before + 1) << "the counted lines are read before the grid takes over";
        }
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// Two lines added to an open document through the item search, by the
// keyboard alone: the search, its lists, the quantity, and back each time to
// the search box, whose code the next one typed replaces. A code half typed
// when another window takes the keys and gives them back stays as typed.
TEST_F(MovArtConTest, TwoLinesAreAddedThroughTheSearchWithTheKeyboardAlone)
{
    // A stored line answers no rows; F10 later needs the IC0 permission, granted by the 1 here.
    server.on(QStringLiteral("vekSetMovInv"), {{"OPCION", "E"}}).rows({});
    server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "IC0"}}).row({"ERROR"}, {1});
    auto &document = showDocument();
    // keyboard() is the widget that has the keys: the document's list when it opens, the search
    // box after Insert.
    ASSERT_EQ(keyboard(), child<ui::ListView>(document, "lvData"));
    pressKey(Qt::Key_Insert);
    auto *search = ui::FormRegistry::find<frmMov_ArtCon>();
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(keyboard(), box(*search));

    const auto searchFor = [](const QString &code) {
        return QStringLiteral("Exec vekGetArticulos @OPCION='B', @CONSULTA='%1'").arg(code);
    };
    // The document is an entry, so lots come from option "E": 88 first, 90 second, reached with
    // one Down.
    const std::pair<const char *, const char *> lines[] = {{"ace", "88"}, {"azu", "90"}};
    for (const auto &[code, lot] : lines) {
        SCOPED_TRACE(code);
        typeOnKeyboard(QLatin1String(code));
        pressKey(Qt::Key_Return);
        // The code as typed, uppercased.
        EXPECT_EQ(server.last().text, searchFor(QString::fromLatin1(code).toUpper()));
        pressKey(Qt::Key_Down); // from the box to the first item
        EXPECT_EQ(keyboard(), items(*search));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(keyboard(), presentations(*search));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(keyboard(), lots(*search));
        if (QLatin1String(lot) == QLatin1String("90"))
            pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
        auto *quantity = ui::FormRegistry::find<frmMov_ArtData>();
        ASSERT_NE(quantity, nullptr);
        ASSERT_EQ(keyboard(), child<QLineEdit>(*quantity, "Cantidad"));
        typeOnKeyboard(QStringLiteral("5"));
        // Return on the quantity stores the line and closes the window.
        pressKey(Qt::Key_Return);
        EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
        ASSERT_EQ(keyboard(), box(*search)) << "the search gets the keys back in its box";
        processEvents(); // the user types on once the search is back
        const std::vector<Statement> stored = server.calls(QStringLiteral("vekSetMovInv"));
        ASSERT_FALSE(stored.empty());
        // The stored line carries the lot taken, 88 for the first line and 90 for the second.
        EXPECT_EQ(stored.back().param(QStringLiteral("IDLOTE")), QLatin1String(lot));
    }
    EXPECT_EQ(server.calls(QStringLiteral("vekSetMovInv")).size(), 2u);

    // F10's item window closed without an item gives the keys back where they were.
    typeOnKeyboard(QStringLiteral("ca"));
    pressKey(Qt::Key_F10);
    ui::Form *item = FindOpenWindow(QStringLiteral("frmCat_ArticulosData"));
    ASSERT_NE(item, nullptr);
    item->unload();
    processEvents();
    ASSERT_EQ(keyboard(), box(*search));
    processEvents(); // the user types on once the search is back
    // The "s" is added to the kept "ca", so the search sends "CAS".
    typeOnKeyboard(QStringLiteral("s"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(server.last().text, searchFor(QStringLiteral("CAS")));

    // Escape closes the search and gives the keys back to the document's list.
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtCon>(), nullptr);
    EXPECT_EQ(keyboard(), child<ui::ListView>(document, "lvData"));
}

TEST_F(MovArtConTest, ActivationReadsPresentationsAndLotsAgainKeepingTheCurrentPresentation)
{
    // Any stored line answers no rows.
    server.on(QStringLiteral("vekSetMovInv")).rows({});
    auto &w = openSearch(1, QStringLiteral("SALIDA POR AJUSTE"));
    findAndTakeFirst(w);
    presentations(w)->setFocus();
    // Down makes 7002 the current presentation before its lot is taken.
    QTest::keyClick(presentations(w), Qt::Key_Down);
    ASSERT_EQ(w.currentPresentationId(), QStringLiteral("7002"));
    enterOnLots(w);
    auto *quantity = ui::FormRegistry::find<frmMov_ArtData>();
    ASSERT_NE(quantity, nullptr);
    auto *cantidad = child<QLineEdit>(*quantity, "Cantidad");
    cantidad->setText(QStringLiteral("3"));
    const size_t before = server.statements().size();
    QTest::keyClick(cantidad, Qt::Key_Return);
    processEvents();
    const QStringList sent = server.textsSince(before);
    // The store, then the search's re-reading on activation: barcode parameter, presentations, and
    // lots of 7002 rather than the first presentation's.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("Exec vekSetMovInv @OPCION='E'")));
    EXPECT_TRUE(sent[0].contains(QStringLiteral("@IDPRESENTACION = 7002"))) << sent[0].toStdString();
    EXPECT_EQ(sent[1], kEanSqlFrmmovArtcon);
    EXPECT_EQ(sent[2], kPresentacionesDoc);
    EXPECT_EQ(sent[3], QString(kLotesSalida).replace(QLatin1String("7001"), QLatin1String("7002")));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.currentPresentationId(), QStringLiteral("7002"));
}

TEST_F(MovArtConTest, EnterMovesFromListToPresentationsToLotsAndEscGoesBack)
{
    auto &w = openSearch(1, QStringLiteral("SALIDA POR AJUSTE"));
    // The window must be the active one for the focus checks below to follow the keys.
    makeActive(w);
    findAndTakeFirst(w);
    EXPECT_EQ(QApplication::focusWidget(), items(w));
    QTest::keyClick(items(w), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), presentations(w));
    // Enter on an item moves to the first presentation, on column 2.
    EXPECT_EQ(presentations(w)->row(), 1);
    EXPECT_EQ(presentations(w)->col(), 2);
    QTest::keyClick(presentations(w), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), lots(w));
    EXPECT_EQ(lots(w)->row(), 1);
    // Escape steps back one list at a time: lots, presentations, items, box.
    QTest::keyClick(lots(w), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), presentations(w));
    QTest::keyClick(presentations(w), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), items(w));
    QTest::keyClick(items(w), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), box(w));
    presentations(w)->setFocus();
    // Minus on the presentations goes straight back to the box.
    QTest::keyClick(presentations(w), Qt::Key_Minus);
    EXPECT_EQ(QApplication::focusWidget(), box(w));
}

TEST_F(MovArtConTest, F10OpensANewItemOnlyWithItsPermission)
{
    // Permission refused (0) then granted (1), each with a fresh search.
    for (int granted : {0, 1}) {
        SCOPED_TRACE(granted);
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "IC0"}}).row({"ERROR"}, {granted});
        auto &w = openSearch(1);
        // Cleared so the check below shows that F10 itself marks a new record.
        gHand.gNewRecord = false;
        const size_t before = server.statements().size();
        QTest::keyClick(box(w), Qt::Key_F10);
        EXPECT_EQ(server.textsSince(before),
                  QStringList{"Exec vekPermisos @USUARIO='ana', @IDMENU='IC0', @Especial=''"});
        EXPECT_TRUE(w.isEnabled()) << "the search stays enabled";
        ui::Form *item = FindOpenWindow(QStringLiteral("frmCat_ArticulosData"));
        if (!granted) {
            EXPECT_EQ(item, nullptr);
            EXPECT_EQ(dialogs.takeOne().text,
                      QStringLiteral("NO POSEE ACCESO A ESTA OPCION [IC0], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
        } else {
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(gHand.gNewRecord);
            // The search records itself as the item window's caller, which frmPrueba_Articulo
            // re-enables and activates on unload.
            EXPECT_EQ(gHand.gArticuloDataCaller.data(), &w);
            item->unload();
            processEvents();
            EXPECT_EQ(ui::lastActiveForm(), &w) << "the item window gives the focus back";
        }
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

struct FieldCase {
    const char *field;
    const char *option;
    // How many items the search answers; the rows below are cut to this count.
    int found;
    QString ean; // sent with the presentations read at once
    bool presentationsAtOnce;
};

TEST_F(MovArtConTest, Profile23SearchesByFieldAndSendsTheBarcodeOnlyForOneItemFound)
{
    // Profile 23 shows the search field combo, whose choice picks the statement option.
    gSys.gIdCliente = 23;
    // Only the barcode field reads presentations at once, and only one item found sends the
    // barcode with them; two found send an empty Ean.
    const FieldCase cases[] = {
        {"Codigo", "37", 1, "", false},
        {"Descripción", "39", 2, "", false},
        {"Barra Presentación", "40", 1, "7401234567890", true},
        {"Barra Presentación", "40", 2, "", true},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.found);
        std::vector<QVariantList> rows = {{"A-100", "ACEITE DE OLIVA"}, {"A-200", "ACEITE VEGETAL"}};
        rows.resize(size_t(c.found));
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", c.option}}).rows({"IDARTICULO", "DESCRIPCION"}, rows);
        auto &w = openSearch(1);
        auto *field = child<ui::KeyCombo>(w, "IdCampoBusca");
        EXPECT_TRUE(field->isVisible());
        EXPECT_EQ(field->currentText(), QStringLiteral("Codigo")) << "the user's last choice, by default Codigo";
        field->setCurrentIndex(field->findText(QString::fromUtf8(c.field)));
        box(w)->setText(QStringLiteral("7401234567890"));
        const size_t before = server.statements().size();
        QTest::keyClick(box(w), Qt::Key_Return);
        // This statement's text differs from the default search, "EXEC" and "@Opcion"/"@Consulta",
        // and must be matched as written.
        QStringList expected = {QStringLiteral("EXEC vekGetArticulos @Opcion='%1', @Consulta='7401234567890'")
                                    .arg(QLatin1String(c.option))};
        if (c.presentationsAtOnce)
            expected << QStringLiteral("Exec vekGetArticulos @OPCION='M', @IDARTICULO='A-100', @IDBODEGA='01', "
                                       "@Ean='%1'")
                            .arg(c.ean);
        EXPECT_EQ(server.textsSince(before), expected);
        EXPECT_EQ(items(w)->count(), c.found);
        EXPECT_EQ(presentations(w)->dataRows(), c.presentationsAtOnce ? 2 : 0);
        // The grids of presentations and lots start empty; lots wait for a chosen presentation.
        EXPECT_EQ(lots(w)->dataRows(), 0) << "lots come with a chosen presentation";
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(MovArtConTest, AnotherSearchFieldSearchesAgainAndEmptiesBothGrids)
{
    gSys.gIdCliente = 23;
    server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "37"}})
        .rows({"IDARTICULO", "DESCRIPCION"}, {{"A-100", "ACEITE DE OLIVA"}});
    server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "39"}})
        .rows({"IDARTICULO", "DESCRIPCION"}, {{"A-200", "ACEITE VEGETAL"}});
    auto &w = openSearch(1, QStringLiteral("SALIDA POR AJUSTE"));
    findAndTakeFirst(w);
    ASSERT_EQ(presentations(w)->dataRows(), 2);
    ASSERT_EQ(lots(w)->dataRows(), 2);
    auto *field = child<ui::KeyCombo>(w, "IdCampoBusca");
    const size_t before = server.statements().size();
    // setCurrentIndex does not emit activated, so the user's choice is completed by emitting it.
    field->setCurrentIndex(1);
    emit field->activated(1);
    EXPECT_EQ(server.textsSince(before),
              QStringList{QStringLiteral("EXEC vekGetArticulos @Opcion='39', @Consulta='ACEITE'")});
    // The new search's only item becomes the selected one.
    EXPECT_EQ(w.selectedItemCode(), QStringLiteral("A-200"));
    EXPECT_EQ(presentations(w)->dataRows(), 0) << "no presentation of another item stays to be handed over";
    EXPECT_EQ(lots(w)->dataRows(), 0);
}

// ---- the customs declaration picker

class MovArtDuaTest : public MovArtConTest {
protected:
    // Customs mode, an entry document: Enter on a lot opens the picker.
    frmMov_ArtDua &openPicker()
    {
        // Mode "F" with the default entry type makes Enter on a lot open the picker.
        gSys.gFMode = QStringLiteral("F");
        search = &openSearch(1);
        findAndTakeFirst(*search);
        enterOnLots(*search);
        auto *picker = ui::FormRegistry::find<frmMov_ArtDua>();
        // A function that returns a reference cannot use ASSERT, so a missing picker is reported
        // by an exception, which fails the test.
        if (!picker)
            throw std::runtime_error("the picker did not open");
        return *picker;
    }
    ui::Grid *duas(frmMov_ArtDua &w) { return child<ui::Grid>(w, "vsData"); }

    // Set by openPicker to the search the picker was opened from.
    frmMov_ArtCon *search = nullptr;
};

TEST_F(MovArtDuaTest, EnterOnADeclarationLineHandsItOverAndOpensTheQuantityWindow)
{
    auto &w = openPicker();
    EXPECT_EQ(w.caption(), QStringLiteral("Debe Seleccionar una DUA"));
    ui::Grid *g = duas(w);
    ASSERT_EQ(g->dataRows(), 1);
    // The declaration id column is hidden; name and line are shown.
    EXPECT_TRUE(g->colHidden(1));
    EXPECT_EQ(g->text(0, 2), QStringLiteral("Dua"));
    EXPECT_EQ(g->text(0, 3), QStringLiteral("Linea Dua"));
    shot(w, QStringLiteral("frmMov_ArtDua"));
    auto &quantity = ui::form<frmMov_ArtData>();
    // The quantity window already holds the lot but stays hidden until a line is chosen.
    EXPECT_FALSE(quantity.isVisible()) << "the quantity window waits for the declaration line";

    // With no line current (the heading row) Enter chooses nothing.
    ASSERT_LT(g->row(), 1);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_NE(ui::FormRegistry::find<frmMov_ArtDua>(), nullptr);

    // Row 1 is the only declaration line.
    g->setCurrentCell(1, 2);
    QTest::keyClick(g, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtDua>(), nullptr);
    EXPECT_TRUE(quantity.isVisible());
    // The name is shown, the id 501 kept as the Tag, the line number shown.
    EXPECT_EQ(child<QLabel>(quantity, "IdDua")->text(), QStringLiteral("DUA-2025-501"));
    EXPECT_EQ(labelTag(quantity, "IdDua"), QStringLiteral("501"));
    EXPECT_EQ(child<QLabel>(quantity, "LineaDua")->text(), QStringLiteral("3"));
    EXPECT_EQ(labelTag(quantity, "Lote"), QStringLiteral("88"));
    EXPECT_FALSE(search->isEnabled()) << "the search waits for the quantity window";

    server.on(QStringLiteral("vekSetMovInv")).rows({});
    auto *cantidad = child<QLineEdit>(quantity, "Cantidad");
    cantidad->setText(QStringLiteral("6"));
    const size_t before = server.statements().size();
    QTest::keyClick(cantidad, Qt::Key_Return);
    EXPECT_EQ(server.textsSince(before).value(0),
              QStringLiteral("Exec vekSetMovInv @OPCION='E' ,@IDMOVIMIENTO = 5,@NUMERO = 120,@IDARTICULO = 'A-100',"
                             "@IDPRESENTACION = 7001,@IDLOTE = 88,@IDBODEGA = '01',@CANTIDAD = 6,@IdDua = 501,"
                             "@LineaDua = 3"));
}

TEST_F(MovArtDuaTest, LeavingWithoutALineGivesTheSearchBackWhichReadsItsListsAgain)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        auto &w = openPicker();
        const size_t before = server.statements().size();
        if (closeBox)
            clickCloseBox(w);
        else
            QTest::keyClick(duas(w), Qt::Key_Escape);
        processEvents();
        EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtDua>(), nullptr);
        EXPECT_TRUE(search->isEnabled());
        EXPECT_EQ(ui::lastActiveForm(), search);
        EXPECT_FALSE(ui::form<frmMov_ArtData>().isVisible());
        // The search re-reads presentations and entry lots, with no lock or declaration statement.
        EXPECT_EQ(server.textsSince(before), QStringList({kPresentacionesDoc, kLotesEntrada}));
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(MovArtDuaTest, AddingToTheGeneralDeclarationAsksThenReloadsOrShowsTheRefusal)
{
    const QString question = QStringLiteral("El sistema adicionara el producto a la DUA General \r\n"
                                            "utilizando el costo actual del mismo, debe serciorarse\r\n"
                                            "de que sea el correcto, desea continuar?");
    const QString add = QStringLiteral("Exec vekSetDuas @Opcion='07', @IdPresentacion=7001,@IdUsuario='ana'");
    const QString list = QStringLiteral("Exec vekGetDuas @Opcion='06', @IdPresentacion=7001");
    auto &w = openPicker();
    auto *button = child<QPushButton>(w, "cAdicionar");
    EXPECT_EQ(button->text(), QStringLiteral("Adicionar a Dua General"));

    // Answering No sends nothing.
    dialogs.answer(ui::Answer::No);
    size_t before = server.statements().size();
    button->click();
    Box asked = dialogs.takeOne();
    EXPECT_EQ(asked.text, question);
    EXPECT_EQ(asked.title, QStringLiteral("Adicionar?"));
    EXPECT_EQ(asked.icon, ui::Icon::Question);
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(server.textsSince(before).isEmpty());

    // With this script the first Yes below shows the refusal and keeps the list, and the next Yes
    // adds and re-reads, as the checks show.
    server.on(QStringLiteral("vekSetDuas")).row({"Error"}, {"LA PRESENTACION NO TIENE COSTO"}).row({"Error"}, {""});
    dialogs.answer(ui::Answer::Yes);
    const size_t boxes = dialogs.shown().size();
    before = server.statements().size();
    button->click();
    EXPECT_EQ(server.textsSince(before), QStringList{add});
    // Two boxes: the question and the refusal.
    ASSERT_EQ(dialogs.shown().size(), boxes + 2);
    const Box refused = dialogs.shown().back();
    EXPECT_EQ(refused.text, QStringLiteral("LA PRESENTACION NO TIENE COSTO"));
    EXPECT_EQ(refused.title, QStringLiteral("Error"));
    EXPECT_EQ(duas(w)->dataRows(), 1) << "the list stays";

    server.on(QStringLiteral("vekGetDuas"))
        .rows({"IdDua", "Dua", "LineaDua"}, {{501, "DUA-2025-501", 3}, {1, "GENERAL", 77}});
    dialogs.answer(ui::Answer::Yes);
    before = server.statements().size();
    button->click();
    dialogs.takeOne();
    // The add, then the list read again.
    EXPECT_EQ(server.textsSince(before), QStringList({add, list}));
    ASSERT_EQ(duas(w)->dataRows(), 2);
    EXPECT_EQ(duas(w)->text(2, 3), QStringLiteral("77"));
}

} // namespace
