// The movement document list: its filters as the server receives them, its
// two modes, the warehouse lookup, and the ways into a new or existing document.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "MovTest.h"
#include "lookups/zConsultas.h"
#include "movements/frmMov_ArtCon.h"
#include "movements/frmMov_Con.h"
#include "movements/frmMov_Data.h"
#include "movements/frmMov_New.h"
#include "movements/frmMov_Seleccion.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Exercises frmMov_Con, the movement document list. The tests cover the filter values it turns
// into the vekGetMovInv list call, its working and consult modes, the warehouse lookup, and the
// ways into a new or existing document. Tests open the list through MovTest helpers, drive its
// controls and keys, and compare the statements the scripted server recorded, often only those
// since a snapshot of their count. Dates are typed into the boxes as dd-MM-yyyy but go to the
// server as ISO yyyy-MM-dd, which is why the box form is built here. Opening a listed document
// sends an OPCION N check before the lines window appears, and the lines window then reads the
// header with OPCION E.
QString dayMonthYear(const QDate &d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

class MovConTest : public MovTest {
protected:
    // Row 0 of this grid holds the headings, and the documents start at row 1.
    ui::Grid *grid(frmMov_Con &w) { return child<ui::Grid>(w, "vsData"); }

    // Two documents: a pending entry of warehouse 01 and a posted one.
    void scriptTwoDocuments()
    {
        // Document 120 is pending (P) with no notes, and 121 is posted (O) with the note REVISADO.
        // Both are type 5 in warehouse 01.
        scriptDocuments({{5, "01", 120, QDate(2025, 6, 5), "CENTRAL", "P", "ana", QVariant()},
                         {5, "01", 121, QDate(2025, 6, 6), "CENTRAL", "O", "luis", "REVISADO"}});
    }

    QString mayOpen(int numero)
    {
        // The check sent before opening document numero, with the user, type 5 and warehouse 01 of
        // the row.
        return QStringLiteral("Exec vekGetMovInv @IDMOVIMIENTO='5', @IDUSUARIO='ana', @OPCION = 'N', @NUMERO=%1,"
                              "@IDBODEGA='01'")
            .arg(numero);
    }

    // Keeps the texts of the vekGetMovInv calls with one OPCION, in call order, so one step can be
    // checked apart from the list reloads.
    QStringList sentWithOption(const QString &opcion)
    {
        QStringList texts;
        for (const Statement &s : server.calls(QStringLiteral("vekGetMovInv")))
            if (s.param(QStringLiteral("OPCION")) == opcion)
                texts << s.text;
        return texts;
    }
};

TEST_F(MovConTest, FirstActivationListsTypeZeroWithTheDefaultsThenFillsTheTypesOnce)
{
    auto &w = openList();
    const QDate today = QDate::currentDate();
    // The first activation sets FechaDel to the first day of the current month and FechaAl to
    // today, both in box form.
    const QString first = dayMonthYear(QDate(today.year(), today.month(), 1));
    EXPECT_EQ(child<QLineEdit>(w, "FechaDel")->text(), first);
    EXPECT_EQ(child<QLineEdit>(w, "FechaAl")->text(), dayMonthYear(today));
    EXPECT_EQ(child<QComboBox>(w, "Estado")->currentText(), QStringLiteral("P - PENDIENTE"));
    EXPECT_EQ(child<QComboBox>(w, "Estado")->count(), 3);
    EXPECT_EQ(child<QLineEdit>(w, "IdBodega")->text(), QString());

    const QString iso =
        QStringLiteral("@FECHADEL='%1',@FECHAAL='%2'")
            .arg(QDate(today.year(), today.month(), 1).toString(Qt::ISODate), today.toString(Qt::ISODate));
    // Exactly two statements are sent, in this order: the list for type 0 (none chosen) with an
    // empty warehouse, then the type fill for the user.
    EXPECT_EQ(server.texts(),
              QStringList({QStringLiteral("EXEC vekGetMovInv @OPCION = '02', @IdBodega='',@IdMovimiento=0,") + iso +
                               QStringLiteral(",@ESTADO='P'"),
                           QStringLiteral("Exec vekGetMovInvTipos @Opcion='M', @IdUsuario='ana'")}));
    auto *types = child<ui::KeyCombo>(w, "IDMovimiento");
    EXPECT_EQ(types->count(), 2);
    EXPECT_EQ(types->currentIndex(), -1) << "no type is chosen after the fill";

    // Choosing a type lists nothing; the next activation lists, without the types.
    chooseType(w, QStringLiteral("SALIDA POR AJUSTE"));
    // Still two statements, because choosing a type sends nothing.
    EXPECT_EQ(server.statements().size(), 2U);
    reactivate(w);
    ASSERT_EQ(server.statements().size(), 3U);
    EXPECT_EQ(server.last().procedure, QStringLiteral("vekGetMovInv"));
    // SALIDA POR AJUSTE carries id 6, which the reload sends as IdMovimiento.
    EXPECT_EQ(server.last().param(QStringLiteral("IdMovimiento")), QStringLiteral("6"));
}

struct FilterCase {
    const char *name;
    const char *type; // description chosen, or nullptr
    QString bodega;
    QString del;
    QString al;
    // The index in the Estado combo: 0 sends P, 1 sends O and 2 sends A, as the expected
    // statements show.
    int estado;
    QString expected;
};

TEST_F(MovConTest, FiltersMakeTheListStatement)
{
    // Dates cross from dd-MM-yyyy to ISO, no type sends IdMovimiento=0, the quote in B'1 is
    // doubled, and 29-02-2024 passes as a leap day.
    const FilterCase cases[] = {
        {"typed example", "ENTRADA POR COMPRA", "01", "01-06-2025", "05-06-2025", 0,
         "EXEC vekGetMovInv @OPCION = '02', @IdBodega='01',@IdMovimiento=5,@FECHADEL='2025-06-01',"
         "@FECHAAL='2025-06-05',@ESTADO='P'"},
        {"no type", nullptr, "01", "01-06-2025", "05-06-2025", 1,
         "EXEC vekGetMovInv @OPCION = '02', @IdBodega='01',@IdMovimiento=0,@FECHADEL='2025-06-01',"
         "@FECHAAL='2025-06-05',@ESTADO='O'"},
        {"no warehouse", "SALIDA POR AJUSTE", "", "31-12-2024", "01-01-2025", 2,
         "EXEC vekGetMovInv @OPCION = '02', @IdBodega='',@IdMovimiento=6,@FECHADEL='2024-12-31',"
         "@FECHAAL='2025-01-01',@ESTADO='A'"},
        {"quote in the code", "SALIDA POR AJUSTE", "B'1", "29-02-2024", "29-02-2024", 0,
         "EXEC vekGetMovInv @OPCION = '02', @IdBodega='B''1',@IdMovimiento=6,@FECHADEL='2024-02-29',"
         "@FECHAAL='2024-02-29',@ESTADO='P'"},
    };
    auto &w = openList();
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto *types = child<ui::KeyCombo>(w, "IDMovimiento");
        if (c.type)
            chooseType(w, QString::fromLatin1(c.type));
        else
            types->setCurrentIndex(-1);
        child<QLineEdit>(w, "IdBodega")->setText(c.bodega);
        child<QLineEdit>(w, "FechaDel")->setText(c.del);
        child<QLineEdit>(w, "FechaAl")->setText(c.al);
        child<QComboBox>(w, "Estado")->setCurrentIndex(c.estado);
        // cConsultar sends the list with the current filters. Only the last statement is compared.
        child<QPushButton>(w, "cConsultar")->click();
        EXPECT_EQ(server.last().text, c.expected);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MovConTest, ListShowsTheDocumentsWithTheirKeysHidden)
{
    scriptTwoDocuments();
    auto &w = openList();
    ui::Grid *g = grid(w);
    ASSERT_EQ(g->dataRows(), 2);
    const QStringList headings = {"",       "IdMovimiento", "IdBodega", "Numero", "Fecha",
                                  "Bodega", "Estado",       "Usuario",  "Notas"};
    // Column 0 is the grid's fixed column, so the headings are compared from column 1.
    for (int c = 1; c < headings.size(); ++c)
        EXPECT_EQ(g->text(0, c), headings[c]);
    // IdMovimiento and IdBodega are the hidden keys, and Numero is the first visible column.
    EXPECT_TRUE(g->colHidden(1));
    EXPECT_TRUE(g->colHidden(2));
    EXPECT_FALSE(g->colHidden(3));
    EXPECT_EQ(g->text(1, 3), QStringLiteral("120"));
    // The date shows as day, short lower-case month name and year.
    EXPECT_EQ(g->text(1, 4), QStringLiteral("05-jun-2025"));
    EXPECT_EQ(g->text(1, 6), QStringLiteral("P"));
    EXPECT_EQ(g->text(1, 8), QString()) << "no notes";
    EXPECT_EQ(g->text(2, 8), QStringLiteral("REVISADO"));
}

TEST_F(MovConTest, ConsultModeHidesTheWorkingButtonsAndListsTheTypesOfTheFixedLogin)
{
    struct ModeCase {
        const char *mode;
        bool working;
        QString user;
    };
    // Mode M lists the types of the logged-in user. Mode C lists those of the quoted fixed login
    // '#CONSULTA' and hides the three working buttons.
    for (const ModeCase &c : {ModeCase{"M", true, "'ana'"}, ModeCase{"C", false, "'#CONSULTA'"}}) {
        SCOPED_TRACE(c.mode);
        // Each mode starts from a cleared server with the basic scripts and one type, so the last
        // statement sent is the type fill.
        server.clear();
        scriptBasics();
        server.on(QStringLiteral("vekGetMovInvTipos")).rows({"Descripcion", "IdMovimiento"}, {{"ENTRADA", 5}});
        auto &w = openList(QString::fromLatin1(c.mode));
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetMovInvTipos @Opcion='M', @IdUsuario=") + c.user);
        for (const char *name : {"cNuevo", "cModificar", "cActualizar"})
            EXPECT_EQ(child<QPushButton>(w, name)->isVisible(), c.working) << name;
        for (const char *name : {"cImprimir", "cConsultar", "cSalida"})
            EXPECT_TRUE(child<QPushButton>(w, name)->isVisible()) << name;
        w.unload();
        processEvents();
    }
    // If the fixed login were the test user, both modes would send the same text and the check
    // above would prove nothing.
    EXPECT_NE(kConsultLogin, QStringLiteral("ana"));
}

TEST_F(MovConTest, WarehouseLookupWritesTheCodeAndTheReturnListsAgain)
{
    auto &w = openList();
    auto *bodega = child<QLineEdit>(w, "IdBodega");
    type(bodega, QStringLiteral("X"));
    EXPECT_EQ(bodega->text(), QString()) << "the box takes no typing";

    // A double-click opens zConsultas with lookup kind 30 in NOR mode, and the list stays disabled
    // until the lookup returns.
    QTest::mouseDClick(bodega, Qt::LeftButton);
    auto *lookup = ui::FormRegistry::find<zConsultas>();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(gHand.gLookupKind, 30);
    EXPECT_EQ(gHand.gLookupMode, QStringLiteral("NOR"));
    EXPECT_EQ(lookup->caption(), QStringLiteral("Consulta de Bodegas"));
    EXPECT_FALSE(w.isEnabled());

    // The warehouse query with Opcion 19 answers with one row, 03 SUR.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "19"}}).rows({"IdBodega", "Nombre"}, {{"03", "SUR"}});
    QTest::keyClick(lookup->searchBox(), Qt::Key_Return);
    lookup->list()->setSelectedRow(0);
    const size_t before = server.statements().size();
    // Enter on the chosen row writes the code into IdBodega, re-enables the list and sends one
    // list statement with the new warehouse.
    QTest::keyClick(lookup->list(), Qt::Key_Return);
    processEvents();

    EXPECT_EQ(bodega->text(), QStringLiteral("03"));
    EXPECT_TRUE(w.isEnabled());
    const QStringList after = server.textsSince(before);
    ASSERT_EQ(after.size(), 1);
    EXPECT_TRUE(after[0].startsWith(QStringLiteral("EXEC vekGetMovInv @OPCION = '02', @IdBodega='03',")));
}

TEST_F(MovConTest, F1InTheWarehouseBoxOpensTheLookupToo)
{
    auto &w = openList();
    QTest::keyClick(child<QLineEdit>(w, "IdBodega"), Qt::Key_F1);
    EXPECT_NE(ui::FormRegistry::find<zConsultas>(), nullptr);
}

TEST_F(MovConTest, LeavingADateBoxWithoutADateKeepsTheFocusThere)
{
    struct DateCase {
        const char *box;
        QString typed;
        QString message; // empty: accepted
    };
    // The two boxes word their message differently, 'valida' and 'Valida'. The 31st of February, a
    // partial date, day 32 and an empty box are refused, and 29-02-2024 is accepted.
    const DateCase cases[] = {
        {"FechaDel", "31-02-2025", "Debe ingresar una fecha valida"},
        {"FechaDel", "01-0", "Debe ingresar una fecha valida"},
        {"FechaAl", "32-01-2025", "Debe ingresar una fecha Valida"},
        {"FechaAl", "", "Debe ingresar una fecha Valida"},
        {"FechaDel", "29-02-2024", ""},
    };
    auto &w = openList();
    makeActive(w);
    auto *other = child<QComboBox>(w, "Estado");
    for (const DateCase &c : cases) {
        SCOPED_TRACE(c.box);
        SCOPED_TRACE(c.typed.toStdString());
        auto *box = child<QLineEdit>(w, c.box);
        const size_t boxes = dialogs.shown().size();
        box->setFocus();
        box->setText(c.typed);
        // Moving the focus elsewhere with the tab reason makes the box check its text as it loses
        // focus.
        other->setFocus(Qt::TabFocusReason);
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().size(), boxes);
            EXPECT_EQ(QApplication::focusWidget(), other);
            continue;
        }
        const Box shown = dialogs.takeOne();
        EXPECT_EQ(shown.text, c.message);
        EXPECT_EQ(shown.title, QStringLiteral("Error"));
        EXPECT_EQ(QApplication::focusWidget(), box);
        // A valid date is put back so the box passes when the next case moves the focus away.
        box->setText(QStringLiteral("01-06-2025"));
    }
}

