#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include <zip.h>

#include <QDirIterator>
#include <QJsonArray>
#include <QTemporaryDir>

#include "platform/sheet/Workbook.h"
#include "platform/sheet/ZipPackage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/OpenWorkbook.h"
#include "support/FakeDialogs.h"
#include "support/FileAccessAs.h"
#include "support/FileSizeLimit.h"
#include "tst_sheet_support.h"

namespace sheet = qinv::sheet;
namespace ui = qinv::ui;
using namespace sheettest;

namespace {

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    QString copyOfFixture(const char *name) const
    {
        const QString target = path(name);
        EXPECT_TRUE(QFile::copy(dataFile(name), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    QTemporaryDir dir;
};

QJsonValue at(const QJsonObject &view, const char *group, const char *sheetName, const char *cell)
{
    return view[QLatin1String(group)][QLatin1String(sheetName)][QLatin1String(cell)];
}

// The lines of a movement template as the load reads them: from row 2 until column A is 0.
struct TemplateLine {
    qint32 presentation, lot, declaration, declarationLine;
    double quantity;
    bool operator==(const TemplateLine &) const = default;
};

std::vector<TemplateLine> readTemplate(sheet::Sheet &s)
{
    std::vector<TemplateLine> lines;
    for (int row = 2; row <= 100000; ++row) {
        const TemplateLine line{s.wholeNumber(row, 1), s.wholeNumber(row, 2), s.wholeNumber(row, 3),
                                s.wholeNumber(row, 4), s.number(row, 5)};
        if (line.presentation == 0)
            break;
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST_F(SheetTest, NewWorkbookReadsBackHereAndInAnotherReader)
{
    const QDateTime when(QDate(2024, 3, 15), QTime(8, 30));
    const std::vector<QVariantList> rows = {
        {101, QStringLiteral("Azúcar 1 lb"), 12.5, QDate(2024, 3, 15), true},
        {102, QStringLiteral("Café \"molido\" & <tostado>"), -3, when, false},
        {103, QVariant(), 0, QVariant(), QVariant()},
        {104, QStringLiteral(" dos\r\nlíneas "), 1e-3, QStringLiteral("_x000D_ literal"), QStringLiteral("\x01")},
    };
    sheet::TableOptions options;
    options.sheetName = QStringLiteral("Productos: sin costo");
    options.boldHeader = true;
    options.columnWidths = {14, 30};
    sheet::Workbook created =
        sheet::Workbook::fromRows({QStringLiteral("IdPresentacion"), QStringLiteral("Descripcion"),
                                   QStringLiteral("Cantidad"), QStringLiteral("Fecha"), QStringLiteral("Activo")},
                                  rows, options);
    created.saveAs(path("nuevo.xlsx"));

    sheet::Workbook wb = sheet::Workbook::open(path("nuevo.xlsx"));
    EXPECT_EQ(wb.sheetNames(), QStringList{QStringLiteral("Productos sin costo")});
    sheet::Sheet &s = wb.sheet(1);
    EXPECT_EQ(s.lastRow(), 5);
    EXPECT_EQ(s.lastColumn(), 5);
    EXPECT_EQ(s.text(1, 2), QStringLiteral("Descripcion"));
    EXPECT_EQ(s.wholeNumber(2, 1), 101);
    EXPECT_EQ(s.text(3, 2), QStringLiteral("Café \"molido\" & <tostado>"));
    EXPECT_EQ(s.number(2, 3), 12.5);
    EXPECT_EQ(s.number(3, 3), -3);
    EXPECT_EQ(s.dateTime(2, 4), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(s.text(2, 4), QStringLiteral("15/03/2024"));
    EXPECT_EQ(s.dateTime(3, 4), when);
    EXPECT_EQ(s.value(2, 5), QVariant(true));
    EXPECT_EQ(s.wholeNumber(3, 5), 0); // FALSE
    EXPECT_TRUE(s.isEmpty(4, 2));
    EXPECT_EQ(s.text(4, 2), QString());
    EXPECT_EQ(s.wholeNumber(4, 2), 0);
    EXPECT_FALSE(s.dateTime(4, 4).isValid());
    EXPECT_EQ(s.text(5, 2), QStringLiteral(" dos\r\nlíneas "));
    EXPECT_EQ(s.text(5, 3), QStringLiteral("0.001"));
    EXPECT_EQ(s.text(5, 4), QStringLiteral("_x000D_ literal"));
    EXPECT_EQ(s.text(5, 5), QStringLiteral("\x01"));

    const QJsonObject view = openpyxlView(path("nuevo.xlsx"));
    const char *name = "Productos sin costo";
    EXPECT_EQ(at(view, "cells", name, "A2").toInt(), 101);
    EXPECT_EQ(at(view, "cells", name, "B3").toString(), QStringLiteral("Café \"molido\" & <tostado>"));
    EXPECT_EQ(at(view, "cells", name, "C2").toDouble(), 12.5);
    EXPECT_EQ(at(view, "cells", name, "D3").toString(), QStringLiteral("2024-03-15T08:30:00"));
    EXPECT_EQ(at(view, "cells", name, "E2").toBool(), true);
    EXPECT_EQ(at(view, "cells", name, "D5").toString(), QStringLiteral("_x000D_ literal"));
    EXPECT_TRUE(at(view, "cells", name, "B4").isUndefined());
    EXPECT_TRUE(at(view, "bold", name, "A1").toBool());
    EXPECT_TRUE(at(view, "bold", name, "E1").toBool());
    EXPECT_TRUE(at(view, "bold", name, "A2").isUndefined());
    EXPECT_EQ(at(view, "widths", name, "A").toDouble(), 14);
    EXPECT_EQ(at(view, "widths", name, "B").toDouble(), 30);
}

TEST_F(SheetTest, LargeSheetsReadWholeAcrossTheReadersWindow)
{
    // About 2 MB of sheet text: the reader takes it a window at a time, so cells and shared texts
    // fall across the windows' edges.
    const int count = 30000;
    std::vector<QVariantList> rows;
    rows.reserve(count);
    for (int i = 1; i <= count; ++i)
        rows.push_back({i, i % 13, QStringLiteral("Lote %1").arg(i % 97), 0, i * 0.25});
    sheet::Workbook::fromRows({QStringLiteral("IdPresentacion")}, rows).saveAs(path("grande.xlsx"));

    sheet::Workbook wb = sheet::Workbook::open(path("grande.xlsx"));
    sheet::Sheet &s = wb.sheet(1);
    EXPECT_EQ(s.lastRow(), count + 1);
    double quantities = 0;
    qint64 ids = 0;
    for (int row = 2; row <= count + 1; ++row) {
        ids += s.wholeNumber(row, 1);
        quantities += s.number(row, 5);
        ASSERT_EQ(s.text(row, 3), QStringLiteral("Lote %1").arg((row - 1) % 97)) << row;
    }
    EXPECT_EQ(ids, qint64(count) * (count + 1) / 2);
    EXPECT_EQ(quantities, 0.25 * count * (count + 1) / 2);
}

TEST_F(SheetTest, TemplateFromAnotherProgramReadsAsTheLoadExpects)
{
    sheet::Workbook wb = sheet::Workbook::open(dataFile("plantilla_movimientos.xlsx"));
    EXPECT_EQ(wb.sheetNames(), (QStringList{QStringLiteral("Plantilla"), QStringLiteral("Notas")}));
    sheet::Sheet &s = wb.sheet(1);
    EXPECT_EQ(s.name(), QStringLiteral("Plantilla"));
    EXPECT_EQ(s.text(1, 4), QStringLiteral("Linea Dua"));
    // Halves round to the even number; empty cells and numbers typed as text read as numbers.
    const std::vector<TemplateLine> expected = {
        {101, 5, 0, 0, 12.5}, {102, 6, 7, 1, 3},    {12, 0, 0, 0, 1.25},
        {14, 2, 0, 0, 0},     {104, 3, 0, 0, 2.75}, {105, 1, 0, 0, 100},
    };
    EXPECT_EQ(readTemplate(s), expected);

    sheet::Sheet &notes = wb.sheet(QStringLiteral("NOTAS"));
    EXPECT_EQ(notes.text(1, 2), QStringLiteral("Bodega central"));
    EXPECT_EQ(notes.dateTime(2, 1), QDateTime(QDate(2024, 3, 15), QTime(8, 30)));
    EXPECT_EQ(notes.text(2, 1), QStringLiteral("15/03/2024 08:30:00"));
}

// The template load's whole cycle: read the rows, mark the refused ones (yellow A to E, the
// server's text in F), save over the file; then a second load turns an accepted row green.
TEST_F(SheetTest, MarkedTemplateKeepsEverythingElseOfTheFile)
{
    const QString file = copyOfFixture("plantilla_movimientos.xlsx");
    {
        sheet::Workbook wb = sheet::Workbook::open(file);
        sheet::Sheet &s = wb.sheet(1);
        ASSERT_EQ(readTemplate(s).size(), 6u);
        for (const int refused : {3, 5}) {
            s.fill(refused, 1, refused, 5, sheet::Color::palette(6));
            s.setText(refused, 6, QStringLiteral("Lote %1 vencido").arg(s.wholeNumber(refused, 2)));
        }
        EXPECT_EQ(wb.save(), file);
    }
    const QJsonObject view = openpyxlView(file);
    EXPECT_EQ(view[QLatin1String("sheets")].toArray(),
              (QJsonArray{QStringLiteral("Plantilla"), QStringLiteral("Notas")}));
    for (const char *cell : {"A3", "B3", "C3", "D3", "E3", "A5", "E5"})
        EXPECT_EQ(at(view, "fills", "Plantilla", cell).toString(), QStringLiteral("FFFFFF00")) << cell;
    for (const char *cell : {"A2", "A4", "F3", "F5", "A6"})
        EXPECT_TRUE(at(view, "fills", "Plantilla", cell).isUndefined()) << cell;
    EXPECT_EQ(at(view, "cells", "Plantilla", "F3").toString(), QStringLiteral("Lote 6 vencido"));
    EXPECT_EQ(at(view, "cells", "Plantilla", "F5").toString(), QStringLiteral("Lote 2 vencido"));
    EXPECT_EQ(at(view, "cells", "Plantilla", "A3").toInt(), 102);
    EXPECT_EQ(at(view, "cells", "Plantilla", "A9").toInt(), 999);
    // The file's own formatting stays: a marked cell keeps its number format, the header its font.
    EXPECT_EQ(at(view, "formats", "Plantilla", "E3").toString(), QStringLiteral("#,##0.00"));
    EXPECT_TRUE(at(view, "bold", "Plantilla", "C1").toBool());
    EXPECT_EQ(at(view, "widths", "Plantilla", "A").toDouble(), 18);
    EXPECT_EQ(at(view, "widths", "Plantilla", "E").toDouble(), 14);
    // The other sheet is untouched.
    EXPECT_EQ(at(view, "cells", "Notas", "B1").toString(), QStringLiteral("Bodega central"));
    EXPECT_EQ(at(view, "cells", "Notas", "A2").toString(), QStringLiteral("2024-03-15T08:30:00"));
    EXPECT_EQ(at(view, "fills", "Notas", "B2").toString(), QStringLiteral("FFC0C0C0"));
    EXPECT_EQ(view[QLatin1String("merged")][QLatin1String("Notas")].toArray(), QJsonArray{QStringLiteral("A4:C4")});

    {
        sheet::Workbook wb = sheet::Workbook::open(file);
        sheet::Sheet &s = wb.sheet(1);
        EXPECT_EQ(s.text(3, 6), QStringLiteral("Lote 6 vencido"));
        EXPECT_EQ(readTemplate(s).size(), 6u);
        s.fill(3, 1, 3, 2, sheet::Color::palette(43));
        wb.save();
    }
    const QJsonObject again = openpyxlView(file);
    EXPECT_EQ(at(again, "fills", "Plantilla", "A3").toString(), QStringLiteral("FF99CC00"));
    EXPECT_EQ(at(again, "fills", "Plantilla", "C3").toString(), QStringLiteral("FFFFFF00"));
    EXPECT_EQ(at(again, "cells", "Plantilla", "F3").toString(), QStringLiteral("Lote 6 vencido"));
    EXPECT_EQ(at(again, "formats", "Plantilla", "E3").toString(), QStringLiteral("#,##0.00"));
}

// Cells of every kind a workbook can hold, written by hand as producers write them.
TEST_F(SheetTest, CellsReadAsTheWindowsAskForThem)
{
    const QByteArray strings =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>Texto</t></si>)"
        R"(<si><r><t>Ri</t></r><r><rPr><b/></rPr><t>co</t></r><rPh sb="0" eb="1"><t>fonética</t></rPh></si>)"
        R"(<si><t>Línea_x000D_
Dos</t></si><si><t/></si><si><t xml:space="preserve">  12 </t></si></sst>)";
    const QByteArray styles =
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<numFmts count="3"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/><numFmt numFmtId="165" formatCode="[h]:mm"/>)"
        R"(<numFmt numFmtId="166" formatCode="0.00 &quot;días&quot;"/></numFmts>)"
        R"(<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/><xf numFmtId="166"/><xf numFmtId="165"/></cellXfs>)"
        R"(</styleSheet>)";
    const QByteArray rows =
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
        R"(<c r="C1" t="inlineStr"><is><t>En línea</t></is></c><c r="D1" t="b"><v>1</v></c>)"
        R"(<c r="E1" t="e"><v>#N/A</v></c><c r="F1" t="str"><f>"cal"&amp;"c"</f><v>calc</v></c></row>)"
        R"(<row r="2"><c r="A2"><v>12.5</v></c><c r="B2"><v>13.5</v></c><c r="C2"><v>-2.5</v></c>)"
        R"(<c r="D2" s="1"><v>45366</v></c><c r="E2" s="3"><v>1234.5</v></c><c r="F2"><f>3+4</f><v>7</v></c></row>)"
        R"(<row><c><v>1</v></c><c><![CDATA[<v>2</v>]]><v>2</v></c><c r="E3" t="s"><v>2</v></c></row>)"
        R"(<row r="5"><c r="A5" t="s"><v>4</v></c><c r="B5"><v>3E9</v></c><c r="C5" s="4"><v>1.5</v></c>)"
        R"(<c r="D5" t="s"><v>3</v></c><c r="E5" s="2"/></row>)"
        R"(<row r="6"><c r="A6" t="d"><v>2024-03-15T10:00:00</v></c>)"
        // The number's own type, and types no reading knows, one of a letter and one as long as "str": numbers.
        R"(<c r="B6" t="n"><v>8</v></c><c r="C6" t="x"><v>9</v></c><c r="D6" t="stx"><v>1E1</v></c></row>)";
    const QByteArray workbook =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
        R"(<sheet name="Grafico" sheetId="3" r:id="rId9"/><sheet name="Datos" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(</Relationships>)";
    // The sheet starts with a byte-order mark, as some producers write it.
    putBytes(path("tipos.xlsx"),
             zipOf(workbookParts("\xEF\xBB\xBF" + sheetWithRows(rows), {{"xl/sharedStrings.xml", strings},
                                                                        {"xl/styles.xml", styles},
                                                                        {"xl/workbook.xml", workbook},
                                                                        {"xl/_rels/workbook.xml.rels", rels}})));
    sheet::Workbook wb = sheet::Workbook::open(path("tipos.xlsx"));
    EXPECT_EQ(wb.sheetNames(), QStringList{QStringLiteral("Datos")}); // a chart sheet is no worksheet
    sheet::Sheet &s = wb.sheet(1);

    struct Case {
        const char *cell;
        int row, column;
        QString text;
        std::optional<double> number; // nothing: reading a number is a SheetError
    };
    const Case cases[] = {
        {"A1", 1, 1, QStringLiteral("Texto"), {}},
        {"B1", 1, 2, QStringLiteral("Rico"), {}},
        {"C1", 1, 3, QStringLiteral("En línea"), {}},
        {"D1", 1, 4, QStringLiteral("VERDADERO"), -1},
        {"E1", 1, 5, QStringLiteral("#N/A"), {}},
        {"F1", 1, 6, QStringLiteral("calc"), {}},
        {"F2", 2, 6, QStringLiteral("7"), 7},
        {"D2", 2, 4, QStringLiteral("15/03/2024"), 45366},
        {"E2", 2, 5, QStringLiteral("1234.5"), 1234.5},
        {"A3", 3, 1, QStringLiteral("1"), 1},
        {"B3", 3, 2, QStringLiteral("2"), 2},
        {"C3", 3, 3, QString(), 0},
        {"E3", 3, 5, QStringLiteral("Línea\r\nDos"), {}},
        {"A5", 5, 1, QStringLiteral("  12 "), 12},
        {"B5", 5, 2, QStringLiteral("3000000000"), 3e9},
        {"D5", 5, 4, QString(), 0},
        {"E5", 5, 5, QString(), 0},
        {"G9", 9, 7, QString(), 0},
        {"B6", 6, 2, QStringLiteral("8"), 8},
        {"C6", 6, 3, QStringLiteral("9"), 9},
        {"D6", 6, 4, QStringLiteral("10"), 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(s.text(c.row, c.column), c.text);
        if (c.number)
            EXPECT_EQ(s.number(c.row, c.column), *c.number);
        else
            EXPECT_THROW(s.number(c.row, c.column), sheet::SheetError);
    }
    EXPECT_EQ(s.wholeNumber(2, 1), 12);
    EXPECT_EQ(s.wholeNumber(2, 2), 14);
    EXPECT_EQ(s.wholeNumber(2, 3), -2);
    EXPECT_THROW(s.wholeNumber(5, 2), sheet::SheetError);    // beyond a 32-bit whole number
    EXPECT_EQ(s.value(5, 3).typeId(), QMetaType::QDateTime); // [h]:mm is a time format
    EXPECT_EQ(s.value(2, 5).typeId(), QMetaType::Double);    // "días" is quoted text in the format
    EXPECT_EQ(s.dateTime(6, 1), QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    EXPECT_EQ(s.dateTime(2, 4), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_THROW(s.dateTime(1, 1), sheet::SheetError);
}

TEST_F(SheetTest, WholeNumbersRoundAsBasicRounds)
{
    struct Case {
        double value;
        std::optional<qint32> whole; // nothing: too large for a whole number
    };
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {12.4999, 12},
        {2147483647.4, 2147483647},
        {2147483647.5, {}},
        {-2147483648.5, -2147483648},
        {-2147483649.5, {}},
    };
    sheet::Workbook wb;
    sheet::Sheet &s = wb.sheet(1);
    for (const Case &c : cases) {
        s.setNumber(1, 1, c.value);
        if (c.whole)
            EXPECT_EQ(s.wholeNumber(1, 1), *c.whole) << c.value;
        else
            EXPECT_THROW(s.wholeNumber(1, 1), sheet::SheetError) << c.value;
    }
}

// The indexes the windows mark rows with, and both ends of the classic palette.
TEST(SheetColorTest, PaletteIndexesAreTheClassicColours)
{
    struct Case {
        int index;
        quint32 rgb;
    };
    const Case cases[] = {{1, 0x000000}, {3, 0xFF0000}, {6, 0xFFFF00}, {15, 0xC0C0C0}, {43, 0x99CC00}, {56, 0x333333}};
    for (const Case &c : cases) {
        const sheet::Color color = sheet::Color::palette(c.index);
        EXPECT_TRUE(color.isPalette()) << c.index;
        EXPECT_EQ(color.paletteIndex(), c.index);
        EXPECT_EQ(color.rgbValue(), c.rgb) << c.index;
    }
    EXPECT_THROW(sheet::Color::palette(0), sheet::SheetError);
    EXPECT_EQ(sheet::Color::rgb(300, -4, 0x80).rgbValue(), 0xFF0080u);
    EXPECT_FALSE(sheet::Color::rgb(1, 2, 3).isPalette());
}

// A package written by a producer that prefixes its elements, leaves out row and cell references,
// keeps a calculation chain and its own palette: marks land where they belong and the file stays
// one that opens.
TEST_F(SheetTest, MarksGoInPlaceWhateverTheShapeOfTheSheet)
{
    const QByteArray ns = R"(xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    QByteArray palette;
    for (int i = 0; i < 64; ++i)
        palette += i == 13 ? R"(<x:rgbColor rgb="FF123456"/>)" : R"(<x:rgbColor rgb="FF000000"/>)";
    const QByteArray styles =
        "<x:styleSheet " + ns +
        R"(><x:fonts count="1"><x:font/></x:fonts><x:fills count="2"><x:fill><x:patternFill patternType="none"/></x:fill>)"
        R"(<x:fill><x:patternFill patternType="gray125"/></x:fill></x:fills><x:borders count="1"><x:border/></x:borders>)"
        R"(<x:cellXfs count="2"><x:xf numFmtId="0" fontId="0" fillId="0" borderId="0"/><x:xf numFmtId="14" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/></x:cellXfs>)"
        R"(<x:colors><x:indexedColors>)" +
        palette + "</x:indexedColors></x:colors></x:styleSheet>";
    const QByteArray sheetXml =
        "<x:worksheet " + ns +
        R"(><x:dimension ref="A1:C8"/><x:sheetData>)"
        R"(<x:row r="1" spans="1:3"><x:c r="A1"><x:v>1</x:v></x:c><x:c r="C1"><x:f>A1*2</x:f><x:v>2</x:v></x:c></x:row>)"
        R"(<x:row><x:c><x:v>5</x:v></x:c><x:c><x:v>6</x:v></x:c></x:row>)"
        R"(<x:row r="5"><x:c r="A5" t="inlineStr"><x:is><x:t>cinco</x:t></x:is></x:c></x:row>)"
        R"(<x:row r="8"/>)"
        R"(<x:row><x:c r="A9" s="1"><x:v>0</x:v></x:c></x:row>)"
        R"(</x:sheetData><x:mergeCells count="1"><x:mergeCell ref="A7:B7"/></x:mergeCells></x:worksheet>)";
    const QByteArray workbook =
        "<x:workbook " + ns +
        R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><x:workbookPr date1904="1"/>)"
        R"(<x:sheets><x:sheet name="Hoja" sheetId="1" r:id="rId1"/></x:sheets></x:workbook>)";
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)"
        R"(</Relationships>)";
    const QByteArray types =
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
        R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
        R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
        R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)"
        R"(</Types>)";
    std::vector<ZipEntry> parts =
        workbookParts(sheetXml, {{"xl/styles.xml", styles},
                                 {"xl/workbook.xml", workbook},
                                 {"xl/_rels/workbook.xml.rels", rels},
                                 {"[Content_Types].xml", types},
                                 {"xl/calcChain.xml", R"(<calcChain xmlns="x"><c r="C1" i="1"/></calcChain>)"}});
    parts.erase(
        std::remove_if(parts.begin(), parts.end(), [](const ZipEntry &e) { return e.name == "xl/sharedStrings.xml"; }),
        parts.end());
    const QString file = path("prefijo.xlsx");
    putBytes(file, zipOf(parts));

    {
        sheet::Workbook wb = sheet::Workbook::open(file);
        sheet::Sheet &s = wb.sheet(1);
        EXPECT_EQ(s.number(2, 2), 6);
        EXPECT_EQ(s.text(5, 1), QStringLiteral("cinco"));
        EXPECT_EQ(s.dateTime(9, 1), QDateTime(QDate(1904, 1, 1), QTime(0, 0)));
        s.fill(1, 1, 1, 1, sheet::Color::palette(6)); // this workbook's palette says 123456
        s.setText(1, 2, QStringLiteral("nuevo B1"));  // between two cells
        s.setNumber(1, 3, 9);                         // over a formula
        s.fill(2, 2, 2, 2, sheet::Color::rgb(255, 0, 0));
        s.setText(3, 1, QStringLiteral("fila 3"));    // a new row between rows
        s.setText(8, 2, QStringLiteral("ocho"));      // into a row written empty
        s.setText(12, 4, QStringLiteral("al final")); // after the last row
        wb.save();
    }
    const QJsonObject view = openpyxlView(file);
    EXPECT_EQ(at(view, "cells", "Hoja", "A1").toInt(), 1);
    EXPECT_EQ(at(view, "fills", "Hoja", "A1").toString(), QStringLiteral("FF123456"));
    EXPECT_EQ(at(view, "cells", "Hoja", "B1").toString(), QStringLiteral("nuevo B1"));
    EXPECT_EQ(at(view, "cells", "Hoja", "C1").toInt(), 9);
    EXPECT_EQ(at(view, "cells", "Hoja", "A2").toInt(), 5);
    EXPECT_EQ(at(view, "cells", "Hoja", "B2").toInt(), 6);
    EXPECT_EQ(at(view, "fills", "Hoja", "B2").toString(), QStringLiteral("FFFF0000"));
    EXPECT_EQ(at(view, "cells", "Hoja", "A3").toString(), QStringLiteral("fila 3"));
    EXPECT_EQ(at(view, "cells", "Hoja", "A5").toString(), QStringLiteral("cinco"));
    EXPECT_EQ(at(view, "cells", "Hoja", "B8").toString(), QStringLiteral("ocho"));
    EXPECT_EQ(at(view, "cells", "Hoja", "D12").toString(), QStringLiteral("al final"));
    EXPECT_EQ(view[QLatin1String("merged")][QLatin1String("Hoja")].toArray(), QJsonArray{QStringLiteral("A7:B7")});
    // The replaced formula takes the calculation chain with it.
    EXPECT_FALSE(view[QLatin1String("entries")].toArray().contains(QStringLiteral("xl/calcChain.xml")));

    sheet::Workbook wb = sheet::Workbook::open(file);
    sheet::Sheet &s = wb.sheet(1);
    EXPECT_EQ(s.text(1, 2), QStringLiteral("nuevo B1"));
    EXPECT_EQ(s.number(1, 3), 9);
    EXPECT_EQ(s.number(2, 1), 5);
    EXPECT_EQ(s.text(3, 1), QStringLiteral("fila 3"));
    EXPECT_EQ(s.dateTime(9, 1), QDateTime(QDate(1904, 1, 1), QTime(0, 0)));
}

TEST_F(SheetTest, LegacyWorkbookIsReadAndItsMarksGoToANewXlsxBeside)
{
    const QString file = copyOfFixture("legacy.xls");
    const QByteArray original = bytesOf(file);
    putBytes(path("legacy.xlsx"), "a file of the user's");

    sheet::Workbook wb = sheet::Workbook::open(file);
    EXPECT_TRUE(wb.isLegacy());
    EXPECT_EQ(wb.sheetNames(), (QStringList{QStringLiteral("Plantilla"), QStringLiteral("Otra")}));
    sheet::Sheet &s = wb.sheet(1);
    EXPECT_EQ(s.text(1, 1), QStringLiteral("IdPresentacion"));
    EXPECT_EQ(s.wholeNumber(2, 1), 201);
    EXPECT_EQ(s.number(2, 5), 0.5);
    EXPECT_EQ(s.text(122, 1), QStringLiteral("Señal"));
    // Its last row holds a text in column A, which a load cannot take for a presentation number.
    EXPECT_THROW(readTemplate(s), sheet::SheetError);
    EXPECT_EQ(wb.sheet(2).dateTime(2, 1), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));

    s.fill(3, 1, 3, 5, sheet::Color::palette(6));
    s.setText(3, 6, QStringLiteral("No existe la presentación"));
    qinv::test::FakeDialogs dialogs;
    ui::setDialogs(&dialogs);
    const std::optional<QString> written = ui::SaveMarkedWorkbook(wb);
    ui::setDialogs(nullptr);
    ASSERT_TRUE(written);
    const QString saved = *written;
    EXPECT_EQ(saved, path("legacy (2).xlsx"));
    EXPECT_EQ(wb.path(), saved);
    EXPECT_FALSE(wb.isLegacy());
    const qinv::test::Box box = dialogs.takeOne();
    EXPECT_TRUE(box.text.contains(QDir::toNativeSeparators(saved))) << box.text.toStdString();
    EXPECT_EQ(box.icon, ui::Icon::Information);
    dialogs.verify();
    EXPECT_EQ(bytesOf(file), original);
    EXPECT_EQ(bytesOf(path("legacy.xlsx")), QByteArray("a file of the user's"));

    const QJsonObject view = openpyxlView(saved);
    EXPECT_EQ(view[QLatin1String("sheets")].toArray(),
              (QJsonArray{QStringLiteral("Plantilla"), QStringLiteral("Otra")}));
    EXPECT_EQ(at(view, "fills", "Plantilla", "E3").toString(), QStringLiteral("FFFFFF00"));
    EXPECT_EQ(at(view, "cells", "Plantilla", "F3").toString(), QStringLiteral("No existe la presentación"));
    EXPECT_EQ(at(view, "cells", "Plantilla", "A3").toInt(), 202);
    EXPECT_EQ(at(view, "cells", "Otra", "A2").toString(), QStringLiteral("2024-03-15T00:00:00"));
}

// The marks are saved once a load's rows are on the server: a new .xlsx that cannot be made beside the legacy file
// is told as the marks alone not written, naming both files, and leaves the .xls as it was and nothing beside it.
TEST_F(SheetTest, MarksOfALegacyWorkbookThatCannotBeWrittenBesideItAreToldAsNotWritten)
{
    const QString file = copyOfFixture("legacy.xls");
    const QByteArray original = bytesOf(file);
    sheet::Workbook wb = sheet::Workbook::open(file);
    wb.sheet(1).setText(3, 6, QStringLiteral("No existe la presentación"));
    // Every user reaches the folder; only root may write in it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    qinv::test::FakeDialogs dialogs;
    std::optional<QString> written;
    {
        const qinv::test::FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        ui::setDialogs(&dialogs);
        written = ui::SaveMarkedWorkbook(wb);
        ui::setDialogs(nullptr);
    }
    EXPECT_FALSE(written);
    const qinv::test::Box box = dialogs.takeOne();
    EXPECT_EQ(box.text,
              QStringLiteral("Las filas se cargaron; solo las marcas no se pudieron escribir en un libro nuevo "
                             "junto a %1.\r\nNo se puede guardar el libro %2: no se pudo crear el archivo "
                             "temporal: no hay permiso de acceso")
                  .arg(file, path("legacy.xlsx")));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(box.icon, ui::Icon::Critical);
    dialogs.verify();
    EXPECT_EQ(bytesOf(file), original);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("legacy.xls")});
    EXPECT_TRUE(wb.isLegacy()) << "a later save still goes beside the legacy file";
    EXPECT_EQ(wb.path(), file);
}

