#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/sheet/Workbook.h"
#include "platform/sheet/ZipPackage.h"
#include "tst_memory_peak.h"
#include "tst_sheet_recompute.h"
#include "tst_sheet_support.h"

namespace sheet = qinv::sheet;
using namespace sheettest;

namespace {

// The cells of a sheet as "A3" -> its value written as text, as the program reads them or openpyxl does.
using CellTexts = std::map<QString, QString>;

CellTexts programCells(sheet::Sheet &s)
{
    CellTexts cells;
    for (int row = 1; row <= s.lastRow(); ++row) {
        for (int column = 1; column <= s.lastColumn(); ++column) {
            const QVariant v = s.value(row, column);
            if (!v.isNull())
                cells[sheet::cellName(row, column)] =
                    v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString();
        }
    }
    return cells;
}

// The cells of the first sheet of each workbook as openpyxl reads them, in one run of it.
std::vector<CellTexts> openpyxlCells(const QStringList &paths)
{
    static const char *const Script = R"PY(
import json, sys
import openpyxl
out = []
for path in sys.argv[1:]:
    ws = openpyxl.load_workbook(path).worksheets[0]
    out.append({c.coordinate: c.value for row in ws.iter_rows() for c in row if c.value is not None})
print(json.dumps(out))
)PY";
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QProcess process;
    process.start(python, QStringList{QStringLiteral("-c"), QLatin1String(Script)} + paths);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read them: " << process.readAllStandardError().toStdString();
        return std::vector<CellTexts>(size_t(paths.size()));
    }
    std::vector<CellTexts> books;
    for (const QJsonValue book : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        CellTexts &cells = books.emplace_back();
        const QJsonObject values = book.toObject();
        for (auto c = values.begin(); c != values.end(); ++c)
            cells[c.key()] = c->isDouble() ? QString::number(c->toDouble()) : c->toString();
    }
    return books;
}

// The marks a load makes on row 3: a fill over the row's first cells, a number over its first and a text beside.
void markRowThree(sheet::Sheet &s)
{
    s.fill(3, 1, 3, 2, sheet::Color::rgb(255, 0, 0));
    s.setNumber(3, 1, 99);
    s.setText(3, 2, QStringLiteral("No existe la presentación"));
}

} // namespace

