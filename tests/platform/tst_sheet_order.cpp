#include <gtest/gtest.h>

#include <map>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/sheet/Workbook.h"
#include "platform/sheet/ZipPackage.h"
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

// A sheet out of order is ordered in memory, as large as a part the reading holds whole; a larger one is refused
// in Spanish before anything is written.
TEST(SheetOrderTest, ASheetOutOfOrderTooLargeToOrderIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("grande.xlsx"));
    // Padded by inserting and stored as it is: a concatenation of tens of megabytes, or packing them, takes
    // seconds in a build without optimization.
    QByteArray sheetXml =
        sheetWithRows(R"(<row r="5"><c r="A5"><v>5</v></c></row><row r="3"><c r="A3"><v>3</v></c></row>)");
    sheetXml.insert(sheetXml.indexOf("<row r=\"3\">"), QByteArray(sheet::detail::MaxWholePart, '\n'));
    std::vector<ZipEntry> parts = workbookParts(sheetXml);
    parts.back().deflate = false;
    const QByteArray original = zipOf(parts);
    putBytes(path, original);
    sheet::Workbook wb = sheet::Workbook::open(path);
    markRowThree(wb.sheet(1));
    EXPECT_EQ(refusalOf([&] { wb.save(); }),
              cannotSave(path, QStringLiteral("la hoja Hoja1 tiene filas o celdas fuera de orden y pasa de 33,554,432 "
                                              "bytes, más de los que se ordenan para guardarla")));
    EXPECT_TRUE(bytesOf(path) == original);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("grande.xlsx")});
}

// The save patches the sheet it reads again from the file: one found out of order where the reading found it in
// order (the file was written meanwhile) is refused, not patched as if it were the sheet that was read.
TEST(SheetOrderTest, ASheetFoundOutOfOrderWhenSavedIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cambiado.xlsx"));
    putBytes(path, zipOf(workbookParts(sheetWithRows(R"(<row r="3"><c r="A3"><v>3</v></c></row>)"))));
    sheet::Workbook wb = sheet::Workbook::open(path);
    markRowThree(wb.sheet(1));
    const QByteArray changed = zipOf(workbookParts(
        sheetWithRows(R"(<row r="3"><c r="C3"><v>3</v></c><c r="A3"><v>1</v></c></row><row r="2"><c r="A2"/></row>)")));
    putBytes(path, changed);
    EXPECT_EQ(refusalOf([&] { wb.save(); }), cannotSave(path, QStringLiteral("la hoja Hoja1 ya no está como se leyó")));
    EXPECT_TRUE(bytesOf(path) == changed);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("cambiado.xlsx")});
}
