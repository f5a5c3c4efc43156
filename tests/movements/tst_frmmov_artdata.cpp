// The quantity window: what Enter stores in each context, and where the user
// goes back to after a line, on Esc and through the close box.
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "MovTest.h"
#include "lookups/frmMov_ArticulosCon.h"
#include "movements/frmMov_ArtCon.h"
#include "movements/frmMov_ArtData.h"
#include "movements/frmMov_Data.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "support/StandIn.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Drives the quantity window frmMov_ArtData through each way it is opened and checks the statement
// it stores and the window it goes back to. The fixture shows a movement document with two
// scripted lines. openForNewLine fills the window's captions and Tags the way the item search
// hands them over, and openForChange reaches the window through Enter on the document's second
// line. Each test scripts the server, sets gItemPickContext and types a quantity, then compares
// the statements recorded since a snapshot of their count. The EAN parameter query, answered S or
// N, decides which of the two searches takes over after a new line.
const QString kEanSqlFrmmovArtdata = QStringLiteral("Select Valor From Parametros Where Parametro='EAN'");

// The item search with a presentation and a lot current, as the count path
// reads them: the ids are in column 1 of the current rows.
frmMov_ArtCon &openSearchWithChoice()
{
    auto &search = ui::form<frmMov_ArtCon>();
    search.showForm();
    auto *presentaciones = child<ui::Grid>(search, "vsPresentaciones");
    presentaciones->addRow(QStringList{"", "7001", "CAJA"});
    presentaciones->addRow(QStringList{"", "7002", "BOTELLA"});
    // Row 2, column 1 makes BOTELLA current. Its id 7002 is what a new count line sends as
    // @IDPRESENTACION, while a movement line takes 7001 from the window's Presentacion Tag.
    presentaciones->setCurrentCell(2, 1);
    auto *lotes = child<ui::Grid>(search, "vsLotes");
    lotes->addRow(QStringList{"", "88", "L-1"});
    // The lot grid's single row carries id 88, which the count statement sends as @IDLOTE.
    lotes->setCurrentCell(1, 2);
    return search;
}

// The physical count capture: its number and its counted lines by row id.
class frmPrueba_Conteo final : public ui::Form {
public:
    frmPrueba_Conteo()
    {
        // The object name is the same one the fixture's WindowStandIn is keyed on, so this form is
        // the count capture the window looks for.
        setObjectName(QStringLiteral("frmMov_InventariosData"));
        auto *layout = new QFormLayout(this);
        // The shown 44 is the @NUMERO that a new count line sends.
        ui::addNamedRow<QLabel>(layout, QStringLiteral("NUMERO:"), "Numero", QStringLiteral("44"));
        auto *lines = ui::named<ui::ListView>("lvData");
        layout->addRow(lines);
        lines->addColumn(QStringLiteral("ID"));
        lines->addItems({{"900"}, {"901"}});
        // Row 1 is id 901, the @IDTABLA that a changed count line sends. Row 0 (900) is never
        // sent.
        lines->setSelectedRow(1);
    }
};

// Each row is one scripted document line. The change tests act on the second line, whose leading
// 32 is the @IDTABLA of a changed movement line.
std::vector<QVariantList> twoLinesFrmmovArtdata()
{
    return {{31, "A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT", "L-2025-01", 1250.5, 0, 0, 7001, 88},
            {32, "B-200", "VINAGRE", "BOTELLA 750 ML", QVariant(), 3, 15, 2, 7002, 89}};
}

