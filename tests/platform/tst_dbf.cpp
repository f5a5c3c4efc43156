// The table reader on small tables written byte by byte: the field types of
// dBase III and Visual FoxPro, deleted rows, code pages, and damaged files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

#include "platform/dbf/Dbf.h"
#include "platform/tst_dbf_fixture.h"
#include "support/FileAccessAs.h"

using namespace qinv::dbf;
using namespace qinv::test::dbf;

namespace {

// Each test gets its own temporary folder; both writers default to the name tabla.dbf, so a second
// write in the same test replaces the first file rather than adding another.
class DbfTest : public ::testing::Test {
protected:
    // Every path is built inside the folder, so the test stops here if the folder could not be
    // made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString write(const TableBytes &t, const char *name = "tabla.dbf")
    {
        const QString path = dir.filePath(QLatin1String(name));
        // gtest's ASSERT macros work only in functions that return void, so a failed write is
        // recorded with EXPECT and the path is still returned; the table opened from it then fails
        // on its own.
        EXPECT_TRUE(t.write(path));
        return path;
    }
    QString writeBytes(const QByteArray &bytes, const char *name = "tabla.dbf")
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        // Truncate matters because the damaged-file cases all reuse tabla.dbf: a shorter file must
        // not keep the tail of the longer one written before it.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The QFile closes when the function returns, so the bytes are on disk before the caller
        // opens the table.
        f.write(bytes);
        return path;
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir dir;
};

// dBase III: text, numbers with and without decimals, dates, logicals; one row deleted.
TableBytes dbase3()
{
    // Each record is the flag byte (' ' live, '*' deleted) plus 6+12+5+8+8+1 field bytes, 41 in
    // all, matching recordLength(). "Pe\xF1" "a" is split because a hex escape would otherwise
    // swallow the 'a'. Row 3 has only blanks and '?', and row 4 has signs, trailing spaces and a
    // lowercase 'n'.
    TableBytes t;
    t.fields = {{"CODIGO", 'C', 6}, {"NOMBRE", 'C', 12}, {"CANTIDAD", 'N', 5}, {"PRECIO", 'N', 8, 2},
                {"ALTA", 'D', 8},   {"ACTIVO", 'L', 1}};
    t.records = {
        " " + text("A1", 6) + text("Pe\xF1" "a", 12) + number("12", 5) + number("10.50", 8) + "20250605" + "T",
        "*" + text("A2", 6) + text("Borrado", 12) + number("3", 5) + number("1.00", 8) + "20240101" + "F",
        " " + text("A3", 6) + text("", 12) + text("", 5) + text("", 8) + text("", 8) + "?",
        " " + text("A4", 6) + text("Ni\xF1o", 12) + number("-7 ", 5) + number("-0.25 ", 8) + "19991231" + "n",
    };
    return t;
}

TEST_F(DbfTest, Dbase3TableReadsEveryTypeAndMarksTheDeletedRow)
{
    Table table(write(dbase3()));
    // Version and date come from the first header bytes; the fixture writes year byte 125, which
    // is read as 1900 + 125 = 2025.
    EXPECT_EQ(table.version(), 0x03);
    EXPECT_EQ(table.lastUpdate(), QDate(2025, 6, 5));
    // The count includes the deleted row: 4, not 3.
    EXPECT_EQ(table.recordCount(), 4);
    // Header byte 29 holds 0x03, which the reader names windows-1252; through it 0xF1 becomes the
    // ñ of "Peña".
    EXPECT_EQ(table.codePage(), QStringLiteral("windows-1252"));
    ASSERT_EQ(table.fields().size(), 6u);
    EXPECT_EQ(table.fields()[3].decimals, 2);
    // Names are matched without regard to case, and an unknown name gives -1 rather than throwing.
    EXPECT_EQ(table.fieldIndex(QStringLiteral("precio")), 3);
    EXPECT_EQ(table.fieldIndex(QStringLiteral("NADA")), -1);

    const std::vector<Record> all = table.records();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_FALSE(all[0].deleted);
    EXPECT_TRUE(all[1].deleted);
    // Numbers without decimals come back as qlonglong (12LL) and those with decimals as double.
    // Text loses its padding, "20250605" becomes a QDate, and 'T' becomes true.
    EXPECT_EQ(all[0].values, QVariantList({QStringLiteral("A1"), QStringLiteral("Peña"), 12LL, 10.5,
                                           QDate(2025, 6, 5), true}));
    // records() still decodes the values of a deleted row; only the flag tells it apart.
    EXPECT_EQ(all[1].values.at(1), QStringLiteral("Borrado"));
    // Blank fields: the empty text, and Null for numbers, dates and an unknown logical.
    const QVariantList &blank = all[2].values;
    EXPECT_EQ(blank.at(1), QString());
    for (int i : {2, 3, 4, 5})
        EXPECT_TRUE(blank.at(i).isNull()) << "field " << i;
    // "-7 " padded to "  -7 " still reads as -7, so the spaces on both sides are ignored; a
    // lowercase 'n' reads as false.
    EXPECT_EQ(all[3].values.at(2), -7LL);
    EXPECT_EQ(all[3].values.at(3), -0.25);
    EXPECT_EQ(all[3].values.at(5), false);

    // rows() gives the columns in the order asked (nombre before codigo) and skips deleted rows.
    // So rows[2] is A4: A2 drops out, and A3 moves to index 1.
    const auto rows = table.rows({QStringLiteral("nombre"), QStringLiteral("codigo")});
    ASSERT_EQ(rows.size(), 3u) << "the deleted row is left out";
    EXPECT_EQ(rows[0], QVariantList({QStringLiteral("Peña"), QStringLiteral("A1")}));
    EXPECT_EQ(rows[2], QVariantList({QStringLiteral("Niño"), QStringLiteral("A4")}));
    // A column that does not exist throws instead of giving empty values.
    EXPECT_THROW(table.rows({QStringLiteral("NO_EXISTE")}), DbfError);
}

// Visual FoxPro without a memo file: the 263-byte link after the fields, the
// binary types, varchar and Null kept in the hidden _NullFlags column.
TEST_F(DbfTest, VisualFoxProTableWithoutMemoReadsBinaryTypesVarcharsAndNulls)
{
    // Version 0x30 makes the fixture add 263 zero bytes after the 0x0D and count them in the
    // header length, so the records begin that much later.
    TableBytes t;
    t.version = 0x30;
    t.codePage = 0x02; // IBM850: "ñ" is 0xA4
    t.fields = {{"NOMBRE", 'C', 10},       {"NUMERO", 'I', 4},  {"SALDO", 'Y', 8},
                {"TASA", 'B', 8, 4},       {"CREADO", 'T', 8},  {"NOTA", 'V', 10, 0, 0x02},
                {"CIUDAD", 'C', 8, 0, 0x02}, {"_NullFlags", '0', 1, 0, 0x05}};
    // A T field is two little-endian 32-bit values: the Julian day, then milliseconds since
    // midnight. 3600000 + 61000 = 3661000 ms, which is 1 h 1 min 1 s, hence QTime(1, 1, 1) below.
    const qint64 day = QDate(2025, 6, 5).toJulianDay();
    t.records = {
        " " + text("Se\xA4or", 10) + le32(-42) + le64(1234567) + real(0.125) + le32(qint32(day)) + le32(3600000 + 61000) +
            "abc       " + "GUATE   " + QByteArray(1, char(0x01)),
        " " + text("Otro", 10) + le32(7) + le64(-5000) + real(-1.5) + le64(0) + "0123456789" + "        " +
            QByteArray(1, char(0x04)),
    };
    // A varchar shorter than its field keeps its length in the last byte.
    t.records[0][1 + 10 + 4 + 8 + 8 + 8 + 9] = char(3);

    Table table(write(t));
    EXPECT_EQ(table.codePage(), QStringLiteral("IBM850"));
    // Seven fields are described plus _NullFlags, but only seven are reported.
    ASSERT_EQ(table.fields().size(), 7u) << "_NullFlags is not a field of the table";
    const std::vector<Record> all = table.records();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].values, QVariantList({QStringLiteral("Señor"), -42, 123.4567, 0.125,
                                           QDateTime(QDate(2025, 6, 5), QTime(1, 1, 1)), QStringLiteral("abc"),
                                           QStringLiteral("GUATE")}));
    // -5000 / 10000 = -0.5.
    EXPECT_EQ(all[1].values.at(2), -0.5);
    // Day 0 with 0 ms is read as an empty value, not as a date.
    EXPECT_TRUE(all[1].values.at(4).isNull()) << "a zero datetime is empty";
    EXPECT_EQ(all[1].values.at(5), QStringLiteral("0123456789")) << "a full varchar keeps all its bytes";
    // CIUDAD holds eight spaces, yet the flag byte makes it Null rather than an empty string.
    EXPECT_TRUE(all[1].values.at(6).isNull()) << "the Null bit of CIUDAD is set";
}

