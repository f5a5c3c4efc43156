#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/sheet/FormulaShift.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/ZipPackage.h"
#include "tst_sheet_recompute.h"
#include "tst_sheet_support.h"

namespace sheet = qinv::sheet;
using namespace sheettest;

using qinv::sheet::detail::shiftFormula;
using qinv::sheet::detail::ShiftResult;

namespace {

struct ShiftCase {
    const char *formula;
    int rows, columns;
    ShiftResult result;
    const char *moved; // when Moved
};

// A formula as a spreadsheet fills it: relative parts move, "$" parts stay, and nothing else is touched.
constexpr ShiftCase ShiftCases[] = {
    {"A1*2", 1, 0, ShiftResult::Moved, "A2*2"},
    {"A1*2", 0, 1, ShiftResult::Moved, "B1*2"},
    {"$A$1+A1", 3, 2, ShiftResult::Moved, "$A$1+C4"},
    {"$A1+A$1", 2, 2, ShiftResult::Moved, "$A3+C$1"},
    {"SUM(A1:B2)", 1, 1, ShiftResult::Moved, "SUM(B2:C3)"},
    {"SUM($A$1:A1)", 4, 0, ShiftResult::Moved, "SUM($A$1:A5)"},
    {"SUM(A:A)+SUM($A:B)", 5, 1, ShiftResult::Moved, "SUM(B:B)+SUM($A:C)"},
    {"SUM(1:1)+SUM($1:2)", 2, 3, ShiftResult::Moved, "SUM(3:3)+SUM($1:4)"},
    {"ZZ1:AAA1", 0, 1, ShiftResult::Moved, "AAA1:AAB1"},
    {"B3*C4", -1, -1, ShiftResult::Moved, "A2*B3"},
    // Sheets' names, plain, quoted, of another workbook, a range of sheets, and names that look like cells.
    {"Hoja2!A1+'Hoja de precios'!$B$3*B3", 1, 0, ShiftResult::Moved, "Hoja2!A2+'Hoja de precios'!$B$3*B4"},
    {"'It''s A1'!A1", 1, 0, ShiftResult::Moved, "'It''s A1'!A2"},
    {"[1]Hoja1!A1+[1]!Total", 1, 0, ShiftResult::Moved, "[1]Hoja1!A2+[1]!Total"},
    {"SUM(Hoja1:Hoja3!A1)", 0, 2, ShiftResult::Moved, "SUM(Hoja1:Hoja3!C1)"},
    {"'Q1'!A1+'A1'!B2", 1, 0, ShiftResult::Moved, "'Q1'!A2+'A1'!B3"},
    // A range whose second end names its sheet again: both ends move.
    {"SUM(Datos!B2:Datos!B10)", 1, 0, ShiftResult::Moved, "SUM(Datos!B3:Datos!B11)"},
    {"SUM(A1,Hoja2!B1:Hoja2!B3)", 1, 0, ShiftResult::Moved, "SUM(A2,Hoja2!B2:Hoja2!B4)"},
    {"SUM(Hoja1!A:Hoja1!B)+Hoja1!1:Hoja1!2", 1, 1, ShiftResult::Moved, "SUM(Hoja1!B:Hoja1!C)+Hoja1!2:Hoja1!3"},
    {"SUM('Hoja 1'!A1:'Hoja 1'!$B2,'It''s'!A:'It''s'!B)", 1, 1, ShiftResult::Moved,
     "SUM('Hoja 1'!B2:'Hoja 1'!$B3,'It''s'!B:'It''s'!C)"},
    {"A1:B2:C3", 2, 0, ShiftResult::Moved, "A3:B4:C5"},
    {"'C:\\datos\\[Libro.xlsx]Hoja1'!A1", 1, 0, ShiftResult::Moved, "'C:\\datos\\[Libro.xlsx]Hoja1'!A2"},
    // Texts, functions whose names hold digits, structured references, defined names, literals.
    {R"("A1"&A1&"dice ""B2""")", 1, 0, ShiftResult::Moved, R"("A1"&A2&"dice ""B2""")"},
    {"LOG10(A1)+ATAN2(A1,B1)", 1, 0, ShiftResult::Moved, "LOG10(A2)+ATAN2(A2,B2)"},
    {"_xlfn.XLOOKUP(A1,B:B,C:C)", 0, 1, ShiftResult::Moved, "_xlfn.XLOOKUP(B1,C:C,D:D)"},
    {"Tabla1[[#This Row],[A1]]*A1+[@B2]", 1, 0, ShiftResult::Moved, "Tabla1[[#This Row],[A1]]*A2+[@B2]"},
    {"Tabla1['[x']]+A1", 1, 0, ShiftResult::Moved, "Tabla1['[x']]+A2"},
    {"TASA2023*A1+R1C1+XFE1+A1048577+A0", 1, 0, ShiftResult::Moved, "TASA2023*A2+R1C1+XFE1+A1048577+A0"},
    {"IF(TRUE,#N/A,#REF!)+#DIV/0!+A1", 1, 0, ShiftResult::Moved, "IF(TRUE,#N/A,#REF!)+#DIV/0!+A2"},
    {"Hoja2!#REF!+A1", 1, 0, ShiftResult::Moved, "Hoja2!#REF!+A2"},
    {"1E+5*A1+.5+{1,2;3,-4}", 1, 0, ShiftResult::Moved, "1E+5*A2+.5+{1,2;3,-4}"},
    {"SUM(A1:A3 A2:B2)-A1%", 1, 0, ShiftResult::Moved, "SUM(A2:A4 A3:B3)-A2%"},
    {"A1  +\r\n  B1", 1, 0, ShiftResult::Moved, "A2  +\r\n  B2"},
    {"A1#+SUM(B1#)", 1, 0, ShiftResult::Moved, "A2#+SUM(B2#)"},
    {"a1+b$2+c3", 1, 0, ShiftResult::Moved, "a2+b$2+c4"}, // unmoved parts as written
    {"a1", 1, 1, ShiftResult::Moved, "B2"},
    {"Ventas.Año*A1", 1, 0, ShiftResult::Moved, "Ventas.Año*A2"},
    {"'Año 2024'!A1+Año!B1", 1, 0, ShiftResult::Moved, "'Año 2024'!A2+Año!B2"},
    // Relative parts that would leave the sheet; absolute ones never move.
    {"XFD1+A1", 0, 1, ShiftResult::LeavesSheet, nullptr},
    {"A1048576", 1, 0, ShiftResult::LeavesSheet, nullptr},
    {"A1", -1, 0, ShiftResult::LeavesSheet, nullptr},
    {"B3-A2", -1, -1, ShiftResult::LeavesSheet, nullptr},
    {"SUM(A:B)", 0, 16383, ShiftResult::LeavesSheet, nullptr},
    {"SUM(1:5)", 1048572, 0, ShiftResult::LeavesSheet, nullptr},
    {"$A$1048576+$XFD1", 5, 0, ShiftResult::Moved, "$A$1048576+$XFD6"},
    // What cannot be taken apart safely.
    {R"("sin cerrar&A1)", 1, 0, ShiftResult::Unreadable, nullptr},
    {"'Hoja1!A1", 1, 0, ShiftResult::Unreadable, nullptr},
    {"'Hoja1'+A1", 1, 0, ShiftResult::Unreadable, nullptr},
    {"Tabla1[Col+A1", 1, 0, ShiftResult::Unreadable, nullptr},
    {"A1]", 1, 0, ShiftResult::Unreadable, nullptr},
    {"A1+#FOO!", 1, 0, ShiftResult::Unreadable, nullptr},
    {"A1 ~ B1", 1, 0, ShiftResult::Unreadable, nullptr},
    {"$$A1", 1, 0, ShiftResult::Unreadable, nullptr},
    {"1A1", 1, 0, ShiftResult::Unreadable, nullptr},
    {"[1]Hoja1+A1", 1, 0, ShiftResult::Unreadable, nullptr},
    // A sheet's name that reads as a cell is quoted by every spreadsheet: plain, it names no sheet.
    {"SUM(Q1:Q4!B2)", 1, 0, ShiftResult::Unreadable, nullptr},
    {"A1!B2", 1, 0, ShiftResult::Unreadable, nullptr},
    {"SUM(Hoja1:Q4!A1)", 1, 0, ShiftResult::Unreadable, nullptr},
    {"SUM(A:Q4!B)", 0, 1, ShiftResult::Unreadable, nullptr},
    {"[1]Q4!A1", 1, 0, ShiftResult::Unreadable, nullptr},
};

} // namespace