// The reading takes rows out of order, a row written twice, cells out of order in a row and a cell whose
// reference names another row. A sheet so written is saved with every mark and every cell the reading read,
// formulas and formats with them: the program and openpyxl read it back the same, the marks where they were
// made. Where the reading cannot be followed exactly (the same cell written twice), the save is refused in
// Spanish naming the cell, the workbook left as it was.
TEST(SheetOrderTest, ASheetWhoseRowsOrCellsAreNotInOrderIsSavedAsItWasReadOrRefused)
{
    const struct {
        const char *what;
        QByteArray rows;
        const char *refusal;
    } cases[] = {
        {"rows out of order",
         R"(<row r="5"><c r="A5"><v>5</v></c><c r="B5" s="1"><v>50</v></c></row>)"
         R"(<row r="3" ht="20" customHeight="1"><c r="A3"><v>3</v></c><c r="C3"><f>A3*2</f><v>6</v></c></row>)"
         R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Id</t></is></c></row>)",
         nullptr},
        {"the same row twice",
         R"(<row r="3"><c r="A3"><v>3</v></c></row><row r="4"><c r="A4"><v>4</v></c></row>)"
         R"(<row r="3" ht="20" customHeight="1"><c r="B3"><v>32</v></c><c r="C3"><v>33</v></c><c r="D3" s="1"/></row>)",
         nullptr},
        {"cells out of order in a row",
         R"(<row r="3"><c r="C3"><v>33</v></c><c r="A3"><v>3</v></c><c r="E3"><v>35</v></c><c r="B3"><v>32</v></c></row>)"
         R"(<row r="4"><c r="A4"><v>4</v></c></row>)",
         nullptr},
        {"a cell that names another row",
         R"(<row r="3"><c r="A3"><v>3</v></c><c r="A7"><f>A3+4</f><v>7</v></c><c><v>8</v></c></row>)"
         R"(<row r="7"><c r="C7"><v>9</v></c></row><row><c r="A8"><v>10</v></c></row>)",
         nullptr},
        {"the same cell twice",
         R"(<row r="3"><c r="A3"><v>1</v></c><c r="B3"><v>2</v></c><c r="A3"><v>3</v></c></row>)",
         "la celda A3 de la hoja Hoja1 está escrita más de una vez"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList saved;
    std::vector<CellTexts> expectations;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("desorden-%1.xlsx").arg(&c - cases));
        const QByteArray original = zipOf(workbookParts(sheetWithRows(c.rows)));
        putBytes(path, original);
        CellTexts expected;
        {
            sheet::Workbook wb = sheet::Workbook::open(path);
            sheet::Sheet &s = wb.sheet(1);
            expected = programCells(s);
            markRowThree(s);
            if (c.refusal) {
                EXPECT_EQ(refusalOf([&] { wb.save(); }), cannotSave(path, QString::fromUtf8(c.refusal)));
                EXPECT_TRUE(bytesOf(path) == original);
                continue;
            }
            wb.save();
        }
        expected[QStringLiteral("A3")] = QStringLiteral("99");
        expected[QStringLiteral("B3")] = QStringLiteral("No existe la presentación");
        sheet::Workbook back = sheet::Workbook::open(path);
        EXPECT_EQ(programCells(back.sheet(1)), expected);
        const QByteArray part = sheet::detail::ZipReader(path).read(QStringLiteral("xl/worksheets/sheet1.xml"));
        EXPECT_EQ(part.contains("customHeight=\"1\""), c.rows.contains("customHeight=\"1\"")) << part.toStdString();
        saved << path;
        expectations.push_back(expected);
    }
    // Nothing is left beside the workbooks, saved or not.
    EXPECT_EQ(filesIn(dir).size(), qsizetype(std::size(cases)));

    const std::vector<CellTexts> theirs = openpyxlCells(saved);
    for (size_t i = 0; i < theirs.size(); ++i) {
        SCOPED_TRACE(saved[qsizetype(i)].toStdString());
        // openpyxl reads a formula as its text, the program its value.
        CellTexts cells = theirs[i];
        for (auto &[cell, text] : cells) {
            if (text.startsWith(u'='))
                text = expectations[i][cell];
        }
        EXPECT_EQ(cells, expectations[i]);
    }
}