TEST_F(SheetTest, ANewWorkbookIsShownInTheSpreadsheetApplicationFromATemporaryFile)
{
    qinv::test::FakeDialogs dialogs;
    ui::setDialogs(&dialogs);
    sheet::Workbook wb = sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{101}, {102}});
    const QString shown = ui::ShowWorkbook(wb, QStringLiteral("Productos sin Costo"));
    ui::setDialogs(nullptr);
    EXPECT_EQ(dialogs.openedFiles(), QStringList{shown});
    EXPECT_EQ(QFileInfo(shown).fileName(), QStringLiteral("Productos sin Costo.xlsx"));
    EXPECT_TRUE(shown.startsWith(QDir::tempPath()));
    EXPECT_EQ(sheet::Workbook::open(shown).sheet(1).wholeNumber(3, 1), 102);
    QDir(QFileInfo(shown).path()).removeRecursively();
    dialogs.verify();
}

TEST_F(SheetTest, SavingWhereNoFileCanBeWrittenIsASheetError)
{
    sheet::Workbook wb;
    EXPECT_THROW(wb.save(), sheet::SheetError); // a new workbook has no file yet
    EXPECT_THROW(wb.saveAs(path("no-existe/libro.xlsx")), sheet::SheetError);
}

namespace {

struct CaseZipFailure {
    int code;
    int systemError;
    const char *says;
};

constexpr CaseZipFailure ZipFailures[] = {
    {ZIP_ER_TMPOPEN, EACCES, "no se pudo crear el archivo temporal: no hay permiso de acceso"},
    {ZIP_ER_SEEK, ENOSPC, "no se pudo escribir: no queda espacio en el disco"},
    {ZIP_ER_SEEK, EFBIG, "no se pudo escribir: el archivo pasa del tamaño que el disco o el sistema permiten"},
    {ZIP_ER_CLOSE, ENOSPC, "no se pudo escribir: no queda espacio en el disco"},
    {ZIP_ER_SEEK, EIO, "no se pudo ir a una posición del archivo: ocurrió un error de lectura o escritura en el disco"},
    {ZIP_ER_WRITE, ENOSPC, "no se pudo escribir: no queda espacio en el disco"},
    {ZIP_ER_RENAME, EACCES, "no se pudo poner el archivo nuevo en lugar del anterior: no hay permiso de acceso"},
    {ZIP_ER_COMPRESSED_DATA, 0, "los datos comprimidos no son válidos"},
    {ZIP_ER_OPEN, EACCES, "no hay permiso de acceso"}, // the system's reason alone says it
    {ZIP_ER_OPEN, 0, "el sistema no permite abrirlo"},
    {ZIP_ER_MEMORY, 0, "no hay memoria suficiente"},
    {99, 0, "error 99 de la biblioteca libzip"},
};

} // namespace