TEST_F(DbfTest, DamagedFilesRaiseAClearError)
{
    // The intact dBase III table is 32 + 6*32 + 1 = 225 header bytes, 4*41 = 164 record bytes and
    // the 0x1A, 390 in all; each case damages a copy of it.
    const QByteArray good = dbase3().bytes();
    struct Case {
        const char *name;
        std::function<QByteArray()> bytes;
        QString says;
    };
    const std::vector<Case> cases{
        {"empty file", [] { return QByteArray(); }, "está vacía"},
        {"wrong header", [] { return QByteArray("PK\x03\x04 not a table at all, just some bytes of a zip"); },
         "no es una tabla de FoxPro o dBase"},
        {"header cut", [&] { return good.left(20); }, "el encabezado está cortado"},
        {"field list cut", [&] { return good.left(32 + 40); }, "la lista de campos está cortada"},
        {"record cut",
         [&] { return good.left(good.size() - 1 - 10); },
         "el encabezado anuncia 4 registros y el archivo alcanza para 3"},
        {"count beyond the file",
         [] {
             TableBytes t = dbase3();
             // The header claims 9 records while the file holds 4.
             t.headerCount = 9;
             return t.bytes();
         },
         "anuncia 9 registros"},
        {"field list never ends",
         [&] {
             QByteArray b = good;
             // Offset 32 + 6*32 = 224 is the 0x0D that ends the field list; 'X' there makes the
             // list run on into the records.
             b[32 + 6 * 32] = 'X';
             return b;
         },
         "la lista de campos no termina"},
        {"unknown field type",
         [&] {
             QByteArray b = good;
             // Byte 11 of the second descriptor is NOMBRE's type; the message counts fields from
             // 1.
             b[32 + 32 + 11] = 'Z';
             return b;
         },
         "el campo 2 no tiene un tipo válido"},
        {"fields longer than the record",
         [&] {
             QByteArray b = good;
             // Header bytes 10 and 11 hold the little-endian record length. 20 is less than the 41
             // bytes the fields need.
             b[10] = char(20);
             b[11] = 0;
             return b;
         },
         "los campos no caben en el registro"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBytes(c.bytes());
        try {
            Table table(path);
            ADD_FAILURE() << "opened";
        } catch (const DbfError &e) {
            // Each message must also name the file in the platform's own separators, so the user
            // knows which table failed.
            EXPECT_TRUE(e.text().contains(c.says)) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(path)));
        }
    }
}