// Where a row or a cell without a reference stands: a row after the row element before it; a cell in its row
// element's row, after the column of the cell before it in the element, even where that one named another row.
// The program reads each shape as openpyxl does, and a sheet of it saved with a mark in row 3 (through the patch
// of a sheet in order, or its ordering first) reads to openpyxl with every cell where it was and the mark.
TEST(SheetOrderTest, ACellOrRowWithoutAReferenceIsReadAndSavedWhereOtherReadersPlaceIt)
{
    const struct {
        const char *what;
        QByteArray rows;
    } cases[] = {
        {"a cell without a reference after one that names another row",
         R"(<row r="3"><c r="A3"><v>1</v></c><c r="A7"><v>2</v></c><c><v>3</v></c></row>)"
         R"(<row r="7"><c r="C7"><v>4</v></c></row>)"},
        {"a cell that names another row last in its element",
         R"(<row r="3"><c><v>1</v></c><c r="B8"><v>2</v></c></row><row r="5"><c><v>3</v></c></row>)"},
        {"a cell without a reference after one that names an earlier row",
         R"(<row r="2"><c r="A2"><v>1</v></c></row><row r="3"><c r="C2"><v>2</v></c><c><v>3</v></c></row>)"},
        {"a cell without a reference after one that names its own row",
         R"(<row r="3"><c r="B3"><v>1</v></c><c><v>2</v></c><c r="E3"><v>3</v></c><c><v>4</v></c></row>)"},
        {"the first cell of a row without a reference",
         R"(<row r="3"><c><v>1</v></c><c r="C3"><v>2</v></c></row><row r="4"><c><v>3</v></c></row>)"},
        {"rows without a reference",
         R"(<row><c r="A1"><v>1</v></c></row><row><c><v>2</v></c></row><row r="5"><c><v>3</v></c></row>)"
         R"(<row><c><v>4</v></c><c><v>5</v></c></row>)"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList originals, saved;
    std::vector<CellTexts> ours;
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("forma-%1.xlsx").arg(&c - cases));
        putBytes(path, zipOf(workbookParts(sheetWithRows(c.rows))));
        originals << path;
        const QString copy = dir.filePath(QStringLiteral("marcada-%1.xlsx").arg(&c - cases));
        ASSERT_TRUE(QFile::copy(path, copy));
        sheet::Workbook wb = sheet::Workbook::open(copy);
        ours.push_back(programCells(wb.sheet(1)));
        wb.sheet(1).setNumber(3, 10, 99);
        wb.save();
        saved << copy;
    }
    const std::vector<CellTexts> before = openpyxlCells(originals);
    const std::vector<CellTexts> after = openpyxlCells(saved);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(ours[i], before[i]);
        CellTexts marked = before[i];
        marked[QStringLiteral("J3")] = QStringLiteral("99");
        EXPECT_EQ(after[i], marked);
    }
}

// A row given in two elements is one row: it keeps what each of them says of it (hidden, its height, ...), the later
// element's where both say the same thing.
TEST(SheetOrderTest, ARowGivenTwiceKeepsTheAttributesOfBothElements)
{
    const struct {
        const char *what;
        QByteArray first, second;
        const char *saved;
    } cases[] = {
        {"the first says them", R"( hidden="1" ht="10")", "", R"(<row r="3" hidden="1" ht="10">)"},
        {"the second says them", "", R"( ht="20" customHeight="1")", R"(<row r="3" ht="20" customHeight="1">)"},
        {"both say them, one the same", R"( hidden="1" ht="10")", R"( ht="20" customHeight="1")",
         R"(<row r="3" hidden="1" ht="20" customHeight="1">)"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("dos-%1.xlsx").arg(&c - cases));
        putBytes(path, zipOf(workbookParts(sheetWithRows(R"(<row r="3")" + c.first +
                                                         R"(><c r="A3"><v>3</v></c></row>)"
                                                         R"(<row r="4"><c r="A4"><v>4</v></c></row><row r="3")" +
                                                         c.second + R"(><c r="B3"><v>32</v></c></row>)"))));
        {
            sheet::Workbook wb = sheet::Workbook::open(path);
            markRowThree(wb.sheet(1));
            wb.save();
        }
        const QByteArray part = sheet::detail::ZipReader(path).read(QStringLiteral("xl/worksheets/sheet1.xml"));
        const qsizetype row = part.indexOf("<row r=\"3\"");
        EXPECT_EQ(part.mid(row, part.indexOf('>', row) + 1 - row).toStdString(), c.saved);
        EXPECT_EQ(part.count("<row r=\"3\""), 1);
    }
}

