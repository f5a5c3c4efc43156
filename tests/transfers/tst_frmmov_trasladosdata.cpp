// The transfer editor: what it reads at each activation, what only the owner
// may do, and the template round trip through real workbook files.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "lookups/frmMov_ArticulosCon.h"
#include "platform/sheet/Workbook.h"
#include "platform/tst_sheet_support.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "support/MarksSaves.h"
#include "support/WindowTest.h"
#include "transfers/TransfersTest.h"
#include "transfers/TrasladosCaller.h"
#include "transfers/TrasladosPlantilla.h"
#include "transfers/frmMov_Traslados2ArtCon.h"
#include "transfers/frmMov_TrasladosArtData.h"
#include "transfers/frmMov_TrasladosData.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The three reads of each activation of transfer 12, in this order: the 03 check, the header, then
// the lines.
const QString check03 = QStringLiteral("Exec vekGetTraslados @Opcion='03', @Numero=12");
const QString header = QStringLiteral("Exec vekGetTraslados @OPCION = 'B', @NUMERO=12");
const QString lines = QStringLiteral("Exec vekGetTraslados @OPCION='C', @NUMERO=12");
// The owner query that Ins, Del, F9 and Liberar send before anything else.
const QString owner = QStringLiteral("Select Usuario From Traslados_Enc Where Numero=12");
// The ten columns of a line as the server answers them; the list shows the first eight, and the
// hidden grid the presentation and lot ids, the DUA ids and the quantity.
const QStringList lineColumns = {"IDTABLA",  "IDARTICULO", "ARTICULO", "PRESENTACION",   "LOTE",
                                 "CANTIDAD", "IdDua",      "LineaDua", "IdPresentacion", "IdLote"};

std::vector<QVariantList> twoLines()
{
    // The first quantity, 1234.5, shows the thousands separator and four decimals the list uses
    // ("1,234.5000"); the second line has nonzero DUA ids.
    return {
        {901, QStringLiteral("A-100"), QStringLiteral("ACEITE VEGETAL"), QStringLiteral("CAJA 12"),
         QStringLiteral("L-7"), 1234.5, 0, 0, 345, 67},
        {902, QStringLiteral("B-200"), QStringLiteral("ARROZ"), QStringLiteral("QUINTAL"), QStringLiteral("L-9"), 2.0,
         8, 3, 346, 68},
    };
}

class TrasladosDataTest : public TransfersTest {
public:
    void SetUp() override
    {
        TransfersTest::SetUp();
        signIn(QStringLiteral("ana"));
        list = &open<frmPrueba_Lista>();
        list->hide();
        // The desktop's activation of the list is over before the editor opens.
        processEvents();
        // script() with its defaults: a pending transfer owned by "Ana", with two lines.
        script();
    }