TEST_F(MovConTest, NuevoNeedsATypeAndOpensTheHeaderWithItsDescription)
{
    auto &w = openList();
    // With no type chosen, Nuevo is refused with a message. No header window opens, the list stays
    // enabled and gNewRecord stays false.
    child<QPushButton>(w, "cNuevo")->click();
    const Box refused = dialogs.takeOne();
    EXPECT_EQ(refused.text, QStringLiteral("Debe seleccionar un tipo de movimiento"));
    EXPECT_EQ(refused.title, QStringLiteral("Error"));
    EXPECT_EQ(ui::FormRegistry::find<frmMov_New>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(gHand.gNewRecord);

    // The server date, the type's correlative kind and the references are scripted so that the
    // header window can open.
    server.onText(QStringLiteral("SELECT GETDATE() AS FECHA")).row({"FECHA"}, {QDateTime(QDate(2025, 6, 5), {})});
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "O"}}).row({"TIPO_CORRELATIVO"}, {"M"});
    server.on(QStringLiteral("vekGetMovInvRef")).rows({"DESCRIPCION"}, {{"FACTURA"}});
    chooseType(w, QStringLiteral("ENTRADA POR COMPRA"));
    child<QPushButton>(w, "cNuevo")->click();
    auto *header = ui::FormRegistry::find<frmMov_New>();
    ASSERT_NE(header, nullptr);
    // lCatalogos shows a bullet, two spaces and the chosen type's description.
    EXPECT_EQ(child<QLabel>(*header, "lCatalogos")->text(), QStringLiteral("\u2022  ENTRADA POR COMPRA"));
    EXPECT_EQ(child<QLineEdit>(*header, "IDMovimiento")->text(), QStringLiteral("5"));
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_FALSE(w.isEnabled());
}

