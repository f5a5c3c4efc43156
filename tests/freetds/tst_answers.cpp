// What the data layer reads through FreeTDS: every column type the program
// reads, Nulls of each, and answers made of several results.
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

#include "FreeTdsTest.h"
#include "platform/db/DbError.h"
#include "shell/Database.h"
#include "shell/Session.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// errorOf lets a test expect a failure without ending: it returns the DbError text when RunSql
// throws and an empty string when RunSql returns, while any other exception passes through.
class AnswerTest : public FreeTdsTest {
protected:
    // The server's error text of a statement, empty when it ran.
    static QString errorOf(const QString &sql)
    {
        try {
            RunSql(sql);
        } catch (const db::DbError &e) {
            return e.text();
        }
        return {};
    }
};

// One column of the typed answer: its name and SQL type, the JSON value the script sends, and the
// QVariant the program must read back.
struct TypeCase {
    const char *column;
    const char *type;
    QJsonValue sent;   // as the rule sends it
    QVariant expected; // as the program reads it
};

TEST_F(AnswerTest, EveryColumnTypeArrivesAsTheServerSentItAndNullsAsNull)
{
    // Integers of every width are expected as qint64, bit as qint64 0 or 1, decimal and money as
    // double, datetime as QDateTime with milliseconds, and date as QDate. The bigint is sent as
    // text because 9007199254740993 is 2^53+1, which a JSON double would round, and the int
    // minimum is written -2147483647 - 1 because the literal 2147483648 does not fit an int.
    const TypeCase cases[] = {
        {"Nombre", "nvarchar(60)", QStringLiteral("Ñandú Peña ‘€’ 漢字 😀"), QStringLiteral("Ñandú Peña ‘€’ 漢字 😀")},
        // Single-byte texts in the server's code page 1252, its own letters included.
        {"Codigo", "varchar(60)", QStringLiteral("Café Ñandú €ŠŒŽ™ ½ O'B"), QStringLiteral("Café Ñandú €ŠŒŽ™ ½ O'B")},
        {"Vacio", "nvarchar(10)", QStringLiteral(""), QStringLiteral("")},
        {"Entero", "int", -2147483647 - 1, QVariant(qint64(-2147483648LL))},
        {"Grande", "bigint", QStringLiteral("9007199254740993"), QVariant(qint64(9007199254740993LL))},
        {"Año", "smallint", 2025, QVariant(qint64(2025))},
        {"Cantidad", "decimal(18,4)", QStringLiteral("-1234.5678"), -1234.5678},
        {"Saldo", "decimal(18,4)", QStringLiteral("99999999999999.9999"),
         QStringLiteral("99999999999999.9999").toDouble()},
        {"Fraccion", "decimal(18,4)", QStringLiteral("0.0001"), 0.0001},
        {"Total", "money", QStringLiteral("1500.2525"), 1500.2525},
        {"Tope", "money", QStringLiteral("-922337203685477.5808"), QStringLiteral("-922337203685477.5808").toDouble()},
        {"Factor", "float", 1.0 / 3, 1.0 / 3},
        {"Peso", "float", -15.75, -15.75},
        {"Momento", "datetime", QStringLiteral("2024-02-29 13:45:10.123"),
         QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 123))},
        {"Cierre", "datetime", QStringLiteral("2025-12-31 23:59:59.997"),
         QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 997))},
        {"Dia", "date", QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {"Activo", "bit", true, QVariant(qint64(1))},
        {"Baja", "bit", false, QVariant(qint64(0))},
    };
    // Three parallel arrays, so the column definitions, the sent values and the row of Nulls line
    // up in the cases' order.
    QJsonArray columns;
    QJsonArray values;
    QJsonArray nulls;
    for (const TypeCase &c : cases) {
        columns.append(QJsonObject{{QStringLiteral("name"), QString::fromUtf8(c.column)},
                                   {QStringLiteral("type"), QString::fromUtf8(c.type)}});
        values.append(c.sent);
        nulls.append(QJsonValue::Null);
    }
    // One rule answers vekGetTipos with one column per case and two rows: the sent values, then
    // Nulls only.
    ASSERT_NO_FATAL_FAILURE(serve(script({QJsonObject{{QStringLiteral("proc"), QStringLiteral("vekGetTipos")},
                                                      {QStringLiteral("columns"), columns},
                                                      {QStringLiteral("rows"), QJsonArray{values, nulls}}}})));
    signInOnServer();

    db::Recordset rs = RunSql(QStringLiteral("EXEC vekGetTipos"));
    // The statement reaches the server once and exactly as it was written.
    EXPECT_EQ(fake.statements(), QStringList{QStringLiteral("EXEC vekGetTipos")});
    ASSERT_EQ(rs.recordCount(), 2);
    ASSERT_EQ(rs.columns().size(), qsizetype(std::size(cases)));
    for (const TypeCase &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.type);
        const QString name = QString::fromUtf8(c.column);
        // Looking the name up and indexing it back gives the same text, so names such as Año
        // arrive unchanged.
        EXPECT_EQ(rs.columns()[rs.requiredColumn(name)], name) << "the column's name as sent";
        const QVariant got = rs[name].value();
        // The type id is checked on its own, because QVariant equality can hold between different
        // numeric types.
        EXPECT_EQ(got.typeId(), c.expected.typeId()) << got.typeName();
        EXPECT_EQ(got, c.expected) << got.toString().toStdString();
    }
    // The second row, where every column was sent as Null.
    rs.moveNext();
    for (const TypeCase &c : cases) {
        const QString name = QString::fromUtf8(c.column);
        EXPECT_TRUE(rs[name].isNull()) << c.column << " " << c.type;
        EXPECT_TRUE(rs[name].value().isNull()) << c.column;
    }
}

