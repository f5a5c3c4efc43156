// Cost revaluations: the list with its toolbar, the application with its two
// movement previews, and the revaluation header.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "platform/report/Report.h"
#include "platform/sheet/Workbook.h"
#include "platform/tst_sheet_support.h"
#include "platform/ui/Grid.h"
#include "purchases/frmMov_RevalorizacionesDet.h"
#include "purchases/frmMov_RevalorizacionesEnc.h"
#include "purchases/frmMov_RevalorizacionesNew.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/zCommon.h"
#include "support/MarksSaves.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The movement printout as the revaluations use it: its quantity headings,
// banner, logo, company and user.
class MovPrintout final : public report::Report {
public:
    // Builds the layout registered as arMov_Imp. Its quantity labels start as "Cantidad" and
    // "Total Cantidad", so the apply test can only see "Monto" in the previews if the revaluation
    // code replaces these texts. The footer picture gives that test a known item to compare
    // against the banner.
    MovPrintout() : report::Report(QStringLiteral("arMov_Imp"))
    {
        pageHeader().setHeight(600);
        pageHeader().addLabel(QStringLiteral("NomCorp"), QRect(0, 0, 4000, 300));
        pageHeader().addPicture(QStringLiteral("LogCorp"), QRect(4000, 0, 600, 600));
        // The test at the apply step reads this label from each preview and expects "Monto". A
        // preview still showing "Cantidad" fails that check.
        pageHeader().addLabel(QStringLiteral("lblCantidad"), QRect(0, 300, 1500, 300), QStringLiteral("Cantidad"));
        detail().setHeight(200);
        detail().addField(QStringLiteral("Articulo"), QRect(0, 0, 3000, 200), QStringLiteral("Articulo"));
        reportFooter().setHeight(300);
        reportFooter().addLabel(QStringLiteral("lblTotalCantidad"), QRect(0, 0, 1500, 300),
                                QStringLiteral("Total Cantidad"));
        pageFooter().setHeight(600);
        // WMark is looked up on page 0 of each preview. Its image must equal picture 3 of
        // zCommon's icon list.
        pageFooter().addPicture(QStringLiteral("WMark"), QRect(0, 0, 4000, 600));
        pageFooter().addLabel(QStringLiteral("lUsuario"), QRect(4000, 0, 1500, 300));
    }
};

