// The physical-count statements as the server receives them: every builder
// with plain values (the exact text) and with a quote in each text (doubled,
// and still one statement the server can read), and the answers that may or
// may not carry a refusal.
#include <gtest/gtest.h>

#include <functional>

#include "counts/InventarioFisicoSql.h"
#include "platform/db/Recordset.h"
#include "support/FakeServer.h"

using namespace qinv;
using namespace qinv::inventario;

namespace {

// One builder call and the exact text the server must receive; the call sits in a lambda so that
// it runs inside the loop, under its case's trace.
struct Case {
    const char *name;
    std::function<QString()> build;
    const char *expected;
};

// Fixed dates, so the expected texts can spell them out: jun1 appears as '2025-06-01' and jun5 as
// '2025-06-05'.
const QDate jun1(2025, 6, 1);
const QDate jun5(2025, 6, 5);

// A NewEntry whose numbers stay fixed, so the two add-entry cases differ only in the item and
// location texts; the expected texts show 12 as @NUMERO, 345 as @IDPRESENTACION, 67 as @IDLOTE,
// 2.5 as @CONTEO and ana as @IdUsuario.
NewEntry entry(const QString &item, const QString &ubicacion)
{
    return {12, item, 345, 67, 2.5, QStringLiteral("ana"), ubicacion};
}

// Each builder that takes text has a plain case, which pins its exact spacing and parameter
// spelling, and a quoted case, where each single quote is doubled, so O'1 is sent as 'O''1'.
// Spacing and letter case differ between builders (@OPCION = 'D' against @Opcion='01'), and each
// expected text keeps its builder's own form, so any change to a builder's text fails here.
const Case cases[] = {
    {"list", [] { return listSql(QStringLiteral("01"), QStringLiteral("09"), jun1, jun5, QStringLiteral("P")); },
     "Exec vekGetInventarioFisico @OPCION='B', @BODEGAINICIAL='01', @BODEGAFINAL='09', "
     "@FECHAINICIAL='2025-06-01' ,@FECHAFINAL='2025-06-05' ,@ESTADO='P'"},
    {"list quoted", [] { return listSql(QStringLiteral("O'1"), QString(), jun1, jun5, QStringLiteral("X")); },
     "Exec vekGetInventarioFisico @OPCION='B', @BODEGAINICIAL='O''1', @BODEGAFINAL='', "
     "@FECHAINICIAL='2025-06-01' ,@FECHAFINAL='2025-06-05' ,@ESTADO='X'"},
    {"header", [] { return headerSql(12); }, "Exec vekGetInventarioFisico @OPCION = 'D', @NUMERO=12"},
    {"entries", [] { return entriesSql(QStringLiteral("CAJA"), 12); },
     "Exec vekGetInventarioFisico @OPCION='C', @CONSULTA='CAJA', @NUMERO=12"},
    {"entries quoted", [] { return entriesSql(QStringLiteral("CAJA 'A'"), 12); },
     "Exec vekGetInventarioFisico @OPCION='C', @CONSULTA='CAJA ''A''', @NUMERO=12"},
    {"grid lines", [] { return gridLinesSql(12); }, "Exec vekGetInventarioFisico @Opcion='01', @Numero=12"},
    {"grid line", [] { return gridLineSql(88); }, "Exec vekGetInventarioFisico @Opcion='02', @IdTabla=88"},
    {"grid line total", [] { return gridLineTotalSql(88); }, "Exec vekGetInventarioFisico @Opcion='03', @IdTabla=88"},
    {"grid line locations", [] { return gridLineLocationsSql(88); },
     "Exec vekGetInventarioFisico @Opcion='04', @IdTabla = 88"},
    {"exit movement", [] { return exitMovementSql(12); }, "Exec vekGetInventarioFisico @Opcion='06', @Numero=12"},
    {"entry movement", [] { return entryMovementSql(12); }, "Exec vekGetInventarioFisico @Opcion='07', @Numero=12"},
    {"transfer entry", [] { return transferEntrySql(12); }, "Exec vekGetInventarioFisico @Opcion='13', @Numero=12"},
    {"tokens", [] { return tokensSql(12); }, "Exec vekGetInventarioFisico @Opcion='09', @Numero=12"},
    {"token candidates", [] { return tokenCandidatesSql(12); }, "Exec vekGetInventarioFisico @Opcion='10', @Numero=12"},
    {"web users", [] { return webUsersSql(12); }, "Exec vekGetInventarioFisico @Opcion='15', @Numero=12"},
    {"web candidates", [] { return webCandidatesSql(12); }, "Exec vekGetInventarioFisico @Opcion='16', @Numero=12"},
    {"precheck", [] { return precheckSql(QStringLiteral("01")); },
     "Exec vekSetInventarioFisico @OPCION = '04',@IDBODEGA = '01'"},
    {"precheck quoted", [] { return precheckSql(QStringLiteral("0'1")); },
     "Exec vekSetInventarioFisico @OPCION = '04',@IDBODEGA = '0''1'"},
    {"delete reservations", [] { return deleteReservationsSql(QStringLiteral("0'1"), QStringLiteral("o'neil")); },
     "Exec vekSetInventarioFisico @Opcion='05', @IdBodega='0''1', @IdUsuario='o''neil'"},
    {"create",
     [] {
         // Brace-initialized in field order; the expected text gives warehouse, date, description,
         // user, @TIPO and @ARTICULOS in that order, and the builder adds the fixed article range
         // '00000000' to '99999999', which is not part of the request.
         return createSql({QStringLiteral("01"), jun5, QStringLiteral("CONTEO ANUAL"), QStringLiteral("ana"),
                           QStringLiteral("0"), QStringLiteral("1")});
     },
     "Exec vekSetInventarioFisico @OPCION = 'N',@IDBODEGA = '01',@FECHA = '2025-06-05',"
     "@DESCRIPCION = 'CONTEO ANUAL',@IDUSUARIO = 'ana',@TIPO = '0',@ARTICULOS = '1',"
     "@ARTINICIAL = '00000000',@ARTFINAL = '99999999'"},
    {"create quoted",
     [] {
         // Three quoted texts in one request, each doubled on its own: BODEGA 'B' becomes 'BODEGA
         // ''B''', and the builder adds the outer quotes.
         return createSql({QStringLiteral("0'1"), jun5, QStringLiteral("BODEGA 'B'"), QStringLiteral("o'neil"),
                           QStringLiteral("0"), QStringLiteral("1")});
     },
     "Exec vekSetInventarioFisico @OPCION = 'N',@IDBODEGA = '0''1',@FECHA = '2025-06-05',"
     "@DESCRIPCION = 'BODEGA ''B''',@IDUSUARIO = 'o''neil',@TIPO = '0',@ARTICULOS = '1',"
     "@ARTINICIAL = '00000000',@ARTFINAL = '99999999'"},
    {"annul", [] { return annulSql(12, QStringLiteral("ana")); },
     "Exec vekSetInventarioFisico @Opcion='03', @Numero=12, @IdUsuario = 'ana'"},
    {"add entry", [] { return addEntrySql(entry(QStringLiteral("A-1"), QStringLiteral("R1"))); },
     "Exec vekSetInventarioFisico @OPCION='E', @NUMERO = 12, @IDARTICULO = 'A-1', @IDPRESENTACION = 345, "
     "@IDLOTE = 67, @CONTEO = 2.5,@IdUsuario = 'ana' ,@Ubicacion = 'R1'"},
    {"add entry quoted", [] { return addEntrySql(entry(QStringLiteral("A'1"), QStringLiteral("R'1"))); },
     "Exec vekSetInventarioFisico @OPCION='E', @NUMERO = 12, @IDARTICULO = 'A''1', @IDPRESENTACION = 345, "
     "@IDLOTE = 67, @CONTEO = 2.5,@IdUsuario = 'ana' ,@Ubicacion = 'R''1'"},
    {"change entry", [] { return changeEntrySql(88, 3, QStringLiteral("R'1"), QStringLiteral("ana")); },
     "Exec vekSetInventarioFisico @OPCION='V', @IDTABLA=88, @CONTEO=3, @Ubicacion='R''1', @IdUsuario='ana'"},
    {"delete entry", [] { return deleteEntrySql(88); }, "Exec vekSetInventarioFisico @OPCION = 'F', @IDTABLA = 88"},
    {"load row",
     [] {
         // The count 4.25 and the load 3 go out as bare numbers after the quoted EAN, location and
         // user; only the location holds a quote here.
         return loadRowSql(
             {12, QStringLiteral("7401234567890"), QStringLiteral("R'1"), QStringLiteral("ana"), 4.25, 3});
     },
     "Exec vekSetInventarioFisico @Opcion='11',@Numero=12,@EAN='7401234567890',@Ubicacion='R''1',"
     "@IdUsuario='ana',@Conteo=4.25,@Carga=3"},
    {"next load", [] { return nextLoadSql(); },
     "SELECT ISNULL(MAX(ISNULL(CARGA,0)),0) + 1 AS CARGA FROM INVENTARIO_FISICO_CON"},
    {"delete load", [] { return deleteLoadSql(3); }, "Delete Inventario_Fisico_Con Where IsNull(Carga,0) = 3"},
    {"correct location", [] { return correctLocationSql(88, QStringLiteral("o'neil"), 1.5); },
     "Exec vekSetInventarioFisico @Opcion='01', @Idtabla=88,@Idusuario='o''neil', @Conteo=1.5"},
    {"remove location", [] { return removeLocationSql(88); }, "Exec vekSetInventarioFisico @Opcion='02', @IdTabla=88"},
    {"grant token", [] { return grantTokenPrefixSql(12); }, "Exec vekSetInventarioFisico @Opcion='09', @Numero=12"},
    {"remove token", [] { return removeTokenSql(1234, 12); },
     "Exec vekSetInventarioFisico @Opcion='10', @Token=1234, @Numero=12"},
    {"grant web", [] { return grantWebPrefixSql(12); }, "Exec vekSetInventarioFisico @Opcion='14', @Numero=12"},
    {"revoke web", [] { return revokeWebPrefixSql(12); }, "Exec vekSetInventarioFisico @Opcion='15', @Numero=12"},
    {"generate", [] { return generateSql(QStringLiteral("ana"), 12, 1, QString()); },
     "EXEC vekSetInventarioFisico @OPCION = 'U', @IDUSUARIO='ana', @NUMERO=12,@TipoAjuste=1,@IdBodegaTra=''"},
    {"generate quoted", [] { return generateSql(QStringLiteral("o'neil"), 12, 2, QStringLiteral("0'2")); },
     "EXEC vekSetInventarioFisico @OPCION = 'U', @IDUSUARIO='o''neil', @NUMERO=12,@TipoAjuste=2,@IdBodegaTra='0''2'"},
    {"before exit posting", [] { return beforeExitPostingSql(12); },
     "Exec vekSEtInventarioFisico @Opcion='07', @Numero=12"},
    {"after exit posting", [] { return afterExitPostingSql(12); },
     "Exec vekSEtInventarioFisico @Opcion='08', @Numero=12"},
    {"close", [] { return closeSql(QStringLiteral("ana"), 12); },
     "Exec vekSetInventarioFisico @Opcion='06', @IdUsuario='ana', @Numero=12"},
    {"warehouse", [] { return warehouseSql(QStringLiteral("0'1")); },
     "Exec vekGetBodegas @OPCION='C', @IDBODEGA='0''1'"},
    {"warehouse locations", [] { return warehouseLocationsSql(QStringLiteral("0'1")); },
     "Exec vekGetBodegas @Opcion = 'S', @IdBodega = '0''1'"},
    {"count locations", [] { return countLocationsSql(12); }, "Exec vekGetBodegas @Opcion = '07', @Numero = 12"},
    {"transfer warehouses", [] { return transferWarehousesSql(QStringLiteral("o'neil")); },
     "Exec vekGetBodegas @Opcion='24', @IdUsuario='o''neil'"},
};

// Each case must match its text exactly and must also parse as a single statement, so a doubled
// quote has to leave every literal balanced.
TEST(InventarioFisicoSql, EveryStatementAsTheServerReadsIt)
{
    for (const Case &c : cases) {
        // All cases share one test, so the trace names the case whose check failed.
        SCOPED_TRACE(c.name);
        const QString sql = c.build();
        // The expected texts are UTF-8 char literals and are turned into QString to be compared.
        EXPECT_EQ(sql, QString::fromUtf8(c.expected));
        // A quote in a value never ends its literal early.
        EXPECT_TRUE(test::parseStatement(sql).has_value());
    }
}

// readRefusal is expected to give empty text for any answer without a non-empty refusal text, and
// to return the text from an Error or ERRDESC column unchanged.
TEST(InventarioFisicoSql, AWriteWithoutAnAnswerRowHasNothingToRefuse)
{
    // A hand-built recordset and the refusal that readRefusal must find in it; an empty refusal
    // means nothing was refused.
    struct Answer {
        const char *name;
        db::Recordset rs;
        const char *refusal;
    };
    // Both answer shapes are covered: a lone Error column and the ERRNUM/ERRDESC pair. An empty
    // answer, a missing row, an empty text and a Null text all read as no refusal, and ERRNUM 0
    // with an empty ERRDESC does too.
    const Answer answers[] = {
        {"no columns", db::Recordset(), ""},
        {"no row", db::Recordset({"Error"}, {}), ""},
        {"empty Error", db::Recordset({"Error"}, {{QString()}}), ""},
        {"null Error", db::Recordset({"Error"}, {{QVariant()}}), ""},
        {"Error text", db::Recordset({"Error"}, {{QStringLiteral("CONTEO CERRADO")}}), "CONTEO CERRADO"},
        {"ERRDESC text", db::Recordset({"ERRNUM", "ERRDESC"}, {{1, QStringLiteral("NO EXISTE")}}), "NO EXISTE"},
        {"ERRDESC empty", db::Recordset({"ERRNUM", "ERRDESC"}, {{0, QString()}}), ""},
    };
    for (const Answer &a : answers) {
        // The name labels whichever answer fails, since all of them run in one test.
        SCOPED_TRACE(a.name);
        EXPECT_EQ(readRefusal(a.rs), QString::fromUtf8(a.refusal));
    }
}

} // namespace