TEST(ZipFailureTest, LibzipsCodesAreWordedInSpanishWithTheSystemsReason)
{
    for (const CaseZipFailure &c : ZipFailures) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(sheet::detail::zipFailureText(c.code, c.systemError), QString::fromUtf8(c.says));
    }
}

// The package is made beside the file and renamed over it: in a folder the user may not write in, the user reads why
// in Spanish, for a new workbook, for one updated in place and for one saved as another already there alike.
TEST_F(SheetTest, SavingInAFolderTheUserMayNotWriteInSaysWhyInSpanish)
{
    // Every user reaches the folder; only root may write in it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString existing = path("existente.xlsx");
    sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{101}}).saveAs(existing);
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0666), 0);
    sheet::Workbook updated = sheet::Workbook::open(existing);
    updated.sheet(1).setNumber(2, 1, 102);
    sheet::Workbook created = sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{101}});
    const QString source = path("origen.xlsx");
    sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{201}}).saveAs(source);
    sheet::Workbook copied = sheet::Workbook::open(source);
    copied.sheet(1).setNumber(2, 1, 202);
    const QString name = path("nuevo.xlsx");
    const std::pair<QString, std::function<void()>> saves[] = {
        {name, [&] { created.saveAs(name); }},
        {existing, [&] { updated.save(); }},
        {existing, [&] { copied.saveAs(existing); }},
    };
    for (const auto &[target, save] : saves) {
        SCOPED_TRACE(target.toStdString());
        const qinv::test::FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        EXPECT_EQ(refusalOf(save),
                  cannotSave(target, QStringLiteral("no se pudo crear el archivo temporal: no hay permiso de acceso")));
    }
    EXPECT_EQ(filesIn(dir), (QStringList{QStringLiteral("existente.xlsx"), QStringLiteral("origen.xlsx")}));
    EXPECT_EQ(sheet::Workbook::open(existing).sheet(1).wholeNumber(2, 1), 101);
}