// Each test starts signed in, with the printout layout registered and the server scripted. Every
// procedure the windows call gets a fixed answer, so the statement texts and boxes they produce
// can be compared exactly.
class RevalorizacionesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The signed-in user's id appears in the statements sent, for example @IdUsuario in the
        // apply and header saves, so signing in comes before anything is opened.
        signIn(QStringLiteral("ana"));
        // Lets the apply step find the printout by the name arMov_Imp. TearDown unregisters it
        // again.
        RegisterLayout<MovPrintout>(QStringLiteral("arMov_Imp"));
        // The list has two revaluations, 41 then 42. Grid row 1 is 41 and row 2 is 42, which is
        // how the tests pick one with setRow.
        server.on(QStringLiteral("vekGetRevalorizaciones"), {{"Opcion", "1"}})
            .rows({"idRevalorizacion", "Fecha", "Notas", "idUsuario"},
                  {{41, QDate(2025, 6, 2), "AJUSTE DE JUNIO", "ana"}, {42, QDate(2025, 6, 9), "IMPORTACION", "luis"}});
        // Any account is named INVENTARIOS. The narrower answer for sapCuenta 999 gives an empty
        // name.
        server.on(QStringLiteral("vekGetRevalorizaciones"), {{"Opcion", "2"}}).row({"Cuenta"}, {"INVENTARIOS"});
        server.on(QStringLiteral("vekGetRevalorizaciones"), {{"Opcion", "2"}, {"sapCuenta", "999"}})
            .row({"Cuenta"}, {""});
        // Any cost centre is named VENTAS, while X2 and X3 get empty names. The changed-header
        // test reads a header holding X2 and X3 in its second and third boxes, and expects exactly
        // two warnings.
        server.on(QStringLiteral("vekGetRevalorizaciones"), {{"Opcion", "3"}}).row({"CentroCosto"}, {"VENTAS"});
        server.on(QStringLiteral("vekGetRevalorizaciones"), {{"Opcion", "3"}, {"sapCC", "X2"}})
            .row({"CentroCosto"}, {""});
        server.on(QStringLiteral("vekGetRevalorizaciones"), {{"Opcion", "3"}, {"sapCC", "X3"}})
            .row({"CentroCosto"}, {""});
        // One movement row, enough to fill each of the two previews that applying opens.
        server.on(QStringLiteral("vekGetMovInv")).rows({"Articulo"}, {{"ARROZ"}});
        // One line for presentation 205. The lines test reads its new cost, 11.25, from grid
        // column 9, and expects 205 as the @IdPresentacion of a changed cost.
        server.on(QStringLiteral("vekGetRevalorizaciones"), {{"Opcion", "4"}})
            .rows({"IdPresentacion", "IdArticulo", "Descripcion", "Presentacion", "Proveedor", "Costo", "Saldo",
                   "Saldo_M", "NuevoCosto", "Ajuste"},
                  {{205, "A-1", "ARROZ", "SACO", "LAB", 10.5, 100, 1050, 11.25, 75}});
    }
    // Closes what SetUp opened, in reverse order.
    void TearDown() override
    {
        // Any report windows left open, such as the two previews of the apply test, are closed
        // before the layout they were built from is unregistered.
        report::Registry::closeAll();
        UnregisterLayout(QStringLiteral("arMov_Imp"));
        WindowTest::TearDown();
    }
    frmMov_RevalorizacionesEnc &openList()
    {
        auto &w = open<frmMov_RevalorizacionesEnc>();
        return w;
    }
    // Fires the action found by its object name, the same as clicking its toolbar button, without
    // needing the button's position.
    static void press(QWidget &w, const char *key) { child<QAction>(w, key)->trigger(); }
    // Collects only visible top-level preview windows. A preview that was closed or hidden is not
    // counted, so the count shows what stays open.
    static QList<report::ReportPreview *> previews()
    {
        QList<report::ReportPreview *> found;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<report::ReportPreview *>(top); p && p->isVisible())
                found << p;
        return found;
    }
};

TEST_F(RevalorizacionesTest, BothWindowsHaveTheProgramsToolbarAndTheirNumbersOnTheLeft)
{
    auto &list = openList();
    // Selects revaluation 41 before M opens its lines window.
    list.vsData()->setRow(1);
    child<QAction>(list, "M")->trigger();
    auto &lines = ui::form<frmMov_RevalorizacionesDet>();
    struct Case {
        QWidget *window;
        int rows;
        int numberCol; // the revaluation's number, the line's SKU
        int buttons;
    };
    // The list shows 2 rows and 8 buttons. The lines window shows 1 row and 9 buttons. Both keep
    // their number in column 1.
    for (const Case &c : {Case{&list, 2, 1, 8}, Case{&lines, 1, 1, 9}}) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        auto *toolbar = child<QToolBar>(*c.window, "Toolbar1");
        EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // This is an ASSERT so that a wrong button count stops the case before the icon loop
        // reports every action separately.
        ASSERT_EQ(toolbar->actions().size(), c.buttons);
        for (const QAction *action : toolbar->actions())
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        auto *grid = child<ui::Grid>(*c.window, "vsData");
        ASSERT_EQ(grid->dataRows(), c.rows);
        // Model row 0 is the first data row, whereas Grid::text and setRow count the heading as
        // row 0, so the first revaluation is row 1 there.
        const QModelIndex cell = grid->model()->index(0, c.numberCol); // the first data row
        // Only the horizontal flags are compared, so any vertical alignment the cell carries does
        // not matter.
        EXPECT_EQ(grid->model()->data(cell, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                  Qt::AlignLeft);
        EXPECT_GE(grid->y(), toolbar->geometry().bottom()) << "the grid stands under the toolbar";
    }
    shot(lines);
}

