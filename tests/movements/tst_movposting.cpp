// Posting a movement document from the list and from its lines window, the
// items without cost that stop it, and the entry-cost review offered first.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

#include "MovTest.h"
#include "counts/frmMov_InventariosNew.h"
#include "movements/MovPosting.h"
#include "movements/frmMov_Con.h"
#include "movements/frmMov_CosValida.h"
#include "movements/frmMov_Data.h"
#include "movements/frmMov_NoCostoInv.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The first statement of every posting checks the user's permission on menu X06. An ERROR of 0
// shows kNoAccess and ends the posting.
const QString kPermiso = QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='X06', @Especial='S'");
// Read after the permission. Its Valor is compared with the document's movement to decide whether
// the cost question is asked.
const QString kValidaCosto = QStringLiteral("Select Valor From Parametros Where Parametro='ValidaCosto'");
// Sent only by the list: a nonzero ERROR from this check shows its ERRDESC and stops the posting.
const QString kMayModify =
    QStringLiteral("Exec vekGetMovInv @IDMOVIMIENTO='5', @IDUSUARIO='ana', @OPCION = 'N', @NUMERO=120,@IDBODEGA='01'");
// Sent by both windows: any row returned opens the list of items without cost and stops the
// posting.
const QString kSinCosto =
    QStringLiteral("Exec vekGetMovInv @Opcion='01', @IdMovimiento=5, @Numero=120, @IdBodega='01'");
// The list's and the lines window's posting statements differ in the Exec prefix and in parameter
// order. Both are matched exactly; script registers the list's by its whole text and the lines
// window's by procedure name.
const QString kPostList =
    QStringLiteral("vekSetMovInvDet @IDMOVIMIENTO=5, @NUMERO=120, @IDBODEGA='01', @IdUsuario='ana'");
const QString kPostLines =
    QStringLiteral("Exec vekSetMovInvDet @IDMOVIMIENTO=5, @IDBODEGA='01', @NUMERO=120, @IdUsuario='ana'");
// The review's query keys the document as movement-warehouse-number, here 5-01-120.
const QString kReview = QStringLiteral("exec vekGetMovInv @opcion='06', @idmovinv='5-01-120'");
const QString kNoAccess =
    QStringLiteral("NO POSEE ACCESO A ESTA OPCION [X06], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");
const QStringList kNoCostColumns = {"IdArticulo", "Descripcion", "Presentacion", "Proveedor"};
const QStringList kCostColumns = {"IdTabla", "IdArticulo", "IdPresentacion", "Descripcion",
                                  "Lote",    "Cantidad",   "Costo",          "CostoEntrada"};

// What the server answers for one run of the posting.
struct Answers {
    // The defaults describe a run that goes through: permission granted, no cost setting, no
    // modify error, every item with a cost, and Error 0. error is a QVariant so cases can give
    // values such as -1 or 3; msg is the text shown with the outcome.
    int permission = 1;
    QString validaCosto{};
    std::optional<ui::Answer> review{}; // the answer to the cost question, when it is asked
    int mayModify = 0;
    bool withoutCost = false;
    QVariant error = 0;
    QString msg = QStringLiteral("MOVIMIENTO ACTUALIZADO");
};

// A box as "title|text".
QStringList boxTexts(const std::vector<Box> &boxes, size_t from)
{
    // Each box from index `from` on, its shown title and text joined by '|', so a case can compare
    // both in order.
    QStringList texts;
    for (size_t i = from; i < boxes.size(); ++i)
        texts << boxes[i].shownTitle() + QLatin1Char('|') + boxes[i].text;
    return texts;
}