// A workbook the user may not write is left byte for byte as it was, as a spreadsheet program leaves it, by every save
// that would write over it: libzip writes beside the file and renames over it, which the folder allows (every
// user may write in it here). Read-only is a file of no write permission, which root is held to as well, and a file
// this user may not write.
TEST_F(SheetTest, AWorkbookTheUserMayNotWriteIsLeftAsItWasAndTheUserToldSo)
{
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString file = path("plantilla.xlsx");
    const QString other = path("otro.xlsx");
    sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{201}}).saveAs(other);
    const struct {
        const char *what;
        mode_t mode;
        bool asAnotherUser;
    } readOnly[] = {
        {"no write permission", 0444, false},
        {"another user's file", 0644, true},
    };
    const struct {
        const char *what;
        std::function<void(std::optional<sheet::Workbook> &)> open; // before the file is made read-only
        std::function<void(sheet::Workbook &)> save;
    } saves[] = {
        {"marks saved over the workbook", [&](auto &wb) { wb = sheet::Workbook::open(file); },
         [](sheet::Workbook &wb) {
             wb.sheet(1).setText(2, 2, QStringLiteral("No existe la presentación"));
             wb.save();
         }},
        {"another workbook saved as it", [&](auto &wb) { wb = sheet::Workbook::open(other); },
         [&](sheet::Workbook &wb) { wb.saveAs(file); }},
        {"a new workbook saved as it",
         [](auto &wb) { wb = sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{301}}); },
         [&](sheet::Workbook &wb) { wb.saveAs(file); }},
        {"a new workbook saved again where it was saved",
         [&](auto &wb) {
             wb = sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{301}});
             wb->saveAs(file);
         },
         [](sheet::Workbook &wb) {
             wb.sheet(1).setNumber(2, 1, 302);
             wb.save();
         }},
    };
    for (const auto &kind : readOnly) {
        for (const auto &save : saves) {
            SCOPED_TRACE(std::string(kind.what) + ", " + save.what);
            QFile::remove(file);
            sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{101}}).saveAs(file);
            std::optional<sheet::Workbook> wb;
            save.open(wb);
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), kind.mode), 0);
            const QByteArray before = bytesOf(file);
            EXPECT_EQ(refusalOf([&] {
                          const qinv::test::FileAccessAs user(kind.asAnotherUser ? 1234 : 0,
                                                              kind.asAnotherUser ? 2345 : 0);
                          ASSERT_TRUE(user.isSet());
                          save.save(*wb);
                      }),
                      cannotSave(file, QStringLiteral("el archivo es de solo lectura")));
            EXPECT_TRUE(bytesOf(file) == before);
            EXPECT_EQ(filesIn(dir),
                      (QStringList{QStringLiteral("otro.xlsx"), QStringLiteral("plantilla.xlsx")}));
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
        }
    }
}