TEST_F(RevalorizacionesTest, TheToolbarActsOnTheSelectedRowOnly)
{
    auto &w = openList();
    // Opening the list reads it once with Opcion=1. The lowercase "exec" is part of the exact text
    // expected.
    EXPECT_EQ(server.last().text, QStringLiteral("exec vekGetRevalorizaciones @Opcion=1"));
    ASSERT_EQ(w.vsData()->dataRows(), 2);
    // The date is shown as a two-digit day, an abbreviated Spanish month and a four-digit year.
    EXPECT_EQ(w.vsData()->text(1, 2), QStringLiteral("02-jun-2025"));
    shot(w);

    const size_t before = server.statements().size();
    // With only the heading current, none of the six actions below may send a statement, open a
    // question or leave the list disabled.
    w.vsData()->setCurrentCell(0, 1); // only the heading
    for (const char *key : {"M", "E", "A", "F", "I", "L"})
        press(w, key);
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_TRUE(w.isEnabled());

    w.vsData()->setRow(2);
    // Two queued No answers: the first goes to the delete question that E asks, the second to the
    // apply question that A asks.
    dialogs.answer(ui::Answer::No).answer(ui::Answer::No);
    press(w, "E");
    press(w, "A");
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Desea eliminar la linea seleccionada?"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Eliminar?"));
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Aplicar?"));
    EXPECT_EQ(server.statements().size(), before) << "No sends nothing";

    // A non-empty Error text from the delete must reach the user as a box.
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "5"}}).row({"Error"}, {"YA FUE APLICADA"});
    dialogs.answer(ui::Answer::Yes);
    press(w, "E");
    // Exactly two statements follow a confirmed delete. The first is the delete of revaluation 42,
    // the row selected above.
    const QStringList sent = server.textsSince(before);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], QStringLiteral("Exec vekSetRevalorizaciones @Opcion=5, @IdRevalorizacion=42"));
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("YA FUE APLICADA"));
}

TEST_F(RevalorizacionesTest, ApplyingPreviewsTheEntryAndTheExitOfTheChosenNumber)
{
    auto &w = openList();
    w.vsData()->setRow(1);
    // The apply answer's column here is the lowercase "error". Its non-empty text is shown as a
    // box and no preview is opened.
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "6"}}).row({"error"}, {"SIN LINEAS"});
    dialogs.answer(ui::Answer::Yes);
    press(w, "A");
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekSetRevalorizaciones @Opcion=6, @IdRevalorizacion=41,@IdUsuario='ana'"));
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("SIN LINEAS"));
    EXPECT_TRUE(previews().isEmpty());

    // An empty error text is the success path. After it come the two movement reads and a fresh
    // read of the list.
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "6"}}).row({"error"}, {""});
    dialogs.answer(ui::Answer::Yes);
    const size_t before = server.statements().size();
    press(w, "A");
    const QStringList sent = server.textsSince(before);
    // The apply itself comes first. Then two movement reads for number 41 that differ only in
    // @IDMOVIMIENTO, and finally the list read again with Opcion=1.
    ASSERT_GE(sent.size(), 4);
    EXPECT_EQ(sent[1],
              QStringLiteral("Exec vekGetMovInv @OPCION='I', @IDMOVIMIENTO=1099, @IDBODEGA='sys', @NUMERO=41"));
    EXPECT_EQ(sent[2],
              QStringLiteral("Exec vekGetMovInv @OPCION='I', @IDMOVIMIENTO=2099, @IDBODEGA='sys', @NUMERO=41"));
    EXPECT_EQ(sent[3], QStringLiteral("exec vekGetRevalorizaciones @Opcion=1"));
    // A successful apply shows no box of its own, so the last box is still the question.
    EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Aplicar?")) << "no box after the question";
    const QList<report::ReportPreview *> shown = previews();
    ASSERT_EQ(shown.size(), 2) << "both previews stay open";
    // The reference image the WMark picture of both previews is compared with.
    const QImage banner = ui::form<zCommon>().ListaDeIconos().picture(3).toImage();
    for (report::ReportPreview *p : shown) {
        const report::Document &doc = p->report()->document();
        // Both previews carry the amount texts in place of the layout's quantity texts.
        EXPECT_EQ(doc.textsOf(QStringLiteral("lblCantidad")).front(), QStringLiteral("Monto"));
        EXPECT_EQ(doc.textsOf(QStringLiteral("lblTotalCantidad")).front(), QStringLiteral("Monto Total"));
        const report::PageItem *mark = doc.find(0, QStringLiteral("WMark"));
        ASSERT_NE(mark, nullptr);
        // The picture item holds an index into the document's image list. The image at that index
        // is what gets compared.
        EXPECT_EQ(doc.images.at(size_t(mark->image)), banner);
    }
}

