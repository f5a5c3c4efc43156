#pragma once

#include <algorithm>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "platform/sheet/SheetModel.h"

// How cells are written in a sheet's XML, by the writer of a whole workbook and by the patcher of a sheet alike.
namespace qinv::sheet::detail {

// A text escaped for XML, as the program holds texts; in an attribute, its quotes too.
void appendXml(QByteArray &out, QStringView text, bool attribute);

// A cell text as the format writes it: characters XML cannot carry (control characters, a carriage
// return that parsers would fold into the line feed) as "_xHHHH_", and a text that already looks like
// such an escape with its underscore escaped, so that it reads back as it was.
void appendCellText(QByteArray &out, QString text);

// Whether a cell text needs xml:space="preserve" to read back as it is.
inline bool needsPreserve(const QString &text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace() || text.contains(u'\n'));
}

// Written for every cell, row and style of a sheet saved: inline.
inline void appendNumber(QByteArray &out, quint64 value)
{
    out += QByteArray::number(value);
}

// "B12".
inline void appendRef(QByteArray &out, quint32 row, quint32 column)
{
    appendColumnName(out, column);
    appendNumber(out, row);
}

// The cells a sheet uses, as its dimension states them.
struct Bounds {
    quint32 firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    bool empty() const { return lastRow == 0; }
    void add(quint32 row, quint32 column)
    {
        if (empty()) {
            firstRow = lastRow = row;
            firstColumn = lastColumn = column;
            return;
        }
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
    }
    QByteArray ref() const;
};

} // namespace qinv::sheet::detail