    void script(const QString &estado = QStringLiteral("P"), const QString &ownerId = QStringLiteral("Ana"),
                const std::vector<QVariantList> &rows = twoLines())
    {
        // The rules hold for every later open until the server is cleared. The default owner "Ana"
        // differs only in case from the signed-in "ana", and the tests that keep it expect the
        // owner check to pass.
        server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "03"}}).row({"Error"}, {QString()});
        server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "B"}})
            .row({"NUMERO", "FECHA", "BODEGA_SALIDA", "NOMBRE_SALIDA", "BODEGA_ENTRADA", "NOMBRE_ENTRADA", "USUARIO",
                  "ESTADO", "NOTAS"},
                 {12, QDateTime(QDate(2025, 6, 5), QTime(0, 0)), QStringLiteral("01"), QStringLiteral("CENTRAL"),
                  QStringLiteral("02"), QStringLiteral("SUR"), ownerId, estado, QStringLiteral("PEDIDO SEMANAL")});
        server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "C"}}).rows(lineColumns, rows);
        // The owner query is answered by its exact text, with the same owner as the header.
        server.onText(owner).row({"Usuario"}, {ownerId});
    }

    frmMov_TrasladosData &openEditor()
    {
        auto &w = frmMov_TrasladosData::openFor(list, 12);
        lv = child<ui::ListView>(w, "lvData");
        // The mark follows the opening, so sentSinceLoad() holds only what comes after the first
        // activation's reads.
        markSent();
        return w;
    }

    QStringList sentSinceLoad() const { return sentSinceMark(); }
    void key(QWidget *target, Qt::Key k)
    {
        // Sends the press and the release to the widget itself, without moving the focus.
        QTest::keyPress(target, k);
        QTest::keyRelease(target, k);
    }
    QString label(frmMov_TrasladosData &w, const char *name) { return child<QLabel>(w, name)->text(); }
    void reactivate(frmMov_TrasladosData &w)
    {
        // Activating the list and then the editor is what coming back from another window looks
        // like to the editor, so it runs its activation reads again.
        ui::activate(list);
        ui::activate(&w);
    }
    // The loads' list and the editor closed after a template load, and the list of transfers as before it, for the
    // next case of a table.
    void closeAfterLoad(frmMov_TrasladosData &w)
    {
        // The loads' list is closed first if a load showed it, then the editor; the list is hidden
        // and its count reset so the next case starts as SetUp left it.
        if (auto *listed = ui::FormRegistry::find<zText>())
            listed->unload();
        w.unload();
        processEvents();
        list->hide();
        list->editorClosed = 0;
    }

    frmPrueba_Lista *list = nullptr;
    ui::ListView *lv = nullptr;
    // Holds the workbooks the tests write and download; it is removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(TrasladosDataTest, EachActivationChecksThenReadsTheHeaderAndTheLines)
{
    auto &w = openEditor();
    // server.texts() holds everything the server has received, here just the first activation's
    // three reads.
    EXPECT_EQ(server.texts(), (QStringList{check03, header, lines}));
    EXPECT_EQ(w.caption(), QStringLiteral("Traslados entre Bodegas"));
    const std::pair<const char *, const char *> labels[] = {
        {"Numero", "12"}, {"Fecha", "05-jun-2025"}, {"lSale", "01"},    {"lSaleN", "CENTRAL"},
        {"lEntra", "02"}, {"lEntraN", "SUR"},       {"Usuario", "Ana"}, {"Notas", "PEDIDO SEMANAL"},
    };
    for (const auto &[name, text] : labels)
        EXPECT_EQ(label(w, name), QString::fromUtf8(text)) << name;
    EXPECT_EQ(w.estado(), QStringLiteral("P"));

    ASSERT_EQ(lv->count(), 2);
    const QStringList first{"901", "A-100", "ACEITE VEGETAL", "CAJA 12", "L-7", "1,234.5000", "0", "0"};
    const QStringList second{"902", "B-200", "ARROZ", "QUINTAL", "L-9", "2.0000", "8", "3"};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(cell(lv, 0, c), first[c]);
        EXPECT_EQ(cell(lv, 1, c), second[c]);
    }
    auto *grid = child<ui::Grid>(w, "vsData");
    // The hidden grid holds a title row and one row per line, with the same five columns the
    // downloaded template has.
    EXPECT_FALSE(grid->isVisible());
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->block(0, 1, 2, 5),
              (std::vector<QStringList>{{"IdPresentacion", "IdLote", "IdDua", "Linea Dua", "Cantidad"},
                                        {"345", "67", "0", "0", "1234.5"},
                                        {"346", "68", "8", "3", "2"}}));

    // Back from another window, it reads everything again.
    reactivate(w);
    EXPECT_EQ(sentSinceLoad(), (QStringList{check03, header, lines}));
    shot(w);
}

TEST_F(TrasladosDataTest, ARefusedActivationShowsOneBoxAndKeepsWhatItShowed)
{
    auto &w = openEditor();
    // After the first load, the 03 check now refuses with an in-use text.
    server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "03"}})
        .row({"Error"}, {QStringLiteral("TRASLADO EN USO POR OTRA ESTACION")});
    reactivate(w);
    // The box takes and gives back the activation; that is no new activation.
    desktopActivates(w);
    // Only the check is sent: the refusal stops before the header and the lines, so the labels and
    // the two lines from the first load stay.
    EXPECT_EQ(sentSinceLoad(), QStringList{check03});
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("TRASLADO EN USO POR OTRA ESTACION"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(label(w, "lSaleN"), QStringLiteral("CENTRAL"));
    EXPECT_EQ(lv->count(), 2);
}

