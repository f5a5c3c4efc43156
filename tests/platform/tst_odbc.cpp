#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>

#include <QTemporaryDir>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/OdbcBackend.h"

using namespace qinv::db;

namespace {

// Runs for real through unixODBC, against the SQLite3 ODBC driver on a file
// of a temporary folder: the same calls the program makes on SQL Server.
class OdbcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        setBackend(std::make_shared<OdbcBackend>());
    }
    void TearDown() override { setBackend(nullptr); }

    QString database(const char *file = "inv.db") const
    {
        return QLatin1String("DRIVER={SQLite3};Database=") + m_dir.filePath(QLatin1String(file));
    }

    // One operation: open, run, close.
    Recordset run(const QString &sql, const QString &connectionString = {})
    {
        Connection c;
        c.open(connectionString.isEmpty() ? database() : connectionString);
        return c.execute(sql);
    }
    Recordset run(const char *sql) { return run(QString::fromUtf8(sql)); }

    QString errorOf(const char *sql)
    {
        try {
            run(sql);
        } catch (const DbError &e) {
            return e.text();
        }
        ADD_FAILURE() << "no error for " << sql;
        return {};
    }

    QTemporaryDir m_dir;
};

TEST_F(OdbcTest, TextsNumbersAndNullsComeBackAsStored)
{
    run("CREATE TABLE Articulos (Id INTEGER, Nombre VARCHAR(60), Precio NUMERIC(12,2), Existencia DOUBLE, "
        "Nota VARCHAR(20), Activo BIT)");
    run("INSERT INTO Articulos VALUES (1, 'ÑANDÚ Peña', 1234.56, 0.25, NULL, 1)");
    run("INSERT INTO Articulos VALUES (-9000000000, 'ágil ÉXITO ü', -0.1, 1e-3, '', 0)");

    Recordset rs = run("SELECT Id, Nombre, Precio, Existencia, Nota, Activo FROM Articulos ORDER BY Id DESC");
    EXPECT_EQ(rs.columns(),
              QStringList({QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Precio"),
                           QStringLiteral("Existencia"), QStringLiteral("Nota"), QStringLiteral("Activo")}));
    ASSERT_EQ(rs.recordCount(), 2);

    EXPECT_EQ(rs["ID"].value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs["id"].toInt(), 1);
    EXPECT_EQ(rs["nombre"].toText(), QStringLiteral("ÑANDÚ Peña"));
    EXPECT_EQ(rs["PRECIO"].value().typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rs["precio"].toDouble(), 1234.56);
    EXPECT_DOUBLE_EQ(rs["Existencia"].toDouble(), 0.25);
    EXPECT_TRUE(rs["Nota"].isNull());
    EXPECT_EQ(rs["Nota"].textOr(QStringLiteral("sin nota")), QStringLiteral("sin nota"));
    EXPECT_EQ(rs["Activo"].toInt(), 1);

    rs.moveNext();
    EXPECT_EQ(rs["Id"].toInt(), Q_INT64_C(-9000000000));
    EXPECT_EQ(rs["Nombre"].toText(), QStringLiteral("ágil ÉXITO ü"));
    EXPECT_EQ(rs["Precio"].toText(), QStringLiteral("-0.1"));
    EXPECT_FALSE(rs["Nota"].isNull()) << "an empty text is not a Null";
    EXPECT_FALSE(rs["Nota"].value().toString().isNull());
    EXPECT_EQ(rs["Nota"].textOr(QStringLiteral("x")), QString());
    EXPECT_EQ(rs["Activo"].toInt(), 0);
}

TEST_F(OdbcTest, DatesTimesAndBytesKeepTheirKind)
{
    run("CREATE TABLE Movs (Dia DATE, Momento TIMESTAMP, Firma BLOB)");
    run("INSERT INTO Movs VALUES ('2024-03-05', '2024-03-05 14:07:09.250', X'00FF10')");

    Recordset rs = run("SELECT Dia, Momento, Firma FROM Movs");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["Dia"].value().toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(rs["Dia"].toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(rs["Momento"].toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250)));
    EXPECT_EQ(rs["Firma"].toBytes(), QByteArray::fromHex("00ff10"));
}

