// A movement document through FreeTDS: its header and lines read, a line
// stored through the quantity window, and the document posted with F12.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FreeTdsTest.h"
#include "movements/Register.h"
#include "movements/frmMov_ArtCon.h"
#include "movements/frmMov_ArtData.h"
#include "movements/frmMov_Data.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The rules served to the fake server in SetUp. A rule names a procedure with the parameters it
// must carry, or a regex over the batch text, and answers with columns and rows, a rowcount, or a
// list of results. The header's null NOTAS, the second line's null lot and the quoted item code
// O'B-1 exercise nulls and quote doubling. The posting rule's second result supplies the Error/MSG
// row whose MSG is the second box the test expects.
const QByteArray kRulesMovement = R"js({"rules": [
  {"name": "header", "proc": "vekGetMovInv", "params": {"OPCION": "E", "IDMOVIMIENTO": 5, "NUMERO": 120, "IDBODEGA": "01"},
   "columns": [{"name": "FECHA_DOCUMENTO", "type": "datetime"}, {"name": "NOMBRE", "type": "nvarchar(60)"},
               {"name": "USUARIO", "type": "varchar(20)"}, {"name": "ESTADO", "type": "varchar(1)"},
               {"name": "NOTAS", "type": "nvarchar(200)"}],
   "rows": [["2025-06-05 08:30:00", "BODEGA ÑUÑOA", "ana", "P", null]]},
  {"name": "lines", "proc": "vekGetMovInv", "params": {"OPCION": "P", "IDMOVIMIENTO": 5, "NUMERO": 120, "IDBODEGA": "01"},
   "columns": [{"name": "IDTABLA", "type": "int"}, {"name": "IDARTICULO", "type": "varchar(20)"},
               {"name": "DESCRIPCIONPROD", "type": "nvarchar(80)"}, {"name": "DESCRIPCIONPRE", "type": "nvarchar(60)"},
               {"name": "NUMERO_LOTE", "type": "varchar(20)"}, {"name": "CANTIDAD", "type": "decimal(18,4)"},
               {"name": "IdDua", "type": "int"}, {"name": "LineaDua", "type": "int"},
               {"name": "IdPresentacion", "type": "bigint"}, {"name": "IdLote", "type": "int"}],
   "rows": [[31, "A-100", "ACEITE DE OLIVA ÁRBOL", "CAJA 12 X 1 LT", "L-2025-01", "1250.5000", 0, 0, 7001, 88],
            [32, "O'B-1", "VINAGRE AÑEJO", "BOTELLA 750 ML", null, "3", 15, 2, 7002, 89]]},
  {"name": "EAN", "regex": "^Select Valor From Parametros Where Parametro='EAN'$",
   "columns": [{"name": "Valor", "type": "varchar(5)"}], "rows": [["N"]]},
  {"name": "new line", "proc": "vekSetMovInv", "params": {"OPCION": "E", "IDARTICULO": "O'B-1", "CANTIDAD": 12.5},
   "rowcount": 1},
  {"name": "permission", "proc": "vekPermisos", "params": {"USUARIO": "ana", "IDMENU": "X06", "Especial": "S"},
   "columns": [{"name": "ERROR", "type": "int"}], "rows": [[1]]},
  {"name": "cost check", "regex": "^Select Valor From Parametros Where Parametro='ValidaCosto'$",
   "columns": [{"name": "Valor", "type": "varchar(5)"}], "rows": [["0"]]},
  {"name": "items without cost", "proc": "vekGetMovInv", "params": {"Opcion": "01"},
   "columns": [{"name": "IdArticulo", "type": "varchar(20)"}, {"name": "Descripcion", "type": "nvarchar(80)"},
               {"name": "Presentacion", "type": "nvarchar(60)"}, {"name": "Proveedor", "type": "nvarchar(80)"}],
   "rows": []},
  {"name": "posting", "proc": "vekSetMovInvDet",
   "params": {"IDMOVIMIENTO": 5, "IDBODEGA": "01", "NUMERO": 120, "IdUsuario": "ana"},
   "results": [{"rowcount": 2},
               {"columns": [{"name": "Error", "type": "int"}, {"name": "MSG", "type": "nvarchar(100)"}],
                "rows": [[0, "MOVIMIENTO ACTUALIZADO: 2 LÍNEAS"]]}]}
]})js";

// Compared exactly at the first check, spacing and quoting included: here IDMOVIMIENTO goes quoted
// as '5', while kLinesSql sends it bare.
const QString kHeaderSql =
    QStringLiteral("Exec vekGetMovInv @OPCION = 'E', @IDMOVIMIENTO='5', @NUMERO=120, @IDBODEGA='01'");