// Beside the refusal: a file the user may write is saved, as root or as another user; the .xlsx that a read-only
// legacy workbook's marks go to is written beside it; and a read-only workbook saved as a new name makes a file the
// user goes on saving.
TEST_F(SheetTest, WhatTheUserMayWriteIsSavedWhereverAReadOnlyWorkbookIsNear)
{
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString file = path("plantilla.xlsx");
    for (const bool asAnotherUser : {false, true}) {
        SCOPED_TRACE(asAnotherUser ? "another user" : "root");
        QFile::remove(file);
        sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{101}}).saveAs(file);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), asAnotherUser ? 0666 : 0644), 0);
        sheet::Workbook wb = sheet::Workbook::open(file);
        wb.sheet(1).setNumber(2, 1, 102);
        {
            const qinv::test::FileAccessAs user(asAnotherUser ? 1234 : 0, asAnotherUser ? 2345 : 0);
            ASSERT_TRUE(user.isSet());
            EXPECT_EQ(wb.save(), file);
        }
        EXPECT_EQ(sheet::Workbook::open(file).sheet(1).wholeNumber(2, 1), 102);
    }

    const QString legacy = copyOfFixture("legacy.xls");
    ASSERT_EQ(::chmod(QFile::encodeName(legacy).constData(), 0444), 0);
    const QByteArray legacyBytes = bytesOf(legacy);
    sheet::Workbook old = sheet::Workbook::open(legacy);
    old.sheet(1).setText(3, 6, QStringLiteral("No existe la presentación"));
    EXPECT_EQ(old.save(), path("legacy.xlsx"));
    EXPECT_TRUE(bytesOf(legacy) == legacyBytes);
    EXPECT_EQ(sheet::Workbook::open(path("legacy.xlsx")).sheet(1).text(3, 6),
              QStringLiteral("No existe la presentación"));

    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    sheet::Workbook readOnly = sheet::Workbook::open(file);
    readOnly.sheet(1).setNumber(2, 1, 103);
    const QString copy = path("copia.xlsx");
    readOnly.saveAs(copy);
    readOnly.sheet(1).setNumber(2, 1, 104);
    EXPECT_EQ(readOnly.save(), copy);
    EXPECT_EQ(sheet::Workbook::open(copy).sheet(1).wholeNumber(2, 1), 104);
    EXPECT_EQ(sheet::Workbook::open(file).sheet(1).wholeNumber(2, 1), 102);
}