TEST_F(OdbcTest, BoundValuesReachTheTableWholeAndUnquoted)
{
    run("CREATE TABLE Fotos (Id INTEGER PRIMARY KEY, IdPresentacion BIGINT, Estado VARCHAR(1), Picture BLOB)");
    // Bytes of every value, zeros and quotes included, longer than one read part.
    QByteArray picture;
    for (int i = 0; i < 256000; ++i)
        picture.append(char(i * 7 % 256));
    Connection c;
    c.open(database());
    const Recordset none =
        c.execute(QStringLiteral("INSERT INTO Fotos (IdPresentacion, Estado, Picture) VALUES (?, ?, ?)"),
                  {ProcParam::int64(QStringLiteral("IdPresentacion"), Q_INT64_C(9000000001)),
                   {QStringLiteral("Estado"), 1, QStringLiteral("A')--")},
                   ProcParam::binary(QStringLiteral("Picture"), picture)});
    EXPECT_EQ(none.columns().size(), 0);
    c.execute(QStringLiteral("INSERT INTO Fotos (IdPresentacion, Estado, Picture) VALUES (?, 'A', ?)"),
              {ProcParam::int64(QStringLiteral("IdPresentacion"), 2), ProcParam::binary(QStringLiteral("P"), {})});

    Recordset rs = c.execute(QStringLiteral("SELECT IdPresentacion, Estado, Picture FROM Fotos ORDER BY Id"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs["IdPresentacion"].toInt(), Q_INT64_C(9000000001));
    EXPECT_EQ(rs["Estado"].toText(), QStringLiteral("A")); // cut to its declared size
    EXPECT_EQ(rs["Picture"].toBytes(), picture);
    rs.moveNext();
    EXPECT_EQ(rs["Picture"].toBytes(), QByteArray());
}

TEST_F(OdbcTest, LongTextsComeWholeAcrossReadParts)
{
    // Lengths around the size of one read part (4095 characters and its
    // terminating zero) and one of many parts, with two-byte characters on
    // every boundary a part could fall on.
    run("CREATE TABLE Notas (Largo INTEGER, Texto TEXT)");
    QString pattern;
    while (pattern.size() < 70001)
        pattern += QStringLiteral("Ñandú ");
    const int lengths[] = {4094, 4095, 4096, 8190, 8191, 70001};
    for (int length : lengths)
        run(QStringLiteral("INSERT INTO Notas VALUES (%1, '%2')").arg(length).arg(pattern.left(length)));

    Recordset rs = run("SELECT Largo, Texto FROM Notas ORDER BY Largo");
    ASSERT_EQ(rs.recordCount(), int(std::size(lengths)));
    for (; !rs.eof(); rs.moveNext()) {
        const int length = int(rs["Largo"].toInt());
        const QString back = rs["Texto"].toText();
        EXPECT_EQ(back.size(), length);
        EXPECT_TRUE(back == pattern.left(length)) << "length " << length;
    }
}

TEST_F(OdbcTest, ATextThatBeginsWithAByteOrderCharacterComesBackWhole)
{
    // U+FEFF at the start of the text and at the start of its second read part
    // (4095 characters in), and a text that begins with U+FFFE.
    const QString mark(QChar(0xFEFF));
    const QString startsWithMark = mark + QStringLiteral("LOTE");
    const QString markInsideLong = QString(4095, QLatin1Char('x')) + mark + QStringLiteral("fin");
    const QString reversed = QString(QChar(0xFFFE)) + QStringLiteral("AB");
    run("CREATE TABLE Marcas (Id INTEGER, Texto TEXT)");
    run(QStringLiteral("INSERT INTO Marcas VALUES (1, '%1'), (2, '%2'), (3, '%3')")
            .arg(startsWithMark, markInsideLong, reversed));

    Recordset rs = run("SELECT Texto FROM Marcas ORDER BY Id");
    for (const QString &stored : {startsWithMark, markInsideLong, reversed}) {
        ASSERT_FALSE(rs.eof());
        EXPECT_TRUE(rs["Texto"].toText() == stored) << rs["Texto"].toText().size() << " of " << stored.size();
        rs.moveNext();
    }
}

TEST_F(OdbcTest, AnswersKeepTheirColumnsWithoutRowsAndStatementsWithoutRowsAnswerNone)
{
    const Recordset rs = run("SELECT 2024 AS Año, 'x' AS Descripción WHERE 1 = 0");
    EXPECT_EQ(rs.columns(), QStringList({QStringLiteral("Año"), QStringLiteral("Descripción")}));
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);

    run("CREATE TABLE Lotes (Lote VARCHAR(10))");
    const Recordset written = run("INSERT INTO Lotes VALUES ('L1')");
    EXPECT_EQ(written.columnCount(), 0);
    EXPECT_TRUE(written.eof());
}

TEST_F(OdbcTest, FailingStatementRaisesTheDriversTextAndTheSessionLivesOn)
{
    // The data source's own words, without the "[SQLite]" the driver puts before them.
    EXPECT_TRUE(errorOf("SELECT * FROM NoSuchTable").startsWith(QLatin1String("no such table")));
    EXPECT_TRUE(errorOf("SELEC 1").contains(QLatin1String("syntax error")));
    EXPECT_FALSE(errorOf("SELEC 1").contains(QLatin1Char('[')));

    // The next operation is answered (by a fresh session: see below).
    EXPECT_EQ(run("SELECT 7 AS N")["N"].toInt(), 7);

    Connection c;
    c.open(database());
    EXPECT_THROW(c.execute(QStringLiteral("SELECT * FROM NoSuchTable")), DbError);
    EXPECT_EQ(c.execute(QStringLiteral("SELECT 8 AS N"))["n"].toInt(), 8);
}