// Expected right after kHeaderSql; the test checks the header is read before the lines.
const QString kLinesSql = QStringLiteral("Exec vekGetMovInv @OPCION='P', @IDMOVIMIENTO=5, @NUMERO=120,@IDBODEGA='01'");

// Each test starts with the rules served, a session signed in and the movement windows registered;
// the statements later carry the user 'ana' that the permission and posting rules expect.
class MovementTest : public FreeTdsTest {
protected:
    void SetUp() override
    {
        FreeTdsTest::SetUp();
        // The rules are in place before anything is signed in or any window sends a statement.
        serve(kRulesMovement);
        signInOnServer();
        RegisterMovementWindows();
    }

    // The document 5 / 01 / 120 as its list opens it.
    frmMov_Data &showDocument()
    {
        // Set before the form is created, the state in which the document's list opens a document.
        gHand.gNewRecord = true;
        auto &w = ui::form<frmMov_Data>();
        // Movement 5, warehouse 01, number 120: the keys the header and lines rules match, so a
        // different key finds no rule.
        w.setDocument(QStringLiteral("5"), QStringLiteral("ENTRADA POR COMPRA"), QStringLiteral("01"),
                      QStringLiteral("120"));
        w.showForm();
        // Lets the reads the form starts reach the fake server before the caller inspects the
        // statements.
        processEvents();
        return w;
    }

    // The quantity window of a new line, as the item search hands it over:
    // item, presentation and lot in captions and tags.
    static frmMov_ArtData &openForNewLine(frmMov_Data &document, const QString &itemCode)
    {
        // The search window is shown, then it and the document are disabled: the state in which
        // the quantity window is opened from a search.
        auto &search = ui::form<frmMov_ArtCon>();
        search.showForm();
        // Marks the line as new, so Enter in the quantity window stores it with OPCION 'E'.
        gHand.gNewRecord = true;
        document.setEnabled(false);
        search.setEnabled(false);
        auto &w = ui::form<frmMov_ArtData>();
        // Sets a label's caption and its tag. The stored statement takes its ids from the tags,
        // not the captions: IdArticulo shows 7401234567890 but sends 'O''B-1', and Presentacion
        // and Lote send 7002 and 89.
        auto label = [&](const char *name, const QString &caption, const QString &tag) {
            QLabel *l = child<QLabel>(w, name);
            l->setText(caption);
            SetControlTag(l, tag);
        };
        label("IdArticulo", QStringLiteral("7401234567890"), itemCode);
        label("Descripcion", QStringLiteral("VINAGRE AÑEJO"), {});
        label("Presentacion", QStringLiteral("BOTELLA 750 ML"), QStringLiteral("7002"));
        label("Lote", QStringLiteral("L-2025-02"), QStringLiteral("89"));
        // Empty DUA labels give @IdDua = 0 and @LineaDua = 0 in the stored statement.
        label("IdDua", {}, {});
        label("LineaDua", {}, {});
        w.showForm();
        return w;
    }
};

