// The load of counted quantities from a workbook, over small files: what
// each row sends, where the load stops, and the marks a reader that is not
// ours finds in the saved file.
#include <QTemporaryDir>

#include "counts/ConteoExcel.h"
#include "counts/CountWorkbook.h"
#include "counts/CountsTest.h"
#include "platform/db/DbError.h"
#include "platform/sheet/Workbook.h"
#include "platform/tst_sheet_support.h"
#include "platform/ui/OpenWorkbook.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Builds the exact statement text the load should send for one row, with count 12, user ana and
// load 7 fixed to match the LoadConteos calls below. The location is inserted as given, so a test
// that expects a doubled apostrophe passes it already doubled, as in "R''02".
QString loadRow(const char *ean, const char *ubicacion, const char *conteo)
{
    return QStringLiteral("Exec vekSetInventarioFisico @Opcion='11',@Numero=12,@EAN='") + QLatin1String(ean) +
           QStringLiteral("',@Ubicacion='") + QString::fromUtf8(ubicacion) +
           QStringLiteral("',@IdUsuario='ana',@Conteo=") + QLatin1String(conteo) + QStringLiteral(",@Carga=7");
}

class ConteoExcelTest : public CountsTest {
protected:
    void SetUp() override
    {
        CountsTest::SetUp();
        // Every option-11 statement is answered Existe=1, and the rule narrowed by EAN answers 0
        // for ZZ-9. The test below relies on that 0 to put ZZ-9 in the not-found text and mark its
        // row.
        server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "11"}}).row({"Existe"}, {1});
        server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "11"}, {"EAN", "ZZ-9"}}).row({"Existe"}, {0});
    }
    // Holds the workbooks written by each test; QTemporaryDir removes the directory when the
    // fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(ConteoExcelTest, EachRowIsSentUntilTheFirstBlankCodeAndUnknownCodesAreMarked)
{
    const QString path = writeCountWorkbook(dir.filePath(QStringLiteral("conteo.xlsx")), countFixture());
    sheet::Workbook book = sheet::Workbook::open(path);
    // Starts non-empty to show that the load appends to the text rather than replacing it, each
    // code followed by "\r\n".
    QString notFound = QStringLiteral("previo\r\n");
    const inventario::CountLoad load = inventario::LoadConteos(book.sheet(1), 12, 7, QStringLiteral("ana"), notFound);
    // The file is saved with its marks before any check reads it back.
    ASSERT_TRUE(ui::SaveMarkedWorkbook(book));

    // Four statements, one per row up to the first blank code. The location R'02 arrives with its
    // apostrophe doubled, and the numeric cell of the third row goes out as plain digits, not in
    // exponent form.
    EXPECT_EQ(server.texts(), (QStringList{
                                  loadRow("A-100", "R-01", "12.5"),
                                  loadRow("ZZ-9", "R''02", "2"),
                                  loadRow("7401234567890", "R-03", "3"),
                                  loadRow("A-200", "R-04", "0"),
                              }));
    EXPECT_EQ(load.sent, 4);
    // False because the load stopped at a blank code and not at the last row.
    EXPECT_FALSE(load.reachedEnd);
    EXPECT_EQ(notFound, QStringLiteral("previo\r\nZZ-9\r\n"));

    // openpyxlView reads the saved file with a reader outside this program; begin() takes the
    // first sheet of its fills and cells.
    const QJsonObject view = sheettest::openpyxlView(path);
    const QJsonObject fills = view[QStringLiteral("fills")].toObject().begin()->toObject();
    const QJsonObject cells = view[QStringLiteral("cells")].toObject().begin()->toObject();
    // Only row 2, the ZZ-9 row, is filled, and only in columns A to C.
    EXPECT_EQ(fills.keys(), (QStringList{"A2", "B2", "C2"}));
    EXPECT_EQ(fills[QStringLiteral("B2")].toString(), QStringLiteral("FFFFFF00"));
    // Column D gets "*" on the unknown row alone; the header and the rows that were found stay
    // empty there.
    EXPECT_EQ(cells[QStringLiteral("D2")].toString(), QStringLiteral("*"));
    for (const char *untouched : {"D1", "D3", "D4", "D5", "D6"})
        EXPECT_FALSE(cells.contains(QLatin1String(untouched))) << untouched;
    // The numeric code is still a number after the save, and the row after the stop is left as
    // written.
    EXPECT_EQ(cells[QStringLiteral("B3")].toDouble(), 7401234567890.0);
    EXPECT_EQ(cells[QStringLiteral("B6")].toString(), QStringLiteral("A-300"));
}

TEST_F(ConteoExcelTest, TheLastRowEndsTheLoadAndATextQuantityStopsItWhereItStands)
{
    const QString path = writeCountWorkbook(dir.filePath(QStringLiteral("corto.xlsx")),
                                            {{QStringLiteral("R-01"), QStringLiteral("A-100"), 1},
                                             {QStringLiteral("R-02"), QStringLiteral("A-200"), 2},
                                             {QStringLiteral("R-03"), QStringLiteral("A-300"), QStringLiteral("dos")}});
    sheet::Workbook book = sheet::Workbook::open(path);
    QString notFound;
    // The last argument 2 limits the load to two rows, so it ends on the last row with reachedEnd
    // true.
    const inventario::CountLoad whole =
        inventario::LoadConteos(book.sheet(1), 12, 7, QStringLiteral("ana"), notFound, 2);
    EXPECT_EQ(whole.sent, 2);
    EXPECT_TRUE(whole.reachedEnd);

    // The rules are cleared and only the general "exists" answer is restored, so every code is
    // found on this pass.
    server.clear();
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "11"}}).row({"Existe"}, {1});
    // The text quantity "dos" on the third row throws SheetError after the first two rows were
    // already sent, which leaves exactly two statements.
    EXPECT_THROW(inventario::LoadConteos(book.sheet(1), 12, 7, QStringLiteral("ana"), notFound), sheet::SheetError);
    EXPECT_EQ(server.texts().size(), 2);
}

} // namespace