TEST_F(OdbcTest, ASessionWithAFailedStatementIsNotHandedToTheNextOperation)
{
    run("CREATE TABLE Kardex (Linea INTEGER)");
    {
        // An operation that opens a transaction and fails half-way.
        Connection failed;
        failed.open(database());
        failed.execute(QStringLiteral("BEGIN"));
        failed.execute(QStringLiteral("INSERT INTO Kardex VALUES (1)"));
        EXPECT_THROW(failed.execute(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")), DbError);
    }
    run("INSERT INTO Kardex VALUES (2)");

    // Read on a session of its own, held while the second one is open.
    Connection holder;
    holder.open(database());
    holder.execute(QStringLiteral("SELECT 1"));
    Connection reader;
    reader.open(database());
    const Recordset rs = reader.execute(QStringLiteral("SELECT Linea FROM Kardex ORDER BY Linea"));
    ASSERT_EQ(rs.recordCount(), 1) << "the next operation ran inside the failed one's transaction";
    EXPECT_EQ(rs["Linea"].toInt(), 2);
}

TEST_F(OdbcTest, UnreachableServerFailsFastWithTheProgramsSentenceAndTheProvidersText)
{
    const QString login = QStringLiteral("Provider=SQLOLEDB.1;Password=x;User ID=vek;Initial Catalog=QuorvantelaOne;"
                                         "Data Source=127.0.0.1,1;Network Library=dbmssocn");
    Connection c;
    c.setTimeout(2);
    const auto start = std::chrono::steady_clock::now();
    QString text;
    try {
        c.open(login);
        ADD_FAILURE() << "the open succeeded";
    } catch (const DbError &e) {
        text = e.text();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The program's sentence naming the server as the string does, then the
    // driver's own words without its bracketed names.
    const QString sentence = QStringLiteral("No se pudo conectar con el servidor 127.0.0.1,1.\n");
    EXPECT_TRUE(text.startsWith(sentence)) << text.toStdString();
    const QString driverText = text.mid(sentence.size());
    EXPECT_FALSE(driverText.startsWith(QLatin1Char('['))) << text.toStdString();
    EXPECT_TRUE(driverText.contains(QLatin1String("connect"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(c.isOpen());
    try {
        c.execute(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "a statement ran on a connection that never opened";
    } catch (const DbError &e) {
        EXPECT_EQ(e.text(), text);
    }
}

TEST_F(OdbcTest, UnknownDriverReportsTheDriverManagersText)
{
    Connection c;
    try {
        c.open(QStringLiteral("DRIVER={NoSuchDriver};Database=x"));
        ADD_FAILURE() << "the open succeeded";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("NoSuchDriver"))) << e.text().toStdString();
        EXPECT_FALSE(e.text().startsWith(QLatin1String("[unixODBC]"))) << e.text().toStdString();
    }
}

TEST_F(OdbcTest, ClosedSessionsAreReusedByTheNextOpenOfTheSameString)
{
    // A temporary table lives as long as its session: seeing it again in a
    // later operation proves that operation got the same session back.
    run("CREATE TEMP TABLE Marca (x)");
    EXPECT_NO_THROW(run("SELECT COUNT(*) AS N FROM Marca"));

    // Another database never gets that session.
    EXPECT_THROW(run(QStringLiteral("SELECT COUNT(*) FROM Marca"), database("otra.db")), DbError);

    // A session in use is never handed out twice: the second of two open
    // connections gets a session of its own.
    Connection first;
    first.open(database());
    EXPECT_NO_THROW(first.execute(QStringLiteral("SELECT COUNT(*) FROM Marca")));
    Connection second;
    second.open(database());
    EXPECT_THROW(second.execute(QStringLiteral("SELECT COUNT(*) FROM Marca")), DbError);
}

TEST_F(OdbcTest, ManyOpenCloseCyclesAllRunOnOneSession)
{
    // Every cycle reads the temporary table of the first one: each open got
    // the one session back, none was lost or opened anew.
    run("CREATE TEMP TABLE Marca (x)");
    for (int i = 0; i < 200; ++i) {
        Connection c;
        c.open(database());
        const Recordset rs = c.execute(QStringLiteral("SELECT COUNT(*) + %1 AS N FROM Marca").arg(i));
        ASSERT_EQ(rs["N"].toInt(), i);
        c.close();
        c.close();
    }
}

} // namespace