// Qt words these in the C library's English; the user reads why in Spanish, with the table's name.
TEST_F(DbfTest, ATableThatCannotBeOpenedSaysWhyInSpanish)
{
    // Every user reaches the folder; the table is root's alone.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // The 0755 folder lets the other user reach the file, and the 0600 table leaves that user no
    // read access.
    const QString own = write(dbase3());
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0600), 0);
    const struct {
        const char *what;
        QString path;
        bool asAnotherUser;
        const char *says;
    } cases[] = {
        {"another user's table", own, true, "no hay permiso de acceso"},
        {"a folder", dir.path(), false, "la ruta es una carpeta, no un archivo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The first case opens as user 1234 in group 2345, who is not the file's owner; the folder
        // case keeps 0 for both ids.
        const qinv::test::FileAccessAs user(c.asAnotherUser ? 1234 : 0, c.asAnotherUser ? 2345 : 0);
        ASSERT_TRUE(user.isSet());
        try {
            Table table(c.path);
            ADD_FAILURE() << "opened";
        } catch (const DbfError &e) {
            // The whole text is compared, so the reason must be this Spanish wording and not the
            // system's own error text.
            EXPECT_EQ(e.text(),
                      QStringLiteral("No se puede abrir la tabla %1: %2").arg(c.path, QString::fromUtf8(c.says)));
        }
    }
}