// A workbook saved as another that is already there: the other is replaced once the copy is whole and marked, and
// a save refused on the way (a mark the copy cannot take) leaves it as it was, with nothing beside it.
TEST_F(SheetTest, SavedAsAWorkbookAlreadyThereReplacesItOnlyOnceTheNewOneIsWhole)
{
    const QString source = path("origen.xlsx");
    putBytes(source,
             zipOf(workbookParts(
                 R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
                 R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="array" ref="B1:B2">A1:A2*2</f><v>2</v></c></row>)"
                 R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><v>4</v></c></row></sheetData></worksheet>)")));
    const QString other = path("otro.xlsx");
    sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{101}}).saveAs(other);
    const QByteArray otherBytes = bytesOf(other);
    const QStringList before = filesIn(dir);

    sheet::Workbook refused = sheet::Workbook::open(source);
    refused.sheet(1).setText(2, 2, QStringLiteral("marca"));
    EXPECT_THROW(refused.saveAs(other), sheet::SheetError);
    EXPECT_TRUE(bytesOf(other) == otherBytes);
    EXPECT_EQ(filesIn(dir), before);

    sheet::Workbook marked = sheet::Workbook::open(source);
    marked.sheet(1).setText(1, 1, QStringLiteral("marca"));
    marked.saveAs(other);
    EXPECT_EQ(sheet::Workbook::open(other).sheet(1).text(1, 1), QStringLiteral("marca"));
    EXPECT_EQ(sheet::Workbook::open(source).sheet(1).wholeNumber(1, 1), 1);
    EXPECT_EQ(filesIn(dir), before);
}