TEST_F(AnswerTest, RowCountsAndMessagesBeforeTheRowsArePassedOverAndAnErrorAnywhereIsRaised)
{
    // vekConConteo sends an info message, a row count and then two result sets; vekFallaDespues
    // sends rows and then an error; vekFalla sends only an error; vekSinFilas sends only a row
    // count.
    ASSERT_NO_FATAL_FAILURE(serve(R"js({"rules": [
      {"proc": "vekConConteo", "info": "Procesando bodega Ñuñoa", "results": [
         {"rowcount": 3},
         {"columns": [{"name": "Bodega", "type": "nvarchar(20)"}], "rows": [["Central"], ["Ñuñoa"]]},
         {"columns": [{"name": "Total", "type": "money"}], "rows": [[1500.25]]}]},
      {"proc": "vekFallaDespues", "results": [
         {"columns": [{"name": "Bodega", "type": "nvarchar(20)"}], "rows": [["Central"]]},
         {"error": {"number": 50002, "message": "La bodega 'Ñuñoa' está cerrada"}}]},
      {"proc": "vekFalla", "error": {"number": 50001, "message": "El artículo 'X-1' no existe"}},
      {"proc": "vekSinFilas", "rowcount": 2}
    ]})js"));
    signInOnServer();

    const db::Recordset rs = RunSql(QStringLiteral("EXEC vekConConteo"));
    // Only the first result with columns is returned, so the money result that follows it is not
    // part of the recordset.
    EXPECT_EQ(rs.columns(), QStringList{QStringLiteral("Bodega")});
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.rows()[1][0], QVariant(QStringLiteral("Ñuñoa")));
    // An answer with only a row count gives a recordset with no columns, not an error.
    EXPECT_EQ(RunSql(QStringLiteral("EXEC vekSinFilas")).columns().size(), 0);

    // A failure after the answer is not lost with the rest of the batch.
    EXPECT_TRUE(
        errorOf(QStringLiteral("EXEC vekFallaDespues")).contains(QStringLiteral("La bodega 'Ñuñoa' está cerrada")));
    const QString error = errorOf(QStringLiteral("EXEC vekFalla"));
    EXPECT_TRUE(error.contains(QStringLiteral("El artículo 'X-1' no existe"))) << error.toStdString();
    // Each statement reached the server once, the failed ones included.
    EXPECT_EQ(fake.statements(),
              QStringList({QStringLiteral("EXEC vekConConteo"), QStringLiteral("EXEC vekSinFilas"),
                           QStringLiteral("EXEC vekFallaDespues"), QStringLiteral("EXEC vekFalla")}));
    // The session of a failed statement is not kept: the next operation logs in afresh and works.
    EXPECT_EQ(RunSql(QStringLiteral("EXEC vekConConteo")).recordCount(), 2);
}

} // namespace