class MovArtDataTest : public MovTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, and then the lines are scripted before the document is shown,
        // so they are in place when it opens.
        MovTest::SetUp();
        scriptLines(twoLinesFrmmovArtdata());
        document = &showDocument();
    }

    // The new line as the item search hands it over: the item, presentation
    // and lot in captions and Tags, the customs declaration when there is one.
    frmMov_ArtData &openForNewLine(const QString &itemCode, const QString &idDua = {}, const QString &lineaDua = {})
    {
        auto &search = openSearchWithChoice();
        // Marks the coming window as a new line. openForChange leaves this flag alone.
        gHand.gNewRecord = true;
        // The document and the search are disabled as they are while the quantity window is up, so
        // the return tests can see that the chosen opener is enabled again.
        document->setEnabled(false);
        search.setEnabled(false);
        auto &w = ui::form<frmMov_ArtData>();
        // Each label gets a visible caption and a Tag. A movement line takes the item code from
        // the IdArticulo Tag ('A-100'), but a count line takes it from the caption
        // ('7401234567890').
        auto label = [&](const char *name, const QString &caption, const QString &tag) {
            QLabel *l = child<QLabel>(w, name);
            l->setText(caption);
            SetControlTag(l, tag);
        };
        label("IdArticulo", QStringLiteral("7401234567890"), itemCode);
        label("Descripcion", QStringLiteral("ACEITE DE OLIVA"), {});
        label("Presentacion", QStringLiteral("CAJA 12 X 1 LT"), QStringLiteral("7001"));
        label("Lote", QStringLiteral("L-2025-01"), QStringLiteral("88"));
        // With no declaration, the caption and Tag stay empty and the statement sends @IdDua = 0
        // and @LineaDua = 0. With 345 and 2, it sends those numbers.
        label("IdDua", idDua, idDua);
        label("LineaDua", lineaDua, {});
        w.showForm();
        return w;
    }

    // The change of the document's second line, through Enter on it.
    frmMov_ArtData &openForChange()
    {
        makeActive(*document);
        auto *lines = child<ui::ListView>(*document, "lvData");
        // Row 1 is the second scripted line, id 32, which a changed movement line sends as
        // @IDTABLA.
        lines->setSelectedRow(1);
        lines->setFocus();
        QTest::keyClick(lines, Qt::Key_Return);
        // Enter on the list opens the window itself, so the window is fetched from the registry
        // rather than created here.
        return *ui::FormRegistry::find<frmMov_ArtData>();
    }

    void enter(frmMov_ArtData &w, const QString &quantity)
    {
        auto *box = child<QLineEdit>(w, "Cantidad");
        box->setText(quantity);
        QTest::keyClick(box, Qt::Key_Return);
        // Lets the window's closing and the opener's reactivation, if Enter queued them, run
        // before the test checks.
        processEvents();
    }

    frmMov_Data *document = nullptr;
    // Keeps frmPrueba_Conteo registered under the count capture's name for the fixture's lifetime,
    // so context 2 finds it.
    WindowStandIn count = WindowStandIn::of<frmPrueba_Conteo>(QStringLiteral("frmMov_InventariosData"));
};