TEST_F(TrasladosDataTest, OnlyTheOwnerChangesTheTransfer)
{
    struct Case {
        const char *name;
        std::function<void(TrasladosDataTest &, frmMov_TrasladosData &)> act;
    };
    // The four actions that change a transfer, each tried on an editor of a transfer owned by
    // luis.
    const Case cases[] = {
        {"Ins", [](TrasladosDataTest &t, frmMov_TrasladosData &w) { t.key(&w, Qt::Key_Insert); }},
        {"Del", [](TrasladosDataTest &t, frmMov_TrasladosData &) { t.key(t.lv, Qt::Key_Delete); }},
        {"F9", [](TrasladosDataTest &t, frmMov_TrasladosData &w) { t.key(&w, Qt::Key_F9); }},
        {"Liberar", [](TrasladosDataTest &, frmMov_TrasladosData &w) { child<QPushButton>(w, "cLiberar")->click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        script(QStringLiteral("P"), QStringLiteral("luis"));
        auto &w = openEditor();
        c.act(*this, w);
        // The owner query is the only statement: the refusal comes before the 03 check and before
        // any change.
        EXPECT_EQ(sentSinceLoad(), QStringList{owner});
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("Este documento solo puede ser modificado por el usuario: luis"));
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
    }
}

TEST_F(TrasladosDataTest, AnyoneDownloadsTheTemplateAsAnXlsxWorkbook)
{
    // A transfer in transit owned by luis: downloading the template needs neither ownership nor a
    // pending state.
    script(QStringLiteral("T"), QStringLiteral("luis"));
    auto &w = openEditor();
    struct Case {
        QString typed;
        QString written;
    };
    // A typed name ending in .xlsx is kept, .xls becomes .xlsx, and a name with no extension gets
    // .xlsx; the check below makes sure no second extension is added.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("Plantilla Traslados.xlsx")),
         dir.filePath(QStringLiteral("Plantilla Traslados.xlsx"))},
        {dir.filePath(QStringLiteral("x.xls")), dir.filePath(QStringLiteral("x.xlsx"))},
        {dir.filePath(QStringLiteral("y")), dir.filePath(QStringLiteral("y.xlsx"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.answerFile(c.typed);
        key(&w, Qt::Key_F8);
        const std::vector<Box> boxes = dialogs.shown();
        ASSERT_GE(boxes.size(), 2U);
        // The save dialog is the next-to-last box and the confirmation the last; the dialog
        // suggests the same file name whatever is typed.
        const Box &save = boxes[boxes.size() - 2];
        EXPECT_EQ(save.kind, Box::Kind::SaveFile);
        EXPECT_EQ(save.value, QStringLiteral("Plantilla Traslados.xlsx"));
        EXPECT_EQ(boxes.back().text, QStringLiteral("Plantilla Guardada"));
        EXPECT_EQ(boxes.back().title, QStringLiteral("Info"));
        ASSERT_TRUE(QFileInfo::exists(c.written));
        EXPECT_FALSE(QFileInfo::exists(c.written + QStringLiteral(".xlsx")));
        // The saved file is read back by a reader outside the program (openpyxlView), and only its
        // first sheet is looked at.
        const QJsonObject cells = sheettest::openpyxlView(c.written)[QStringLiteral("cells")].toObject();
        const QJsonObject sheet = cells.begin()->toObject();
        // The title row, then the lines' ids and quantities: 345, 67 and 1234.5 from the first
        // line, 346 and LineaDua 3 from the second.
        const std::pair<const char *, QVariant> expected[] = {
            {"A1", "IdPresentacion"},
            {"B1", "IdLote"},
            {"C1", "IdDua"},
            {"D1", "Linea Dua"},
            {"E1", "Cantidad"},
            {"A2", 345},
            {"B2", 67},
            {"E2", 1234.5},
            {"A3", 346},
            {"D3", 3},
        };
        for (const auto &[cellName, value] : expected)
            EXPECT_EQ(sheet[QLatin1String(cellName)].toVariant(), value) << cellName;
        // Nothing lies beyond column E: the template has exactly the five titled columns.
        EXPECT_FALSE(sheet.contains(QStringLiteral("F1")));
    }
    // No owner or state check, and nothing else sent.
    EXPECT_TRUE(sentSinceLoad().isEmpty());

    // A cancelled dialog says so.
    dialogs.answerFile(QString());
    key(&w, Qt::Key_F8);
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Se canceló la elección del archivo."));
    EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Error"));
}

TEST_F(TrasladosDataTest, DeleteWorksOnAPendingTransferWithLinesOnly)
{
    // The delete statement for IDTABLA 902, the line of row 1 selected below.
    const QString remove = QStringLiteral("EXEC vekSetTraslados @OPCION = 'D', @IDTABLA=902");
    // The delete is answered with no rows, which counts as accepted.
    server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "D"}}).rows({});
    openEditor();
    lv->setSelectedRow(1);
    key(lv, Qt::Key_Delete);
    // Without a confirmation; only the lines are read again.
    EXPECT_EQ(sentSinceLoad(), (QStringList{owner, check03, remove, lines}));

    struct Case {
        const char *name;
        QString estado;
        std::vector<QVariantList> rows;
    };
    // In transit, completed, or pending with no lines: Del sends nothing, not even the owner
    // query, and shows no box.
    const Case nothing[] = {{"in transit", QStringLiteral("T"), twoLines()},
                            {"completed", QStringLiteral("C"), twoLines()},
                            {"no lines", QStringLiteral("P"), {}}};
    for (const Case &c : nothing) {
        SCOPED_TRACE(c.name);
        server.clear();
        script(c.estado, QStringLiteral("ana"), c.rows);
        // The editor of the previous pass is unloaded so the next opening reads the new script.
        ui::form<frmMov_TrasladosData>().unload();
        processEvents();
        openEditor();
        key(lv, Qt::Key_Delete);
        EXPECT_TRUE(sentSinceLoad().isEmpty());
        EXPECT_TRUE(dialogs.shown().empty());
    }
}

