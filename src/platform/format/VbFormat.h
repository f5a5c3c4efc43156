#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Values shown as the program always showed them: the classic Basic `Format`
// patterns with their own meaning of every letter and their own results, and
// one fixed Spanish month table, whatever the workstation's locale.
namespace qinv::format {

// Basic's overflow error, in the words the users have always seen.
inline constexpr const char *OverflowText = "Desbordamiento";

// Numbers: "##,##0.00", "##,##0.0000", "#,###.##", "0", "00", "0.00%", ...
// A number under a date pattern is a day serial; one outside the dates Basic
// holds (1 January 100 to 31 December 9999), an infinity or NaN raises
// std::overflow_error with OverflowText, as Basic raised its overflow error.
QString VbFormat(double value, const QString &pattern);
// Dates and times: "dd-MMM-yyyy", "yyyy-MM-dd", "dd-MMM-yyyy HH:MM:SS AMPM", "MMDDYYYYHHMMSS", ...
QString VbFormat(const QDateTime &value, const QString &pattern);
QString VbFormat(const QDate &value, const QString &pattern);
// A value as an answer column holds it: numbers and dates by the rules above,
// texts that read as numbers or dates likewise, other texts unchanged, Null as "".
QString VbFormat(const QVariant &value, const QString &pattern);

// True when the value is held as a number, not as a text that reads as one:
// such values sit on the right of their cell and keep their value in exports.
bool HoldsNumber(const QVariant &value);

// "ene", "feb", ..., "dic" (month 1 to 12).
QString SpanishMonthAbbrev(int month);
// "enero", ..., "diciembre" (month 1 to 12), as the long month of a date pattern.
QString SpanishMonthName(int month);
// "dom", "lun", ... and "domingo", "lunes", ... (1 = Sunday), as the weekdays of a date pattern.
QString SpanishWeekdayAbbrev(int weekday);
QString SpanishWeekdayName(int weekday);

// Reads a text as the program's dates are written back into it: "05-jun-2025"
// (the month table above, any case, also the long names), "05/06/2025" and
// "05-06-2025" (day first), "2025-06-05", each optionally followed by a time
// "14:30", "02:30:05 PM" or "14:30:05". Two-digit years 00-29 are 2000-2029,
// 30-99 are 1930-1999. An invalid QDateTime when the text is not a date.
QDateTime ParseVbDateTime(const QString &text);

// The patterns the windows share.
namespace patterns {
inline const QString Amount = QStringLiteral("##,##0.00");
inline const QString Quantity = QStringLiteral("##,##0.0000");
inline const QString Rate = QStringLiteral("##,##0.00000");
inline const QString ShownDate = QStringLiteral("dd-MMM-yyyy");
inline const QString SentDate = QStringLiteral("yyyy-MM-dd");
inline const QString Stamp = QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM");
} // namespace patterns

} // namespace qinv::format