TEST(FormulaShiftTest, AFormulaMovesAsASpreadsheetFillsIt)
{
    for (const ShiftCase &c : ShiftCases) {
        SCOPED_TRACE(std::string(c.formula) + " by " + std::to_string(c.rows) + "," + std::to_string(c.columns));
        std::string out;
        const ShiftResult result = shiftFormula(c.formula, c.rows, c.columns, out);
        EXPECT_EQ(result, c.result);
        if (c.result == ShiftResult::Moved && result == ShiftResult::Moved) {
            EXPECT_EQ(out, c.moved);
        }
    }
}

namespace {

// Formulas as a spreadsheet writes them, made at random from references of every kind (on other sheets
// too), functions, texts, literals and operators. Single spaces only, and no workbook-level names of
// another workbook: openpyxl folds runs of spaces and drops "[1]!" as it moves a formula.
class FormulaMaker {
public:
    std::string formula() { return expression(0); }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    std::string column()
    {
        std::string letters;
        for (int c = pick(3) == 0 ? 27 + pick(700) : 1 + pick(26); c > 0; c = (c - 1) / 26)
            letters.insert(letters.begin(), char('A' + (c - 1) % 26));
        return (pick(4) == 0 ? "$" : "") + letters;
    }
    std::string row() { return (pick(4) == 0 ? "$" : "") + std::to_string(1 + pick(pick(3) == 0 ? 5000 : 60)); }