TEST_F(RevalorizacionesTest, TheHeaderChecksEveryBoxThenTheNotesAndOpensTheLinesOfTheNewOne)
{
    auto &list = openList();
    // N opens the new-header window and disables the list behind it.
    press(list, "N");
    auto &w = ui::form<frmMov_RevalorizacionesNew>();
    EXPECT_FALSE(list.isEnabled());
    w.idCuentaSap()->setText(QStringLiteral("1105"));
    // The apostrophe checks quoting: the statement must carry it doubled, as 'V''1'.
    w.sapcc(1)->setText(QStringLiteral("V'1"));
    // "diez letra" has 10 characters and is refused, while "once letras" has 11 and is accepted.
    // The shortest notes allowed lie between these two lengths, and a refusal sends nothing.
    w.Notas()->setPlainText(QStringLiteral("diez letra"));
    child<QPushButton>(w, "cAceptar")->click();
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Debe incluir las notas del por que es la revalorizacion"));
    EXPECT_EQ(server.calls(QStringLiteral("vekSetRevalorizaciones")).size(), 0U);

    // A save that returns the idRevalorizacion column without any row counts as no number. The box
    // says so and the header stays open, unsaved.
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "1"}}).rows({"idRevalorizacion"});
    w.Notas()->setPlainText(QStringLiteral("once letras"));
    child<QPushButton>(w, "cAceptar")->click();
    // The empty cost centre boxes are still sent, as ''. All four @sapCC parameters are always
    // present.
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekSetRevalorizaciones @Opcion=1, @idCuentaSap='1105', @sapCC1='V''1', @sapCC2='', "
                             "@sapCC3='', @sapCC4='', @Notas='once letras', @idUsuario='ana'"));
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("NO SE RECIBIO EL NUMERO DE LA REVALORIZACION"));
    ASSERT_NE(ui::FormRegistry::find<frmMov_RevalorizacionesNew>(), nullptr) << "unsaved, still open";

    // Once the save returns number 43, the header closes and the lines window opens with the tag
    // "43".
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "1"}}).row({"idRevalorizacion"}, {43});
    child<QPushButton>(w, "cAceptar")->click();
    // Lets the closing window finish being removed before the registry is checked.
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_RevalorizacionesNew>(), nullptr);
    auto *opened = FindOpenWindow(QStringLiteral("frmMov_RevalorizacionesDet"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->tag(), QStringLiteral("43"));
    // The list stays disabled, because the lines window now stands in front of it.
    EXPECT_FALSE(list.isEnabled()) << "the list waits for the lines";
}

