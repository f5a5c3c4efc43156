#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "platform/sheet/FormulaShift.h"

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
    {"SUM(Q1:Q4!B2)", 1, 0, ShiftResult::Moved, "SUM(Q1:Q4!B3)"},
    {"A1!B2", 1, 0, ShiftResult::Moved, "A1!B3"},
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