    std::string reference()
    {
        static const char *const sheets[] = {"",          "",        "", "Hoja2!", "'Hoja de precios'!", "Hoja1:Hoja3!",
                                             "[1]Hoja1!", "'It''s'!"};
        std::string out = sheets[pick(8)];
        switch (pick(6)) {
        case 0:
            return out + column() + ":" + column();
        case 1:
            return out + row() + ":" + row();
        case 2:
        case 3:
            return out + column() + row() + ":" + column() + row();
        default:
            return out + column() + row();
        }
    }

    std::string term(int depth)
    {
        static const char *const literals[] = {
            R"("A1 texto")", "TRUE",  "#N/A", "3.5", "1E+3", "{1,2;3,4}", "Tabla1[[#This Row],[B2]]",
            "TASA2023",      R"("")", "#REF!"};
        static const char *const functions[] = {"SUM(", "IF(", "VLOOKUP(", "LOG10(", "_xlfn.XLOOKUP(", "INDEX("};
        const int kind = depth > 3 ? pick(2) : pick(6);
        switch (kind) {
        case 0:
        case 1:
            return reference();
        case 2:
            return literals[pick(10)];
        case 3: {
            std::string out = functions[pick(6)] + expression(depth + 1);
            for (int n = pick(3); n > 0; --n)
                out += "," + expression(depth + 1);
            return out + ")";
        }
        case 4:
            return "(" + expression(depth + 1) + ")";
        default:
            return "-" + term(depth + 1);
        }
    }

    std::string expression(int depth)
    {
        static const char *const operators[] = {"+", "-", "*", "/", "&", "^", "=", "<>", "<=", ">=", " "};
        std::string out = term(depth);
        for (int n = pick(depth == 0 ? 4 : 2); n > 0; --n)
            out += operators[pick(11)] + term(depth + 1);
        return out;
    }

    std::mt19937 m_random{20240611};
};

} // namespace

// openpyxl moves the formulas of a filled-down group itself when it reads one; each formula of the corpus,
// moved by a few rows and columns either way, is moved the same by both, or left by both as leaving the sheet.
TEST(FormulaShiftTest, FormulasMoveAsOpenpyxlMovesThem)
{
    FormulaMaker maker;
    std::mt19937 offsets(7);
    QJsonArray cases;
    std::vector<std::string> ours;
    for (int i = 0; i < 600; ++i) {
        const std::string formula = maker.formula();
        const int rows = std::uniform_int_distribution<int>(-30, 60)(offsets);
        const int columns = std::uniform_int_distribution<int>(-8, 12)(offsets);
        std::string out;
        const ShiftResult result = shiftFormula(formula, rows, columns, out);
        ASSERT_NE(result, ShiftResult::Unreadable) << formula;
        ours.push_back(result == ShiftResult::Moved ? out : std::string("(fuera de la hoja)"));
        cases.append(QJsonArray{QString::fromStdString(formula), rows, columns});
    }
    static const char *const Script = R"PY(
import json, sys
from openpyxl.formula.translate import Translator, TranslatorError
out = []
for formula, rows, columns in json.load(sys.stdin):
    try:
        out.append(Translator("=" + formula, "Z100").translate_formula(row_delta=rows, col_delta=columns)[1:])
    except TranslatorError:
        out.append("(fuera de la hoja)")
print(json.dumps(out))
)PY";
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QProcess process;
    process.start(python, {QStringLiteral("-c"), QLatin1String(Script)});
    process.write(QJsonDocument(cases).toJson(QJsonDocument::Compact));
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
    const QJsonArray theirs = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    ASSERT_EQ(theirs.size(), qsizetype(ours.size()));
    int moved = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i], theirs[qsizetype(i)].toString().toStdString())
            << cases[qsizetype(i)].toArray()[0].toString().toStdString();
        moved += ours[i] != "(fuera de la hoja)";
    }
    // Most stay on the sheet: the corpus tries the moving, not only the refusing.
    EXPECT_GT(moved, 400);
}