TEST_F(RevalorizacionesTest, AChangedHeaderSaysWhichCostCentresAreWrongAndSalidaLeavesQuietly)
{
    // Header 41 is read with cost centre 1 as V1 (named VENTAS), 2 and 3 as X2 and X3 (empty
    // names) and 4 empty. This yields exactly two wrong boxes.
    server.on(QStringLiteral("vekGetRevalorizaciones"), {{"Opcion", "5"}})
        .row({"IdCuentaSAP", "sapcc1", "sapcc2", "sapcc3", "sapcc4", "Notas"},
             {"1105", "V1", "X2", "X3", "", "AJUSTE DE JUNIO"});
    auto &det = ui::form<frmMov_RevalorizacionesDet>();
    det.setTag(QStringLiteral("41"));
    det.showForm();
    // With the new-record flag cleared, the header is expected to read revaluation 41 rather than
    // start blank.
    gHand.gNewRecord = false;
    auto &w = ui::form<frmMov_RevalorizacionesNew>();
    w.setTag(QStringLiteral("41"));
    // Disabled the way it is when it opens the header, so the test can see Salida enable it again.
    det.setEnabled(false);
    w.showForm();
    ui::activate(&w);
    const QString wrong = QStringLiteral("Ingrese una centro de costo válido o dejelo en blanco para no utilizarlo.");
    // Each of X2 and X3 warns once while the header is read. The empty fourth box is allowed and
    // warns nothing.
    ASSERT_EQ(dialogs.shown().size(), 2U) << "read once, each wrong box says so once";
    EXPECT_EQ(w.CuentaSap()->text(), QStringLiteral("INVENTARIOS"));
    EXPECT_EQ(w.cc(1)->text(), QStringLiteral("VENTAS"));
    shot(w);

    // Activating the lines window and then the header again must not repeat the read or its
    // warnings.
    ui::notifyActivated(&det);
    ui::notifyActivated(&w);
    EXPECT_EQ(dialogs.shown().size(), 2U) << "coming back reads nothing again";

    // Pressing Aceptar checks every box again. The two wrong ones each add a warning and nothing
    // is saved.
    w.sapcc(1)->setFocus();
    child<QPushButton>(w, "cAceptar")->click();
    const std::vector<Box> &shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 4U);
    EXPECT_EQ(shown[2].text, wrong);
    EXPECT_EQ(shown[3].text, wrong);
    EXPECT_EQ(server.calls(QStringLiteral("vekSetRevalorizaciones")).size(), 0U);

    child<QPushButton>(w, "cSalida")->click();
    processEvents();
    // shown refers to the dialogs' own list, so its size still counts any box that Salida might
    // have added.
    EXPECT_EQ(shown.size(), 4U) << "Salida leaves without a word";
    EXPECT_EQ(ui::FormRegistry::find<frmMov_RevalorizacionesNew>(), nullptr);
    EXPECT_TRUE(det.isEnabled()) << "the lines window gets the focus back";
}