TEST_F(MovArtDataTest, NoQuantityStoresNothing)
{
    auto &w = openForNewLine(QStringLiteral("A-100"));
    EXPECT_EQ(w.caption(), QStringLiteral("Ingrese cantidad a operar"));
    const size_t before = server.statements().size();
    // Empty, zero, zero with decimals, a lone point and letters all count as no quantity. Nothing
    // is sent, and the window stays open for another try.
    for (const char *quantity : {"", "0", "0.00", ".", "abc"}) {
        SCOPED_TRACE(quantity);
        enter(w, QString::fromLatin1(quantity));
        EXPECT_EQ(server.statements().size(), before);
        EXPECT_NE(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
    }
    // None of these inputs raises a message box.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MovArtDataTest, TypingTakesDigitsAndOnePoint)
{
    auto &w = openForNewLine(QStringLiteral("A-100"));
    auto *box = child<QLineEdit>(w, "Cantidad");
    box->clear();
    // The box drops the comma, the letter, the second point and the minus sign. From 1,2a.5.0- it
    // keeps 1, 2, the first point, 5 and 0, which gives 12.50.
    type(box, QStringLiteral("1,2a.5.0-"));
    EXPECT_EQ(box->text(), QStringLiteral("12.50"));
}

struct StoreCase {
    const char *name;
    // The value put into gItemPickContext: 1 for document lines, 2 for the physical count and 3
    // for the count grid, as the cases name them.
    int context;
    bool newLine;
    QString itemCode;
    QString idDua;
    QString lineaDua;
    QString quantity;
    QString sent; // empty: nothing is stored
};

TEST_F(MovArtDataTest, EnterStoresTheLineByContext)
{
    // The quote in O'B-1 is doubled. The changed line's typed 1,250.5000 goes out as 1250.5
    // against row id 32. Context 3 stores nothing and leaves the window open.
    const StoreCase cases[] = {
        {"new line", 1, true, "A-100", "", "", "12.5",
         "Exec vekSetMovInv @OPCION='E' ,@IDMOVIMIENTO = 5,@NUMERO = 120,@IDARTICULO = 'A-100',"
         "@IDPRESENTACION = 7001,@IDLOTE = 88,@IDBODEGA = '01',@CANTIDAD = 12.5,@IdDua = 0,@LineaDua = 0"},
        {"new line with its customs declaration", 1, true, "A-100", "345", "2", "3",
         "Exec vekSetMovInv @OPCION='E' ,@IDMOVIMIENTO = 5,@NUMERO = 120,@IDARTICULO = 'A-100',"
         "@IDPRESENTACION = 7001,@IDLOTE = 88,@IDBODEGA = '01',@CANTIDAD = 3,@IdDua = 345,@LineaDua = 2"},
        {"quote in the item code", 1, true, "O'B-1", "", "", "1",
         "Exec vekSetMovInv @OPCION='E' ,@IDMOVIMIENTO = 5,@NUMERO = 120,@IDARTICULO = 'O''B-1',"
         "@IDPRESENTACION = 7001,@IDLOTE = 88,@IDBODEGA = '01',@CANTIDAD = 1,@IdDua = 0,@LineaDua = 0"},
        {"changed line", 1, false, "", "", "", "1,250.5000",
         "Exec vekSetMovInv @OPCION='F' ,@IDTABLA = 32,@CANTIDAD = 1250.5"},
        {"new count line", 2, true, "A-100", "", "", "12.5",
         "Exec vekSetInventarioFisico @OPCION='E', @NUMERO = 44, @IDARTICULO = '7401234567890', "
         "@IDPRESENTACION = 7002,@IDLOTE = 88, @CONTEO = 12.5,@IdUsuario = 'ana'"},
        {"changed count line", 2, false, "", "", "", "7",
         "Exec vekSetInventarioFisico @OPCION='V', @IDTABLA=901, @CONTEO=7"},
        {"count grid", 3, true, "A-100", "", "", "7", ""},
    };
    for (const StoreCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The EAN setting answers N, so a new line returns to frmMov_ArtCon. Both store procedures
        // answer with no rows, and the window then closes as accepted.
        server.onText(kEanSqlFrmmovArtdata).row({"Valor"}, {"N"});
        server.on(QStringLiteral("vekSetMovInv")).rows({});
        server.on(QStringLiteral("vekSetInventarioFisico")).rows({});
        if (c.context == 2)
            ui::form<frmPrueba_Conteo>().showForm();
        frmMov_ArtData &w = c.newLine ? openForNewLine(c.itemCode, c.idDua, c.lineaDua) : openForChange();
        gHand.gItemPickContext = qint16(c.context);
        const size_t before = server.statements().size();
        enter(w, c.quantity);
        // Only the first statement after Enter is compared. Any later statement is not checked.
        const QStringList sent = server.textsSince(before);
        if (c.sent.isEmpty()) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_NE(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
            // The unstored window is closed by hand so that the next case opens a fresh one.
            w.unload();
        } else {
            ASSERT_FALSE(sent.isEmpty());
            EXPECT_EQ(sent.first(), c.sent);
            EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
        }
        // Every window a case left open is unloaded and the document is re-enabled, so no case
        // sees another case's state.
        if (auto *counting = ui::FormRegistry::find<frmPrueba_Conteo>())
            counting->unload();
        if (auto *searching = ui::FormRegistry::find<frmMov_ArtCon>())
            searching->unload();
        document->setEnabled(true);
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

struct ReturnCase {
    bool newLine;
    // The answer to the EAN setting query, S or N.
    const char *ean;
    const char *how; // "Enter", "Esc", "close box"
    // The objectName of the window that must be enabled and last active afterwards.
    const char *target;
};

TEST_F(MovArtDataTest, EachWayOutGoesBackToTheOpener)
{
    std::vector<ReturnCase> cases;
    // Nine cases, one per way out for each opener: a new line with S goes back to
    // frmMov_ArticulosCon, a new line with N goes back to frmMov_ArtCon, and a changed line goes
    // back to the document.
    for (const char *how : {"Enter", "Esc", "close box"}) {
        cases.push_back({true, "S", how, "frmMov_ArticulosCon"});
        cases.push_back({true, "N", how, "frmMov_ArtCon"});
        cases.push_back({false, "S", how, "frmMov_Data"});
    }
    for (const ReturnCase &c : cases) {
        SCOPED_TRACE(c.how);
        SCOPED_TRACE(c.ean);
        SCOPED_TRACE(c.newLine ? "new" : "change");
        server.onText(kEanSqlFrmmovArtdata).row({"Valor"}, {c.ean});
        server.on(QStringLiteral("vekSetMovInv")).rows({});
        gHand.gItemPickContext = 1;
        frmMov_ArtData *w = nullptr;
        if (c.newLine) {
            // Both searches are open and waiting; the setting decides which one takes over.
            auto &articulos = frmMov_ArticulosCon::openFrom(*document, QStringLiteral("3"));
            w = &openForNewLine(QStringLiteral("A-100"));
            // Disabled after the window opens, as it is while a quantity is asked for.
            articulos.setEnabled(false);
        } else {
            w = &openForChange();
        }
        const size_t before = server.statements().size();
        const QString how = QString::fromLatin1(c.how);
        if (how == QLatin1String("Enter"))
            enter(*w, QStringLiteral("2"));
        else if (how == QLatin1String("Esc"))
            QTest::keyClick(child<QLineEdit>(*w, "Cantidad"), Qt::Key_Escape);
        else
            clickCloseBox(*w);
        processEvents();

        EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
        // The target is looked up by object name among the open windows.
        ui::Form *target = FindOpenWindow(QString::fromLatin1(c.target));
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->isEnabled());
        EXPECT_EQ(ui::lastActiveForm(), target);
        const QStringList sent = server.textsSince(before);
        // A changed line goes straight back to the document and does not send the EAN query.
        EXPECT_EQ(sent.contains(kEanSqlFrmmovArtdata), c.newLine) << "the setting is read again at each return to a search";
        // A store statement comes first only on Enter. Esc and the close box leave without
        // storing.
        EXPECT_EQ(sent.size() > 0 && sent.first().startsWith(QStringLiteral("Exec vekSetMovInv")),
                  how == QLatin1String("Enter"));

        // Leftover searches are unloaded so the next case starts with only the document open.
        for (const char *other : {"frmMov_ArticulosCon", "frmMov_ArtCon"})
            if (ui::Form *f = FindOpenWindow(QString::fromLatin1(other)))
                f->unload();
        processEvents();
        document->setEnabled(true);
    }
}

TEST_F(MovArtDataTest, ARefusedLineKeepsBothWindowsAndAFailedOneGoesBack)
{
    // The first OPCION F call answers with an Error row, and the next call fails on the server.
    // The two Enters below meet them in that order.
    server.on(QStringLiteral("vekSetMovInv"), {{"OPCION", "F"}})
        .row({"Error"}, {"LA CANTIDAD EXCEDE LA EXISTENCIA"})
        .fails(QStringLiteral("Deadlock victim"));
    auto &w = openForChange();
    enter(w, QStringLiteral("5"));
    // A refusal shows the server's text under ERROR, keeps the window open and leaves the document
    // disabled.
    const Box refused = dialogs.takeOne();
    EXPECT_EQ(refused.text, QStringLiteral("LA CANTIDAD EXCEDE LA EXISTENCIA"));
    EXPECT_EQ(refused.title, QStringLiteral("ERROR"));
    EXPECT_NE(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
    EXPECT_FALSE(document->isEnabled());

    enter(w, QStringLiteral("5"));
    // A failed call shows the failure text under a differently cased title, closes the window and
    // hands control back to the document.
    const Box failed = dialogs.takeOne();
    EXPECT_EQ(failed.text, QStringLiteral("Deadlock victim"));
    EXPECT_EQ(failed.title, QStringLiteral("Error"));
    EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
    EXPECT_TRUE(document->isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), document);
}

TEST_F(MovArtDataTest, ANewLineThroughTheOneStepSearchIsStoredAndTheSearchTakesOver)
{
    // EAN S makes the one-step frmMov_ArticulosCon the search that takes over after the line.
    server.onText(kEanSqlFrmmovArtdata).row({"Valor"}, {"S"});
    server.on(QStringLiteral("vekSetMovInv"), {{"OPCION", "E"}}).rows({});
    server.on(QStringLiteral("vekGetLotes")).rows({"IdLote", "Numero_Lote"}, {{88, "L-2025-01"}});
    auto &articulos = frmMov_ArticulosCon::openFrom(*document, QStringLiteral("3"));
    auto *items = articulos.itemGrid();
    items->bind(
        db::Recordset({"IdPresentacion", "Codigo", "EAN", "Descripcion", "Marca", "Precio", "Articulo", "Presentacion"},
                      {{7001, "A-100", "7401234567890", "ACEITE", "OLIVA", 10.5, "ACEITE DE OLIVA", "CAJA"}}));
    // Row 1, column 2 selects A-100's row. Its IdPresentacion 7001 is what the stored line
    // carries.
    items->setCurrentCell(1, 2);
    // Loads the lots through vekGetLotes, which is scripted with lot 88.
    articulos.loadLotes();
    articulos.lotGrid()->setCurrentCell(1, 2);
    // Accepting the lot opens the quantity window with the item, presentation and lot already set.
    // The window is found through the registry below.
    articulos.acceptLote();
    auto *w = ui::FormRegistry::find<frmMov_ArtData>();
    ASSERT_NE(w, nullptr);
    const size_t before = server.statements().size();
    enter(*w, QStringLiteral("4"));
    EXPECT_EQ(server.textsSince(before).value(0),
              QStringLiteral("Exec vekSetMovInv @OPCION='E' ,@IDMOVIMIENTO = 5,@NUMERO = 120,@IDARTICULO = 'A-100',"
                             "@IDPRESENTACION = 7001,@IDLOTE = 88,@IDBODEGA = '01',@CANTIDAD = 4,@IdDua = 0,"
                             "@LineaDua = 0"));
    // After storing, the one-step search is enabled again and made active, ready for the next
    // item.
    EXPECT_TRUE(articulos.isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), &articulos);
}

} // namespace