namespace {

// Six rows as a spreadsheet writes formulas filled down and across: the text of each group in its first cell,
// the others naming the group. B: filled down the column the load marks; C: texts, marked in its first two
// cells; D1:F1 filled across; G: filled down, marked lower in the group; H1: an array formula of its own cell;
// I1:I3 an array formula; J1 a group whose range leaves out J2, which names it all the same. Each cell stores what a
// spreadsheet program computes for it in a workbook whose sheet Hoja2 holds 1 to 6 down its column A (a sheet
// 'Otra hoja' it has not: G computes an error).
QByteArray filledDownSheet()
{
    QByteArray rows;
    for (int r = 1; r <= 6; ++r) {
        const QByteArray n = QByteArray::number(r);
        const QByteArray b = QByteArray::number(2 * r + r * (r + 1) / 2);
        const QByteArray c = (r > 2 ? QByteArray("A1 grande") : n) + b;
        rows += "<row r=\"" + n + "\" spans=\"1:9\"><c r=\"A" + n + "\"><v>" + n + "</v></c>";
        if (r == 1) {
            rows +=
                R"(<c r="B1"><f t="shared" ref="B1:B6" si="0">A1*2+SUM($A$1:A1)</f><v>3</v></c>)"
                R"(<c r="C1" t="str"><f t="shared" ref="C1:C6" si="1">IF(A1&gt;2,"A1 grande",Hoja2!A1)&amp;TEXT(B1,"0")</f><v>13</v></c>)"
                R"(<c r="D1"><f t="shared" ref="D1:F1" si="2">SUM(A:A)+A$1+ROW(1:1)</f><v>23</v></c>)"
                R"(<c r="E1"><f t="shared" si="2"/><v>102</v></c><c r="F1"><f t="shared" si="2"/><v>14</v></c>)"
                R"(<c r="G1" t="e"><f t="shared" ref="G1:G6" si="3">B1-'Otra hoja'!$C$2+LOG10(A1)</f><v>#NAME?</v></c>)"
                R"(<c r="H1"><f t="array" ref="H1">SUM(A1:A6*2)</f><v>42</v></c>)"
                R"(<c r="I1"><f t="array" ref="I1:I3">A1:A3*10</f><v>10</v></c>)"
                R"(<c r="J1"><f t="shared" ref="J1" si="4">A1+1</f><v>2</v></c>)";
        } else {
            rows += "<c r=\"B" + n + "\"><f t=\"shared\" si=\"0\"" + (r == 4 ? " ca=\"1\"" : "") + "/><v>" + b +
                    "</v></c><c r=\"C" + n + "\" t=\"str\"><f t=\"shared\" si=\"1\"/><v>" + c + "</v></c><c r=\"G" + n +
                    "\" t=\"e\"><f t=\"shared\" si=\"3\"/><v>#NAME?</v></c>";
            if (r <= 3)
                rows += "<c r=\"I" + n + "\"><v>" + QByteArray::number(r * 10) + "</v></c>";
            if (r == 2)
                rows += R"(<c r="J2"><f t="shared" si="4"/><v>3</v></c>)";
        }
        rows += "</row>";
    }
    return sheetWithFormulas(rows);
}

} // namespace