class MovPostingTest : public MovTest {
protected:
    // Registers answers for every step either window may reach; steps a case does not reach are
    // never asked.
    void script(const Answers &a)
    {
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "X06"}}).row({"ERROR"}, {a.permission});
        server.onText(kValidaCosto).row({"Valor"}, {a.validaCosto});
        server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "N"}})
            .row({"ERROR", "ERRDESC"}, {a.mayModify, a.mayModify ? QStringLiteral("DOCUMENTO EN USO") : QString()});
        std::vector<QVariantList> items;
        // The second item has an empty presentation and a null supplier; the list shows both as
        // empty cells.
        if (a.withoutCost)
            items = {{"A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT", "OLIVARES S.A."},
                     {"B-200", "VINAGRE", "", QVariant()}};
        server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "01"}}).rows(kNoCostColumns, items);
        server.onText(kPostList).row({"Error", "MSG"}, {a.error, a.msg});
        server.on(QStringLiteral("vekSetMovInvDet")).row({"Error", "MSG"}, {a.error, a.msg});
        // The review query returns no rows; the tests only check that it is sent.
        server.on(QStringLiteral("vekGetMovInv"), {{"opcion", "06"}}).rows(kCostColumns, {});
        // Queued before showAndPressF12 queues its own answers, so it answers the first question,
        // the cost one.
        if (a.review)
            dialogs.answer(*a.review);
    }

    // The document shown, with the answers to the posting's questions queued, and F12 pressed
    // in it; what was sent and shown before the key, to count what the posting added.
    struct Posted {
        frmMov_Data &w;
        size_t statements;
        size_t boxes;
    };
    Posted showAndPressF12(const std::vector<ui::Answer> &answers)
    {
        for (ui::Answer a : answers)
            dialogs.answer(a);
        auto &w = showDocument();
        const Posted posted{w, server.statements().size(), dialogs.shown().size()};
        // F12 is pressed with the focus on cSalida. The posting's statements and boxes follow
        // within this call and the processEvents after it.
        QTest::keyClick(child<QPushButton>(w, "cSalida"), Qt::Key_F12);
        processEvents();
        return posted;
    }
};

// row counts grid rows from 1, since row 0 holds the headings; 0 selects nothing. In sent, the
// list's reload is cut to its prefix.
struct ListCase {
    const char *name;
    Answers answers;
    int row; // the selected row; 0: none
    QStringList sent;
    QStringList boxes;
    const char *opened; // the window the posting opened, if any
};