TEST_F(TrasladosDataTest, AnAnswerToDeleteOrReleaseThatRefusesIsShownAndTheStepStops)
{
    struct Case {
        const char *name;
        QStringList columns;
        QVariant value;
        bool refused;
    };
    // Two answers pass, no row at all and an empty Error, and two refuse, with the text in either
    // an Error or an ERRDESC column.
    const Case cases[] = {
        {"no row", {}, {}, false},
        {"Error text", {"Error"}, QStringLiteral("EL TRASLADO YA FUE LIBERADO"), true},
        {"ERRDESC", {"ERRDESC"}, QStringLiteral("EL TRASLADO YA FUE LIBERADO"), true},
        {"empty Error", {"Error"}, QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        script();
        auto &w = openEditor();
        // The same answer goes to both the delete rule and the release rule.
        auto answer = [&c](Reply &r) {
            if (c.columns.isEmpty())
                r.rows({});
            else
                r.row(c.columns, {c.value});
        };
        answer(server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "D"}}));
        answer(server.on(QStringLiteral("vekSetTraslados"), {{"Opcion", "01"}}));

        // With no row selected, Del works on the first line, IDTABLA 901.
        key(lv, Qt::Key_Delete);
        child<QPushButton>(w, "cLiberar")->click();
        processEvents();

        const QString remove = QStringLiteral("EXEC vekSetTraslados @OPCION = 'D', @IDTABLA=901");
        const QString release = QStringLiteral("Exec vekSetTraslados @Opcion='01', @Numero=12, @Usuario='ana'");
        // Each action sends the owner query and the 03 check first; the lines are read again after
        // an accepted delete and not after a refused one.
        QStringList expected{owner, check03, remove};
        if (!c.refused)
            expected << lines;
        expected << owner << check03 << release;
        EXPECT_EQ(sentSinceLoad(), expected);
        const std::vector<Box> boxes = newBoxes();
        // A refusal shows one box for each of the two steps; the second carries the server's text.
        ASSERT_EQ(boxes.size(), c.refused ? 2U : 0U);
        if (c.refused) {
            EXPECT_EQ(boxes[1].text, c.value.toString());
            EXPECT_EQ(boxes[1].title, QStringLiteral("Error"));
        }
        // A refused release leaves the editor open; a release closes it and gives the list back.
        EXPECT_EQ(ui::FormRegistry::isLoaded<frmMov_TrasladosData>(), c.refused);
        EXPECT_EQ(list->isVisible(), !c.refused);
        EXPECT_EQ(list->editorClosed, c.refused ? 0 : 1);
        if (c.refused) {
            // A refused release leaves the editor open, so it is unloaded here before the next
            // case.
            ui::form<frmMov_TrasladosData>().unload();
            processEvents();
        }
        // The shared list is put back as SetUp left it.
        list->hide();
        list->editorClosed = 0;
    }
}

TEST_F(TrasladosDataTest, InsOpensTheLineWindowOfTheSettingForThisTransfer)
{
    // The stock search, handed this transfer and its exit warehouse.
    server.onText(QStringLiteral("Select Valor From Parametros Where Parametro='EAN'")).row({"Valor"}, {QString()});
    auto &w = openEditor();
    key(&w, Qt::Key_Insert);
    // Ins sends the owner query, the 03 check and the setting query, and no read of the header or
    // the lines while the search opens.
    EXPECT_EQ(sentSinceLoad(),
              (QStringList{owner, check03, QStringLiteral("Select Valor From Parametros Where Parametro='EAN'")}));
    ASSERT_TRUE(ui::FormRegistry::isLoaded<frmMov_Traslados2ArtCon>());
    auto &search = ui::form<frmMov_Traslados2ArtCon>();
    EXPECT_TRUE(search.isVisible());
    EXPECT_EQ(search.target().numero, 12);
    EXPECT_EQ(search.target().bodegaSalida, QStringLiteral("01"));
    EXPECT_EQ(search.target().opener, &w);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(gHand.gNewRecord);
    // Events run and the mark is set before the search closes, so the count below holds only the
    // reads the editor makes when it gets the turn back.
    processEvents();
    markSent();
    search.unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(sentSinceLoad(), (QStringList{check03, header, lines}));

    // The barcode pick list gives the editor back when it closes, and the editor reads itself again.
    gHand.gNewRecord = false;
    // The same query is answered again, now with S, and the test expects this later answer to be
    // used.
    server.onText(QStringLiteral("Select Valor From Parametros Where Parametro='EAN'"))
        .row({"Valor"}, {QStringLiteral("S")});
    key(&w, Qt::Key_Insert);
    ASSERT_TRUE(ui::FormRegistry::isLoaded<frmMov_ArticulosCon>());
    auto &pick = ui::form<frmMov_ArticulosCon>();
    // The transfer and its exit warehouse are not handed to the pick list itself but to
    // frmMov_TrasladosArtData's shared target.
    EXPECT_EQ(pick.tag(), QStringLiteral("1"));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_EQ(frmMov_TrasladosArtData::target().numero, 12);
    EXPECT_EQ(frmMov_TrasladosArtData::target().bodegaSalida, QStringLiteral("01"));
    markSent();
    pick.unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(sentSinceLoad(), (QStringList{check03, header, lines}));
}