namespace {

// What a symbolic link says, as it was written: relative or absolute.
QString linkText(const QString &link)
{
    char text[4096];
    const ssize_t size = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
    return size < 0 ? QString() : QFile::decodeName(QByteArray(text, int(size)));
}

void makeLink(const QString &link, const QString &target)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString();
}

// The files and links under a folder, hidden ones and links that lead nowhere too.
QStringList entriesUnder(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

} // namespace

// A workbook opened through a symbolic link is saved where the link leads, as a spreadsheet program saves it: the
// new package is written beside that file and renamed over it, and the link stays a link to it, so that whoever
// opens the workbook by its own name finds the marks. The same holds of a save as the link's name, of a workbook
// opened elsewhere and of a new one.
TEST_F(SheetTest, AWorkbookSavedThroughALinkIsWrittenWhereTheLinkLeads)
{
    const QString real = path("real/libro.xlsx");
    ASSERT_TRUE(QDir().mkpath(path("real")));
    const struct {
        const char *what;
        std::vector<std::pair<const char *, QString>> links; // each link and what it says, the one opened first
    } layouts[] = {
        {"a relative link from another folder", {{"enlace/libro.xlsx", QStringLiteral("../real/libro.xlsx")}}},
        {"an absolute link", {{"libro.xlsx", real}}},
        {"a chain of two links",
         {{"enlace/libro.xlsx", QStringLiteral("../otro/libro.xlsx")}, {"otro/libro.xlsx", real}}},
    };
    const QString other = path("otro.xlsx");
    sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{501}}).saveAs(other);
    const struct {
        const char *what;
        std::function<void(const QString &link)> save;
        qint32 sku;       // what A2 holds after it
        const char *mark; // what B2 holds after it
    } saves[] = {
        {"marks saved over the workbook",
         [](const QString &link) {
             sheet::Workbook wb = sheet::Workbook::open(link);
             wb.sheet(1).fill(2, 1, 2, 2, sheet::Color::palette(6));
             wb.sheet(1).setText(2, 2, QStringLiteral("No existe la presentación"));
             EXPECT_EQ(wb.save(), link);
         },
         101, "No existe la presentación"},
        {"another workbook saved as it",
         [&](const QString &link) {
             sheet::Workbook wb = sheet::Workbook::open(other);
             wb.sheet(1).setText(2, 2, QStringLiteral("Copia"));
             wb.saveAs(link);
             EXPECT_EQ(wb.path(), link);
         },
         501, "Copia"},
        {"a new workbook saved as it",
         [](const QString &link) {
             sheet::Workbook::fromRows({QStringLiteral("SKU"), QStringLiteral("Nota")},
                                       {{601, QStringLiteral("Nueva")}})
                 .saveAs(link);
         },
         601, "Nueva"},
    };
    for (const auto &layout : layouts) {
        for (const auto &save : saves) {
            SCOPED_TRACE(std::string(layout.what) + ", " + save.what);
            for (const char *folder : {"enlace", "otro"})
                QDir(path(folder)).removeRecursively();
            QFile::remove(path("libro.xlsx"));
            QFile::remove(real);
            sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{101}}).saveAs(real);
            for (const auto &[link, target] : layout.links)
                makeLink(path(link), target);
            const QStringList before = entriesUnder(dir.path());
            const QString opened = path(layout.links.front().first);

            save.save(opened);

            for (const auto &[link, target] : layout.links)
                EXPECT_EQ(linkText(path(link)), target) << link;
            sheet::Workbook saved = sheet::Workbook::open(real);
            EXPECT_EQ(saved.sheet(1).wholeNumber(2, 1), save.sku);
            EXPECT_EQ(saved.sheet(1).text(2, 2), QString::fromUtf8(save.mark));
            EXPECT_EQ(entriesUnder(dir.path()), before) << "nothing left beside the link or the file";
        }
    }
}