TEST_F(MovPostingTest, TheListPostsTheSelectedRowStepByStep)
{
    const QString list = QStringLiteral("EXEC vekGetMovInv @OPCION = '02'");
    const QString question = QStringLiteral("Validar Costos?|Desea validar costos antes de actualizar?");
    // The list's order is: permission, setting and cost question, modify check, items without
    // cost, posting, reload. The setting "6" asks nothing, since it is compared with the
    // document's movement 5 and not with the combo's type. Row 2, document 121 already in "O",
    // runs both checks and then only reloads, with no posting and no box. Error 3 refuses without
    // a reload; Error -1 counts as success in the list.
    const ListCase cases[] = {
        {"no selection", {}, 0, {list}, {}, nullptr},
        {"no permission", {.permission = 0}, 1, {kPermiso}, {"ERROR|" + kNoAccess}, nullptr},
        {"cost review wanted",
         {.validaCosto = "5", .review = ui::Answer::Yes},
         1,
         {kPermiso, kValidaCosto, kReview},
         {question},
         "frmMov_CosValida"},
        {"cost review declined",
         {.validaCosto = "5", .review = ui::Answer::No},
         1,
         {kPermiso, kValidaCosto, kMayModify, kSinCosto, kPostList, list},
         {question, "EXITO!|MOVIMIENTO ACTUALIZADO"},
         nullptr},
        {"the combo's type is not the document's",
         {.validaCosto = "6"},
         1,
         {kPermiso, kValidaCosto, kMayModify, kSinCosto, kPostList, list},
         {"EXITO!|MOVIMIENTO ACTUALIZADO"},
         nullptr},
        {"may not modify",
         {.mayModify = 1},
         1,
         {kPermiso, kValidaCosto, kMayModify},
         {"ERROR|DOCUMENTO EN USO"},
         nullptr},
        {"items without cost",
         {.withoutCost = true},
         1,
         {kPermiso, kValidaCosto, kMayModify, kSinCosto},
         {},
         "frmMov_NoCostoInv"},
        {"posted already",
         {},
         2,
         {kPermiso, kValidaCosto, QString(kMayModify).replace("120", "121"), QString(kSinCosto).replace("120", "121"),
          list},
         {},
         nullptr},
        {"refused",
         {.error = 3, .msg = "NO HAY EXISTENCIA"},
         1,
         {kPermiso, kValidaCosto, kMayModify, kSinCosto, kPostList},
         {"ERROR|NO HAY EXISTENCIA"},
         nullptr},
        {"a negative Error is no refusal here",
         {.error = -1},
         1,
         {kPermiso, kValidaCosto, kMayModify, kSinCosto, kPostList, list},
         {"EXITO!|MOVIMIENTO ACTUALIZADO"},
         nullptr},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        scriptBasics();
        // Two documents: 120, pending ("P"), in row 1, and 121, in "O", in row 2.
        if (c.row > 0)
            scriptDocuments({{5, "01", 120, QDate(2025, 6, 5), "CENTRAL", "P", "ana", QVariant()},
                             {5, "01", 121, QDate(2025, 6, 6), "CENTRAL", "O", "luis", QVariant()}});
        script(c.answers);
        auto &w = openList();
        // The combo shows another type than the selected document's.
        chooseType(w, QStringLiteral("SALIDA POR AJUSTE"));
        auto *grid = child<ui::Grid>(w, "vsData");
        if (c.row > 0)
            grid->setCurrentCell(c.row, 3);
        const size_t before = server.statements().size();
        const size_t boxes = dialogs.shown().size();
        child<QPushButton>(w, "cActualizar")->click();
        processEvents();

        QStringList sent = server.textsSince(before);
        // The reload's tail varies, so it is cut to the common prefix before comparing.
        for (QString &s : sent)
            if (s.startsWith(list))
                s = list;
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(boxTexts(dialogs.shown(), boxes), c.boxes);
        const QString opened = QString::fromLatin1(c.opened ? c.opened : "");
        EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_CosValida")) != nullptr, opened == "frmMov_CosValida");
        EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_NoCostoInv")) != nullptr, opened == "frmMov_NoCostoInv");
        // Only the cost review disables the list; the list of items without cost leaves it
        // enabled.
        EXPECT_EQ(w.isEnabled(), opened != "frmMov_CosValida");
        if (opened == "frmMov_CosValida") {
            // The review gets the document key as its tag, and the list as the caller to give back
            // when it closes.
            EXPECT_EQ(FindOpenWindow(opened)->tag(), QStringLiteral("5-01-120"));
            EXPECT_EQ(gHand.gCallerForm.data(), &w);
        }
        // Every form is destroyed, so each case starts with no window left open.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// estado is the header's state before F12 and estadoAfter the state expected after it. questions
// holds, in order, the answers to the boxes that follow the cost question.
struct LinesCase {
    const char *name;
    Answers answers;
    QString estado;
    bool withLines;
    std::vector<ui::Answer> questions; // the answers to the boxes after the cost question
    QStringList sent;
    QStringList boxes;
    const char *opened;
    QString estadoAfter;
};

TEST_F(MovPostingTest, F12PostsFromTheLinesWindowInItsOwnOrder)
{
    const QString question = QStringLiteral("Validar Costos?|Desea validar costos antes de actualizar?");
    const QString confirm =
        QStringLiteral("ACTUALIZAR?|DESEA ACTUALIZAR EL MOVIMIENTO, NO PODRA MODIFICAR DESPUES DE ACTUALIZADO");
    const QString print = QStringLiteral("Imprimir|Desea imprimir documentacion?");
    // The lines window's order differs from the list's: permission, then a check that there are
    // lines, which sends nothing, then the setting and cost question, then items without cost; no
    // modify check is sent. A document already in "O" stops after the items check. "05" asks
    // nothing because the setting is compared as text with "5". Error -1 refuses here, unlike in
    // the list. A full run answers the confirmation, the success box and the print question, and
    // leaves the state "O".
    const LinesCase cases[] = {
        {"no permission", {.permission = 0}, "P", true, {}, {kPermiso}, {"ERROR|" + kNoAccess}, nullptr, "P"},
        {"no lines",
         {},
         "P",
         false,
         {},
         {kPermiso},
         {"ERROR|NO SE PUEDE ACTUALIZAR UN MOVIMIENTO SIN ARTICULOS"},
         nullptr,
         "P"},
        {"cost review wanted",
         {.validaCosto = "5", .review = ui::Answer::Yes},
         "P",
         true,
         {},
         {kPermiso, kValidaCosto, kReview},
         {question},
         "frmMov_CosValida",
         "P"},
        {"cost review on a posted document, declined",
         {.validaCosto = "5", .review = ui::Answer::No},
         "O",
         true,
         {},
         {kPermiso, kValidaCosto, kSinCosto},
         {question},
         nullptr,
         "O"},
        {"the setting is compared as text",
         {.validaCosto = "05"},
         "O",
         true,
         {},
         {kPermiso, kValidaCosto, kSinCosto},
         {},
         nullptr,
         "O"},
        {"items without cost",
         {.withoutCost = true},
         "P",
         true,
         {},
         {kPermiso, kValidaCosto, kSinCosto},
         {},
         "frmMov_NoCostoInv",
         "P"},
        {"not confirmed",
         {},
         "P",
         true,
         {ui::Answer::No},
         {kPermiso, kValidaCosto, kSinCosto},
         {confirm},
         nullptr,
         "P"},
        {"refused with a negative Error",
         {.error = -1, .msg = "PERIODO CERRADO"},
         "P",
         true,
         {ui::Answer::Yes},
         {kPermiso, kValidaCosto, kSinCosto, kPostLines},
         {confirm, "ERROR|PERIODO CERRADO"},
         nullptr,
         "P"},
        {"posted, no print",
         {},
         "P",
         true,
         {ui::Answer::Yes, ui::Answer::Ok, ui::Answer::No},
         {kPermiso, kValidaCosto, kSinCosto, kPostLines},
         {confirm, "EXITO!|MOVIMIENTO ACTUALIZADO", print},
         nullptr,
         "O"},
    };
    // One line of the document, in the column order scriptLines expects.
    const std::vector<QVariantList> line = {
        {31, "A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT", "L-1", 12.5, 0, 0, 7001, 88}};
    for (const LinesCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        scriptBasics();
        scriptHeader(c.estado);
        scriptLines(c.withLines ? line : std::vector<QVariantList>{});
        script(c.answers);
        // The window, plus the counts taken before F12.
        const auto [w, before, boxes] = showAndPressF12(c.questions);

        EXPECT_EQ(server.textsSince(before), c.sent);
        EXPECT_EQ(boxTexts(dialogs.shown(), boxes), c.boxes);
        const QString opened = QString::fromLatin1(c.opened ? c.opened : "");
        EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_CosValida")) != nullptr, opened == "frmMov_CosValida");
        EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_NoCostoInv")) != nullptr, opened == "frmMov_NoCostoInv");
        EXPECT_EQ(w.isEnabled(), opened != "frmMov_CosValida") << "the list of items without cost waits beside it";
        EXPECT_EQ(w.estado(), c.estadoAfter);
        EXPECT_NE(ui::FormRegistry::find<frmMov_Data>(), nullptr) << "the window stays open";
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(MovPostingTest, ADocumentOpenedForConsultingOffersNeitherPostingNorTheCostReview)
{
    // A pending document of the type whose costs are reviewed, opened from
    // the consult-only list.
    script({.validaCosto = "5"});
    scriptDocuments({{5, "01", 120, QDate(2025, 6, 5), "CENTRAL", "P", "ana", QVariant()}});
    scriptLines({{31, "A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT", "L-1", 12.5, 0, 0, 7001, 88}});
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "N"}}).row({"ERROR", "ERRDESC"}, {0, QString()});
    // "C" opens the list for consulting only; a double-click on the first document opens its lines
    // in that mode.
    auto &list = openList(QStringLiteral("C"));
    doubleClickCell(child<ui::Grid>(list, "vsData"), 1, 3);
    auto *w = ui::FormRegistry::find<frmMov_Data>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->consultOnly());
    EXPECT_TRUE(child<QPushButton>(*w, "cActualizar")->isHidden());
    QStringList legends;
    // Collects the visible legend labels in order. Of the eight, named KeyMenu0 to KeyMenu7, seven
    // show here, none of them for F12.
    for (int i = 0; i < 8; ++i)
        if (auto *legend = child<QLabel>(*w, QStringLiteral("KeyMenu%1").arg(i).toLatin1().constData());
            legend->isVisible())
            legends << legend->text();
    EXPECT_EQ(legends, (QStringList{" [Ins] o [Insert]  Agregar un artículo", " [Del] o [Supr]  Eliminar artículo",
                                    " [Enter]  Modificar cantidad", " [Esc] o [Escape]  Salir", " [F10] Imprimir",
                                    " [F9] Cargar Plantilla", " [F8] Descargar Plantilla"}))
        << "the legend offers no posting";
    shot(*w, QStringLiteral("frmMov_Data-consulta"));

    const size_t before = server.statements().size();
    const size_t boxes = dialogs.shown().size();
    // Neither F12 nor a click on the label KeyMenu5 may send a statement, show a box or open the
    // review.
    QTest::keyClick(child<QPushButton>(*w, "cSalida"), Qt::Key_F12);
    QTest::mouseClick(child<QLabel>(*w, "KeyMenu5"), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(server.textsSince(before), QStringList());
    EXPECT_EQ(dialogs.shown().size(), boxes);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_CosValida")), nullptr);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(MovPostingTest, ItemsWithoutCostAreListedBesideTheCallerAndExported)
{
    script({.withoutCost = true});
    scriptLines({{31, "A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT", "L-1", 12.5, 0, 0, 7001, 88}});
    auto &w = showDocument();
    // The posting is started directly. With items without cost, it stops and opens their list.
    w.postDocument();
    auto *list = ui::FormRegistry::find<frmMov_NoCostoInv>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), QStringLiteral("Productos sin Costo"));
    auto *grid = child<ui::Grid>(*list, "vsData");
    // The list shows its item grid vsData and hides vxData, the other grid it holds.
    EXPECT_FALSE(child<ui::Grid>(*list, "vxData")->isVisible());
    ASSERT_EQ(grid->dataRows(), 2);
    const QStringList headings = {"", "Codigo", "Articulo", "Presentacion", "Proveedor"};
    // Column 0 has no heading; columns 1 to 4 hold the kNoCostColumns fields under their own
    // headings.
    for (int c = 1; c < headings.size(); ++c)
        EXPECT_EQ(grid->text(0, c), headings[c]);
    EXPECT_EQ(grid->text(1, 4), QStringLiteral("OLIVARES S.A."));
    // A null supplier is shown as empty.
    EXPECT_EQ(grid->text(2, 4), QString());
    shot(*list, QStringLiteral("frmMov_NoCostoInv"));

    child<QPushButton>(*list, "cExportar")->click();
    // The export opens exactly one workbook file, whose sheet counts rows and columns from 1.
    ASSERT_EQ(dialogs.openedFiles().size(), 1);
    sheet::Workbook book = sheet::Workbook::open(dialogs.openedFiles().first());
    sheet::Sheet &sheet = book.sheet(1);
    const QStringList first = {"Codigo", "Articulo", "Presentacion", "Proveedor"};
    // The sheet holds the four headings in row 1 and the two items below them, nothing more. Grid
    // column 0 is not exported, so the last column is 4 and the last row 3.
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(sheet.text(1, c + 1), first[c]);
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("A-100"));
    EXPECT_EQ(sheet.text(3, 2), QStringLiteral("VINAGRE"));
    EXPECT_EQ(sheet.lastRow(), 3);
    EXPECT_EQ(sheet.lastColumn(), 4);

    // A second check without such items empties the open list, which stays.
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "01"}}).rows(kNoCostColumns, {});
    // With no items the check returns false and empties the list already open instead of closing
    // it.
    EXPECT_FALSE(ShowItemsWithoutCost(5, QStringLiteral("01"), 120));
    EXPECT_EQ(grid->dataRows(), 0);
    child<QPushButton>(*list, "cSalir")->click();
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_NoCostoInv>(), nullptr);
    EXPECT_TRUE(w.isEnabled()) << "closing the list touches no other window";
}