TEST_F(MovConTest, OpeningADocumentAsksTheServerFirst)
{
    struct OpenCase {
        const char *how;
        int error;
    };
    // Three ways in on a free document, and Modificar once more with the document in use.
    const OpenCase cases[] = {{"double-click", 0}, {"Enter", 0}, {"Modificar", 0}, {"Modificar", 1}};
    scriptTwoDocuments();
    for (const OpenCase &c : cases) {
        SCOPED_TRACE(c.how);
        SCOPED_TRACE(c.error);
        // Each case clears the server and scripts it again, so sentWithOption sees only this
        // case's calls.
        server.clear();
        scriptBasics();
        scriptTwoDocuments();
        // The check's answer: ERROR 0 lets the document open, and ERROR 1 refuses it with ERRDESC
        // as the message.
        server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "N"}})
            .row({"ERROR", "ERRDESC"}, {c.error, c.error ? QStringLiteral("DOCUMENTO EN USO POR luis") : QString()});
        auto &w = openList();
        chooseType(w, QStringLiteral("ENTRADA POR COMPRA"));
        // Cleared so the checks below show that opening an existing document leaves the flag
        // false.
        gHand.gNewRecord = false;
        ui::Grid *g = grid(w);
        const QString how = QString::fromLatin1(c.how);
        if (how == QLatin1String("double-click")) {
            // Row 2, column 3 is document 121.
            doubleClickCell(g, 2, 3);
        } else {
            g->setCurrentCell(2, 3);
            if (how == QLatin1String("Enter"))
                QTest::keyClick(g, Qt::Key_Return);
            else
                child<QPushButton>(w, "cModificar")->click();
        }
        EXPECT_EQ(sentWithOption(QStringLiteral("N")), QStringList{mayOpen(121)});
        auto *lines = ui::FormRegistry::find<frmMov_Data>();
        if (c.error) {
            const Box refused = dialogs.takeOne();
            EXPECT_EQ(refused.text, QStringLiteral("DOCUMENTO EN USO POR luis"));
            EXPECT_EQ(refused.title, QStringLiteral("ERROR"));
            EXPECT_EQ(lines, nullptr);
            EXPECT_TRUE(w.isEnabled());
            EXPECT_FALSE(gHand.gNewRecord);
        } else {
            ASSERT_NE(lines, nullptr);
            EXPECT_EQ(child<QLabel>(*lines, "IDMovimiento")->text(), QStringLiteral("5"));
            EXPECT_EQ(child<QLabel>(*lines, "Descripcion")->text(), QStringLiteral("ENTRADA POR COMPRA"));
            EXPECT_EQ(child<QLabel>(*lines, "IdBodega")->text(), QStringLiteral("01"));
            EXPECT_EQ(child<QLabel>(*lines, "Numero")->text(), QStringLiteral("121"));
            EXPECT_FALSE(lines->consultOnly());
            EXPECT_EQ(sentWithOption(QStringLiteral("E")),
                      QStringList{"Exec vekGetMovInv @OPCION = 'E', @IDMOVIMIENTO='5', @NUMERO=121, @IDBODEGA='01'"})
                << "the flag set by the list makes the lines window read the header";
            EXPECT_FALSE(gHand.gNewRecord);
            // The list stays disabled while the lines window is up.
            EXPECT_FALSE(w.isEnabled());
            lines->unload();
        }
        w.unload();
        processEvents();
    }
}

