/*
 * Tests how SQL statement text is built and read back. sqlText doubles single quotes and drops NUL
 * characters, and sqlNum writes numbers with fifteen significant digits and no exponent. Exec and
 * renderProcedureCall join named parameters using the caller's keyword and separator. The fake
 * server's parseStatement reads these statements as a server would, so the tests can check that
 * hostile text arrives as exactly one parameter value. Recordset tests cover column lookup by name
 * in any case, fallbacks for nulls, and the errors thrown on unknown columns or past the last row.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QDateTime>

#include "platform/db/Backend.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "support/FakeServer.h"

using namespace qinv;
using namespace qinv::db;
using qinv::test::parseStatement;

namespace {

// A text as typed and the literal sqlText must give for it; the quoting test and the server round
// trip share these cases.
struct QuoteCase {
    const char *typed;
    const char *literal;
};

// Every quote inside is doubled and the whole is wrapped in one pair, so "''" (two quotes) becomes
// six: two doubled quotes plus the outer pair. Accented letters pass through unchanged.
constexpr QuoteCase quoteCases[] = {
    {"ABARROTES", "'ABARROTES'"},
    {"", "''"},
    {"O'BRIEN", "'O''BRIEN'"},
    {"x'; DROP TABLE Usuarios--", "'x''; DROP TABLE Usuarios--'"},
    {"''", "''''''"},
    {"FINAL'", "'FINAL'''"},
    {"PEÑA ÁLVAREZ", "'PEÑA ÁLVAREZ'"},
};

TEST(SqlTextTest, QuotesAreDoubledAndTextWithoutQuotesIsUnchanged)
{
    for (const auto &c : quoteCases)
        EXPECT_EQ(sqlText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.literal)) << c.typed;
}

TEST(SqlTextTest, NoNulEverReachesTheStatement)
{
    const QString nul(QChar(0));
    // QStrings are needed here because a NUL cannot sit inside the narrow literals above. The
    // first case traces the order: the NUL in "7\0' OR..." is removed and then the quote is
    // doubled, giving '7'' OR 1=1 --'.
    const struct {
        QString typed;
        QString literal;
    } cases[] = {
        {QStringLiteral("7") + nul + QStringLiteral("' OR 1=1 --"), QStringLiteral("'7'' OR 1=1 --'")},
        {nul, QStringLiteral("''")},
        {nul + QStringLiteral("A") + nul + nul + QStringLiteral("B") + nul, QStringLiteral("'AB'")},
        // Other control characters are the user's text and stay.
        {QStringLiteral("a\tb\r\nc") + QChar(1), QStringLiteral("'a\tb\r\nc") + QChar(1) + u'\''},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sqlText(c.typed), c.literal);
        // The builder path must drop NULs as well, so no NUL survives into the finished statement
        // built by Exec::text.
        EXPECT_FALSE(Exec(QStringLiteral("Exec p")).text(QStringLiteral("A"), c.typed).str().contains(nul));
    }
}

// Each quote case sits between two other parameters. The statement must parse into exactly three
// parameters, with the typed text returned intact and Modulo unchanged, so a quote can neither end
// the value early nor swallow the next parameter.
TEST(SqlTextTest, HostileTextReachesTheServerAsOneValue)
{
    for (const auto &c : quoteCases) {
        const QString typed = QString::fromUtf8(c.typed);
        const QString sql = Exec(QStringLiteral("Exec vekGetUsuarios"), QStringLiteral(", "))
                                .text(QStringLiteral("Opcion"), QStringLiteral("03"))
                                .text(QStringLiteral("IdUsuario"), typed)
                                .text(QStringLiteral("Modulo"), QStringLiteral("QZ"));
        const auto st = parseStatement(sql);
        ASSERT_TRUE(st) << sql.toStdString();
        ASSERT_EQ(st->params.size(), 3U) << sql.toStdString();
        EXPECT_EQ(st->param(QStringLiteral("IdUsuario")), typed);
        EXPECT_EQ(st->param(QStringLiteral("Modulo")), QStringLiteral("QZ"));
    }
}

struct NumberCase {
    double value;
    const char *literal;
};

// Values are rounded to fifteen significant digits and trailing zeros are dropped. 0.1+0.2 gives
// 0.3, not its seventeen-digit form. 999999999999999.9 rounds up to sixteen digits, and -1e15-7
// (-1000000000000007) rounds to -1000000000000010. NaN and infinity give 0, and -0.0 loses its
// sign.
const NumberCase numberCases[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {12.5, "12.5"},
    {3.0, "3"},
    {-0.5, "-0.5"},
    {0.1, "0.1"},
    {0.1 + 0.2, "0.3"},
    {-0.00001, "-0.00001"},
    {0.000001234, "0.000001234"},
    {1e-10, "0.0000000001"},
    {1234567.891, "1234567.891"},
    {500.0 / 51.0, "9.80392156862745"},
    {1.0 / 3.0, "0.333333333333333"},
    {-2.0 / 3.0, "-0.666666666666667"},
    {123456.789012345678, "123456.789012346"},
    {0.000123456789012345678, "0.000123456789012346"},
    {123456789012345.0, "123456789012345"},
    {999999999999999.0, "999999999999999"},
    {999999999999999.4, "999999999999999"},
    {999999999999999.9, "1000000000000000"},
    {1e15, "1000000000000000"},
    {1e15 + 1, "1000000000000000"},
    {-1e15 - 7, "-1000000000000010"},
    {1e20, "100000000000000000000"},
    {std::numeric_limits<double>::quiet_NaN(), "0"},
    {std::numeric_limits<double>::infinity(), "0"},
};

TEST(SqlTextTest, NumbersAreWrittenWithFifteenSignificantDigitsAndNoExponent)
{
    EXPECT_EQ(sqlNum(0), QStringLiteral("0"));
    EXPECT_EQ(sqlNum(-15), QStringLiteral("-15"));
    // The integer overload keeps all nineteen digits rather than rounding to fifteen.
    EXPECT_EQ(sqlNum(qint64(1234567890123456789)), QStringLiteral("1234567890123456789"));
    for (const auto &c : numberCases)
        EXPECT_EQ(sqlNum(c.value), QLatin1String(c.literal)) << c.literal;
}

// The keyword keeps the caller's case. The default separator is ", ", while an explicit "," is
// used verbatim. A null parameter is written as NULL.
TEST(SqlTextTest, ExecKeepsTheCallersSpellingAndSeparator)
{
    EXPECT_EQ(Exec(QStringLiteral("EXEC vekGetMenu"))
                  .text(QStringLiteral("OPCION"), QStringLiteral("A"))
                  .num(QStringLiteral("ID"), 5)
                  .null(QStringLiteral("X"))
                  .str(),
              QStringLiteral("EXEC vekGetMenu @OPCION='A', @ID=5, @X=NULL"));
    EXPECT_EQ(Exec(QStringLiteral("exec vekGetDBLock"), QStringLiteral(","))
                  .num(QStringLiteral("Opcion"), 1)
                  .num(QStringLiteral("IdLock"), 2.25)
                  .str(),
              QStringLiteral("exec vekGetDBLock @Opcion=1,@IdLock=2.25"));
    // Both plain values are quoted, and the apostrophe in D'ANGELO is doubled.
    EXPECT_EQ(renderProcedureCall(QStringLiteral("vekGetArticulos"),
                                  {{QStringLiteral("Opcion"), 2, QStringLiteral("45")},
                                   {QStringLiteral("Consulta"), 100, QStringLiteral("D'ANGELO")}}),
              QStringLiteral("EXEC vekGetArticulos @Opcion='45', @Consulta='D''ANGELO'"));
    // Whole numbers go bare and bytes as a binary literal, which the fake reads back.
    const QString typed = renderProcedureCall(
        QStringLiteral("vekX"), {{QStringLiteral("Opcion"), 2, QStringLiteral("04")},
                                 ProcParam::int64(QStringLiteral("IdPresentacionO"), Q_INT64_C(-9000000000)),
                                 ProcParam::binary(QStringLiteral("Foto"), QByteArray("\x00\xff'", 3))});
    // Bytes are written as 0x followed by uppercase hex, so the apostrophe (27) inside needs no
    // doubling.
    EXPECT_EQ(typed, QStringLiteral("EXEC vekX @Opcion='04', @IdPresentacionO=-9000000000, @Foto=0x00FF27"));
    const auto st = parseStatement(typed);
    ASSERT_TRUE(st);
    // The parser tells a bare number from a quoted value and marks the binary literal, returning
    // its bytes unchanged.
    EXPECT_FALSE(st->find(QStringLiteral("IdPresentacionO"))->quoted);
    EXPECT_TRUE(st->find(QStringLiteral("Foto"))->binary);
    EXPECT_EQ(st->find(QStringLiteral("Foto"))->bytes, QByteArray("\x00\xff'", 3));
}

// readable says whether parseStatement returns a statement at all; procedure and params are
// checked only when it does.
struct ParseCase {
    const char *text;
    bool readable;
    const char *procedure;
    int params;
};

// An unbalanced quote, an unterminated string or an unquoted word gives no statement. A SELECT is
// readable but has no procedure, and positional values still count as parameters.
constexpr ParseCase parseCases[] = {
    {"EXEC vekGetBodegas @OPCION = 'P', @IDUSUARIO='ana', @TipoPermiso='A'", true, "vekGetBodegas", 3},
    {"exec vekX @A=1,@B=-2.5,@C=NULL,@D=N'Ñ'", true, "vekX", 4},
    {"Exec vekGetArticulos '45', 'ABC'", true, "vekGetArticulos", 2},
    {"EXEC vekSinParametros", true, "vekSinParametros", 0},
    {"SELECT * FROM SYSDATA", true, "", 0},
    {"EXEC vekX @A='O'BRIEN'", false, "", 0},
    {"EXEC vekX @A='x'; DROP TABLE Usuarios--'", false, "", 0},
    {"EXEC vekX @A='abierto", false, "", 0},
    {"EXEC vekX @A=ABC", false, "", 0},
};

TEST(FakeServerParseTest, StatementsAreReadAsTheServerReadsThem)
{
    for (const auto &c : parseCases) {
        const auto st = parseStatement(QString::fromUtf8(c.text));
        ASSERT_EQ(bool(st), c.readable) << c.text;
        if (!st)
            continue;
        EXPECT_EQ(st->procedure, QString::fromUtf8(c.procedure)) << c.text;
        EXPECT_EQ(int(st->params.size()), c.params) << c.text;
    }
    const auto st = parseStatement(QStringLiteral("exec vekX @A=1,@B=-2.5,@C=NULL,@D=N'Ñ'"));
    EXPECT_EQ(st->paramNames(), (QStringList{"A", "B", "C", "D"}));
    // Parameter lookup ignores case, so "b" finds @B, and the N prefix of a Unicode literal is not
    // part of the value.
    EXPECT_EQ(st->param(QStringLiteral("b")), QStringLiteral("-2.5"));
    EXPECT_TRUE(st->find(QStringLiteral("C"))->isNull);
    EXPECT_EQ(st->param(QStringLiteral("D")), QStringLiteral("Ñ"));
    EXPECT_FALSE(st->find(QStringLiteral("A"))->quoted);
}

// The recordset starts on its first row. On a null, toText throws while textOr and doubleOr return
// the fallback. An unknown column throws, and once moveNext passes the last row any lookup throws.
TEST(RecordsetTest, ColumnsByNameInAnyCaseAndNullsByRule)
{
    Recordset rs(
        {QStringLiteral("IdBodega"), QStringLiteral("Nombre"), QStringLiteral("Saldo"), QStringLiteral("Fecha")},
        {{QStringLiteral("01"), QStringLiteral("CENTRAL"), 12.5, QDateTime(QDate(2026, 1, 2), QTime(3, 4))},
         {QStringLiteral("02"), QVariant(), QVariant(), QVariant()}});
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs[QStringLiteral("IDBODEGA")].toText(), QStringLiteral("01"));
    EXPECT_EQ(rs[QStringLiteral("saldo")].toText(), QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(rs[QStringLiteral("SALDO")].toDouble(), 12.5);
    EXPECT_EQ(rs[QStringLiteral("fecha")].toDateTime().date(), QDate(2026, 1, 2));
    rs.moveNext();
    EXPECT_TRUE(rs[QStringLiteral("Nombre")].isNull());
    EXPECT_EQ(rs[QStringLiteral("Nombre")].textOr(QStringLiteral("N/A")), QStringLiteral("N/A"));
    EXPECT_EQ(rs[QStringLiteral("Saldo")].doubleOr(0), 0.0);
    EXPECT_THROW(rs[QStringLiteral("Nombre")].toText(), DbError);
    EXPECT_THROW(rs[QStringLiteral("NoExiste")], DbError);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs[QStringLiteral("IdBodega")], DbError);
}

// A decimal 1.0 reads as the whole number 1 and as the text "1". Text with surrounding spaces
// converts to an integer, while text that is not a number throws.
TEST(RecordsetTest, NumbersFromTextAndWholeNumbersFromDecimals)
{
    Recordset rs({QStringLiteral("ERROR"), QStringLiteral("Valor"), QStringLiteral("Texto")},
                 {{1.0, QStringLiteral(" 42 "), QStringLiteral("ABC")}});
    EXPECT_EQ(rs[QStringLiteral("error")].toInt(), 1);
    EXPECT_EQ(rs[QStringLiteral("error")].toText(), QStringLiteral("1"));
    EXPECT_EQ(rs[QStringLiteral("valor")].toInt(), 42);
    EXPECT_THROW(rs[QStringLiteral("texto")].toInt(), DbError);
}

} // namespace