// The count creation's list of the transfers that block it, left open, gives
// way to items without cost only: a posting whose lines all have a cost
// leaves the list, its caption and its rows as they were.
TEST_F(MovPostingTest, AListLeftOpenByACountCreationGivesWayOnlyToItemsWithoutCost)
{
    // caption and shownGrid describe the list after the posting; firstRow and exportedHeading show
    // which grid's rows end up in the export.
    struct Case {
        const char *name;
        bool withoutCost;
        std::vector<ui::Answer> questions;
        bool posted;
        const char *caption;
        const char *shownGrid;
        QStringList firstRow; // columns 1 to 3 of the shown grid's first row
        const char *exportedHeading;
    };
    const Case cases[] = {
        {"every line has a cost",
         false,
         {ui::Answer::Yes, ui::Answer::Ok, ui::Answer::No},
         true,
         "Traslados",
         "vxData",
         {"XX", "41", "SUR"},
         "Error"},
        {"items without cost",
         true,
         {},
         false,
         "Productos sin Costo",
         "vsData",
         {"A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT"},
         "Codigo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        scriptBasics();
        // The real creation window stopped by pending transfers.
        server.onText(QStringLiteral("SELECT GETDATE() AS FECHA"))
            .row({"FECHA"}, {QDateTime(QDate(2025, 6, 5), QTime(10, 30))});
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "C"}})
            .row({"IDBODEGA", "NOMBRE"}, {QStringLiteral("02"), QStringLiteral("SUR")});
        server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "04"}})
            .rows({"Error", "Numero", "Bodega"}, {{"XX", 41, "SUR"}, {"XX", 42, "SUR"}});
        auto &creation = ui::form<frmMov_InventariosNew>();
        creation.showForm();
        processEvents();
        child<QLineEdit>(creation, "IdBodega")->setText(QStringLiteral("02"));
        child<QPushButton>(creation, "cGrabar")->click();
        processEvents();
        auto *list = ui::FormRegistry::find<frmMov_NoCostoInv>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->caption(), QStringLiteral("Traslados"));
        EXPECT_TRUE(dialogs.takeOne().text.startsWith(QStringLiteral("Hay traslados pendientes")));

        script({.withoutCost = c.withoutCost});
        scriptLines({{31, "A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT", "L-1", 12.5, 0, 0, 7001, 88}});
        // With every cost present, the answers go through confirmation, success and no print; with
        // items without cost, no question is asked.
        const auto [w, before, boxes] = showAndPressF12(c.questions);
        EXPECT_EQ(server.textsSince(before).contains(kPostLines), c.posted);
        // Each queued answer is used by exactly one box, and no other box appears.
        EXPECT_EQ(dialogs.shown().size(), boxes + c.questions.size());
        EXPECT_EQ(w.estado(), c.posted ? QStringLiteral("O") : QStringLiteral("P"));

        // The same list object is reused; no second one is registered.
        EXPECT_EQ(ui::FormRegistry::find<frmMov_NoCostoInv>(), list);
        EXPECT_EQ(list->caption(), QLatin1String(c.caption));
        auto *shown = child<ui::Grid>(*list, c.shownGrid);
        // The hidden grid is whichever of the two is not expected to show.
        auto *other = child<ui::Grid>(*list, QLatin1String(c.shownGrid) == "vsData" ? "vxData" : "vsData");
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(other->isVisible());
        ASSERT_EQ(shown->dataRows(), 2);
        EXPECT_EQ((QStringList{shown->text(1, 1), shown->text(1, 2), shown->text(1, 3)}), c.firstRow);
        shot(*list, QStringLiteral("frmMov_NoCostoInv-traslados-") + QString::number(c.withoutCost));

        // The export takes the list shown.
        const qsizetype exported = dialogs.openedFiles().size();
        child<QPushButton>(*list, "cExportar")->click();
        ASSERT_EQ(dialogs.openedFiles().size(), exported + 1);
        sheet::Workbook book = sheet::Workbook::open(dialogs.openedFiles().last());
        EXPECT_EQ(book.sheet(1).text(1, 1), QLatin1String(c.exportedHeading));
        // The export follows the shown grid: the transfers' "Error" column or the items' "Codigo".
        EXPECT_EQ(book.sheet(1).text(2, 1), c.firstRow.first());
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(MovPostingTest, ABoundListIsTheOneExported)
{
    // The list is filled the way the count creation does it: vsData hidden, vxData shown and bound
    // to a recordset.
    auto &list = ui::form<frmMov_NoCostoInv>();
    // The count creation's use: another grid, another caption.
    child<ui::Grid>(list, "vsData")->hide();
    auto *bound = child<ui::Grid>(list, "vxData");
    bound->show();
    bound->bind(db::Recordset({"Traslado", "Bodega", "Fecha"}, {{77, "NORTE", "05-06-2025"}}));
    list.setCaption(QStringLiteral("Traslados"));
    list.showForm();
    child<QPushButton>(list, "cExportar")->click();
    ASSERT_EQ(dialogs.openedFiles().size(), 1);
    sheet::Workbook book = sheet::Workbook::open(dialogs.openedFiles().first());
    sheet::Sheet &sheet = book.sheet(1);
    // Headings come from the recordset's field names and values from its rows. 77 stays a number
    // in the sheet, and only the three bound columns are written.
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("Traslado"));
    EXPECT_EQ(sheet.text(1, 3), QStringLiteral("Fecha"));
    EXPECT_EQ(sheet.number(2, 1), 77);
    EXPECT_EQ(sheet.lastColumn(), 3);
}