TEST_F(TrasladosDataTest, EnterDoesNothingAndEscGivesTheListBack)
{
    auto &w = openEditor();
    // Return goes to both the list and the window; neither sends a statement or closes anything.
    key(lv, Qt::Key_Return);
    key(&w, Qt::Key_Return);
    EXPECT_TRUE(sentSinceLoad().isEmpty());
    EXPECT_TRUE(w.isVisible());
    // Escape in the list closes the editor and tells the list once, through editorClosed.
    QTest::keyClick(lv, Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_TrasladosData>());
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->editorClosed, 1);
}

// ---------------------------------------------------------------------------
// Loading a template.

const QStringList titles = {"IdPresentacion", "IdLote", "IdDua", "Linea Dua", "Cantidad"};

QString writeTemplate(const QString &path, const std::vector<QVariantList> &rows)
{
    // The first row holds the five template titles and each later row one entry of `rows`, so data
    // row i sits on sheet row i + 1; the path is returned for chaining.
    sheet::Workbook book = sheet::Workbook::fromRows(titles, rows);
    book.saveAs(path);
    return path;
}

QString templateLine(int presentacion, int lote, int dua, int linea, const QString &cantidad)
{
    // cantidad is text so that the expected statements can show values such as "2.5", "-1" and
    // "0.125" exactly as sent.
    return QStringLiteral("Exec vekSetPlantillaInv @Opcion='02',@IdPresentacion=%1,@IdLote=%2,@IdDua=%3,"
                          "@LineaDua=%4,@Cantidad=%5,@Numero=12")
        .arg(presentacion)
        .arg(lote)
        .arg(dua)
        .arg(linea)
        .arg(cantidad);
}