TEST_F(RevalorizacionesTest, TheLinesChangeByOneCostAndDeleteAskingFirst)
{
    auto &list = openList();
    list.vsData()->setRow(1);
    press(list, "M");
    auto &w = ui::form<frmMov_RevalorizacionesDet>();
    // The lines window takes its tag from the selected list row, row 1, which is revaluation 41.
    EXPECT_EQ(w.tag(), QStringLiteral("41"));
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetRevalorizaciones @Opcion=4, @idRevalorizacion=41"));
    ASSERT_EQ(w.vsData()->dataRows(), 1);
    EXPECT_EQ(w.vsData()->text(1, 9), QStringLiteral("11.25"));
    w.vsData()->setRow(1);
    shot(w);

    // An empty Error row means the new cost was stored.
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "2"}}).row({"Error"}, {""});
    struct Case {
        const char *typed;
        const char *sent; // nothing sent without it
    };
    // The comma decimal and the exponent are refused with a box and nothing sent. ".75" is
    // accepted and sent normalised as 0.75.
    for (const Case c : {Case{"1,5", nullptr}, Case{"1e3", nullptr}, Case{".75", "0.75"}}) {
        SCOPED_TRACE(c.typed);
        // Queues the text that the input box opened by M will return.
        dialogs.answerInput(QString::fromUtf8(c.typed));
        const size_t before = server.statements().size();
        press(w, "M");
        const QStringList sent = server.textsSince(before);
        if (c.sent) {
            ASSERT_FALSE(sent.isEmpty());
            // The single-cost statement puts @NuevoCosto before @IdPresentacion, with no space
            // before the last comma.
            EXPECT_EQ(sent.front(), QStringLiteral("Exec vekSetRevalorizaciones @Opcion=2, @idRevalorizacion=41, "
                                                   "@NuevoCosto=") +
                                        QLatin1String(c.sent) + QStringLiteral(",@IdPresentacion=205"));
        } else {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("No se recibio un valor numerico aceptable"));
        }
    }

    // The new cost answers its Error row: without it the lines are not read as if it were stored.
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "2"}}).rows({"Error"});
    // The row is selected again before each action so that M acts on the line.
    w.vsData()->setRow(1);
    dialogs.answerInput(QStringLiteral("2"));
    const size_t sentBefore = server.statements().size();
    press(w, "M");
    // Only the write is sent. With no Error row the lines are not read again, and the box says the
    // outcome is unknown.
    EXPECT_EQ(server.textsSince(sentBefore).size(), 1);
    EXPECT_EQ(dialogs.shown().back().text,
              QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."));

    w.vsData()->setRow(1);
    // Refusing the delete question must send nothing.
    dialogs.answer(ui::Answer::No);
    const size_t before = server.statements().size();
    press(w, "E");
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Desea eliminar la linea seleccionada?"));

    // Closing gives the list back, read again.
    const size_t closing = server.statements().size();
    // S closes the lines window. Once the events have run, the list is enabled again and has been
    // read once more.
    press(w, "S");
    processEvents();
    EXPECT_TRUE(list.isEnabled());
    // contains is used because other statements may come before the list read.
    EXPECT_TRUE(server.textsSince(closing).contains(QStringLiteral("exec vekGetRevalorizaciones @Opcion=1")));
}

TEST_F(RevalorizacionesTest, ANewCostTemplateMarksEveryRowAndSavesTheWorkbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("costos.xlsx"));
    // Sheet rows 2 to 6 hold SKUs 205, 206, 207 (with an empty cost), 0 and 300. The 0 row ends
    // the load, so row 6 is never sent or marked.
    sheet::Workbook::fromRows({"SKU", "Costo"}, {{205, 11.5}, {206, 3}, {207, QVariant()}, {0, 9}, {300, 1}})
        .saveAs(path);
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "2"}}).row({"Error"}, {""});
    // 206 is refused with a text. 207 answers without any Error row, so its outcome is unknown and
    // it is refused too.
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "2"}, {"IdPresentacion", "206"}})
        .row({"Error"}, {"LA PRESENTACION 206 NO EXISTE"});
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "2"}, {"IdPresentacion", "207"}}).rows({"Error"});
    auto &w = ui::form<frmMov_RevalorizacionesDet>();
    w.setTag(QStringLiteral("41"));
    w.showForm();

    // Ok answers the format notice. The empty file name is a cancelled choice, and nothing may be
    // loaded after it.
    dialogs.answer(ui::Answer::Ok).answerFile(QString());
    press(w, "P");
    // The format notice is the second-to-last box shown.
    EXPECT_EQ(dialogs.shown().at(dialogs.shown().size() - 2).text,
              QStringLiteral("El archivo de Excel debe cumplir con el siguiente formato:\r\n\nC1-IdPresentacion, "
                             "C2-Nuevo Costo\r\n\nSe toma como línea inicial la línea número 2 del archivo de "
                             "excel.\r\n\n"));
    EXPECT_EQ(server.calls(QStringLiteral("vekSetRevalorizaciones")).size(), 0U) << "a cancelled choice loads nothing";

    dialogs.answer(ui::Answer::Ok).answerFile(path);
    const size_t before = server.statements().size();
    press(w, "P");
    // Only the writes are kept, since reads may be mixed in with them.
    QStringList writes;
    for (const QString &text : server.textsSince(before))
        if (text.startsWith(QStringLiteral("Exec vekSetRevalorizaciones")))
            writes << text;
    // The empty cost of 207 is sent as 0. The template write orders @IdPresentacion before
    // @NuevoCosto, unlike the single-cost change.
    EXPECT_EQ(writes, QStringList({"Exec vekSetRevalorizaciones @Opcion=2, @IdPresentacion=205, @NuevoCosto=11.5,"
                                   "@idRevalorizacion=41",
                                   "Exec vekSetRevalorizaciones @Opcion=2, @IdPresentacion=206, @NuevoCosto=3,"
                                   "@idRevalorizacion=41",
                                   "Exec vekSetRevalorizaciones @Opcion=2, @IdPresentacion=207, @NuevoCosto=0,"
                                   "@idRevalorizacion=41"}));
    const std::vector<Box> &shown = dialogs.shown();
    // "Carga finalizada" comes first, then the error notice, because two rows were refused.
    EXPECT_EQ(shown[shown.size() - 2].text, QStringLiteral("Carga finalizada"));
    EXPECT_EQ(shown.back().text, QStringLiteral("Se detectaron errores en la carga, revise su plantilla"));
    EXPECT_TRUE(w.isEnabled());

    // The saved workbook's cells count from 1, with the heading on row 1. The mark for 206 lands
    // on row 3 and the one for 207 on row 4, both in column 3.
    sheet::Workbook saved = sheet::Workbook::open(path);
    sheet::Sheet &s = saved.sheet(1);
    EXPECT_EQ(s.text(3, 3), QStringLiteral("LA PRESENTACION 206 NO EXISTE"));
    EXPECT_EQ(s.text(4, 3),
              QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."))
        << "a row without its answer is not taken";
    EXPECT_EQ(s.text(2, 3), QString()) << "a taken row keeps its third column";
    EXPECT_EQ(s.text(6, 1), QStringLiteral("300")) << "past the end row nothing is touched";
}