TEST_F(MovConTest, AnOpenedDocumentShowsItsOwnTypeWhateverTheComboShows)
{
    // Entries listed, then an exit type chosen without applying it.
    scriptTwoDocuments();
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "N"}}).row({"ERROR", "ERRDESC"}, {0, QString()});
    // EAN N is scripted for the item search opened below.
    server.onText(QStringLiteral("Select Valor From Parametros Where Parametro='EAN'")).row({"Valor"}, {"N"});
    auto &w = openList();
    chooseType(w, QStringLiteral("SALIDA POR AJUSTE"));
    // Row 1 is document 120, whose type 5 is an entry, while the combo shows an exit type.
    doubleClickCell(grid(w), 1, 3);
    auto *lines = ui::FormRegistry::find<frmMov_Data>();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(child<QLabel>(*lines, "IDMovimiento")->text(), QStringLiteral("5"));
    EXPECT_EQ(child<QLabel>(*lines, "Descripcion")->text(), QStringLiteral("ENTRADA POR COMPRA"));

    // The item search of the entry document runs in entry mode.
    QTest::keyClick(child<QPushButton>(*lines, "cSalida"), Qt::Key_Insert);
    processEvents();
    auto *search = ui::FormRegistry::find<frmMov_ArtCon>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->modo(), QStringLiteral("E"));
}

