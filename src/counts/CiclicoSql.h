#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace qinv::db {
class Recordset;
}

// Every statement the client sends about a cycle count. Both procedures take
// their option as a bare number; a counting day is named by its id and the
// `Fecha` text the list read, sent back as it was kept.
namespace qinv::ciclico {

// A counting day: the cycle count and its day text.
struct Day {
    qint64 idInventario = 0;
    QString fecha;
};

// --- vekGetInventarioCiclico ---------------------------------------------------

// 1: every counting day of the user's cycle counts.
QString listSql(const QString &idUsuario);
// 2: the counting days of a period and a warehouse (empty for all).
QString filterSql(const QDate &inicial, const QDate &final, const QString &idUsuario, const QString &idBodega);
// 3: the state of a day, `Estado`.
QString stateSql(const Day &day);
// 4, 5, 6, 7: the count sheet, the lines, the differences and the lines not
// counted of a day; 8: the invoice its adjustment issued.
QString sheetSql(const Day &day);
QString linesSql(const Day &day);
QString differencesSql(const Day &day);
QString notCountedSql(const Day &day);
QString invoiceSql(const Day &day);

// --- vekSetInventarioCiclico ---------------------------------------------------

struct NewCiclico {
    QString idBodega;
    QDate inicial;
    QDate final;
    bool sabados = false;
    bool domingos = false;
    QString asuetos; // the holiday texts joined by ","
    QString idUsuario;
};
// 1: creates a cycle count with its days; `Error`.
QString createSql(const NewCiclico &c);
// 3: the count of a line, the text as typed.
QString storeSql(const Day &day, qint64 idPresentacion, const QString &conteo, const QString &idUsuario);
// 5 and 6: adjusts or annuls a day; `Error`.
QString adjustSql(const Day &day, const QString &idUsuario);
QString annulSql(const Day &day, const QString &idUsuario);
// 7: deletes the count line of a presentation.
QString deleteSql(const Day &day, qint64 idPresentacion, const QString &idUsuario);

// --- others ------------------------------------------------------------------

// '31': may the user work with the warehouse; `Error` and `Nombre`.
QString warehouseCheckSql(const QString &idBodega, const QString &idUsuario);
// '01': the holidays of a period, `Fecha` and `Descripcion`.
QString holidaysSql(const QDate &inicial, const QDate &final);

// The text a day is kept, shown and sent back as: a date from the driver as
// "yyyy/MM/dd" (with its time, to the millisecond, when it has one), any
// other value as it came.
QString dayText(const QVariant &value);
// The date a day text names; invalid when it names none.
QDate dayDate(const QString &text);

} // namespace qinv::ciclico