// The rows are on the server before the marks are saved: however the save ends, the load ends as a saved one and
// the lines are read again. A save that fails leaves the workbook as it was, and the refused rows, which it holds no
// mark of, are listed with the server's texts.
TEST_F(RevalorizacionesTest, TheRefusedRowsOfANewCostTemplateAreToldWhetherOrNotItsMarksAreSaved)
{
    // Every row is accepted except 9999, which does not exist, and 207, whose cost is refused.
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "2"}}).row({"Error"}, {""});
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "2"}, {"IdPresentacion", "9999"}})
        .row({"Error"}, {"LA PRESENTACION 9999 NO EXISTE"});
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "2"}, {"IdPresentacion", "207"}})
        .row({"Error"}, {"COSTO INVALIDO"});
    // The same load runs once per entry of kMarksSaves. Each entry's around wraps the press in its
    // own conditions for saving the marks.
    for (const MarksSave &c : kMarksSaves) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("costos.xlsx"));
        // The -1 cost of 207 is sent unchanged and refused by the server. The 0 row ends the load
        // after three writes.
        sheet::Workbook::fromRows({"SKU", "Costo"}, {{205, 11.5}, {9999, 3}, {207, -1}, {0, 9}}).saveAs(path);
        // The file's bytes before the load, so expectTemplateLoadEnded can compare the workbook
        // against them when the save does not happen.
        const QByteArray bytes = sheettest::bytesOf(path);
        auto &w = ui::form<frmMov_RevalorizacionesDet>();
        w.setTag(QStringLiteral("41"));
        w.showForm();
        processEvents();
        // Baselines, so only what this iteration sends and shows is checked.
        const size_t sent = server.statements().size();
        const size_t shown = dialogs.shown().size();
        dialogs.answer(ui::Answer::Ok).answerFile(path);
        c.around(folder.path(), path, [&] { press(w, "P"); });

        // Three writes, then one read of the lines with Opcion=4. The lines are read as the load
        // ends, whatever happened to the save.
        EXPECT_EQ(server.textsSince(sent),
                  QStringList({"Exec vekSetRevalorizaciones @Opcion=2, @IdPresentacion=205, @NuevoCosto=11.5,"
                               "@idRevalorizacion=41",
                               "Exec vekSetRevalorizaciones @Opcion=2, @IdPresentacion=9999, @NuevoCosto=3,"
                               "@idRevalorizacion=41",
                               "Exec vekSetRevalorizaciones @Opcion=2, @IdPresentacion=207, @NuevoCosto=-1,"
                               "@idRevalorizacion=41",
                               "Exec vekGetRevalorizaciones @Opcion=4, @idRevalorizacion=41"}));
        std::vector<Box> boxes(dialogs.shown().begin() + std::ptrdiff_t(shown), dialogs.shown().end());
        // The refused rows are sheet rows 3 (9999) and 4 (207), each with the server's text.
        expectTemplateLoadEnded(
            std::move(boxes), c, path, bytes,
            {{3, QStringLiteral("LA PRESENTACION 9999 NO EXISTE")}, {4, QStringLiteral("COSTO INVALIDO")}}, 3);
        EXPECT_TRUE(w.isEnabled());
        const size_t back = server.statements().size();
        // Returning from the loads list must send nothing more, since the lines were already read.
        comeBackFromTheLoadsList(w);
        EXPECT_EQ(server.textsSince(back), QStringList()) << "the lines were read as the load ended";
        // Removes every window so that the next entry's ui::form builds a fresh lines window.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// A row whose statement fails does not stop the load: its box is shown, the row is refused with the server's text
