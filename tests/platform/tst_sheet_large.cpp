#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>

#include <QFile>
#include <QTemporaryDir>

#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"
#include "tst_sheet_support.h"

namespace sheet = qinv::sheet;
using namespace sheettest;

namespace {

// `count` copies of `piece`: a few hundred kilobytes of package for a hundred megabytes of XML.
QByteArray repeated(const QByteArray &piece, qsizetype count)
{
    QByteArray out;
    out.reserve(piece.size() * count);
    for (qsizetype i = 0; i < count; ++i)
        out += piece;
    return out;
}

QByteArray workbookWithStrings(const QByteArray &items)
{
    return zipOf(workbookParts(sheetWithRows(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"),
                               {{"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst xmlns=\"" + QByteArray(MainNs) +
                                                             "\">" + items + "</sst>"}}));
}

// Bytes the process has resident, and the most it has had since the mark was last reset.
qint64 statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

// Resets the process' peak of resident memory to what it holds now, after giving back the freed memory
// the allocator kept, so that what the reading takes shows in the peak. False where the system cannot.
bool resetResidentPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Heap the process holds now, in bytes.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Two sheets of plain numbers, 2,500,000 cells and 3,500,000 more, under a used range of the whole sheet.
QByteArray workbookOfSixMillionCells()
{
    const QByteArray row = "<row>" + repeated("<c><v>1</v></c>", 100) + "</row>";
    auto sheetOf = [&](int rows) -> QByteArray {
        return R"(<?xml version="1.0"?><worksheet xmlns=")" + QByteArray(MainNs) +
               R"("><dimension ref="A1:XFD1048576"/><sheetData>)" + repeated(row, rows) + "</sheetData></worksheet>";
    };
    std::vector<ZipEntry> parts = workbookParts(sheetOf(25000));
    for (ZipEntry &p : parts) {
        if (p.name == "xl/workbook.xml")
            p.data.replace("</sheets>", R"(<sheet name="Hoja2" sheetId="2" r:id="rId3"/></sheets>)");
        if (p.name == "xl/_rels/workbook.xml.rels")
            p.data.replace(
                "</Relationships>",
                R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/></Relationships>)");
    }
    parts.push_back({"xl/worksheets/sheet2.xml", sheetOf(35000)});
    return zipOf(parts);
}

} // namespace

// A package of a few hundred kilobytes can hold XML that claims millions of cells or texts. The reading
// stops at a limit far above any real workbook, counting the cells of every sheet read, and says so in
// Spanish with the file and the limit; what it took before it stopped stays within a bound (without the
// limits the shared strings alone take far more), and a sheet refused keeps nothing of what it read.
TEST(SheetLargeTest, WorkbooksClaimingMillionsAreRefusedWithinBoundedMemory)
{
    const auto readFirstCell = [](sheet::Workbook &wb) { wb.sheet(1).text(1, 1); };
    const struct {
        const char *what;
        std::function<QByteArray()> bytes;
        std::function<void(sheet::Workbook &)> use;
        const char *refusal;
    } cases[] = {
        {"six million cells in two sheets", workbookOfSixMillionCells,
         [](sheet::Workbook &wb) {
             EXPECT_EQ(wb.sheet(1).number(25000, 100), 1.0);
             EXPECT_THROW(wb.sheet(2).number(1, 1), sheet::SheetError);
             EXPECT_EQ(wb.sheet(1).number(1, 1), 1.0);
             wb.sheet(2).number(1, 1); // asked again, read again and refused again
         },
         "tiene más de 4000000 celdas con datos"},
        {"three million shared strings", [] { return workbookWithStrings(repeated("<si><t>a</t></si>", 3000000)); },
         readFirstCell, "tiene más de 2000000 textos"},
        {"forty million characters of shared strings",
         [] { return workbookWithStrings(repeated("<si><t>" + QByteArray(100000, 'x') + "</t></si>", 400)); },
         readFirstCell, "sus textos pasan de 32000000 caracteres"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("conteo.xlsx"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        putBytes(path, c.bytes());
        ASSERT_LT(QFileInfo(path).size(), 1024 * 1024);
        if (!resetResidentPeak())
            GTEST_SKIP() << "the peak of resident memory cannot be reset here";
        const qint64 before = statusKilobytes("VmRSS:");
        try {
            sheet::Workbook wb = sheet::Workbook::open(path);
            c.use(wb);
            ADD_FAILURE() << "read whole";
        } catch (const sheet::SheetError &e) {
            EXPECT_EQ(e.text(), QStringLiteral("El libro de Excel %1 es demasiado grande para leerlo: %2")
                                    .arg(QDir::toNativeSeparators(path), QString::fromUtf8(c.refusal)));
        }
        // The cells stop at 4,000,000 of 24 bytes (96 MB); the texts take less.
        EXPECT_LT(statusKilobytes("VmHWM:") - before, 128 * 1024);
    }
}

// A list of shared strings may hold far more texts than the cells use; those cost a few bytes each
// while the workbook is open, not an object of their own.
TEST(SheetLargeTest, SharedStringsNoCellUsesCostLittle)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plantilla.xlsx"));
    putBytes(path, workbookWithStrings("<si><t>IdPresentacion</t></si>" + repeated("<si><t>a</t></si>", 1000000)));
    malloc_trim(0);
    const qint64 before = heapInUse();
    sheet::Workbook wb = sheet::Workbook::open(path);
    EXPECT_EQ(wb.sheet(1).text(1, 1), QStringLiteral("IdPresentacion"));
    EXPECT_LT(heapInUse() - before, 12 * 1024 * 1024);
}