TEST_F(TrasladosDataTest, TheTemplateLoadSendsRowsUntilAnEmptyPresentationAndMarksTheRefusedOnes)
{
    // Sheet rows 2 to 6: 345 is accepted, 200 is refused, 12.5 is sent as 12, and the 0
    // presentation on row 5 ends the load, so row 6 is never sent.
    const QString path = writeTemplate(dir.filePath(QStringLiteral("carga.xlsx")), {
                                                                                       {345, 67, 0, 0, 10},
                                                                                       {200, 5, 8, 3, 2.5},
                                                                                       {12.5, 68, 0, 0, 1},
                                                                                       {0, 1, 1, 1, 1},
                                                                                       {346, 69, 0, 0, 4},
                                                                                   });
    // The general rule accepts every row; the more specific rule refuses presentation 200.
    server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {QString()});
    server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", "200"}})
        .row({"Error"}, {QStringLiteral("LOTE SIN EXISTENCIA")});
    auto &w = openEditor();
    // Ok answers the opening information box, and `path` the open dialog that follows it.
    dialogs.answer(ui::Answer::Ok).answerFile(path);

    key(&w, Qt::Key_F9);

    // The owner query and the 03 check come first, then one statement per row up to the stop, then
    // a single read of the lines.
    EXPECT_EQ(sentSinceLoad(),
              (QStringList{owner, check03, templateLine(345, 67, 0, 0, "10"), templateLine(200, 5, 8, 3, "2.5"),
                           templateLine(12, 68, 0, 0, "1"), lines}));
    const std::vector<Box> boxes = dialogs.shown();
    // In order: the template format notice, the open dialog, the end of the load, and the box
    // saying rows were refused.
    ASSERT_EQ(boxes.size(), 4U);
    EXPECT_EQ(boxes[0].text, QStringLiteral("El archivo de Excel debe cumplir con la plantilla descargada.\r"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Info"));
    EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
    EXPECT_EQ(boxes[1].kind, Box::Kind::OpenFile);
    EXPECT_EQ(boxes[2].text, QStringLiteral("Carga finalizada"));
    EXPECT_EQ(boxes[2].title, QStringLiteral("Info"));
    EXPECT_EQ(boxes[3].text, QStringLiteral("Se detectaron errores en la carga, revise su plantilla"));
    EXPECT_EQ(boxes[3].title, QStringLiteral("Error"));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // What a reader that is not ours finds in the saved file.
    const QJsonObject view = sheettest::openpyxlView(path);
    const QJsonObject fills = view[QStringLiteral("fills")].toObject().begin()->toObject();
    const QJsonObject cells = view[QStringLiteral("cells")].toObject().begin()->toObject();
    // Only the refused row, sheet row 3, gets a fill, on its five cells; its reason goes to column
    // F of that row, and the rows after the stop keep their values.
    EXPECT_EQ(fills.keys(), (QStringList{"A3", "B3", "C3", "D3", "E3"}));
    EXPECT_EQ(fills[QStringLiteral("A3")].toString(), QStringLiteral("FFFFFF00"));
    EXPECT_EQ(cells[QStringLiteral("F3")].toString(), QStringLiteral("LOTE SIN EXISTENCIA"));
    EXPECT_FALSE(cells.contains(QStringLiteral("F2")));
    EXPECT_EQ(cells[QStringLiteral("A6")].toInt(), 346);
}

// The rows are on the server before the marks are saved: however the save ends, the load ends as a saved one and
// the lines are read again. A save that fails leaves the workbook as it was, and the refused rows, which it holds no
// mark of, are listed with the server's texts.
TEST_F(TrasladosDataTest, TheRefusedRowsOfATemplateAreToldWhetherOrNotItsMarksAreSaved)
{
    // Each MarksSave case wraps the F9 press in its own way of ending the save of the marks;
    // expectTemplateLoadEnded checks the boxes, the file bytes and the listed rows for that case.
    for (const MarksSave &c : kMarksSaves) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // Row 3 (9999) and row 4 (346 with quantity -1) are refused with the texts scripted below,
        // and the 0 on row 5 ends the load.
        const QString path =
            writeTemplate(folder.filePath(QStringLiteral("carga.xlsx")),
                          {{345, 67, 0, 0, 10}, {9999, 5, 8, 3, 2.5}, {346, 68, 0, 0, -1}, {0, 1, 1, 1, 1}});
        // The bytes before the load let a failed save be checked as leaving the file as it was.
        const QByteArray bytes = sheettest::bytesOf(path);
        server.clear();
        script();
        server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {QString()});
        server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", "9999"}})
            .row({"Error"}, {QStringLiteral("LA PRESENTACION 9999 NO EXISTE")});
        server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", "346"}})
            .row({"Error"}, {QStringLiteral("CANTIDAD INVALIDA")});
        auto &w = openEditor();
        // Discards the boxes shown so far, so the boxes checked are the load's own.
        newBoxes();
        dialogs.answer(ui::Answer::Ok).answerFile(path);
        c.around(folder.path(), path, [&] { key(&w, Qt::Key_F9); });

        EXPECT_EQ(sentSinceLoad(),
                  (QStringList{owner, check03, templateLine(345, 67, 0, 0, "10"), templateLine(9999, 5, 8, 3, "2.5"),
                               templateLine(346, 68, 0, 0, "-1"), lines}));
        std::vector<Box> boxes = newBoxes();
        // The pairs are the refused sheet rows with the server's texts.
        expectTemplateLoadEnded(
            std::move(boxes), c, path, bytes,
            {{3, QStringLiteral("LA PRESENTACION 9999 NO EXISTE")}, {4, QStringLiteral("CANTIDAD INVALIDA")}}, 6);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        markSent();
        comeBackFromTheLoadsList(w);
        EXPECT_EQ(sentSinceMark(), QStringList()) << "the lines were read as the load ended";
        closeAfterLoad(w);
    }
}