// and the load goes on, its end telling every refused row, the one before included, as any load's end tells them.
TEST_F(RevalorizacionesTest, AFailingRowIsRefusedWithTheOthersAndTheLoadGoesOn)
{
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "2"}}).row({"Error"}, {""});
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "2"}, {"IdPresentacion", "9999"}})
        .row({"Error"}, {"LA PRESENTACION 9999 NO EXISTE"});
    // The statement for 206 fails outright instead of answering with an Error row.
    server.on(QStringLiteral("vekSetRevalorizaciones"), {{"Opcion", "2"}, {"IdPresentacion", "206"}})
        .fails(QStringLiteral("Deadlock victim"));
    for (const MarksSave &c : kMarksSaves) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("costos.xlsx"));
        // Sheet rows 2 to 4 hold 9999, 206 and 207. The 0 on row 5 ends the load.
        sheet::Workbook::fromRows({"SKU", "Costo"}, {{9999, 3}, {206, 1}, {207, 2}, {0, 9}}).saveAs(path);
        const QByteArray bytes = sheettest::bytesOf(path);
        auto &w = ui::form<frmMov_RevalorizacionesDet>();
        w.setTag(QStringLiteral("41"));
        w.showForm();
        processEvents();
        const size_t sent = server.statements().size();
        const size_t shown = dialogs.shown().size();
        dialogs.answer(ui::Answer::Ok).answerFile(path);
        c.around(folder.path(), path, [&] { press(w, "P"); });

        EXPECT_EQ(server.textsSince(sent).size(), 4) << "the three rows, then the lines";
        std::vector<Box> boxes(dialogs.shown().begin() + std::ptrdiff_t(shown), dialogs.shown().end());
        ASSERT_GE(boxes.size(), 3U);
        // The failure's own box comes third in this iteration, with the critical icon.
        EXPECT_EQ(boxes[2].text, QStringLiteral("Deadlock victim"));
        EXPECT_EQ(boxes[2].icon, ui::Icon::Critical);
        // With that box removed, what remains must match the boxes any load ends with.
        boxes.erase(boxes.begin() + 2);
        // Sheet row 2 is refused with the missing-presentation text and row 3 with the failure's
        // text. Row 4 (207) is accepted.
        expectTemplateLoadEnded(
            std::move(boxes), c, path, bytes,
            {{2, QStringLiteral("LA PRESENTACION 9999 NO EXISTE")}, {3, QStringLiteral("Deadlock victim")}}, 3);
        const size_t back = server.statements().size();
        comeBackFromTheLoadsList(w);
        EXPECT_EQ(server.textsSince(back), QStringList()) << "the lines were read as the load ended";
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

} // namespace