// A sheet out of order is ordered in memory, as large as a part the reading holds whole; a larger one is refused
// in Spanish before anything is written, and by the size its package states before any of it is inflated: the
// refusal takes no memory to speak of, where a part it let in would take its whole size.
TEST(SheetOrderTest, ASheetOutOfOrderTooLargeToOrderIsRefusedBeforeItIsRead)
{
    const QByteArray rows = R"(<row r="5"><c r="A5"><v>5</v></c></row><row r="3"><c r="A3"><v>3</v></c></row>)";
    // Padded by inserting and stored as it is: a concatenation of tens of megabytes, or packing them, takes
    // seconds in a build without optimization.
    QByteArray padded = sheetWithRows(rows);
    padded.insert(padded.indexOf("<row r=\"3\">"), QByteArray(sheet::detail::MaxWholePart, '\n'));
    std::vector<ZipEntry> large = workbookParts(padded);
    large.back().deflate = false;
    // A part that states more than it holds: the size stated is the most it may hold, and is all the save asks.
    std::vector<ZipEntry> stated = workbookParts(sheetWithRows(rows));
    stated.back().declaredSize = sheet::detail::MaxWholePart + 1;
    const struct {
        const char *what;
        const std::vector<ZipEntry> &parts;
    } cases[] = {{"larger than the bound", large}, {"stated larger than the bound", stated}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("grande.xlsx"));
        const QByteArray original = zipOf(c.parts);
        putBytes(path, original);
        sheet::Workbook wb = sheet::Workbook::open(path);
        EXPECT_EQ(wb.sheet(1).number(3, 1), 3.0);
        markRowThree(wb.sheet(1));
        const memorypeak::Measure saving = memorypeak::measured([&] { wb.save(); });
        EXPECT_EQ(saving.refusal, cannotSave(path, QStringLiteral("la hoja Hoja1 tiene filas o celdas fuera de orden y "
                                                                  "pasa de 33,554,432 bytes, más de los que se "
                                                                  "ordenan para guardarla")));
        memorypeak::expectPeakBelow(saving, 8 * 1024);
        EXPECT_TRUE(bytesOf(path) == original);
        EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("grande.xlsx")});
    }
}

// The save patches the sheet it reads again from the file: one found out of order where the reading found it in
// order (the file was written meanwhile, keeping its size and time, which the save's look at the file cannot tell)
// is refused, not patched as if it were the sheet that was read.
TEST(SheetOrderTest, ASheetFoundOutOfOrderWhenSavedIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cambiado.xlsx"));
    const QByteArray read = zipOf(workbookParts(sheetWithRows(R"(<row r="3"><c r="A3"><v>3</v></c></row>)")));
    const QByteArray written = zipOf(workbookParts(
        sheetWithRows(R"(<row r="3"><c r="C3"><v>3</v></c><c r="A3"><v>1</v></c></row><row r="2"><c r="A2"/></row>)")));
    const qint64 size = std::max(read.size(), written.size());
    putBytes(path, paddedTo(read, size));
    sheet::Workbook wb = sheet::Workbook::open(path);
    markRowThree(wb.sheet(1));
    const QByteArray changed = paddedTo(written, size);
    rewriteUnseen(path, changed);
    EXPECT_EQ(refusalOf([&] { wb.save(); }), cannotSave(path, QStringLiteral("la hoja Hoja1 ya no está como se leyó")));
    EXPECT_TRUE(bytesOf(path) == changed);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("cambiado.xlsx")});
}

namespace {

// A sheet of `rows` rows of five numbers, the rows in order or the other way round, with a cell of each row written
// before the one before it: some 31 MB of XML, within the bound of a sheet the save orders.
QByteArray numberSheet(int rows, bool reversed)
{
    QByteArray xml;
    xml.reserve(qsizetype(rows) * 160 + 1024);
    xml += sheetWithRows({}).replace("</sheetData></worksheet>", "");
    for (int i = 0; i < rows; ++i) {
        const QByteArray row = QByteArray::number(reversed ? rows - i : i + 1);
        xml += "<row r=\"" + row + "\">";
        for (const char column : reversed ? QByteArray("BACDE") : QByteArray("ABCDE"))
            xml += "<c r=\"" + QByteArray(1, column) + row + "\"><v>" + row + "</v></c>";
        xml += "</row>";
    }
    xml += "</sheetData></worksheet>";
    return xml;
}

} // namespace

