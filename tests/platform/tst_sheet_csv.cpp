#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>

#include <QTemporaryDir>

#include "platform/sheet/Csv.h"
#include "support/FileAccessAs.h"
#include "tst_sheet_support.h"

namespace sheet = qinv::sheet;
using sheettest::bytesOf;

TEST(CsvWriterTest, ExportLinesAreWindows1252WithCrLfAndQuotedTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Proyeccion de Stock.csv"));
    {
        sheet::CsvWriter csv(path);
        csv.line({QStringLiteral("IdPresentacion"), QStringLiteral("Articulo"), QStringLiteral("Ventas")});
        csv.plain(QStringLiteral("101")).quoted(QStringLiteral("Azúcar, 1 lb")).number(1234.5).endLine();
        // A quote inside a text is doubled: written raw it would end the field and shift the columns.
        csv.plain(QStringLiteral("102")).quoted(QStringLiteral("Tubo 3/4\" PVC")).number(0).endLine();
        // A null value is an empty field; a character the code page lacks becomes '?'.
        csv.empty().quoted(QStringLiteral("€ ok, ☃ no")).number(-0.25).endLine();
        // A plain field that would split the line is quoted after all.
        csv.plain(QStringLiteral("A,1")).quoted({}).plain(QStringLiteral("x\"y")).endLine();
        csv.close();
    }
    EXPECT_EQ(bytesOf(path), QByteArray("IdPresentacion,Articulo,Ventas\r\n"
                                        "101,\"Az\xFA"
                                        "car, 1 lb\",1234.5\r\n"
                                        "102,\"Tubo 3/4\"\" PVC\",0\r\n"
                                        ",\"\x80 ok, ? no\",-0.25\r\n"
                                        "\"A,1\",\"\",\"x\"\"y\"\r\n"));
}

TEST(CsvWriterTest, LinesWrittenStayWhenTheExportFailsHalfWay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parcial.csv"));
    try {
        sheet::CsvWriter csv(path);
        csv.line({QStringLiteral("SKU"), QStringLiteral("Codigo")});
        csv.plain(QStringLiteral("1"));
        throw std::runtime_error("la consulta falla");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(bytesOf(path), QByteArray("SKU,Codigo\r\n"));
}

TEST(CsvWriterTest, AFileThatCannotBeCreatedIsASheetError)
{
    QTemporaryDir dir;
    EXPECT_THROW(sheet::CsvWriter(dir.filePath(QStringLiteral("no-existe/archivo.csv"))), sheet::SheetError);
}

// Qt words these in the C library's English; the user reads why in Spanish, with the file's name.
TEST(CsvWriterTest, AFileThatCannotBeCreatedOrWrittenSaysWhyInSpanish)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every user reaches the folder; only root may write in it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString file = dir.filePath(QStringLiteral("archivo"));
    sheettest::putBytes(file, "x");
    const struct {
        const char *what;
        QString path;
        bool asAnotherUser;
        const char *says;
    } cases[] = {
        {"a folder the user may not write in", dir.filePath(QStringLiteral("x.csv")), true,
         "No se puede crear el archivo %1: no hay permiso de acceso"},
        {"a file taken for a folder", file + QStringLiteral("/x.csv"), false,
         "No se puede crear el archivo %1: una parte de la ruta no es una carpeta"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qinv::test::FileAccessAs user(c.asAnotherUser ? 1234 : 0, c.asAnotherUser ? 2345 : 0);
        ASSERT_TRUE(user.isSet());
        try {
            sheet::CsvWriter csv(c.path);
            ADD_FAILURE() << "created";
        } catch (const sheet::SheetError &e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.says).arg(c.path));
        }
    }

    // A disk that fills up once the file is made.
    try {
        sheet::CsvWriter csv(QStringLiteral("/dev/full"));
        csv.line({QStringLiteral("SKU")});
        ADD_FAILURE() << "written";
    } catch (const sheet::SheetError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("No se puede escribir el archivo /dev/full: no queda espacio en el disco"));
    }
}

TEST(CsvWriterTest, NumbersAreWrittenInTheirShortestPlainForm)
{
    struct Case {
        double value;
        const char *text;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {12345.6, "12345.6"},
        {1234.50, "1234.5"},
        {-7, "-7"},
        {0.1 + 0.2, "0.3"}, // fifteen significant digits, as a worksheet keeps them
        {1e-7, "0.0000001"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {2.5e-3, "0.0025"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sheet::plainNumber(c.value), QLatin1String(c.text)) << c.value;
}