// Marks over the first cell of formulas filled down and across: every other cell keeps its formula as a
// spreadsheet computes it, each written as a formula of its own, and the value it showed. openpyxl, which
// computes the group's cells from the first one, reads the same formula in every cell the marks left alone,
// and the program the same values. Beside them, the marks that always kept the rest still do: a cell lower in a
// group, an array formula of one cell.
TEST(SheetFormulaSaveTest, MarkingTheFirstCellOfAFilledDownFormulaKeepsTheFormulasOfTheOthers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("formulas.xlsx"));
    putBytes(path, zipOf(partsWithCalcChain(filledDownSheet())));
    const QJsonObject before = openpyxlView(path);
    const QJsonObject beforeCells = before[QLatin1String("cells")][QLatin1String("Hoja1")].toObject();
    // openpyxl moves the group's formula to its cells as a spreadsheet does.
    ASSERT_EQ(beforeCells[QLatin1String("B2")].toString(), QStringLiteral("=A2*2+SUM($A$1:A2)"));
    ASSERT_EQ(beforeCells[QLatin1String("F1")].toString(), QStringLiteral("=SUM(C:C)+C$1+ROW(1:1)"));
    ASSERT_EQ(beforeCells[QLatin1String("J2")].toString(), QStringLiteral("=A2+1"));

    const std::vector<std::pair<int, int>> marked = {{1, 2}, {1, 3}, {1, 4}, {3, 7}, {1, 8}, {2, 3}, {1, 10}};
    std::map<std::pair<int, int>, QVariant> values;
    {
        sheet::Workbook wb = sheet::Workbook::open(path);
        sheet::Sheet &s = wb.sheet(1);
        for (int r = 1; r <= 6; ++r) {
            for (int c = 1; c <= 10; ++c)
                values[{r, c}] = s.value(r, c);
        }
        s.fill(1, 1, 1, 9, sheet::Color::palette(6));
        s.fill(5, 2, 5, 2, sheet::Color::palette(3)); // a fill alone keeps the formula
        s.setText(1, 2, QStringLiteral("No existe la presentación"));
        s.setText(1, 3, QStringLiteral("otra"));
        s.setText(1, 4, QStringLiteral("marca"));
        s.setText(3, 7, QStringLiteral("abajo"));
        s.setNumber(1, 8, 8);
        s.setNumber(2, 3, 5);
        s.setNumber(1, 10, 10);
        wb.save();
    }
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("formulas.xlsx")});

    const QJsonObject after = openpyxlView(path);
    QJsonObject expected = beforeCells;
    expected[QLatin1String("B1")] = QStringLiteral("No existe la presentación");
    expected[QLatin1String("C1")] = QStringLiteral("otra");
    expected[QLatin1String("D1")] = QStringLiteral("marca");
    expected[QLatin1String("G3")] = QStringLiteral("abajo");
    expected[QLatin1String("H1")] = 8;
    expected[QLatin1String("C2")] = 5;
    expected[QLatin1String("J1")] = 10;
    EXPECT_EQ(after[QLatin1String("cells")][QLatin1String("Hoja1")].toObject(), expected);
    EXPECT_EQ(after[QLatin1String("fills")][QLatin1String("Hoja1")][QLatin1String("B5")].toString(),
              QStringLiteral("FFFF0000"));
    // A formula replaced by a value takes the calculation chain with it; the spreadsheet builds it again.
    EXPECT_FALSE(after[QLatin1String("entries")].toArray().contains(QStringLiteral("xl/calcChain.xml")));

    const QByteArray part = sheet::detail::ZipReader(path).read(QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(part.contains(R"(<c r="B4"><f ca="1">A4*2+SUM($A$1:A4)</f><v>18</v></c>)")) << part.toStdString();
    EXPECT_TRUE(part.contains(R"(<f>IF(A3&gt;2,"A1 grande",Hoja2!A3)&amp;TEXT(B3,"0")</f>)")) << part.toStdString();
    EXPECT_TRUE(part.contains(R"(<c r="G4" t="e"><f t="shared" si="3"/>)")) << part.toStdString();

    sheet::Workbook wb = sheet::Workbook::open(path);
    sheet::Sheet &s = wb.sheet(1);
    for (const auto &[cell, value] : values) {
        if (std::find(marked.begin(), marked.end(), cell) == marked.end()) {
            EXPECT_EQ(s.value(cell.first, cell.second), value) << cell.first << "," << cell.second;
        }
    }
    EXPECT_EQ(s.text(1, 2), QStringLiteral("No existe la presentación"));
}