TEST_F(DbfTest, TablesAreFoundWithoutRegardToCaseAndMissingOnesAreNamed)
{
    // notas.txt holds a valid table, to show that a name given with an extension is matched as it
    // stands, ignoring case.
    write(dbase3(), "CC02.DBF");
    write(dbase3(), "notas.txt");
    // Without an extension, cc02 finds CC02.DBF.
    EXPECT_EQ(Table::locate(dir.path(), QStringLiteral("cc02")), dir.filePath(QStringLiteral("CC02.DBF")));
    EXPECT_EQ(Table::locate(dir.path(), QStringLiteral("Cc02.dbf")), dir.filePath(QStringLiteral("CC02.DBF")));
    EXPECT_EQ(Table::locate(dir.path(), QStringLiteral("NOTAS.TXT")), dir.filePath(QStringLiteral("notas.txt")));
    // A missing table or an empty folder gives an empty string; locate does not throw.
    EXPECT_EQ(Table::locate(dir.path(), QStringLiteral("cc03")), QString());
    EXPECT_EQ(Table::locate(QString(), QStringLiteral("cc02")), QString());
    // open() finds the file as locate() does and returns a pointer to the opened table.
    EXPECT_EQ(Table::open(dir.path(), QStringLiteral("cc02"))->recordCount(), 4);

    const std::vector<std::pair<QString, QString>> missing{
        {QString(), "No se indicó la carpeta de la tabla cc02."},
        {dir.filePath(QStringLiteral("otra")), "No existe la carpeta " + dir.filePath(QStringLiteral("otra")) +
                                                   " de la tabla cc02."},
        {dir.path(), "No se encontró la tabla cc02x en la carpeta " + dir.path() + "."},
    };
    for (const auto &[folder, says] : missing) {
        SCOPED_TRACE(says.toStdString());
        try {
            // The three cases are an empty folder, a folder that does not exist, and a table
            // missing from an existing folder. The last uses cc02x because cc02 is there.
            Table::open(folder, folder == dir.path() ? QStringLiteral("cc02x") : QStringLiteral("cc02"));
            ADD_FAILURE() << "opened";
        } catch (const DbfError &e) {
            EXPECT_EQ(e.text(), says);
        }
    }
}

// The table stays open read-only between reads: rows the owning program adds
// are seen on the next read, and a closed table is not read.
TEST_F(DbfTest, EveryReadSeesTheFileAsItIsNowUntilTheTableIsClosed)
{
    // The supplier table has five rows, one deleted, so four come back.
    TableBytes t = suppliers();
    const QString path = write(t);
    Table table(path);
    EXPECT_EQ(table.rows({QStringLiteral("codigo_prv")}).size(), 4u);

    // The new record is 1 + 8 + 30 + 8 = 47 bytes, the table's record length. Rewriting the file
    // also raises the header count.
    t.records.push_back(QByteArray(" ") + text("P005", 8) + text("Nuevo", 30) + le64(0));
    ASSERT_TRUE(t.write(path));
    // The same Table object now sees five live rows, so each read picks up the header and records
    // as they stand now.
    const auto rows = table.rows({QStringLiteral("nombre_prv")});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.back().at(0), QStringLiteral("Nuevo"));

    EXPECT_TRUE(table.isOpen());
    table.close();
    EXPECT_FALSE(table.isOpen());
    // After close(), a read throws rather than opening the file again.
    EXPECT_THROW(table.records(), DbfError);
}

} // namespace