TEST_F(MovementTest, TheDocumentIsReadALineStoredAndTheDocumentPosted)
{
    auto &w = showDocument();
    // Opening the document sends exactly these two reads, in this order.
    EXPECT_EQ(fake.statements(), QStringList({kHeaderSql, kLinesSql}));
    // The datetime column shows as day, abbreviated month and year; the time is dropped.
    EXPECT_EQ(child<QLabel>(w, "Fecha_Documento")->text(), QStringLiteral("05-jun-2025"));
    EXPECT_EQ(child<QLabel>(w, "Nombre")->text(), QStringLiteral("BODEGA ÑUÑOA"));
    // A null NOTAS shows as an empty label.
    EXPECT_EQ(child<QLabel>(w, "Notas")->text(), QString());
    // ESTADO 'P' from the header row; after posting the same call gives 'O'.
    EXPECT_EQ(w.estado(), QStringLiteral("P"));
    auto *lines = child<ui::ListView>(w, "lvData");
    ASSERT_EQ(lines->count(), 2);
    // The list formats the decimal CANTIDAD with a thousands separator and four places:
    // "1250.5000" shows as "1,250.5000".
    const QStringList first = {"31", "A-100", "ACEITE DE OLIVA ÁRBOL", "CAJA 12 X 1 LT", "L-2025-01", "1,250.5000",
                               "0",  "0"};
    for (int n = 0; n < first.size(); ++n)
        EXPECT_EQ(lines->subItem(0, n), first[n]) << n;
    EXPECT_EQ(lines->subItem(1, 1), QStringLiteral("O'B-1"));
    EXPECT_EQ(lines->subItem(1, 4), QString()) << "a Null lot";
    // A quantity of "3" is padded to "3.0000".
    EXPECT_EQ(lines->subItem(1, 5), QStringLiteral("3.0000"));
    // The hidden grid holds the same two lines, with rows counted from 1. It keeps IdPresentacion,
    // a bigint, as 7002, and the quantity unformatted, 1250.5.
    auto *grid = child<ui::Grid>(w, "vsData");
    ASSERT_EQ(grid->dataRows(), 2);
    EXPECT_EQ(grid->text(2, 1), QStringLiteral("7002")) << "the bigint presentation";
    EXPECT_EQ(grid->text(1, 5), QStringLiteral("1250.5"));
    shot(w);

    // A new line: the quantity typed and Enter.
    qsizetype before = fake.statements().size();
    auto &quantity = openForNewLine(w, QStringLiteral("O'B-1"));
    auto *box = child<QLineEdit>(quantity, "Cantidad");
    box->setText(QStringLiteral("12.5"));
    // Enter in Cantidad stores the line; the item code's quote is doubled in the statement text
    // and 12.5 goes unquoted.
    QTest::keyClick(box, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(statementsSince(before).value(0),
              QStringLiteral("Exec vekSetMovInv @OPCION='E' ,@IDMOVIMIENTO = 5,@NUMERO = 120,@IDARTICULO = 'O''B-1',"
                             "@IDPRESENTACION = 7002,@IDLOTE = 89,@IDBODEGA = '01',@CANTIDAD = 12.5,@IdDua = 0,"
                             "@LineaDua = 0"));
    // The parameters as the fake server parsed them: the quote arrives single and the quantity as
    // 12.5, which the "new line" rule matches.
    const QJsonObject sent = lastParams(QStringLiteral("vekSetMovInv"));
    EXPECT_EQ(sent[QStringLiteral("IDARTICULO")].toString(), QStringLiteral("O'B-1"));
    EXPECT_EQ(sent[QStringLiteral("CANTIDAD")].toVariant().toString(), QStringLiteral("12.5"));
    // Once the line is stored, the quantity window is unloaded.
    EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
    // The search window may still be open; unloading it and enabling the document again give the
    // state the posting step starts from.
    if (auto *search = ui::FormRegistry::find<frmMov_ArtCon>())
        search->unload();
    w.setEnabled(true);
    processEvents();

    // Posting: permission, the cost setting, the items without cost, the posting itself.
    before = fake.statements().size();
    // Dialogs shown before this step are skipped when the posting's boxes are collected.
    const size_t boxes = dialogs.shown().size();
    // Answers are consumed in order: Yes to the confirmation, Ok to the server's message, No to
    // printing.
    dialogs.answer(ui::Answer::Yes).answer(ui::Answer::Ok).answer(ui::Answer::No);
    QTest::keyClick(child<QPushButton>(w, "cSalida"), Qt::Key_F12);
    processEvents();
    // Four statements in order. The permission check answers 1, ValidaCosto answers "0", the items
    // without cost come back empty, and then the posting runs.
    const QStringList posting = statementsSince(before);
    EXPECT_EQ(
        posting,
        QStringList({QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='X06', @Especial='S'"),
                     QStringLiteral("Select Valor From Parametros Where Parametro='ValidaCosto'"),
                     QStringLiteral("Exec vekGetMovInv @Opcion='01', @IdMovimiento=5, @Numero=120, @IdBodega='01'"),
                     QStringLiteral("Exec vekSetMovInvDet @IDMOVIMIENTO=5, @IDBODEGA='01', @NUMERO=120, "
                                    "@IdUsuario='ana'")}));
    QStringList shown;
    for (size_t i = boxes; i < dialogs.shown().size(); ++i)
        shown << dialogs.shown()[i].text;
    // The middle box is the MSG the posting procedure returned.
    EXPECT_EQ(shown, QStringList({QStringLiteral("DESEA ACTUALIZAR EL MOVIMIENTO, NO PODRA MODIFICAR DESPUES DE "
                                                 "ACTUALIZADO"),
                                  QStringLiteral("MOVIMIENTO ACTUALIZADO: 2 LÍNEAS"),
                                  QStringLiteral("Desea imprimir documentacion?")}));
    // After posting, the document's state reads 'O'.
    EXPECT_EQ(w.estado(), QStringLiteral("O"));
}

} // namespace