// A link is refused where the file it leads to would be: one that leads nowhere (its file gone, or links that lead
// to each other) and one that leads to a read-only file. The user is told why, naming the file saved; the link,
// the file and their folders are left as they were. A link's own permissions (every one) are not asked.
TEST_F(SheetTest, ALinkToNoFileOrToAReadOnlyOneIsRefusedAndLeftAsItWas)
{
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString real = path("real/libro.xlsx");
    const QString link = path("enlace/libro.xlsx");
    const struct {
        const char *what;
        std::function<void()> make; // once the workbook is opened
        QString why;
    } links[] = {
        {"a file of no write permission", [&] { ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0444), 0); },
         QStringLiteral("el archivo es de solo lectura")},
        {"a file gone", [&] { ASSERT_TRUE(QFile::remove(real)); },
         QStringLiteral("el enlace simbólico lleva a %1, que no existe").arg(real)},
        {"links that lead to each other",
         [&] {
             ASSERT_TRUE(QFile::remove(link));
             makeLink(link, QStringLiteral("../enlace/otro.xlsx"));
             makeLink(path("enlace/otro.xlsx"), QStringLiteral("libro.xlsx"));
         },
         QStringLiteral("los enlaces simbólicos llevan de uno a otro sin llegar a ningún archivo")},
    };
    const struct {
        const char *what;
        std::function<void(sheet::Workbook &)> save;
    } saves[] = {
        {"marks saved over the workbook", [](sheet::Workbook &wb) { wb.save(); }},
        {"a new workbook saved as it",
         [&](sheet::Workbook &) { sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{301}}).saveAs(link); }},
    };
    for (const auto &kind : links) {
        for (const auto &save : saves) {
            SCOPED_TRACE(std::string(kind.what) + ", " + save.what);
            for (const char *folder : {"enlace", "real"})
                QDir(path(folder)).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(path("real")));
            sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{101}}).saveAs(real);
            makeLink(link, QStringLiteral("../real/libro.xlsx"));
            sheet::Workbook wb = sheet::Workbook::open(link);
            wb.sheet(1).setText(2, 2, QStringLiteral("No existe la presentación"));
            kind.make();
            const QStringList before = entriesUnder(dir.path());
            const QByteArray bytes = bytesOf(real);
            const QString said = linkText(link);

            EXPECT_EQ(refusalOf([&] { save.save(wb); }).toStdString(), cannotSave(link, kind.why).toStdString());
            EXPECT_EQ(linkText(link), said);
            EXPECT_TRUE(bytesOf(real) == bytes);
            EXPECT_EQ(entriesUnder(dir.path()), before);
        }
    }

    // Beside the refusal: a legacy workbook's marks go to a new .xlsx beside it under a name no link has either,
    // one that leads nowhere included, which stays as it was.
    const QString legacy = copyOfFixture("legacy.xls");
    makeLink(path("legacy.xlsx"), QStringLiteral("no-existe.xlsx"));
    sheet::Workbook old = sheet::Workbook::open(legacy);
    old.sheet(1).setText(3, 6, QStringLiteral("No existe la presentación"));
    EXPECT_EQ(old.save(), path("legacy (2).xlsx"));
    EXPECT_EQ(linkText(path("legacy.xlsx")), QStringLiteral("no-existe.xlsx"));
    EXPECT_FALSE(QFileInfo::exists(path("no-existe.xlsx")));
}

// A disk that fills while libzip writes the new workbook beside the old one, at any point of it: libzip meets it at
// a write, or at the seek that writes out what it holds before it goes back to an entry's header (a small workbook
// is written out almost wholly so). Either way the user reads that writing failed and why, the old file is left
// whole and nothing beside it; once there is room the same save goes through.
TEST_F(SheetTest, ADiskThatFillsWhileTheWorkbookIsWrittenSaysWhy)
{
    const QString file = path("plantilla.xlsx");
    const QString created = path("nuevo.xlsx");
    std::vector<QVariantList> rows;
    for (int row = 1; row <= 300; ++row)
        rows.push_back({100000 + row, QStringLiteral("Presentación %1").arg(row * 7919 % 1000)});
    sheet::Workbook::fromRows({QStringLiteral("IdPresentacion"), QStringLiteral("Nombre")}, rows).saveAs(file);
    const QByteArray original = bytesOf(file);
    sheet::Workbook marked = sheet::Workbook::open(file);
    for (int row = 2; row <= 301; row += 3)
        marked.sheet(1).setText(row, 3, QStringLiteral("No existe la presentación"));
    sheet::Workbook fresh = sheet::Workbook::fromRows({QStringLiteral("IdPresentacion")}, rows);
    const std::pair<QString, std::function<void()>> saves[] = {
        {file, [&] { marked.save(); }},
        {created, [&] { fresh.saveAs(created); }},
    };
    for (const auto &[target, save] : saves) {
        for (rlim_t limit = 512; limit < rlim_t(original.size()); limit += 512) {
            SCOPED_TRACE(target.toStdString() + " within " + std::to_string(limit) + " bytes");
            EXPECT_EQ(refusalOf([&] {
                          const qinv::test::FileSizeLimit small(limit);
                          ASSERT_TRUE(small.isSet());
                          save();
                      }),
                      cannotSave(target, QStringLiteral("no se pudo escribir: el archivo pasa del tamaño que el disco "
                                                        "o el sistema permiten")));
            ASSERT_TRUE(bytesOf(file) == original);
            ASSERT_EQ(filesIn(dir),
                      QStringList{QStringLiteral("plantilla.xlsx")});
        }
    }
    marked.save();
    fresh.saveAs(created);
    EXPECT_EQ(sheet::Workbook::open(file).sheet(1).text(299, 3), QStringLiteral("No existe la presentación"));
    EXPECT_EQ(sheet::Workbook::open(created).sheet(1).wholeNumber(301, 1), 100300);
}

// The temporary copy a workbook is shown from needs a folder of its own.
TEST_F(SheetTest, ATemporaryFolderThatCannotBeMadeSaysWhyInSpanish)
{
    const QString file = path("archivo");
    putBytes(file, "x");
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(file));
    EXPECT_EQ(refusalOf([] { sheet::Workbook().saveToTemp(QStringLiteral("Libro")); }),
              QStringLiteral("No se puede crear una carpeta temporal: una parte de la ruta no es una carpeta"));
    if (before.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", before);
}

TEST(PastedValueTest, TextsBecomeNumbersAsASpreadsheetTakesThemWhenPasted)
{
    struct Case {
        const char *text;
        std::optional<double> number; // nothing: it stays text
    };
    const Case cases[] = {
        {"12,345.60", 12345.6},
        {"-5", -5},
        {"0.5", 0.5},
        {".25", 0.25},
        {" 7 ", 7},
        {"0", 0},
        {"1,234,567", 1234567},
        {"00123", {}},
        {"12,34", {}},
        {"1.2.3", {}},
        {"abc", {}},
        {"", {}},
        {"-", {}},
        {"1e5", {}},
    };
    for (const Case &c : cases) {
        const QVariant v = qinv::sheet::pastedValue(QLatin1String(c.text));
        if (c.number) {
            EXPECT_EQ(v.typeId(), QMetaType::Double) << c.text;
            EXPECT_EQ(v.toDouble(), *c.number) << c.text;
        } else {
            EXPECT_EQ(v, QVariant(QLatin1String(c.text))) << c.text;
        }
    }
}