class MovCosValidaTest : public MovTest {
protected:
    frmMov_CosValida &openReview()
    {
        server.on(QStringLiteral("vekGetMovInv"), {{"opcion", "06"}})
            .rows(kCostColumns, {{7, "A-100", 7001, "ACEITE DE OLIVA", "L-1", 1250.5, 10.12345, QVariant()},
                                 {8, "B-200", 7002, "VINAGRE", QVariant(), 3, 0.5, 0.75}});
        caller = &openList();
        caller->setEnabled(false);
        gHand.gCallerForm = caller;
        auto &w = ui::form<frmMov_CosValida>();
        w.setTag(QStringLiteral("5-01-120"));
        w.showForm();
        processEvents();
        return w;
    }
    frmMov_Con *caller = nullptr;
};

TEST_F(MovCosValidaTest, EveryActivationListsTheLinesWithTheirCosts)
{
    auto &w = openReview();
    EXPECT_EQ(w.caption(), QStringLiteral("Validacion de Costos"));
    EXPECT_EQ(server.last().text, QStringLiteral("exec vekGetMovInv @opcion='06', @idmovinv='5-01-120'"));
    EXPECT_TRUE(child<QLabel>(w, "Label1")->text().contains(QStringLiteral("por el usuario.  Al terminar solo")));
    auto *grid = child<ui::Grid>(w, "vsData");
    ASSERT_EQ(grid->dataRows(), 2);
    const QStringList headings = {"",     "IdTabla",  "Codigo",         "IdPresentacion", "Descripcion",
                                  "Lote", "Cantidad", "Costo Promedio", "Costo Ajuste"};
    for (int c = 1; c < headings.size(); ++c)
        EXPECT_EQ(grid->text(0, c), headings[c]);
    // IdTabla is hidden. Costs get thousands separators and at most four decimals (10.12345 shows
    // 10.1235), with no leading zero (0.75 shows .75); a null cost shows empty.
    EXPECT_TRUE(grid->colHidden(1));
    EXPECT_EQ(grid->text(1, 6), QStringLiteral("1,250.5"));
    EXPECT_EQ(grid->text(1, 7), QStringLiteral("10.1235"));
    EXPECT_EQ(grid->text(1, 8), QString());
    EXPECT_EQ(grid->text(2, 8), QStringLiteral(".75"));
    shot(w, QStringLiteral("frmMov_CosValida"));

    const size_t before = server.statements().size();
    // Each activation sends the query again, exactly once.
    reactivate(w);
    EXPECT_EQ(server.textsSince(before), QStringList{"exec vekGetMovInv @opcion='06', @idmovinv='5-01-120'"});

    // Closing gives the waiting caller back, which lists its documents again.
    const size_t closing = server.statements().size();
    w.unload();
    processEvents();
    EXPECT_TRUE(caller->isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), caller);
    ASSERT_EQ(server.textsSince(closing).size(), 1);
    EXPECT_TRUE(server.textsSince(closing).first().startsWith(QStringLiteral("EXEC vekGetMovInv @OPCION = '02'")));
}