// A sheet out of order is ordered from its part held once, made a piece at a time as the save reads it: saving one
// of 31 MB takes what saving its twin in order takes, and the part held and its rows' and cells' places beside it.
TEST(SheetOrderLargeTest, ASheetOutOfOrderIsSavedInLittleMoreMemoryThanItsTwinInOrder)
{
    constexpr int Rows = 175000;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    memorypeak::Measure saves[2];
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        const QString path = dir.filePath(reversed ? QStringLiteral("al-reves.xlsx") : QStringLiteral("en-orden.xlsx"));
        const QByteArray xml = numberSheet(Rows, reversed);
        ASSERT_LT(xml.size(), sheet::detail::MaxWholePart);
        putBytes(path, zipOf(workbookParts(xml)));
        {
            sheet::Workbook wb = sheet::Workbook::open(path);
            EXPECT_EQ(wb.sheet(1).number(Rows, 1), double(Rows));
            saves[reversed] = memorypeak::measured([&] {
                markRowThree(wb.sheet(1));
                wb.sheet(1).setNumber(Rows, 6, 7);
                wb.save();
            });
        }
        EXPECT_EQ(saves[reversed].refusal, QString());
        sheet::Workbook back = sheet::Workbook::open(path);
        EXPECT_EQ(back.sheet(1).number(3, 1), 99.0);
        EXPECT_EQ(back.sheet(1).text(3, 2), QStringLiteral("No existe la presentación"));
        EXPECT_EQ(back.sheet(1).number(1, 1), 1.0);
        EXPECT_EQ(back.sheet(1).number(Rows, 5), double(Rows));
        EXPECT_EQ(back.sheet(1).number(Rows, 6), 7.0);
    }
    // The part held (31 MB) and the places of its 875,000 cells, 24 bytes each, and of its 175,000 rows, the room for
    // them taken at once (21 and 3.5 MB). Grown as they came, the places took 17 MB more; made whole beside the part,
    // the ordered sheet took 30 MB more.
    if (saves[false].peakRiseKb >= 0)
        memorypeak::expectPeakBelow(saves[true], saves[false].peakRiseKb + 31 * 1024 + 32 * 1024);
}

namespace {

// Row `n` of a sheet of filled-down formulas: n in column A, n * 10 + 6 in column F, `cells` between them.
QByteArray groupedRow(int n, const QByteArray &cells)
{
    const QByteArray r = QByteArray::number(n);
    return "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c>" + cells + "<c r=\"F" + r + "\"><v>" +
           QByteArray::number(n * 10 + 6) + "</v></c></row>";
}

// A cell that gives group `si` its formula (`ref` left out where null), and one that names the group only.
QByteArray definingCell(const char *cell, const char *si, const char *ref, const char *text)
{
    const QByteArray range = ref ? QByteArray(" ref=\"") + ref + '"' : QByteArray();
    return QByteArray("<c r=\"") + cell + "\"><f t=\"shared\"" + range + " si=\"" + si + "\">" + text +
           "</f><v>0</v></c>";
}

QByteArray namingCell(const char *cell, const char *si)
{
    return QByteArray("<c r=\"") + cell + "\"><f t=\"shared\" si=\"" + si + "\"/><v>0</v></c>";
}

// A mark over a cell: the value a spreadsheet showed there, which the mark writes, so that every cell computing from
// it computes what it computed.
struct ShownMark {
    int row, column;
    const char *shown;
};

void writeShownMarks(sheet::Sheet &s, const std::vector<ShownMark> &marks)
{
    // A fill beside the formulas, which no cell reads: a mark of its own is enough for the sheet to be ordered.
    s.fill(3, 4, 3, 4, sheet::Color::rgb(255, 0, 0));
    for (const ShownMark &m : marks) {
        bool number = false;
        const double value = QString::fromUtf8(m.shown).toDouble(&number);
        if (number)
            s.setNumber(m.row, m.column, value);
        else
            s.setText(m.row, m.column, QString::fromUtf8(m.shown));
    }
}

// What a spreadsheet program shows, a cell a line.
std::string shownSheet(const QMap<QString, QString> &cells)
{
    std::string out;
    for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell)
        out += QString(cell.key() + u'=' + cell.value() + u'\n').toStdString();
    return out;
}