namespace {

// A workbook of two sheets, Hoja1 as `sheetXml` writes it and Hoja2 the numbers 1 to 6 down its column A (and 100
// to 600 down its column B): what the formulas of Hoja1 read from the other sheet. Hoja2's C1 holds a formula of its
// own whose stored value is not what it computes, as a spreadsheet program shows it only when it computes the
// workbook anew: a shared formula's cells are computed whether or not it does.
QByteArray twoSheetWorkbook(const QByteArray &sheetXml)
{
    QByteArray other;
    for (int r = 1; r <= 6; ++r)
        other += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" +
                 QByteArray::number(r) + "</v></c><c r=\"B" + QByteArray::number(r) + "\"><v>" +
                 QByteArray::number(r * 100) + "</v></c>" + (r == 1 ? R"(<c r="C1"><f>A1+B1</f><v>-1</v></c>)" : "") +
                 "</row>";
    std::vector<ZipEntry> parts = partsWithCalcChain(sheetXml);
    for (ZipEntry &p : parts) {
        if (p.name == "xl/workbook.xml")
            p.data.replace("</sheets>", R"(<sheet name="Hoja2" sheetId="2" r:id="rId7"/></sheets>)");
        if (p.name == "xl/_rels/workbook.xml.rels")
            p.data.replace(
                "</Relationships>",
                R"(<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/></Relationships>)");
        if (p.name == "[Content_Types].xml")
            p.data.replace(
                "</Types>",
                R"(<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>)");
    }
    parts.push_back({"xl/worksheets/sheet2.xml", sheetWithFormulas(other)});
    return zipOf(parts);
}

// Column A of Hoja1 holds 1 to 6 and column F 46, 56, ... 96; `cells` is what each row adds after them.
QByteArray rowsOf(const std::vector<QByteArray> &cells)
{
    QByteArray rows;
    for (size_t i = 0; i < cells.size(); ++i) {
        const QByteArray n = QByteArray::number(quint64(i + 1));
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c>" + cells[i] + "<c r=\"F" + n + "\"><v>" +
                QByteArray::number(quint64(36 + 10 * (i + 1))) + "</v></c></row>";
    }
    return rows;
}

// What a spreadsheet program shows, a cell a line.
std::string shownCells(const QMap<QString, QString> &cells)
{
    std::string out;
    for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell)
        out += QString(cell.key() + u'=' + cell.value() + u'\n').toStdString();
    return out;
}

// A shape of Hoja1 whose marked cells hold, as stored, what they compute.
struct RecomputedShape {
    const char *what;
    QByteArray sheet;
    std::vector<std::pair<int, int>> marks;
    const char *written = nullptr; // openpyxl moves this shape wrongly itself: B2's formula as the save wrote it
};

} // namespace

