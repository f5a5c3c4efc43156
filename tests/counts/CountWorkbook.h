#pragma once

#include <QString>
#include <QVariant>

#include <vector>

#include "platform/sheet/Workbook.h"

namespace qinv::test {

// A workbook of counted quantities from row 1: location, code, quantity; a
// number is written as a number, a text as a text, a null cell left empty.
inline QString writeCountWorkbook(const QString &path, const std::vector<QVariantList> &rows)
{
    sheet::Workbook book;
    sheet::Sheet &sheet = book.sheet(1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c) {
            const QVariant &v = rows[r][c];
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::QString)
                sheet.setText(int(r) + 1, c + 1, v.toString());
            else
                sheet.setNumber(int(r) + 1, c + 1, v.toDouble());
        }
    book.saveAs(path);
    return path;
}

// The fixture of the loads: a found row, a row not found, a 13-digit
// numeric code, an empty quantity, a blank code that ends the load (its
// quantity no number) and a row after it.
inline std::vector<QVariantList> countFixture()
{
    return {
        {QStringLiteral("R-01"), QStringLiteral("A-100"), 12.5},
        {QStringLiteral("R'02"), QStringLiteral("ZZ-9"), 2},
        {QStringLiteral("R-03"), 7401234567890.0, 3},
        {QStringLiteral("R-04"), QStringLiteral("A-200"), QVariant()},
        {QStringLiteral("R-05"), QVariant(), QStringLiteral("sin codigo")},
        {QStringLiteral("R-06"), QStringLiteral("A-300"), 1},
    };
}

} // namespace qinv::test
