// The transfer statements as the server receives them: every builder with
// plain values (the exact text) and with a quote in a text (doubled), and the
// four ways their answers are read.
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/FakeServer.h"
#include "transfers/TrasladosSql.h"

using namespace qinv;
using namespace qinv::traslados;

namespace {

// Checks the transfers statement builders against the exact text the server receives, and the
// readers that turn each answer into a result. Each Case pairs a name, a lambda that calls one
// builder, and the expected text. The first test runs every case, compares the text, then parses
// it with the fake server's parser, so a quote that breaks the literal list fails even when the
// text matches. Quoted cases put a single quote into each text argument and expect it doubled,
// while numbers are written bare. The remaining tests feed recordsets built by answer() to the
// readers, including Null values, missing columns and empty results.
struct Case {
    const char *name;
    std::function<QString()> build;
    const char *expected;
};

// Start and end of the listing ranges; the expected texts show the builders writing them quoted,
// as year-month-day.
const QDate jun1(2025, 6, 1);
const QDate jun5(2025, 6, 5);

// Only the two flags and the two texts vary between the add-line cases; everything else is fixed
// here. Per the expected texts, withItem false drops @IDARTICULO, and withDua false drops @IdDua
// and @LineaDua, whatever values idArticulo, idDua and lineaDua hold.
NewLine lineTrasladossql(bool withItem, bool withDua, const QString &item, const QString &bodega)
{
    NewLine l;
    l.numero = 12;
    l.withItem = withItem;
    l.idArticulo = item;
    l.idPresentacion = 345;
    l.idLote = 67;
    l.bodegaSalida = bodega;
    // A fractional quantity that must be written as 2.5, with no padding or fixed decimals.
    l.cantidad = 2.5;
    l.withDua = withDua;
    l.idDua = 8;
    l.lineaDua = 3;
    return l;
}

// Each case stands alone, so their order does not matter. Keyword case, parameter case and spacing
// differ between statements (Exec against EXEC, @OPCION against @Opcion, "= " against "="). The
// expected texts keep each one exactly, because the comparison is on the whole string. The
// stock-search cases show the search text wrapped in % on both sides, with any % or _ inside it
// passed through unchanged.
const Case cases[] = {
    {"list", [] { return listSql(QStringLiteral("  ***"), QStringLiteral("   01"), jun1, jun5, QStringLiteral("P")); },
     "Exec vekGetTraslados @OPCION='A', @SALEDE='  ***', @ENTRAEN='   01', @FECHA_DEL='2025-06-01' "
     ",@FECHA_AL='2025-06-05' ,@ESTADO='P'"},
    {"list quoted", [] { return listSql(QStringLiteral("  O'B"), QStringLiteral("   01"), jun1, jun5, "'"); },
     "Exec vekGetTraslados @OPCION='A', @SALEDE='  O''B', @ENTRAEN='   01', @FECHA_DEL='2025-06-01' "
     ",@FECHA_AL='2025-06-05' ,@ESTADO=''''"},
    {"header", [] { return headerSql(12); }, "Exec vekGetTraslados @OPCION = 'B', @NUMERO=12"},
    {"lines", [] { return linesSql(12); }, "Exec vekGetTraslados @OPCION='C', @NUMERO=12"},
    {"voucher data", [] { return voucherDataSql(12); }, "Exec vekGetTraslados @OPCION='D', @NUMERO=12"},
    {"dispatch check", [] { return dispatchCheckSql(12); }, "Exec vekGetTraslados @Opcion='01', @Numero=12"},
    {"editable check", [] { return editableCheckSql(12); }, "Exec vekGetTraslados @Opcion='03', @Numero=12"},
    {"create",
     [] {
         // Fields are taken in the order written as @USUARIO, @BODEGA_SALIDA, @BODEGA_ENTRADA,
         // @NOTAS, @Tipo, @Req1 and @Req2.
         return createSql({QStringLiteral("ana"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("URGENTE"),
                           QStringLiteral("O"), 0, 0});
     },
     "Exec vekSetTraslados @OPCION='A',@USUARIO='ana',@BODEGA_SALIDA='01',@BODEGA_ENTRADA='02',@NOTAS='URGENTE',"
     "@Tipo='O',@Req1=0,@Req2=0"},
    {"create quoted",
     [] {
         // The notes hold a quote inside a word and a quoted word after a comma, so every quote
         // must be doubled, not only the first. The ten-digit Req1 checks that a large number is
         // written whole.
         return createSql({QStringLiteral("o'neil"), QStringLiteral("0'1"), QStringLiteral("0'2"),
                           QStringLiteral("caja's, 'x'"), QStringLiteral("E"), 1234567890, 2025});
     },
     "Exec vekSetTraslados @OPCION='A',@USUARIO='o''neil',@BODEGA_SALIDA='0''1',@BODEGA_ENTRADA='0''2',"
     "@NOTAS='caja''s, ''x''',@Tipo='E',@Req1=1234567890,@Req2=2025"},
    {"add line", [] { return addLineSql(lineTrasladossql(true, true, QStringLiteral("A-1"), QStringLiteral("01"))); },
     "Exec vekSetTraslados @OPCION='B', @NUMERO = 12, @IDARTICULO = 'A-1', @IDPRESENTACION = 345, @IDLOTE = 67, "
     "@BODEGA_SALIDA = '01', @CANTIDAD = 2.5,@IdDua = 8,@LineaDua = 3"},
    {"add line quoted", [] { return addLineSql(lineTrasladossql(true, true, QStringLiteral("A'1"), QStringLiteral("0'1"))); },
     "Exec vekSetTraslados @OPCION='B', @NUMERO = 12, @IDARTICULO = 'A''1', @IDPRESENTACION = 345, @IDLOTE = 67, "
     "@BODEGA_SALIDA = '0''1', @CANTIDAD = 2.5,@IdDua = 8,@LineaDua = 3"},
    {"add line without item", [] { return addLineSql(lineTrasladossql(false, true, QStringLiteral("A-1"), QStringLiteral("01"))); },
     "Exec vekSetTraslados @OPCION='B', @NUMERO = 12, @IDPRESENTACION = 345, @IDLOTE = 67, "
     "@BODEGA_SALIDA = '01', @CANTIDAD = 2.5,@IdDua = 8,@LineaDua = 3"},
    {"add line without customs",
     [] { return addLineSql(lineTrasladossql(true, false, QStringLiteral("A-1"), QStringLiteral("01"))); },
     "Exec vekSetTraslados @OPCION='B', @NUMERO = 12, @IDARTICULO = 'A-1', @IDPRESENTACION = 345, @IDLOTE = 67, "
     "@BODEGA_SALIDA = '01', @CANTIDAD = 2.5"},
    {"delete line", [] { return deleteLineSql(901); }, "EXEC vekSetTraslados @OPCION = 'D', @IDTABLA=901"},
    {"dispatch", [] { return dispatchSql(12, QStringLiteral("ana")); },
     "EXEC vekSetTraslados @OPCION='E', @NUMERO=12,@USUARIO='ana'"},
    {"dispatch quoted", [] { return dispatchSql(12, QStringLiteral("o'neil")); },
     "EXEC vekSetTraslados @OPCION='E', @NUMERO=12,@USUARIO='o''neil'"},
    {"receive", [] { return receiveSql(12, QStringLiteral("ana")); },
     "EXEC vekSetTraslados @OPCION='F', @NUMERO=12,@USUARIO='ana'"},
    {"receive quoted", [] { return receiveSql(12, QStringLiteral("o'neil")); },
     "EXEC vekSetTraslados @OPCION='F', @NUMERO=12,@USUARIO='o''neil'"},
    {"annul", [] { return annulSql(12, QStringLiteral("ana")); },
     "Exec vekSetTraslados @OPCION = 'G', @NUMERO = 12,@USUARIO='ana'"},
    {"annul quoted", [] { return annulSql(12, QStringLiteral("o'neil")); },
     "Exec vekSetTraslados @OPCION = 'G', @NUMERO = 12,@USUARIO='o''neil'"},
    {"change lot", [] { return changeLotSql(901, 67, 0.125); },
     "Exec vekSetTraslados @OPCION='H', @IDTABLA = 901,@NLOTE = 67,@CANTIDAD=0.125"},
    {"release", [] { return releaseSql(12, QStringLiteral("ana")); },
     "Exec vekSetTraslados @Opcion='01', @Numero=12, @Usuario='ana'"},
    {"release quoted", [] { return releaseSql(12, QStringLiteral("o'neil")); },
     "Exec vekSetTraslados @Opcion='01', @Numero=12, @Usuario='o''neil'"},
    {"delivered", [] { return markDeliveredSql(12, QStringLiteral("ana")); },
     "Exec vekSetTraslados @Opcion='02', @Numero=12,@Usuario='ana'"},
    {"delivered quoted", [] { return markDeliveredSql(12, QStringLiteral("o'neil")); },
     "Exec vekSetTraslados @Opcion='02', @Numero=12,@Usuario='o''neil'"},
    {"received", [] { return markReceivedSql(12, QStringLiteral("ana")); },
     "Exec vekSetTraslados @Opcion='03', @Numero=12,@Usuario='ana'"},
    {"received quoted", [] { return markReceivedSql(12, QStringLiteral("o'neil")); },
     "Exec vekSetTraslados @Opcion='03', @Numero=12,@Usuario='o''neil'"},
    {"template line",
     [] {
         // The fields go out in order as @IdPresentacion, @IdLote, @IdDua, @LineaDua and
         // @Cantidad, and the number passed second is written last, as @Numero.
         return templateLineSql({345, 67, 0, 0, 1.5}, 12);
     },
     "Exec vekSetPlantillaInv @Opcion='02',@IdPresentacion=345,@IdLote=67,@IdDua=0,@LineaDua=0,@Cantidad=1.5,"
     "@Numero=12"},
    {"owner", [] { return ownerSql(12); }, "Select Usuario From Traslados_Enc Where Numero=12"},
    {"stock search N", [] { return stockSearchSql(StockSearch::N, QStringLiteral("ACEITE"), QStringLiteral("01")); },
     "Exec vekGetArticulosPrecios @Opcion='01', @Consulta='%ACEITE%'"},
    {"stock search P", [] { return stockSearchSql(StockSearch::P, QStringLiteral("A_B%C"), QStringLiteral("01")); },
     "Exec vekGetArticulosPrecios @Opcion='05', @Consulta='%A_B%C%'"},
    {"stock search E quoted",
     [] { return stockSearchSql(StockSearch::E, QStringLiteral("D'ANGELO"), QStringLiteral("0'1")); },
     "Exec vekGetArticulosPrecios @Opcion='11', @Consulta='%D''ANGELO%', @IdBodega='0''1'"},
    {"stock lots", [] { return stockLotsSql(345, QStringLiteral("01")); },
     "Exec vekGetArticulosPrecios @Opcion='07', @IdPresentacion=345,@IdBodega='01'"},
    {"stock lots quoted", [] { return stockLotsSql(345, QStringLiteral("0'1")); },
     "Exec vekGetArticulosPrecios @Opcion='07', @IdPresentacion=345,@IdBodega='0''1'"},
    {"second list at opening", [] { return list2OpeningSql(jun1, jun5); },
     "Exec vekGetTraslados2 @Opcion='01', @SaleDe='', @EntraEn='', @IdStatus=0, @FechaInicial='2025-06-01', "
     "@FechaFinal='2025-06-05'"},
    {"second list", [] { return list2Sql(QStringLiteral("01"), QStringLiteral("02"), jun1, jun5, 3); },
     "Exec vekGetTraslados2 @Opcion='01',@SaleDe='01',@EntraEn='02',@FechaInicial='2025-06-01',"
     "@FechaFinal='2025-06-05',@IdStatus=3"},
    {"second list quoted", [] { return list2Sql(QStringLiteral("0'1"), QStringLiteral("0'2"), jun1, jun5, 0); },
     "Exec vekGetTraslados2 @Opcion='01',@SaleDe='0''1',@EntraEn='0''2',@FechaInicial='2025-06-01',"
     "@FechaFinal='2025-06-05',@IdStatus=0"},
    {"second open check", [] { return openCheck2Sql(12); }, "Exec vekGetTraslados2 @Opcion = '02', @Numero=12"},
    {"second header", [] { return header2Sql(12); }, "Exec vekGetTraslados2 @Opcion='03', @Numero=12"},
    {"second lines", [] { return lines2Sql(QStringLiteral("ACEITE"), 12); },
     "Exec vekGetTraslados2 @Opcion='04', @Consulta='ACEITE', @Numero=12"},
    {"second lines quoted", [] { return lines2Sql(QStringLiteral("D'ANGELO"), 12); },
     "Exec vekGetTraslados2 @Opcion='04', @Consulta='D''ANGELO', @Numero=12"},
    {"second delete line", [] { return deleteLine2Sql(901); }, "Exec vekSetTraslados2 @Opcion='04', @IdTabla=901"},
    {"second release", [] { return release2Sql(12, QStringLiteral("ana")); },
     "Exec vekSetTraslados2 @Opcion='05', @Numero=12,@IdUsuario='ana'"},
    {"second release quoted", [] { return release2Sql(12, QStringLiteral("o'neil")); },
     "Exec vekSetTraslados2 @Opcion='05', @Numero=12,@IdUsuario='o''neil'"},
    {"second slip", [] { return slip2Sql(QStringLiteral("ana"), 12); },
     "Exec vekSetTraslados2 @Opcion='06', @IdUsuario='ana', @Numero=12"},
    {"second slip quoted", [] { return slip2Sql(QStringLiteral("o'neil"), 12); },
     "Exec vekSetTraslados2 @Opcion='06', @IdUsuario='o''neil', @Numero=12"},
    {"statuses", [] { return statusesSql(); }, "Select * From Traslados_Estados ORder by IdStatus"},
};

TEST(TrasladosSqlTest, EveryStatementIsJoinedAsTheServerReadsIt)
{
    for (const Case &c : cases) {
        // The loop body is the same for every case, so the trace adds the case name to any failure
        // raised in this iteration.
        SCOPED_TRACE(c.name);
        const QString sql = c.build();
        // The expected texts are narrow literals, converted here so both sides are QString.
        EXPECT_EQ(sql, QString::fromUtf8(c.expected));
        // Each reads back as a clean list of literals: no quote is left undoubled.
        EXPECT_TRUE(test::parseStatement(sql).has_value());
    }
}

// Parsing must undo the doubling, so each value comes back exactly as passed. This also checks
// that a comma inside a quoted value does not split the parameter list.
TEST(TrasladosSqlTest, QuotedTextsReachTheServerWhole)
{
    const auto st =
        test::parseStatement(createSql({QStringLiteral("o'neil"), QStringLiteral("01"), QStringLiteral("02"),
                                        QStringLiteral("caja's, 'x'"), QStringLiteral("O"), 0, 0}));
    ASSERT_TRUE(st.has_value());
    EXPECT_EQ(st->param(QStringLiteral("NOTAS")), QStringLiteral("caja's, 'x'"));
    EXPECT_EQ(st->param(QStringLiteral("USUARIO")), QStringLiteral("o'neil"));
    // Numeric parameters come back as their text, so the 0 passed for Req2 reads as "0".
    EXPECT_EQ(st->param(QStringLiteral("Req2")), QStringLiteral("0"));
}

// Lets each test state an answer as column names plus rows, with each row listing its values in
// column order.
db::Recordset answer(const QStringList &columns, const std::vector<QVariantList> &rows)
{
    return db::Recordset(columns, rows);
}

TEST(TrasladosSqlTest, EachAnswerIsReadByItsOwnConvention)
{
    // Text Error: empty (or Null) is agreement.
    EXPECT_EQ(readErrorText(answer({"Error"}, {{QString()}})), QString());
    // A Null value reads the same as an empty string.
    EXPECT_EQ(readErrorText(answer({"Error"}, {{QVariant()}})), QString());
    // The column is found as Error above and as ERROR here, so the reader does not depend on the
    // column name's case.
    EXPECT_EQ(readErrorText(answer({"ERROR"}, {{QStringLiteral("BLOQUEADO")}})), QStringLiteral("BLOQUEADO"));

    // Dispatch and receipt: ERROR 0 is the refusal, any other number is done.
    struct StateCase {
        QVariant error;
        bool done;
    };
    // Zero, a negative and two positive values are tried, so only zero may count as refused,
    // regardless of sign. The message is passed through whatever the number.
    for (const StateCase &c : {StateCase{0, false}, StateCase{1, true}, StateCase{-1, true}, StateCase{55, true}}) {
        SCOPED_TRACE(c.error.toString().toStdString());
        const StateChange s = readStateChange(answer({"ERROR", "ERRDESC"}, {{c.error, QStringLiteral("texto")}}));
        EXPECT_EQ(s.done, c.done);
        EXPECT_EQ(s.message, QStringLiteral("texto"));
    }

    // Adding a line: only a number above 0 is a refusal.
    struct LineCase {
        QVariant error;
        bool refused;
    };
    // Here the sign matters: -1 reads as accepted, unlike the state change above, where any
    // nonzero number means done.
    for (const LineCase &c : {LineCase{0, false}, LineCase{-1, false}, LineCase{1, true}, LineCase{7, true}}) {
        SCOPED_TRACE(c.error.toString().toStdString());
        const LineAdded l = readLineAdded(answer({"ERROR", "ERRDESC"}, {{c.error, QStringLiteral("SIN EXISTENCIA")}}));
        EXPECT_EQ(l.refused, c.refused);
        EXPECT_EQ(l.reason, QStringLiteral("SIN EXISTENCIA"));
    }

    // Creation: the new number, or 0 and the reason.
    const Creation made = readCreation(answer({"Numero"}, {{812}}));
    EXPECT_EQ(made.numero, 812);
    EXPECT_TRUE(made.error.isEmpty());
    // A refusal keeps both the zero number and the reason, so a caller can tell refusal by numero
    // being 0.
    const Creation refused = readCreation(answer({"Numero", "Error"}, {{0, QStringLiteral("BODEGA CERRADA")}}));
    EXPECT_EQ(refused.numero, 0);
    EXPECT_EQ(refused.error, QStringLiteral("BODEGA CERRADA"));

    // The annul answer is read from ERRDESC alone; no number column is needed.
    EXPECT_EQ(readAnnulMessage(answer({"ERRDESC"}, {{QStringLiteral("ANULADO")}})), QStringLiteral("ANULADO"));

    // A state answer without its number is an error of the answer, not a success.
    EXPECT_THROW(readStateChange(answer({"ERROR", "ERRDESC"}, {{QVariant(), QString()}})), db::DbError);
    // Both a Null ERROR and a missing ERROR column throw, whereas readErrorText above takes Null
    // as an empty text.
    EXPECT_THROW(readStateChange(answer({"ERRDESC"}, {{QString()}})), db::DbError);
}

TEST(TrasladosSqlTest, TheOwnerIsTheLastRowsUser)
{
    // No rows gives an empty user, not an error.
    EXPECT_EQ(readOwner(answer({"Usuario"}, {})), QString());
    EXPECT_EQ(readOwner(answer({"Usuario"}, {{QStringLiteral("ana")}})), QStringLiteral("ana"));
    // With several rows the second, not the first, is returned.
    EXPECT_EQ(readOwner(answer({"Usuario"}, {{QStringLiteral("ana")}, {QStringLiteral("luis")}})),
              QStringLiteral("luis"));
    // A Null user reads as an empty string, the same as no rows.
    EXPECT_EQ(readOwner(answer({"Usuario"}, {{QVariant()}})), QString());
}

} // namespace