TEST_F(MovConTest, ClosingTheDocumentGivesTheListBackAndListsAgain)
{
    scriptTwoDocuments();
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "N"}}).row({"ERROR", "ERRDESC"}, {0, ""});
    // Consult mode still sends the check, so its answer is scripted.
    auto &w = openList(QStringLiteral("C"));
    grid(w)->setCurrentCell(1, 3);
    QTest::keyClick(grid(w), Qt::Key_Return);
    auto *lines = ui::FormRegistry::find<frmMov_Data>();
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->consultOnly()) << "a consulted document is only shown";

    const size_t before = server.statements().size();
    // Closing the lines window re-enables the list and sends exactly one new list statement.
    child<QPushButton>(*lines, "cSalida")->click();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
    const QStringList after = server.textsSince(before);
    ASSERT_EQ(after.size(), 1);
    EXPECT_TRUE(after[0].startsWith(QStringLiteral("EXEC vekGetMovInv @OPCION = '02'")));
}

// The list is worked from the keyboard alone: Tab reaches its grid and goes on
// to its buttons, and the grid gets the keys back from the lines window.
TEST_F(MovConTest, TheListIsWorkedFromTheKeyboardAndGetsTheKeysBackFromItsLinesWindow)
{
    scriptTwoDocuments();
    // A pending header and a free check answer let Enter open both rows.
    scriptHeader(QStringLiteral("P"));
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "N"}}).row({"ERROR", "ERRDESC"}, {0, ""});
    auto &w = openList();
    ui::Grid *g = grid(w);
    // Tab is pressed at most 12 times while looking for the grid, so a broken tab order fails at
    // the assert instead of looping.
    for (int tabs = 0; tabs < 12 && keyboard() != g; ++tabs)
        pressKey(Qt::Key_Tab);
    ASSERT_EQ(keyboard(), g) << "Tab reaches the list";
    // The grid starts on the first data row, document 120.
    ASSERT_EQ(g->row(), 1);

    for (const char *numero : {"120", "121"}) {
        SCOPED_TRACE(numero);
        pressKey(Qt::Key_Return);
        auto *lines = ui::FormRegistry::find<frmMov_Data>();
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(child<QLabel>(*lines, "Numero")->text(), QLatin1String(numero));
        EXPECT_EQ(keyboard(), child<ui::ListView>(*lines, "lvData"));
        // Esc closes the lines window, and the list is enabled again.
        pressKey(Qt::Key_Escape);
        EXPECT_EQ(ui::FormRegistry::find<frmMov_Data>(), nullptr);
        EXPECT_TRUE(w.isEnabled());
        ASSERT_EQ(keyboard(), g) << "the list gets the keys back";
        // Down moves to document 121 for the second pass.
        pressKey(Qt::Key_Down);
    }

    QStringList reached;
    // From the grid, five Tabs visit the buttons in this order, and cConsultar is not among them.
    for (int tabs = 0; tabs < 5; ++tabs) {
        pressKey(Qt::Key_Tab);
        reached << keyboard()->objectName();
    }
    EXPECT_EQ(reached, (QStringList{"cNuevo", "cModificar", "cActualizar", "cImprimir", "cSalida"}));
}

