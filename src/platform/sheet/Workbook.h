#pragma once

#include <memory>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/sheet/SheetError.h"

// Workbooks as the windows use them, in place of a spreadsheet program driven by automation: open a
// workbook, read its cells by row and column, mark rows (a fill colour, a text beside them) and save it
// where it was; or build a new workbook from rows and hand it to the user.
namespace qinv::sheet {

namespace detail {
struct BookData;
struct SheetData;
class SaveTarget;
} // namespace detail

// The last row and column a worksheet can have (cell XFD1048576).
inline constexpr int MaxRows = 1048576;
inline constexpr int MaxColumns = 16384;

// The name of a cell as the user sees it: cellName(12, 6) is "F12".
QString cellName(int row, int column);

// A fill colour: an RGB value, or an index of the classic 56-colour palette (3 red, 6 yellow, 43 lime,
// ...) shown as the workbook shows it, through its own palette when it carries one.
class Color {
public:
    static Color rgb(int red, int green, int blue);
    static Color palette(int index); // 1 to 56
    bool isPalette() const { return m_palette > 0; }
    int paletteIndex() const { return m_palette; }
    quint32 rgbValue() const { return m_rgb; } // 0xRRGGBB; of a palette index, its default colour

private:
    quint32 m_rgb = 0;
    int m_palette = 0;
};

// One worksheet of a workbook; it lives as long as its workbook. Rows and columns count from 1, as the
// windows address cells. An empty cell reads as "", 0 or a null date.
class Sheet {
public:
    ~Sheet();
    Sheet(const Sheet &) = delete;
    Sheet &operator=(const Sheet &) = delete;

    QString name() const;
    // The last row and column that hold a value; 0 on an empty sheet.
    int lastRow() const;
    int lastColumn() const;

    bool isEmpty(int row, int column) const;
    // The value as a spreadsheet holds it: null, a double, a QString, a bool, or a QDateTime for a
    // number shown as a date; an error value ("#N/A") as its text.
    QVariant value(int row, int column) const;
    // The cell as text: texts as they are, numbers in full (up to 15 significant digits, no
    // thousands separators, "." as the decimal point), dates as dd/MM/yyyy (and HH:mm:ss when they
    // have a time), booleans as VERDADERO/FALSO.
    QString text(int row, int column) const;
    // A whole number, rounded as Basic rounds (halves to the even number: 12.5 is 12, 13.5 is 14). A
    // text that reads as a number counts as that number; TRUE is -1. SheetError for any other text,
    // an error value, or a number beyond a 32-bit integer.
    qint32 wholeNumber(int row, int column) const;
    // A decimal number, by the same rules without the rounding.
    double number(int row, int column) const;
    // A date and time: a number as the date it stands for, a text written as yyyy-MM-dd[ HH:mm[:ss]]
    // or dd/MM/yyyy[ HH:mm[:ss]]; null when empty. SheetError for anything else.
    QDateTime dateTime(int row, int column) const;

    // Writing a cell keeps its format (and so its fill); a formula in it is replaced by the value.
    // Texts longer than a cell holds (32,767 characters) are cut there.
    void setText(int row, int column, const QString &text);
    void setNumber(int row, int column, double value);
    // Gives every cell of the block a solid fill; values and other formatting stay.
    void fill(int firstRow, int firstColumn, int lastRow, int lastColumn, Color color);

private:
    friend class Workbook;
    Sheet(detail::BookData *book, std::unique_ptr<detail::SheetData> data);

    detail::BookData *m_book;
    std::unique_ptr<detail::SheetData> m_data;
};

// How a workbook built from rows looks.
struct TableOptions {
    QString sheetName = QStringLiteral("Hoja1");
    bool boldHeader = false;
    // Widths of the columns from A on, in characters of the standard font; 0 keeps the default.
    std::vector<double> columnWidths;
    // Columns without a width of their own get one that fits their longest text (at most 60).
    bool fitColumns = false;
};

class Workbook {
public:
    // A new workbook with one empty sheet, "Hoja1".
    Workbook();
    ~Workbook();
    Workbook(Workbook &&other) noexcept;
    Workbook &operator=(Workbook &&other) noexcept;

    // An .xlsx workbook, or a legacy .xls one (read only: see save()); what the file holds decides,
    // not its extension. SheetError for a missing file, a file that is not a workbook, a damaged one.
    static Workbook open(const QString &path);
    // A new workbook whose first sheet holds `header` in row 1 and `rows` from row 2. Values are
    // written as what they are: numbers as numbers, QDate and QDateTime as dates, bool as booleans,
    // anything else as its text; null leaves the cell empty.
    static Workbook fromRows(const QStringList &header, const std::vector<QVariantList> &rows,
                             const TableOptions &options = {});

    // The file the workbook was opened from or last saved to; empty for a new one.
    QString path() const;
    // Opened from a legacy .xls file and not yet saved.
    bool isLegacy() const;

    int sheetCount() const;
    QStringList sheetNames() const;
    // A worksheet by its place, 1 for the first (chart sheets do not count), or by its name without
    // regard to case. SheetError when there is no such sheet or it cannot be read.
    Sheet &sheet(int number = 1);
    Sheet &sheet(const QString &name);
    Sheet &addSheet(const QString &name);

    // Saves over the file the workbook came from, keeping every part of it that was not changed:
    // other sheets, formats, column widths. A legacy .xls is saved instead as a new .xlsx beside it
    // (an unused name: "Plantilla.xlsx", else "Plantilla (2).xlsx", ...), which the workbook then
    // belongs to. Returns the path written. As a spreadsheet program warns of a file changed since it
    // was opened, the save is refused where the file there is no longer the one read or last saved, as
    // it was then: another file moved in its place, the file written since, its link led elsewhere.
    QString save();
    // Saves to `path`, which the workbook then belongs to; a file there is replaced once the new one is
    // whole. Both keep a file's owner, group and mode (a new file gets the mode any new file gets) and
    // refuse a path that is not a regular file.
    void saveAs(const QString &path);
    // Saves to `fileName` (".xlsx" added when missing) in a new folder of its own under the system's
    // temporary folder, so that the name the user sees is the one given; returns the path.
    QString saveToTemp(const QString &fileName);

private:
    // Writes the workbook to the file of `target`; the workbook then belongs to that file, as it was written.
    void writeTo(detail::SaveTarget &target);

    std::unique_ptr<detail::BookData> m_book;
};

// A text as a spreadsheet takes it when it is pasted: "12,345.60", "-5" or "0.5" become numbers;
// every other text stays text, among them codes with leading zeros ("00123"), so that they keep them.
QVariant pastedValue(const QString &text);

} // namespace qinv::sheet
