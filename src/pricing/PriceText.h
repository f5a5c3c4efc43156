#pragma once

#include <QString>
#include <QVariant>

namespace qinv {

// The amounts of the grid's presentation list: "$ ##,##0.00", the "$" as it
// stands, empty for Null. The same text as the general pattern formatting
// gives, written directly: a list of many presentations fills without
// reading the pattern again for every cell.
QString PriceText(const QVariant &value);
QString PriceText(double value);

} // namespace qinv