// Rows 5 and 6 first in the file, their cells of B defining the group (F5+1), then rows 1 to 3 defining the same
// group again (A1*2): readers compute every cell of B from B5.
const QByteArray DefinedAgainBefore = groupedRow(5, definingCell("B5", "0", "B5:B6", "F5+1")) +
                                      groupedRow(6, namingCell("B6", "0")) +
                                      groupedRow(1, definingCell("B1", "0", "B1:B3", "A1*2")) +
                                      groupedRow(2, namingCell("B2", "0")) + groupedRow(3, namingCell("B3", "0"));

} // namespace

// A sheet out of order is written in order before it is patched. Readers compute every cell that names a group of
// filled-down formulas from the first cell that defines it in the file: ordered, a cell that came after that one but
// stands before it in the sheet would come first, giving the group another formula or, naming it only, none to
// openpyxl. Such a cell is written with the group's formula as its own. Whatever the marks (beside the formulas, on
// the defining cell, on a cell of the group, on a cell before the defining one and that one together), a spreadsheet
// program computing the saved workbook anew shows in every cell what it showed in the original, and openpyxl reads
// the same formula in every cell the marks left alone. A sheet in order keeps its formulas as they were written.
TEST(SheetOrderRecomputeTest, OrderingASheetKeepsTheCellEachFilledDownFormulaIsComputedFrom)
{
    const struct {
        const char *what;
        QByteArray rows;
        std::vector<ShownMark> marks;
        bool inOrder = false;
        bool openpyxlReads = true; // openpyxl refuses a formula whose reference it would move off the sheet
    } cases[] = {
        {"a group defined again later in the file, before its defining cell in the sheet", DefinedAgainBefore, {}},
        {"its defining cell marked", DefinedAgainBefore, {{5, 2, "57"}}},
        {"cells of the group marked, before and after its defining cell",
         DefinedAgainBefore,
         {{2, 2, "27"}, {6, 2, "67"}}},
        {"two groups, one whose cells before its defining cell only name it",
         groupedRow(5, definingCell("B5", "0", "B5:B6", "F5+1") + definingCell("C5", "1", "C5:C6", "A5+F5")) +
             groupedRow(6, namingCell("B6", "0") + namingCell("C6", "1")) +
             groupedRow(1, definingCell("B1", "0", "B1:B3", "A1*2") + namingCell("C1", "1")) +
             groupedRow(2, namingCell("B2", "0") + namingCell("C2", "1")) +
             groupedRow(3, namingCell("B3", "0") + namingCell("C3", "1")),
         {}},
        {"the defining cell already first in the sheet",
         groupedRow(1, definingCell("B1", "0", "B1:B6", "A1*2")) + groupedRow(2, namingCell("B2", "0")) +
             groupedRow(5, definingCell("B5", "0", "B5:B6", "F5+1")) + groupedRow(6, namingCell("B6", "0")) +
             groupedRow(3, namingCell("B3", "0")),
         {}},
        {"a sheet in order with a group defined twice",
         groupedRow(1, definingCell("B1", "0", "B1:B3", "A1*2")) + groupedRow(2, namingCell("B2", "0")) +
             groupedRow(3, namingCell("B3", "0")) + groupedRow(5, definingCell("B5", "0", "B5:B6", "F5+1")) +
             groupedRow(6, namingCell("B6", "0")),
         {},
         true},
        {"the defining cell without a range that takes it in, the definition spreadsheets take first either way",
         groupedRow(1, definingCell("B1", "0", nullptr, "A1*2")) +
             groupedRow(3, definingCell("B3", "0", "B3:B4", "A3+100")) + groupedRow(4, namingCell("B4", "0")) +
             groupedRow(2, namingCell("B2", "0")),
         {}},
        {"a cell before the defining cell in the sheet and the file, both marked",
         groupedRow(1, namingCell("B1", "0")) + groupedRow(3, definingCell("B3", "0", "B3:B5", "A3*2")) +
             groupedRow(2, namingCell("B2", "0")) + groupedRow(4, namingCell("B4", "0")),
         {{1, 2, "2"}, {3, 2, "6"}}},
        {"in order, a cell before the defining cell marked with it",
         groupedRow(1, namingCell("B1", "0")) + groupedRow(2, definingCell("B2", "0", "B2:B4", "A2*2")) +
             groupedRow(3, namingCell("B3", "0")) + groupedRow(4, namingCell("B4", "0")),
         {{1, 2, "2"}, {2, 2, "4"}},
         true},
        {"a cell whose formula would leave the sheet once ordered, marked",
         groupedRow(5, definingCell("B5", "0", "B5:B6", "F1+1")) + groupedRow(6, namingCell("B6", "0")) +
             groupedRow(1, namingCell("B1", "0")),
         {{1, 2, "#REF!"}},
         false,
         false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList before, after;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype i = &c - cases;
        before << dir.filePath(QStringLiteral("antes%1.xlsx").arg(i));
        after << dir.filePath(QStringLiteral("despues%1.xlsx").arg(i));
        putBytes(before.back(), zipOf(workbookParts(sheetWithRows(c.rows))));
        ASSERT_TRUE(QFile::copy(before.back(), after.back()));
        sheet::Workbook wb = sheet::Workbook::open(after.back());
        writeShownMarks(wb.sheet(1), c.marks);
        EXPECT_EQ(refusalOf([&] { wb.save(); }), QStringLiteral("saved"));
    }
    EXPECT_EQ(filesIn(dir).size(), before.size() + after.size());

    QStringList readable;
    for (const auto &c : cases) {
        if (c.openpyxlReads)
            readable << before[&c - cases] << after[&c - cases];
    }
    const auto shown = recomputedCells(before + after);
    const std::vector<CellTexts> read = openpyxlCells(readable);
    ASSERT_EQ(shown.size(), 2 * std::size(cases));
    ASSERT_EQ(read.size(), size_t(readable.size()));
    size_t readAt = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const size_t i = size_t(&c - cases), saved = i + std::size(cases);
        for (const ShownMark &m : c.marks) {
            const QString cell = sheet::cellName(m.row, m.column);
            EXPECT_EQ(shown[i].value(QStringLiteral("Hoja1!") + cell), QString::fromUtf8(m.shown))
                << cell.toStdString();
        }
        EXPECT_EQ(shownSheet(shown[saved]), shownSheet(shown[i]));
        if (c.openpyxlReads) {
            CellTexts expected = read[readAt];
            for (const ShownMark &m : c.marks)
                expected[sheet::cellName(m.row, m.column)] = QString::fromUtf8(m.shown);
            EXPECT_EQ(read[readAt + 1], expected);
            readAt += 2;
        }
        if (c.inOrder && c.marks.empty()) {
            // Patched, not ordered: nothing but the fill's new cell is written anew.
            const auto part = [](const QString &path) {
                return sheet::detail::ZipReader(path).read(QStringLiteral("xl/worksheets/sheet1.xml"));
            };
            QByteArray written = part(after[qsizetype(i)]);
            const qsizetype fill = written.indexOf("<c r=\"D3\"");
            ASSERT_GE(fill, 0);
            written.remove(fill, written.indexOf("/>", fill) + 2 - fill);
            EXPECT_EQ(written, part(before[qsizetype(i)]));
        }
    }
    // What the shapes compute, so that the comparison is not between two errors: every cell of B from B5 (F5+1).
    EXPECT_EQ(shown[0].value(QStringLiteral("Hoja1!B1")), QStringLiteral("17"));
    EXPECT_EQ(shown[0].value(QStringLiteral("Hoja1!B6")), QStringLiteral("67"));
    EXPECT_EQ(shown[3].value(QStringLiteral("Hoja1!C1")), QStringLiteral("17"));
}