// The shapes around a filled-down formula whose defining cell is marked: a range that names its sheet on both
// ends, a group number defined twice (the first definition is the one spreadsheets compute every cell of the
// number from), a mark on the second definition or on a cell of the group, the formulas filled down and across
// above. Each is saved with every unmarked cell reading the same formula in openpyxl; and, each mark writing the
// value its cell stored, a spreadsheet program computing the saved workbook anew shows in every cell, the marked ones
// too, what it shows computing the original. The originals and the saved workbooks are read in one run of openpyxl
// and computed in one run of the spreadsheet program, which take seconds to start.
TEST(SheetRecomputeTest, EveryUnmarkedCellComputesWhatItComputedBefore)
{
    const QByteArray twiceDefined = sheetWithFormulas(rowsOf({
        R"(<c r="B1"><f t="shared" ref="B1:B3" si="0">A1*2</f><v>2</v></c>)",
        R"(<c r="B2"><f t="shared" si="0"/><v>4</v></c>)",
        R"(<c r="B3"><f t="shared" si="0"/><v>6</v></c>)",
        R"(<c r="B4"><f t="shared" ref="B4:B6" si="0">F4+1</f><v>8</v></c>)",
        R"(<c r="B5"><f t="shared" si="0"/><v>10</v></c>)",
        R"(<c r="B6"><f t="shared" si="0"/><v>12</v></c>)",
    }));
    const RecomputedShape shapes[] = {
        {"a range naming its sheet on both ends",
         sheetWithFormulas(
             rowsOf({R"(<c r="B1"><f t="shared" ref="B1:B3" si="0">SUM(Hoja2!A1:Hoja2!A2)*10+A1</f><v>31</v></c>)"
                     R"(<c r="C1"><f t="shared" ref="C1:C3" si="1">SUM(A1,Hoja2!B1:Hoja2!B3)</f><v>601</v></c>)",
                     R"(<c r="B2"><f t="shared" si="0"/><v>52</v></c><c r="C2"><f t="shared" si="1"/><v>902</v></c>)",
                     R"(<c r="B3"><f t="shared" si="0"/><v>73</v></c><c r="C3"><f t="shared" si="1"/><v>1203</v></c>)",
                     "", "", ""})),
         {{1, 2}, {1, 3}},
         "=SUM(Hoja2!A2:Hoja2!A3)*10+A2"},
        {"a group defined twice, its first definition marked", twiceDefined, {{1, 2}}},
        {"a group defined twice, its second definition marked", twiceDefined, {{4, 2}}},
        {"a group defined twice, both definitions marked", twiceDefined, {{1, 2}, {4, 2}}},
        {"a group defined twice, a cell of the second marked", twiceDefined, {{5, 2}}},
        {"formulas filled down and across",
         filledDownSheet(),
         {{1, 2}, {1, 3}, {1, 4}, {3, 7}, {1, 8}, {2, 3}, {1, 10}}},
    };
    const auto count = qsizetype(std::size(shapes));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList before, after;
    for (qsizetype i = 0; i < count; ++i) {
        before << dir.filePath(QStringLiteral("antes%1.xlsx").arg(i));
        after << dir.filePath(QStringLiteral("despues%1.xlsx").arg(i));
        putBytes(before.back(), twoSheetWorkbook(shapes[i].sheet));
        putBytes(after.back(), twoSheetWorkbook(shapes[i].sheet));
        sheet::Workbook wb = sheet::Workbook::open(after.back());
        for (const auto &[row, column] : shapes[i].marks) {
            const QVariant stored = wb.sheet(1).value(row, column);
            if (stored.typeId() == QMetaType::Double)
                wb.sheet(1).setNumber(row, column, stored.toDouble());
            else
                wb.sheet(1).setText(row, column, stored.toString());
        }
        EXPECT_EQ(refusalOf([&] { wb.save(); }), QStringLiteral("saved")) << shapes[i].what;
    }

    const std::vector<QJsonObject> read = openpyxlViews(before + after);
    ASSERT_EQ(qsizetype(read.size()), 2 * count);
    for (qsizetype i = 0; i < count; ++i) {
        const RecomputedShape &c = shapes[i];
        SCOPED_TRACE(c.what);
        const QJsonObject expected = read[size_t(i)][QLatin1String("cells")].toObject();
        const QJsonObject written = read[size_t(count + i)][QLatin1String("cells")].toObject();
        QJsonObject expectedHoja1 = expected[QLatin1String("Hoja1")].toObject();
        QJsonObject writtenHoja1 = written[QLatin1String("Hoja1")].toObject();
        for (const auto &[row, column] : c.marks) {
            expectedHoja1.remove(sheet::cellName(row, column));
            writtenHoja1.remove(sheet::cellName(row, column));
        }
        if (c.written) {
            EXPECT_EQ(writtenHoja1[QLatin1String("B2")].toString(), QString::fromUtf8(c.written));
        } else {
            EXPECT_EQ(writtenHoja1, expectedHoja1);
        }
        EXPECT_EQ(written[QLatin1String("Hoja2")], expected[QLatin1String("Hoja2")]);
    }

    const auto shown = recomputedCells(before + after);
    ASSERT_EQ(qsizetype(shown.size()), 2 * count);
    for (qsizetype i = 0; i < count; ++i) {
        SCOPED_TRACE(shapes[i].what);
        EXPECT_EQ(shownCells(shown[size_t(count + i)]), shownCells(shown[size_t(i)]));
    }
    // The program computed every workbook anew, rather than show the values stored, which the saved ones keep
    // beside the marks and would show the same.
    for (qsizetype i = 0; i < 2 * count; ++i)
        EXPECT_EQ(shown[size_t(i)].value(QStringLiteral("Hoja2!C1")), QStringLiteral("101"))
            << (before + after)[i].toStdString();
    // What the shapes compute, so that the comparison is not between two errors.
    EXPECT_EQ(shown[0].value(QStringLiteral("Hoja1!B2")), QStringLiteral("52"));
    EXPECT_EQ(shown[1].value(QStringLiteral("Hoja1!B5")), QStringLiteral("10"));
    EXPECT_EQ(shown[5].value(QStringLiteral("Hoja1!B2")), QStringLiteral("7"));
}
