#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Values shown as the program always showed them: the classic Basic `Format`
// patterns with their own meaning of every letter and their own results, and
// one fixed Spanish month table, whatever the workstation's locale.
namespace qinv::format {

// Numbers: "##,##0.00", "##,##0.0000", "#,###.##", "0", "00", "0.00%", ...
QString VbFormat(double value, const QString &pattern);
// Dates and times: "dd-MMM-yyyy", "yyyy-MM-dd", "dd-MMM-yyyy HH:MM:SS AMPM", "MMDDYYYYHHMMSS", ...
QString VbFormat(const QDateTime &value, const QString &pattern);
QString VbFormat(const QDate &value, const QString &pattern);
// A value as an answer column holds it: numbers and dates by the rules above,
// texts that read as numbers or dates likewise, other texts unchanged, Null as "".
QString VbFormat(const QVariant &value, const QString &pattern);

// "ene", "feb", ..., "dic" (month 1 to 12).
QString SpanishMonthAbbrev(int month);

} // namespace qinv::format