// A load that a text in a number column stops says, after the reason, where it stopped and whether rows of it are in
// the transfer: those before that the server did not refuse; the refused ones are listed after the box. The lines are
// read again once a row was reached, and the workbook is not saved.
TEST_F(TrasladosDataTest, ATextInANumberColumnStopsTheLoadSayingWhetherItAddedRows)
{
    const QString refusal = QStringLiteral("LA PRESENTACION 9999 NO EXISTE");
    const struct {
        const char *name;
        std::vector<QVariantList> rows;
        QStringList sent; // the rows' statements
        const char *cell; // the cell the reason names
        QString stop;     // the box's second line
        std::vector<std::pair<int, QString>> listed;
    } cases[] = {
        {"in the first row",
         {{346, 68, QStringLiteral("DUA-8"), 0, 1}},
         {},
         "C2",
         QStringLiteral("LA CARGA SE DETUVO EN LA FILA 2; NO SE AGREGÓ NINGUNA FILA AL DOCUMENTO"),
         {}},
        {"after a row added",
         {{345, 67, 0, 0, 10}, {346, 68, QStringLiteral("DUA-8"), 0, 1}},
         {templateLine(345, 67, 0, 0, "10")},
         "C3",
         QStringLiteral("LA CARGA SE DETUVO EN LA FILA 3; LAS FILAS ANTERIORES YA FUERON AGREGADAS AL DOCUMENTO"),
         {}},
        {"after rows all refused",
         {{9999, 5, 8, 3, 2.5}, {9999, 6, 0, 0, 1}, {346, 68, QStringLiteral("DUA-8"), 0, 1}},
         {templateLine(9999, 5, 8, 3, "2.5"), templateLine(9999, 6, 0, 0, "1")},
         "C4",
         QStringLiteral("LA CARGA SE DETUVO EN LA FILA 4; NO SE AGREGÓ NINGUNA FILA AL DOCUMENTO: LAS ANTERIORES "
                        "FUERON RECHAZADAS Y SE LISTAN CON SU MOTIVO"),
         {{2, refusal}, {3, refusal}}},
    };
    // Each case puts "DUA-8" in column C of its last row, so the stop falls on that row: sheet row
    // 2, 3 or 4.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeTemplate(dir.filePath(QStringLiteral("mala.xlsx")), c.rows);
        const QByteArray before = sheettest::bytesOf(path);
        server.clear();
        script();
        server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {QString()});
        // Presentation 9999 is refused; every other row is accepted.
        server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", "9999"}}).row({"Error"}, {refusal});
        auto &w = openEditor();
        newBoxes();
        dialogs.answer(ui::Answer::Ok).answerFile(path);

        key(&w, Qt::Key_F9);

        // The rows before the stop are sent; the lines are read even when the stop is on the first
        // row, since a row was reached.
        EXPECT_EQ(sentSinceLoad(), (QStringList{owner, check03} + c.sent + QStringList{lines}));
        const std::vector<Box> boxes = newBoxes();
        ASSERT_EQ(boxes.size(), 3U);
        const Box &box = boxes.back();
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_EQ(box.icon, ui::Icon::Critical);
        // The box holds the reason, which names the cell, then the stop line, separated by "\r\n".
        const QStringList said = box.text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(said.size(), 2) << box.text.toStdString();
        EXPECT_TRUE(said[0].contains(QLatin1String(c.cell))) << box.text.toStdString();
        EXPECT_EQ(said[1], c.stop);
        // Only the third case lists rows: sheet rows 2 and 3, both refused.
        EXPECT_TRUE(listsRefusedRowsIfAny(c.listed));
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // A stopped load leaves the workbook byte for byte as it was.
        EXPECT_EQ(sheettest::bytesOf(path), before);
        closeAfterLoad(w);
    }
}