TEST_F(MovConTest, WithoutASelectedRowModificarAndImprimirDoNothing)
{
    auto &w = openList();
    const size_t before = server.statements().size();
    child<QPushButton>(w, "cModificar")->click();
    child<QPushButton>(w, "cImprimir")->click();
    // No documents are scripted, so Modificar, Imprimir and a double-click on heading row 0 find
    // no document. They send nothing and open no window.
    doubleClickCell(grid(w), 0, 3);
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(ui::FormRegistry::find<frmMov_Data>(), nullptr);
}

TEST_F(MovConTest, AHundredThousandDocumentsComeInOneStatement)
{
    std::vector<QVariantList> rows;
    // All 100000 rows come in one scripted answer. The last one, numero 100000, lands in grid row
    // 100000, and there is a single list call.
    rows.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        rows.push_back({5, "01", i + 1, QDate(2025, 6, 5), "CENTRAL", "P", "ana", QVariant()});
    scriptDocuments(rows);
    auto &w = openList();
    EXPECT_EQ(grid(w)->dataRows(), 100000);
    EXPECT_EQ(grid(w)->text(100000, 3), QStringLiteral("100000"));
    EXPECT_EQ(server.calls(QStringLiteral("vekGetMovInv")).size(), 1U);
}

TEST_F(MovConTest, OlderChooserShowsTheListUnderTheChosenType)
{
    // The older chooser's type query is spelled differently from the list's own type fill, so it
    // is scripted and compared separately.
    server.on(QStringLiteral("vekGetMovInvTipos"), {{"OPCION", "M"}, {"IDUSUARIO", "ana"}})
        .rows({"IDMOVIMIENTO", "DESCRIPCION", "TIPO"}, {{5, "ENTRADA POR COMPRA", "E"}, {6, "SALIDA POR AJUSTE", "S"}});
    auto &chooser = open<frmMov_Seleccion>();
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetMovInvTipos @OPCION = 'M',@IDUSUARIO='ana'"));
    auto *list = child<ui::ListView>(chooser, "lvData");
    ASSERT_EQ(list->count(), 2);
    // Column 2 of the second row is TIPO, which holds S for the exit type.
    EXPECT_EQ(list->subItem(1, 2), QStringLiteral("S"));
    list->setSelectedRow(1);
    // Enter on the chosen type opens the movement list captioned with that type and hides the
    // chooser.
    QTest::keyClick(list, Qt::Key_Return);
    auto *movements = ui::FormRegistry::find<frmMov_Con>();
    ASSERT_NE(movements, nullptr);
    EXPECT_EQ(movements->caption(), QStringLiteral("SALIDA POR AJUSTE"));
    EXPECT_TRUE(movements->isVisible());
    EXPECT_FALSE(chooser.isVisible());
}

} // namespace
