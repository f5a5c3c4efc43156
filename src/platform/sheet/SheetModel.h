#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringView>

#include "platform/sheet/SaveTarget.h"
#include "platform/sheet/SheetFormulas.h"
#include "platform/sheet/StyleBook.h"

namespace qinv::sheet {
class Sheet;
}

namespace qinv::sheet::detail {

enum class CellType : quint8 { Empty, Number, SharedText, OwnText, Bool, Error };

// One cell that holds something. Texts are kept once, in the workbook's shared strings or the
// sheet's own list, and cells point at them, so a sheet takes memory in proportion to its file.
struct CellRec {
    quint32 row = 0;
    quint16 column = 0;
    CellType type = CellType::Empty;
    quint32 style = 0;
    quint32 text = 0;  // index of the text, for the text and error types
    double number = 0; // the number, or 1/0 for a boolean
};

// A change made to a cell since the workbook was read or last saved.
struct Edit {
    bool hasValue = false;
    CellType type = CellType::Empty; // Number or OwnText
    double number = 0;
    QString text;
    bool hasFill = false;
    quint32 fill = 0; // 0xRRGGBB
};

// What a cell can hold.
inline constexpr int MaxCellText = 32767;

inline quint64 cellKey(quint32 row, quint32 column)
{
    return (quint64(row) << 16) | column;
}
inline quint32 rowOf(quint64 key)
{
    return quint32(key >> 16);
}
inline quint32 columnOf(quint64 key)
{
    return quint32(key & 0xFFFF);
}

struct SheetData {
    QString name;
    QString part; // the worksheet's part, for a workbook read from a package
    bool loaded = false;
    std::vector<CellRec> cells; // by row, then column
    std::vector<QString> texts;
    std::map<quint64, Edit> edits;
    std::vector<double> columnWidths; // of a workbook written whole; 0 = default
    // Of a sheet read from a package: its rows one after another, and each cell in its own row after the one
    // before it, the order in which the save patches a sheet. One that is not is put in order before.
    bool inOrder = true;
    // Of a sheet read from a package: how many row elements its part has and how many elements they hold (cells
    // mostly), so that the ordering of a sheet out of order takes the room for them at once.
    quint64 rowElements = 0, rowChildren = 0;
    // Of a sheet read from a package: its formulas that reach beyond their own cell.
    SheetFormulas formulas;

    const CellRec *find(quint32 row, quint32 column) const;
    // Where find() looks first: reads go mostly cell after cell.
    mutable size_t nextFind = 0;
    quint32 lastRow() const;
    quint32 lastColumn() const;
    // Folds the edits into the cells once they are saved. A sheet written whole keeps empty cells that
    // carry a format; a package keeps those in its file.
    void commitEdits(StyleBook &styles, bool keepStyledEmpty);
};

// What a workbook read from a file may hold: far more than any template or count sheet (a template of
// 100,000 rows of five columns has half a million cells), and little enough that the cells of all its
// sheets and its texts fit in a workstation's memory. A file claiming more is refused while it is read.
inline constexpr quint64 MaxReadCells = 4000000;
inline constexpr quint32 MaxSharedTexts = 2000000;
inline constexpr qsizetype MaxSharedCharacters = 32000000;

// The workbook's shared strings, end to end in one buffer. A list may hold far more texts than the cells
// use; each one costs its characters and an offset, and becomes a QString only when a cell's text is asked.
class SharedTexts {
public:
    size_t size() const { return m_ends.size(); }
    qsizetype characters() const { return m_chars.size(); }
    void append(QStringView text)
    {
        m_chars.append(text);
        m_ends.push_back(quint32(m_chars.size()));
    }
    bool isEmpty(size_t index) const { return begin(index) == m_ends[index]; }
    QString operator[](size_t index) const { return m_chars.mid(begin(index), m_ends[index] - begin(index)); }
    void squeeze()
    {
        m_chars.squeeze();
        m_ends.shrink_to_fit();
    }
    void clear()
    {
        m_chars = QString();
        m_ends = {};
    }

private:
    qsizetype begin(size_t index) const { return index ? m_ends[index - 1] : 0; }