TEST_F(TrasladosDataTest, ACancelledOpenDialogOrAFailingStatementEndsTheLoadInTheCriticalBox)
{
    auto &w = openEditor();
    // Ok answers the information box; the empty answer cancels the open dialog.
    dialogs.answer(ui::Answer::Ok).answerFile(QString());
    key(&w, Qt::Key_F9);
    Box box = dialogs.shown().back();
    EXPECT_EQ(box.text, QStringLiteral("Se canceló la elección del archivo."));
    EXPECT_EQ(box.icon, ui::Icon::Critical);
    EXPECT_EQ(sentSinceLoad(), (QStringList{owner, check03})) << "no row reached, nothing read again";

    const QString path = writeTemplate(dir.filePath(QStringLiteral("carga.xlsx")), {{345, 67, 0, 0, 10}});
    // Every template row now fails as a statement with "Timeout expired" instead of getting an
    // answer.
    server.on(QStringLiteral("vekSetPlantillaInv")).fails(QStringLiteral("Timeout expired"));
    dialogs.answer(ui::Answer::Ok).answerFile(path);
    // The mark is set before F9, so the owner query and the 03 check of this press are counted.
    markSent();
    key(&w, Qt::Key_F9);
    box = dialogs.shown().back();
    // The failure's text comes first, then the stop line for sheet row 2, the only row.
    EXPECT_EQ(box.text, QStringLiteral("Timeout expired\r\nLA CARGA SE DETUVO EN LA FILA 2; NO SE AGREGÓ NINGUNA FILA "
                                       "AL DOCUMENTO"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(box.icon, ui::Icon::Critical);
    EXPECT_EQ(sentSinceMark(), (QStringList{owner, check03, templateLine(345, 67, 0, 0, "10"), lines}));
    EXPECT_FALSE(loadsListShown()) << "no row was refused";
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A load stopped by a failing statement after a row the server refused: the stop's box says where it stopped and
// that the rows before are in the transfer but for the refused one, which, the unsaved workbook holding no mark of it,
// is listed after the box with the server's text. The lines are read once, after the stop: not again as the user
// comes back from the list, only when he comes back from another window.
TEST_F(TrasladosDataTest, ALoadStoppedAfterARefusedRowListsItAfterTheStopsBox)
{
    // Sheet rows 2 to 4: 9999 is refused, 345 is accepted, and 346 fails as a statement, which
    // stops the load on row 4.
    const QString path = writeTemplate(dir.filePath(QStringLiteral("carga.xlsx")),
                                       {{9999, 5, 8, 3, 2.5}, {345, 67, 0, 0, 10}, {346, 68, 0, 0, 1}});
    const QByteArray before = sheettest::bytesOf(path);
    server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {QString()});
    server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", "9999"}})
        .row({"Error"}, {QStringLiteral("LA PRESENTACION 9999 NO EXISTE")});
    server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", "346"}})
        .fails(QStringLiteral("Deadlock victim"));
    auto &w = openEditor();
    bool listedBeforeTheBox = true;
    // The callback runs while the next box is open and records whether the loads' list was already
    // shown by then.
    dialogs.answer(ui::Answer::Ok).answerFile(path).whileNextBoxOpen([&] { listedBeforeTheBox = loadsListShown(); });

    key(&w, Qt::Key_F9);

    EXPECT_EQ(sentSinceLoad(),
              (QStringList{owner, check03, templateLine(9999, 5, 8, 3, "2.5"), templateLine(345, 67, 0, 0, "10"),
                           templateLine(346, 68, 0, 0, "1"), lines}));
    const std::vector<Box> &boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_EQ(boxes[2].text, QStringLiteral("Deadlock victim\r\nLA CARGA SE DETUVO EN LA FILA 4; LAS FILAS ANTERIORES "
                                            "YA FUERON AGREGADAS AL DOCUMENTO, SALVO LAS RECHAZADAS, QUE SE LISTAN "
                                            "CON SU MOTIVO"));
    EXPECT_EQ(boxes[2].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes[2].icon, ui::Icon::Critical);
    EXPECT_FALSE(listedBeforeTheBox) << "the list comes after the stop's box";
    EXPECT_TRUE(listsRefusedRows({{2, QStringLiteral("LA PRESENTACION 9999 NO EXISTE")}}));
    EXPECT_EQ(sheettest::bytesOf(path), before) << "the workbook is not saved";
    EXPECT_TRUE(w.isEnabled());

    markSent();
    // Coming back from the loads' list reads nothing, while coming back from another window runs
    // the full activation again.
    comeBackFromTheLoadsList(w);
    EXPECT_EQ(sentSinceMark(), QStringList());
    reactivate(w);
    EXPECT_EQ(sentSinceMark(), (QStringList{check03, header, lines}));
}

TEST_F(TrasladosDataTest, TheLoadRoundsIdsAsBasicAndStopsAtItsLastRow)
{
    // Sheet rows 2 to 4. LoadTemplate is called directly with 3 as its last argument, and only
    // rows 2 and 3 are sent.
    const QString path = writeTemplate(dir.filePath(QStringLiteral("tope.xlsx")),
                                       {{12.5, 13.5, 0, 0, 0.125}, {346, 68, 0, 0, 1}, {347, 69, 0, 0, 1}});
    server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {QString()});
    sheet::Workbook book = sheet::Workbook::open(path);
    traslados::TemplateLoad load;
    traslados::LoadTemplate(book.sheet(1), 12, load, 3);
    EXPECT_TRUE(load.reachedEnd);
    EXPECT_TRUE(load.refused.empty());
    // The ids round half to even, so 12.5 becomes 12 and 13.5 becomes 14, while the quantity 0.125
    // is sent as it is.
    EXPECT_EQ(server.texts(), (QStringList{templateLine(12, 14, 0, 0, "0.125"), templateLine(346, 68, 0, 0, "1")}));

    // A first row without a presentation loads nothing.
    server.clear();
    const QString empty = writeTemplate(dir.filePath(QStringLiteral("vacia.xlsx")), {{QVariant(), 1, 1, 1, 1}});
    sheet::Workbook none = sheet::Workbook::open(empty);
    traslados::TemplateLoad nothing;
    // Without the last argument, an empty presentation on the first data row sends nothing, and
    // reachedEnd stays false.
    traslados::LoadTemplate(none.sheet(1), 12, nothing);
    EXPECT_FALSE(nothing.reachedEnd);
    EXPECT_TRUE(server.texts().isEmpty());
}

} // namespace
