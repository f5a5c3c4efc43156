#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <functional>

#include <QFile>
#include <QTemporaryDir>

#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"
#include "tst_memory_peak.h"
#include "tst_sheet_support.h"

namespace sheet = qinv::sheet;
using namespace memorypeak;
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

QByteArray sharedStringsOf(const QByteArray &items)
{
    return "<?xml version=\"1.0\"?><sst xmlns=\"" + QByteArray(MainNs) + "\">" + items + "</sst>";
}

QByteArray workbookWithStrings(const QByteArray &items)
{
    return zipOf(workbookParts(sheetWithRows(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"),
                               {{"xl/sharedStrings.xml", sharedStringsOf(items)}}));
}

// A workbook of the sheets "Hoja1", "Hoja2", ... and the shared strings `items`.
QByteArray workbookOfSheets(const std::vector<QByteArray> &sheets, const QByteArray &items = "<si><t>uno</t></si>")
{
    std::vector<ZipEntry> parts = workbookParts(sheets.front(), {{"xl/sharedStrings.xml", sharedStringsOf(items)}});
    for (size_t i = 1; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        const QByteArray id = "rIdHoja" + n;
        const QByteArray sheet = R"(<sheet name="Hoja)" + n + R"(" sheetId=")" + n + R"(" r:id=")" + id + R"("/>)";
        const QByteArray relation =
            R"(<Relationship Id=")" + id +
            R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)" +
            n + R"(.xml"/>)";
        for (ZipEntry &p : parts) {
            if (p.name == "xl/workbook.xml")
                p.data.replace("</sheets>", QByteArray(sheet + "</sheets>"));
            if (p.name == "xl/_rels/workbook.xml.rels")
                p.data.replace("</Relationships>", QByteArray(relation + "</Relationships>"));
        }
        parts.push_back({"xl/worksheets/sheet" + n + ".xml", sheets[i]});
    }
    return zipOf(parts);
}

// `count` rows of one cell each, `cell` written in column A.
QByteArray sheetOfCells(const QByteArray &cell, qsizetype count)
{
    return sheetWithRows(repeated("<row><c" + cell + "</c></row>", count));
}

// What reading the workbook at `path` with `use` comes to.
Measure readMeasured(const QString &path, const std::function<void(sheet::Workbook &)> &use)
{
    return measured([&] {
        sheet::Workbook wb = sheet::Workbook::open(path);
        use(wb);
    });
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
    return workbookOfSheets({sheetOf(25000), sheetOf(35000)});
}

const QByteArray HundredThousandX(100000, 'x');

// Where two long texts first differ, -1 where they are the same: a failure shows the place, not the texts.
qsizetype firstDifference(const QString &a, const QString &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return i;
    }
    return a.size() == b.size() ? -1 : common;
}

void readFirstCell(sheet::Workbook &wb)
{
    wb.sheet(1).text(1, 1);
}

struct Claim {
    const char *what;
    std::function<QByteArray()> bytes;
    std::function<void(sheet::Workbook &)> use;
    const char *refusal;
};

void PrintTo(const Claim &c, std::ostream *os)
{
    *os << c.what;
}

