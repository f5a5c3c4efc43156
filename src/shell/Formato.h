#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace qinv::db {
class Field;
}

// Turning values into the texts the windows, reports and electronic documents
// show, and typed texts back into values.
namespace qinv {

// A typed amount as a number: "," are thousands separators and are dropped,
// "." is the decimal point whatever the workstation's settings, blanks count
// nowhere, a sign and an exponent ("1e3") are read, and reading stops at the
// first character that cannot continue the number ("12abc" is 12). Null, an
// empty text and a text without a leading number are 0.
double ParseAmount(const QVariant &value);
double ParseAmount(const db::Field &value);

// The text without blanks at either end, as Basic's Trim gives it: tabs and
// line breaks stay.
QString TrimBlanks(const QString &text);

// The value's text without blanks at either end, padded with blanks to
// `width`: on the right when side is exactly "D", else on the left. A longer
// text comes back whole, so an id is never cut.
QString PadText(const QVariant &value, int width, const QString &side);

// The value, or `fallback` when it is Null; an empty value is a value.
QVariant ReplaceNull(const QVariant &value, const QVariant &fallback);
QVariant ReplaceNull(const db::Field &field, const QVariant &fallback);
QString ReplaceNull(const db::Field &field, const QString &fallback);
double ReplaceNull(const db::Field &field, double fallback);

// An amount in Spanish words for invoices and credit notes:
// "UN MIL DOSCIENTOS CINCUENTA CON 75/100". Raises std::overflow_error above
// 2,147,483,647.99.
QString GetAmountInWords(double amount);

// Month 1-12 and weekday 1-7 (1 = Sunday) names, Spanish without accents or
// English; "" outside the range.
QString GetMonthName(int month, bool spanish);
// The Spanish name of month 1-12 followed by blanks to ten characters, as the
// windows that show a month before its year show it; "" outside the range.
QString GetPaddedMonthName(int month);
QString GetWeekdayName(int day, bool spanish);
// "Jan" ... "Dec"; "" outside 1-12.
QString GetMonthAbbrev(int month);
// "Jueves, 5 de Junio de 2025".
QString FormatLongDate(const QDate &d);

// An account code laid into the installation's account mask
// (gContaFormatoCuentas): "#" takes one character of the code, anything else
// is a separator. "Error" when the code does not fit; "" for an empty mask.
QString FormatContaCuenta(const QString &code);
QString FormatContaCuenta(const QString &code, const QString &mask);
// The name of an accounting account, "" when the server has none. Raises on a
// failing statement and on a Null name.
QString GetContaCuentaName(const QString &idCuenta);

// 1-based position of the last blank, 0 when there is none.
int FindLastSpace(const QString &text);
// True when `item` is exactly one of the pieces of `list` split at ",".
bool IsInList(const QString &list, const QString &item);
// A lot's internal barcode is the presentation id, six digits of the lot id
// and a check digit: part 1 is the presentation id, part 2 the lot id. Raises
// std::invalid_argument for a code too short, a part other than 1 and 2 or a
// part that is not a number, std::overflow_error beyond 32 bits.
qint32 GetBarcodePart(const QString &code, int part);

// `pattern` applied to the value, or `whenEmpty` for Null and the empty text.
QString FormatOr(const QVariant &value, const QString &pattern, const QString &whenEmpty);
// The audit stamp of a record: "05-jun-2025 02:07:09 PM", "N/A" when there is none.
QString FormatStamp(const QVariant &value);
QString FormatStamp(const db::Field &field);

} // namespace qinv