    QString m_chars;
    std::vector<quint32> m_ends;
};

// The dates of a workbook's cells as the program hands them out: local dates and times, the wall-clock value the
// spreadsheet shows. A local QDateTime costs a call into the system's time zone each time one is built (a look at
// the zone's file too, unless sys::readLocalZoneOnce ran), the most a date cell would cost: a serial read again is
// handed the QDateTime built for it the first time, and a date shown as text is worked out from its digits alone on
// every day the local clocks are not changed. The results are those of a QDateTime built for each cell. The local zone
// is taken as it stands when a day or a serial is first asked for.
class LocalDates {
public:
    // QDateTime(date, time) of the serial in local time, as dateTimeFromSerial gives it.
    QDateTime dateTime(double serial, bool date1904);
    // The date as a cell shows it: dd/MM/yyyy, and HH:mm:ss after it when it has a time; a null QString for a
    // serial that stands for no date.
    QString text(double serial, bool date1904);

private:
    struct Serial {
        bool used = false;
        bool date1904 = false;
        double serial = 0;
        QDateTime value;
    };
    struct Day {
        bool used = false;
        bool kept = false;
        qint64 julianDay = 0;
    };
    // Whether every wall-clock time of the day is one the local clocks show, as a QDateTime keeps it.
    bool clocksKept(QDate day);

    std::vector<Serial> m_serials;
    std::vector<Day> m_days;
};

// How the workbook is written back: a package read from a file is updated in place, part by part;
// a workbook built here or read from a legacy file is written whole from its cells.
enum class Mode { Package, Model };

struct BookData {
    Mode mode = Mode::Model;
    QString path;
    // The file it was read from or last saved to, as it was then: a save over it writes only that file, as it was.
    std::optional<HeldFile> held;
    bool legacy = false;
    bool date1904 = false;
    StyleBook styles;
    SharedTexts sharedStrings;
    bool sharedStringsLoaded = false;
    LocalDates dates;
    // The package's own parts, as its relationships name them.
    QString workbookPart;
    QString sharedStringsPart;
    QString stylesPart;
    QString calcChainPart;

    std::vector<std::unique_ptr<Sheet>> sheets;
    std::vector<SheetData *> sheetData; // the data of `sheets`, in the same order

    QString cellText(const SheetData &sheet, const CellRec &cell) const;
    // Whether a save over the file read has anything to write: a cell or a style set since.
    bool hasChanges() const;
};

// Package reading (XlsxRead.cpp).
std::vector<std::unique_ptr<SheetData>> readPackage(BookData &book, const QString &path);
void loadWorksheet(BookData &book, SheetData &sheet);
// Package writing (XlsxWrite.cpp).
void writeWholeWorkbook(BookData &book, SaveTarget &target);
// The package is read from the file the workbook holds, which is refused unless it is as it was read.
void updateWorkbookPackage(BookData &book, SaveTarget &target);
// Legacy workbooks (LegacyRead.cpp): read by a reader process, whose output becomes the sheets; output
// that is not whole and sound gives the SheetError of a damaged file.
std::vector<std::unique_ptr<SheetData>> readLegacyWorkbook(BookData &book, const QString &path);
std::vector<std::unique_ptr<SheetData>> readLegacyOutput(BookData &book, const QString &path, const QByteArray &output);

// Numbers, dates and cell names (Numbers.cpp).
void appendExactNumber(QByteArray &out, double value);
bool parseNumber(QStringView text, double &value);
bool parseNumber(std::string_view text, double &value);
double serialFromDateTime(const QDateTime &value, bool date1904 = false);
// A serial as the date and the milliseconds into it it stands for on a wall clock, no time zone asked; false when it
// stands for none. dateTimeFromSerial is that date and time in local time.
bool wallClockFromSerial(double serial, bool date1904, QDate &date, int &msecs);
QDateTime dateTimeFromSerial(double serial, bool date1904);
// The serial of a date and time written as ISO 8601 text (a cell of type "d"), as written: an offset from UTC it
// names is not applied, and no local clock moves it. False when it is not such a text.
bool serialFromIsoText(QStringView text, bool date1904, double &serial);
// A row number or an index into a list of the package, as written in an attribute: decimal digits only.
// False, with `value` untouched, when it is not one.
bool parseIndex(std::string_view text, quint32 &value);
// "F12" -> row 12, column 6; false when it is not a cell name within the sheet's limits.
bool parseCellName(std::string_view name, quint32 &row, quint32 &column);
void appendColumnName(QByteArray &out, quint32 column);
// "_x000D_" and its kin: characters the format writes escaped inside texts.
bool escapeAt(QStringView text, qsizetype at, char16_t *code = nullptr);

} // namespace qinv::sheet::detail