const Claim Claims[] = {
    {"six million cells in two sheets", workbookOfSixMillionCells,
     [](sheet::Workbook &wb) {
         EXPECT_EQ(wb.sheet(1).number(25000, 100), 1.0);
         EXPECT_THROW(wb.sheet(2).number(1, 1), sheet::SheetError);
         EXPECT_EQ(wb.sheet(1).number(1, 1), 1.0);
         wb.sheet(2).number(1, 1); // asked again, read again and refused again
     },
     "tiene más de 4,000,000 celdas con datos"},
    {"three million shared strings", [] { return workbookWithStrings(repeated("<si><t>a</t></si>", 3000000)); },
     readFirstCell, "tiene más de 2,000,000 textos"},
    {"forty million characters of shared strings",
     [] { return workbookWithStrings(repeated("<si><t>" + HundredThousandX + "</t></si>", 400)); }, readFirstCell,
     "sus textos pasan de 32,000,000 caracteres"},
    {"one shared string of a hundred million characters, in runs",
     [] { return workbookWithStrings("<si>" + repeated("<r><t>" + HundredThousandX + "</t></r>", 1000) + "</si>"); },
     readFirstCell, "sus textos pasan de 32,000,000 caracteres"},
    {"forty million characters of inline strings",
     [] { return workbookOfSheets({sheetOfCells(R"( t="inlineStr"><is><t>)" + HundredThousandX + "</t></is>", 400)}); },
     readFirstCell, "sus textos pasan de 32,000,000 caracteres"},
    {"forty million characters of formula texts",
     [] {
         return workbookOfSheets(
             {sheetOfCells(R"( t="str"><f>REPT("x",100000)</f><v>)" + HundredThousandX + "</v>", 400)});
     },
     readFirstCell, "sus textos pasan de 32,000,000 caracteres"},
    {"shared, inline and formula texts of two sheets, twelve million characters each",
     [] {
         return workbookOfSheets({sheetOfCells(R"( t="inlineStr"><is><t>)" + HundredThousandX + "</t></is>", 120),
                                  sheetOfCells(R"( t="str"><v>)" + HundredThousandX + "</v>", 120)},
                                 repeated("<si><t>" + HundredThousandX + "</t></si>", 120));
     },
     [](sheet::Workbook &wb) {
         EXPECT_EQ(firstDifference(wb.sheet(1).text(120, 1), QString::fromLatin1(HundredThousandX)), -1);
         EXPECT_THROW(wb.sheet(2).text(1, 1), sheet::SheetError);
         EXPECT_EQ(firstDifference(wb.sheet(1).text(1, 1), QString::fromLatin1(HundredThousandX)), -1);
         wb.sheet(2).text(1, 1);
     },
     "sus textos pasan de 32,000,000 caracteres"},
};

class SheetLargeClaimTest : public testing::TestWithParam<Claim> {};

} // namespace

// A package of a few hundred kilobytes can hold XML that claims millions of cells or texts. The reading
// stops at a limit far above any real workbook, counting the cells of every sheet read, and says so in
// Spanish with the file and the limit; what it took before it stopped stays within a bound (without the
// limits the shared strings alone take far more), and a sheet refused keeps nothing of what it read.
TEST_P(SheetLargeClaimTest, WorkbooksClaimingMillionsAreRefusedWithinBoundedMemory)
{
    const Claim &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("conteo.xlsx"));
    putBytes(path, c.bytes());
    ASSERT_LT(QFileInfo(path).size(), 1024 * 1024);
    const Measure reading = readMeasured(path, c.use);
    EXPECT_EQ(reading.refusal, QStringLiteral("El libro de Excel %1 es demasiado grande para leerlo: %2")
                                   .arg(QDir::toNativeSeparators(path), QString::fromUtf8(c.refusal)));
    // The cells stop at 4,000,000 of 24 bytes (96 MB); the texts take less.
    expectPeakBelow(reading, 128 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetLargeClaimTest, testing::ValuesIn(Claims), ByWhat);