TEST_F(MovCosValidaTest, AChangedCostIsWrittenWithAPointOrRefused)
{
    // typed is empty when the input box is cancelled. sent is the one update expected, and shown
    // is the cell's text afterwards.
    struct CostCase {
        std::optional<QString> typed;
        QString sent; // empty: refused
        QString shown;
    };
    // Accepted inputs drop the thousands separator: "1,250.75" is written as 1250.75, and "0.5" as
    // 0.5, shown as ".5". An empty text, a cancel, a non-number, zero and a negative value are all
    // refused.
    const CostCase cases[] = {
        {"1,250.75", "Update Mov_Inventario_Tem Set CostoEntrada=1250.75, Modificado='S' Where IdTabla=8", "1,250.75"},
        {"0.5", "Update Mov_Inventario_Tem Set CostoEntrada=0.5, Modificado='S' Where IdTabla=8", ".5"},
        {"", "", ""},
        {std::nullopt, "", ""},
        {"abc", "", ""},
        {"0", "", ""},
        {"-5", "", ""},
    };
    auto &w = openReview();
    auto *grid = child<ui::Grid>(w, "vsData");
    for (const CostCase &c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("<Cancel>")).toStdString());
        server.onText(c.sent).rows({});
        // Row 2 (IdTabla 8) gets its cost reset to 0.75 each time, so a refusal can be seen to
        // leave ".75".
        grid->setValue(2, 8, 0.75);
        // Any column of the row will do; Enter edits that row's entry cost.
        grid->setCurrentCell(2, 4);
        dialogs.answerInput(c.typed);
        const size_t before = server.statements().size();
        QTest::keyClick(grid, Qt::Key_Return);
        // The input box is the last one shown, or the one before it when a refusal box follows.
        const Box asked = dialogs.shown().at(dialogs.shown().size() - (c.sent.isEmpty() ? 2 : 1));
        EXPECT_EQ(asked.text, QStringLiteral("Ingrese costo a utilizar en moneda local sin impuesto"));
        EXPECT_EQ(asked.title, QStringLiteral("Costo"));
        if (c.sent.isEmpty()) {
            const Box refused = dialogs.shown().back();
            EXPECT_EQ(refused.text, QStringLiteral("No se recibio un costo válido!"));
            EXPECT_EQ(refused.title, QStringLiteral("Error"));
            EXPECT_TRUE(server.textsSince(before).isEmpty());
            EXPECT_EQ(grid->text(2, 8), QStringLiteral(".75"));
        } else {
            EXPECT_EQ(server.textsSince(before), QStringList{c.sent});
            EXPECT_EQ(grid->text(2, 8), c.shown) << "shown at once, without a reload";
        }
    }
    dialogs.shown();

    // A double-click acts as Enter; no line current, nothing is asked.
    dialogs.answerInput(QStringLiteral("2"));
    server.onText(QStringLiteral("Update Mov_Inventario_Tem Set CostoEntrada=2, Modificado='S' Where IdTabla=7"))
        .rows({});
    // Row 1 is IdTabla 7, so the double-click's update goes to that line with the typed 2.
    doubleClickCell(grid, 1, 4);
    EXPECT_EQ(server.last().text,
              QStringLiteral("Update Mov_Inventario_Tem Set CostoEntrada=2, Modificado='S' Where IdTabla=7"));
    dialogs.shown();
}

} // namespace