// A sheet that states no used range, as streaming writers leave it out, is sized from its XML: its cells are
// given their room once, however many millions they are, and never copied over as they grow (which took twice
// their memory at the height of it).
TEST(SheetLargeTest, ManyCellsWithoutAUsedRangeTakeTheirMemoryOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sin-rango.xlsx"));
    putBytes(path,
             workbookOfSheets({sheetWithRows(repeated("<row>" + repeated("<c><v>1</v></c>", 100) + "</row>", 25000))}));
    const Measure reading = readMeasured(path, [](sheet::Workbook &wb) {
        EXPECT_EQ(wb.sheet(1).number(25000, 100), 1.0);
        EXPECT_EQ(wb.sheet(1).lastRow(), 25000);
    });
    EXPECT_EQ(reading.refusal, QString());
    // 2,500,000 cells of 24 bytes take 60 MB.
    expectPeakBelow(reading, 80 * 1024);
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

// The limit of the texts counts them as the cells hold them, an escape such as "_x0041_" as the one
// character it stands for: texts of shared strings, inline strings and formulas of exactly 32,000,000
// characters are read whole, and one character more is refused.
TEST(SheetLargeTest, TextsOfExactlyTheLimitAreReadWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limite.xlsx"));
    for (const int over : {0, 1}) {
        SCOPED_TRACE(over);
        // Shared: 31,800,000 characters, and 100,000 more written as escapes, seven times as long, where
        // only 200,000 are left. In the sheet: 50,000 inline, in runs, and a formula's 50,000 (and one more)
        // written as escapes where only 50,000 are left.
        const QByteArray shared = repeated("<si><t>" + HundredThousandX + "</t></si>", 318) + "<si><t>" +
                                  repeated("_x0041_", 100000) + "</t></si>";
        const QByteArray inlineRuns = repeated("<r><t>" + QByteArray(10000, 'y') + "</t></r>", 5);
        const QByteArray formula = repeated("_x005A_", 50000 + over);
        putBytes(path,
                 workbookOfSheets({sheetWithRows(R"(<row r="1"><c r="A1" t="s"><v>318</v></c></row>)"
                                                 R"(<row r="2"><c r="A2" t="inlineStr"><is>)" +
                                                 inlineRuns + R"(</is></c></row><row r="3"><c r="A3" t="str"><v>)" +
                                                 formula + "</v></c></row>")},
                                  shared));
        try {
            sheet::Workbook wb = sheet::Workbook::open(path);
            EXPECT_EQ(firstDifference(wb.sheet(1).text(1, 1), QString(100000, u'A')), -1);
            EXPECT_EQ(firstDifference(wb.sheet(1).text(2, 1), QString(50000, u'y')), -1);
            EXPECT_EQ(firstDifference(wb.sheet(1).text(3, 1), QString(50000, u'Z')), -1);
            EXPECT_EQ(over, 0) << "read whole";
        } catch (const sheet::SheetError &e) {
            EXPECT_EQ(over, 1) << e.text().toStdString();
            EXPECT_EQ(e.text(), QStringLiteral("El libro de Excel %1 es demasiado grande para leerlo: sus textos "
                                               "pasan de 32,000,000 caracteres")
                                    .arg(QDir::toNativeSeparators(path)));
        }
    }
}

// A long text is read a piece at a time; wherever a piece ends (within a character of two, three or four
// bytes, a reference, an escape or the end of a CDATA section), the text is the one written. Each row
// starts its texts one byte further, so that the pieces end at every place of the repeated unit.
TEST(SheetLargeTest, LongTextsReadWholeWhereverTheirPiecesEnd)
{
    const QByteArray unit = "añ€𝄞&amp;&#x41;_x0042_"; // 29 bytes
    const QString shown = QStringLiteral("añ€𝄞&AB");
    const QString shownInCdata = QStringLiteral("añ€𝄞&amp;&#x41;B");
    constexpr int Units = 5000; // some 145 KB: more than two pieces
    QByteArray rows;
    QByteArray shared;
    for (int r = 1; r <= 29; ++r) {
        const QByteArray text = QByteArray(r - 1, '-') + repeated(unit, Units);
        const QByteArray n = QByteArray::number(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c><c r=\"B" +
                n + "\" t=\"str\"><v>" + text + "</v></c><c r=\"C" + n + "\" t=\"s\"><v>" + QByteArray::number(r - 1) +
                "</v></c><c r=\"D" + n + "\" t=\"inlineStr\"><is><t><![CDATA[" + text + "]]></t></is></c></row>";
        shared += "<si><t>" + text + "</t></si>";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largos.xlsx"));
    putBytes(path, workbookOfSheets({sheetWithRows(rows)}, shared));
    sheet::Workbook wb = sheet::Workbook::open(path);
    for (int r = 1; r <= 29; ++r) {
        SCOPED_TRACE(r);
        const QString prefix(r - 1, u'-');
        const QString expected = prefix + shown.repeated(Units);
        EXPECT_EQ(firstDifference(wb.sheet(1).text(r, 1), expected), -1);
        EXPECT_EQ(firstDifference(wb.sheet(1).text(r, 2), expected), -1);
        EXPECT_EQ(firstDifference(wb.sheet(1).text(r, 3), expected), -1);
        EXPECT_EQ(firstDifference(wb.sheet(1).text(r, 4), prefix + shownInCdata.repeated(Units)), -1);
    }
}

namespace {

// A one-sheet workbook whose workbook names `styles` as its styles part.
QByteArray workbookWithStyles(const QByteArray &styles, const QByteArray &sheet)
{
    std::vector<ZipEntry> parts = workbookParts(sheet, {{"xl/styles.xml", styles}});
    for (ZipEntry &p : parts) {
        if (p.name == "xl/_rels/workbook.xml.rels")
            p.data.replace(
                "</Relationships>",
                R"(<Relationship Id="rIdEstilos" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)");
    }
    return zipOf(parts);
}

const QByteArray FirstSharedText = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)";

QByteArray stylesOf(const QByteArray &content)
{
    return "<styleSheet xmlns=\"" + QByteArray(MainNs) + "\">" + content + "</styleSheet>";
}

// Attributes a1="" a2="" ... of `count` names, from `first` on.
QByteArray attributes(int count, int first = 1)
{
    QByteArray out;
    for (int i = first; i < first + count; ++i)
        out += " a" + QByteArray::number(i) + "=\"\"";
    return out;
}

QString damagedText(const QString &path, const char *what, const char *part)
{
    return QStringLiteral("El libro de Excel está dañado: %1 (%2, en %3)")
        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(what), QLatin1String(part));
}

QString tooLargeText(const QString &path, const char *what)
{
    return QStringLiteral("El libro de Excel %1 es demasiado grande para leerlo: %2")
        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(what));
}

// `ascii` in UTF-16 of either order with a byte-order mark, each '\x01' in it a high surrogate that no low one
// follows: a unit the tree's parser drops.
QByteArray utf16Of(const QByteArray &ascii, bool bigEndian)
{
    QByteArray out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    out.reserve(2 * ascii.size() + 2);
    for (const char c : ascii) {
        const char high = c == '\x01' ? char(0xD8) : char(0);
        const char low = c == '\x01' ? char(0) : c;
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

// A workbook part of one sheet, `before` its root element and `count` empty elements in the root after its sheets.
QByteArray workbookPartWith(const QByteArray &before, qsizetype count)
{
    return R"(<?xml version="1.0"?>)" + before + "<workbook xmlns=\"" + QByteArray(MainNs) +
           R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
           R"(<sheets><sheet name="Hoja1" sheetId="1" r:id="rId1"/></sheets>)" +
           QByteArray("<a/>").repeated(count) + "</workbook>";
}

constexpr qsizetype StylesBytes = 32 * 1024 * 1024 - 100;

// Twenty million elements, each within the one before.
QByteArray nestedElements()
{
    constexpr int Nested = 20000000;
    return QByteArray("<x>").repeated(Nested) + QByteArray("</x>").repeated(Nested);
}

struct Shape {
    const char *what;
    std::function<QByteArray()> bytes;
    const char *damaged; // what is damaged, in `part`; or null
    const char *part;
    const char *tooLarge; // why the workbook is too large to read
};

void PrintTo(const Shape &c, std::ostream *os)
{
    *os << c.what;
}

const Shape Shapes[] = {
    {"twenty million nested elements in a sheet",
     [] {
         return zipOf(
             workbookParts(sheetWithRows(R"(<row r="1"><c r="A1"><v>1</v>)" + nestedElements() + "</c></row>")));
     },
     "elementos anidados a más de 256 niveles", "xl/worksheets/sheet1.xml", nullptr},
    {"twenty million nested elements in a shared string",
     [] { return workbookWithStrings("<si><t>uno</t>" + nestedElements() + "</si>"); },
     "elementos anidados a más de 256 niveles", "xl/sharedStrings.xml", nullptr},
    {"twelve million attributes of one name on a cell",
     [] {
         return zipOf(workbookParts(sheetWithRows(R"(<row r="1"><c r="A1")" +
                                                  QByteArray(R"( a="")").repeated(12000000) + "><v>1</v></c></row>")));
     },
     "un elemento con más de 10,000 atributos", "xl/worksheets/sheet1.xml", nullptr},
    {"styles of 32 MB of empty elements",
     [] {
         return workbookWithStyles(stylesOf(QByteArray("<a/>").repeated(StylesBytes / 4)),
                                   sheetWithRows(FirstSharedText));
     },
     nullptr, nullptr, "su parte xl/styles.xml tiene más de 1,000,000 elementos"},
    {"styles of 32 MB of elements between texts",
     [] {
         return workbookWithStyles(stylesOf(QByteArray("<a/>x").repeated(StylesBytes / 5)),
                                   sheetWithRows(FirstSharedText));
     },
     nullptr, nullptr, "su parte xl/styles.xml tiene más de 1,000,000 elementos"},
    {"styles of 32 MB of empty elements in UTF-16",
     [] {
         const QString styles = QString::fromLatin1(stylesOf(QByteArray("<a/>").repeated((StylesBytes - 1000) / 8)));
         return workbookWithStyles(QByteArray("\xFF\xFE") +
                                       QByteArray(reinterpret_cast<const char *>(styles.utf16()), styles.size() * 2),
                                   sheetWithRows(FirstSharedText));
     },
     nullptr, nullptr, "su parte xl/styles.xml tiene más de 1,000,000 elementos"},
    {"styles of 32 MB of attributes",
     [] {
         return workbookWithStyles(stylesOf(QByteArray("<a" + attributes(1000) + "/>").repeated(3500)),
                                   sheetWithRows(FirstSharedText));
     },
     nullptr, nullptr, "su parte xl/styles.xml tiene más de 2,000,000 atributos"},
    // The parser reads on past a quoted text of the declaration, where a quote opened in it would hide the
    // elements that follow from a count that took it for markup.
    {"a workbook part of millions of elements behind a document type declaration that quotes \"<x y='\"",
     [] {
         return zipOf(workbookParts(sheetWithRows(FirstSharedText),
                                    {{"xl/workbook.xml", workbookPartWith(R"(<!DOCTYPE workbook SYSTEM "<x y='">)",
                                                                          (StylesBytes - 1000) / 4)}}));
     },
     "una declaración de tipo de documento, que un libro no lleva", "xl/workbook.xml", nullptr},
    {"the same behind an entity declared with such a text",
     [] {
         return zipOf(
             workbookParts(sheetWithRows(FirstSharedText),
                           {{"xl/workbook.xml", workbookPartWith(R"(<!DOCTYPE workbook [<!ENTITY e "<x y='">]>)",
                                                                 (StylesBytes - 1000) / 4)}}));
     },
     "una declaración de tipo de documento, que un libro no lleva", "xl/workbook.xml", nullptr},
    // The parser would look for the end of each declaration from its start to the end of the part.
    {"styles of two hundred thousand declarations, each ended by one of the \"?>\" at the end of the part",
     [] {
         return workbookWithStyles(QByteArray("<?xml a=''/>").repeated(200000) + stylesOf({}) +
                                       QByteArray("?>").repeated(200000),
                                   sheetWithRows(FirstSharedText));
     },
     "una segunda declaración XML", "xl/styles.xml", nullptr},
    // The parser drops a lone surrogate: "<", the surrogate and "a/>" make an element, not an instruction.
    {"styles of 32 MB in UTF-16 whose elements follow their \"<\" with a lone surrogate",
     [] {
         return workbookWithStyles(utf16Of(stylesOf(QByteArray("<\x01"
                                                               "a/>")
                                                        .repeated((StylesBytes - 1000) / 10)),
                                           false),
                                   sheetWithRows(FirstSharedText));
     },
     nullptr, nullptr, "su parte xl/styles.xml tiene más de 1,000,000 elementos"},
    {"styles in UTF-16 nested millions of levels deep, each behind a lone surrogate",
     [] {
         return workbookWithStyles(utf16Of(stylesOf(QByteArray("<\x01"
                                                               "a>")
                                                        .repeated((StylesBytes - 1000) / 8)),
                                           true),
                                   sheetWithRows(FirstSharedText));
     },
     "elementos anidados a más de 256 niveles", "xl/styles.xml", nullptr},
};

class SheetLargeShapeTest : public testing::TestWithParam<Shape> {};

} // namespace

// The shape of a part's XML is bounded as its texts and cells are: a package of a few hundred kilobytes can
// nest millions of elements, give one element millions of attributes or make a part read whole a tree of
// gigabytes. Each is refused as damaged or too large, naming the file and the part, within the memory the
// other refusals take.
TEST_P(SheetLargeShapeTest, DeepWideOrCrowdedXmlIsRefusedWithinBoundedMemory)
{
    const Shape &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("forma.xlsx"));
    putBytes(path, c.bytes());
    ASSERT_LT(QFileInfo(path).size(), 1024 * 1024);
    const Measure reading = readMeasured(path, [](sheet::Workbook &wb) { wb.sheet(1).text(1, 1); });
    EXPECT_EQ(reading.refusal, c.damaged ? damagedText(path, c.damaged, c.part) : tooLargeText(path, c.tooLarge));
    // A part read whole is held as it is unpacked, 32 MB at most.
    expectPeakBelow(reading, 128 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetLargeShapeTest, testing::ValuesIn(Shapes), ByWhat);

namespace {

// A sheet of one cell, A1 = 7, whose cell holds `inside` after its value.
QByteArray sheetWith(const QByteArray &cellAttributes, const QByteArray &inside)
{
    return zipOf(
        workbookParts(sheetWithRows(R"(<row r="1"><c r="A1")" + cellAttributes + "><v>7</v>" + inside + "</c></row>")));
}

QByteArray stylesWith(const QByteArray &rootAttributes, const QByteArray &content)
{
    return workbookWithStyles("<styleSheet" + rootAttributes + ">" + content + "</styleSheet>",
                              sheetWithRows(R"(<row r="1"><c r="A1"><v>7</v></c></row>)"));
}

QByteArray nestedLevels(int levels)
{
    return QByteArray("<x>").repeated(levels) + QByteArray("</x>").repeated(levels);
}

struct Bound {
    const char *what;
    std::function<QByteArray(int)> bytes; // with `over` more than the bound
    const char *damaged;                  // in `part`; or null
    const char *part;
    const char *tooLarge;
};

void PrintTo(const Bound &c, std::ostream *os)
{
    *os << c.what;
}

const Bound Bounds[] = {
    // worksheet, sheetData, row and c are the first four levels.
    {"depth of a sheet", [](int over) { return sheetWith({}, nestedLevels(252 + over)); },
     "elementos anidados a más de 256 niveles", "xl/worksheets/sheet1.xml", nullptr},
    {"depth of a part read whole", [](int over) { return stylesWith({}, nestedLevels(255 + over)); },
     "elementos anidados a más de 256 niveles", "xl/styles.xml", nullptr},
    {"length of an element's name", [](int over) { return sheetWith({}, "<" + QByteArray(50000 + over, 'x') + "/>"); },
     "un nombre de elemento de más de 50,000 caracteres", "xl/worksheets/sheet1.xml", nullptr},
    {"length of an element's name in a part read whole",
     [](int over) { return stylesWith({}, "<" + QByteArray(50000 + over, 'x') + "/>"); },
     "un nombre de elemento de más de 50,000 caracteres", "xl/styles.xml", nullptr},
    // "x:r" is not "r" written again: attributes are the same only by the name they are written with.
    {"attributes of a cell",
     [](int over) { return sheetWith(R"( x:r="B2" xmlns:x="urn:x")" + attributes(9997 + over), {}); },
     "un elemento con más de 10,000 atributos", "xl/worksheets/sheet1.xml", nullptr},
    {"attributes of an element of a part read whole",
     [](int over) { return stylesWith({}, "<a" + attributes(10000 + over) + "/>"); },
     "un elemento con más de 10,000 atributos", "xl/styles.xml", nullptr},
    // Both at once: a million elements of two attributes each, and two more on the root.
    {"elements of a part read whole",
     [](int over) {
         return stylesWith(R"( b="" c="")",
                           QByteArray(R"(<a b="" c=""/>)").repeated(999999) + QByteArray("<a/>").repeated(over));
     },
     nullptr, nullptr, "su parte xl/styles.xml tiene más de 1,000,000 elementos"},
    {"attributes of a part read whole",
     [](int over) {
         return stylesWith(over ? R"( b="" c="" d="")" : R"( b="" c="")",
                           QByteArray(R"(<a b="" c=""/>)").repeated(999999));
     },
     nullptr, nullptr, "su parte xl/styles.xml tiene más de 2,000,000 atributos"},
};

class SheetLargeBoundTest : public testing::TestWithParam<Bound> {};

} // namespace

// The bounds are far above what a workbook writes, and a part exactly at each of them is read whole: a depth of
// 256 levels, an element name of 50,000 characters (in a sheet and in a part read whole), 10,000 attributes on one
// element, and in a part read whole 1,000,000 elements and 2,000,000 attributes. One more is refused.
TEST_P(SheetLargeBoundTest, XmlAtItsBoundsIsReadAndOneMoreIsRefused)
{
    const Bound &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("limite.xlsx"));
    for (const int over : {0, 1}) {
        SCOPED_TRACE(over ? "one more" : "at the bound");
        putBytes(path, c.bytes(over));
        const Measure reading =
            readMeasured(path, [](sheet::Workbook &wb) { EXPECT_EQ(wb.sheet(1).number(1, 1), 7.0); });
        const QString refusal = c.damaged ? damagedText(path, c.damaged, c.part) : tooLargeText(path, c.tooLarge);
        EXPECT_EQ(reading.refusal, over ? refusal : QString());
        // The tree of a part at the bounds takes some 150 MB; it is not to be held twice.
        expectPeakBelow(reading, 256 * 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetLargeBoundTest, testing::ValuesIn(Bounds), ByWhat);

// A text is read as it is written wherever its pieces of 64 KB end: a byte-order mark is a character of the
// text, at its start or at the start of a piece, and invalid bytes give the same replacement characters
// whether a piece ends among them or not. Each text is read as a shared string, an inline string and a
// formula's text, once written as bytes and once, where it can be, as references.
TEST(SheetLargeTest, TextsReadAsWrittenWhereverTheirPiecesEnd)
{
    const QByteArray Bom = "\xEF\xBB\xBF";
    const QString bom(QChar(0xFEFF));
    const QString replacement(QChar::ReplacementCharacter);
    const auto as = [](int count) { return QByteArray(count, 'a'); };
    const auto shownAs = [](int count) { return QString(count, u'a'); };
    const struct {
        const char *what;
        QByteArray written;
        QString shown;
    } cases[] = {
        {"a mark that starts the text", Bom + "abc", bom + QStringLiteral("abc")},
        {"two marks that start the text", Bom + Bom + "abc", bom + bom + QStringLiteral("abc")},
        {"a mark written as a reference", "&#xFEFF;abc", bom + QStringLiteral("abc")},
        {"a mark that starts the second piece", as(65536) + Bom + "z", shownAs(65536) + bom + u'z'},
        {"a mark two characters into the second piece", as(65538) + Bom + "z", shownAs(65538) + bom + u'z'},
        // The piece ends before the character's last byte and two more that can follow none.
        {"invalid bytes where the first piece ends", as(65531) + "\xF0\x9D\x84\x9E\x80\x80z",
         shownAs(65531) + QStringLiteral("𝄞") + replacement + replacement + u'z'},
        {"an unfinished character where the first piece ends", as(65534) + "\xE2\x82z",
         shownAs(65534) + replacement + replacement + u'z'},
        {"characters of two, three and four bytes where the first piece ends", as(65535) + "€ñ𝄞z",
         shownAs(65535) + QStringLiteral("€ñ𝄞z")},
        {"invalid bytes at the start",
         "\x80\xC3"
         "abc",
         replacement + replacement + QStringLiteral("abc")},
    };
    QByteArray rows;
    QByteArray shared;
    int row = 0;
    for (const auto &c : cases) {
        const QByteArray n = QByteArray::number(++row);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + QByteArray::number(row - 1) +
                "</v></c><c r=\"B" + n + "\" t=\"inlineStr\"><is><t>" + c.written + "</t></is></c><c r=\"C" + n +
                "\" t=\"str\"><f>T(\"x\")</f><v>" + c.written + "</v></c></row>";
        shared += "<si><t>" + c.written + "</t></si>";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marcas.xlsx"));
    putBytes(path, workbookOfSheets({sheetWithRows(rows)}, shared));
    sheet::Workbook wb = sheet::Workbook::open(path);
    row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ++row;
        for (int column = 1; column <= 3; ++column) {
            const QString text = wb.sheet(1).text(row, column);
            EXPECT_EQ(firstDifference(text, c.shown), -1)
                << "column " << column << ": " << text.size() << " characters";
        }
    }
}

namespace {

// A workbook whose workbook part lists `sheets` sheets and whose relationships part holds `relationships`
// relationships; the first `sheets` of them lead the sheets to one sheet part, whose A1 is 7, and the others to
// parts of no kind the program reads. Written short, so that half a million of each stay within the 32 MB of a
// part read whole.
QByteArray workbookOfManySheets(int sheets, int relationships)
{
    QByteArray listed;
    QByteArray related;
    for (int i = 1; i <= std::max(sheets, relationships); ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i <= sheets)
            listed += R"(<sheet name="H)" + n + R"(" r:id="r)" + n + R"("/>)";
        if (i <= relationships)
            related += R"(<Relationship Id="r)" + n +
                       (i <= sheets ? R"(" Type="w/worksheet" Target="s.xml"/>)" : R"(" Type="w/x" Target="x"/>)");
    }
    return zipOf(workbookParts(
        {}, {{"xl/s.xml", sheetWithRows(R"(<row r="1"><c r="A1"><v>7</v></c></row>)")},
             {"xl/workbook.xml",
              "<workbook xmlns=\"" + QByteArray(MainNs) +
                  R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)" +
                  listed + "</sheets></workbook>"},
             {"xl/_rels/workbook.xml.rels",
              R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" + related +
                  "</Relationships>"}}));
}

struct SheetCount {
    const char *what;
    int sheets;
    int relationships;
    const char *refusal; // why the workbook is too large to read; null where it opens
};

void PrintTo(const SheetCount &c, std::ostream *os)
{
    *os << c.what;
}

const SheetCount SheetCounts[] = {
    {"sheets and relationships at their bounds", 10000, 20000, nullptr},
    {"one sheet more", 10001, 10001, "su parte xl/workbook.xml tiene más de 10,000 hojas"},
    {"one relationship more", 1, 20001, "su parte xl/_rels/workbook.xml.rels tiene más de 20,000 relaciones"},
    {"half a million sheets", 500000, 500000, "su parte xl/workbook.xml tiene más de 10,000 hojas"},
    {"half a million relationships", 1, 500000, "su parte xl/_rels/workbook.xml.rels tiene más de 20,000 relaciones"},
};

class SheetLargeCountTest : public testing::TestWithParam<SheetCount> {};

} // namespace

// A workbook holds at most 10,000 sheets and its workbook part 20,000 relationships, far more than a spreadsheet
// program keeps; a workbook at both bounds opens. A few megabytes of package can list hundreds of thousands:
// such a workbook is refused as its workbook part or its relationships are read, naming the file and the part,
// within the memory a part read whole takes.
TEST_P(SheetLargeCountTest, WorkbooksOfMoreSheetsOrRelationshipsThanTheBoundAreRefused)
{
    const SheetCount &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hojas.xlsx"));
    putBytes(path, workbookOfManySheets(c.sheets, c.relationships));
    ASSERT_LT(QFileInfo(path).size(), 16 * 1024 * 1024);
    const Measure reading = readMeasured(path, [&](sheet::Workbook &wb) {
        EXPECT_EQ(wb.sheetCount(), c.sheets);
        EXPECT_EQ(wb.sheet(c.sheets).number(1, 1), 7.0);
    });
    EXPECT_EQ(reading.refusal, c.refusal ? tooLargeText(path, c.refusal) : QString());
    // The tree of a part read whole, and no more.
    expectPeakBelow(reading, 256 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetLargeCountTest, testing::ValuesIn(SheetCounts), ByWhat);
