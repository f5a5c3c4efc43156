#pragma once

#include <QDate>
#include <QString>

namespace qinv {

namespace db {
class Recordset;
}
namespace report {
class Report;
}

// What the printed Guatemalan documents (the invoice and the credit note of a
// return) fill alike from the header row of their electronic document.

// "Domingo 2 de Marzo del 2025": weekday, day, month and year, no leading
// zeros and no padding blanks.
QString LongSpanishDate(const QDate &date);

// The amount in words, one blank and the currency's name: "DOCE CON 50/100 QUETZALES".
QString AmountInWordsLine(double amount, const QString &currencyName);

// A Basic output pattern printing the currency symbol literally before the
// amount: "\"Q\" ##,##0.0000" for four decimals, "\"Q\" ##,##0.00" for two.
QString CurrencyPattern(const QString &symbol, int decimals);

// The issuer and electronic-document captions of the layout from the header
// row: NombreComercial, RazonSocial, Direccion1, tNit ("NIT: " + Nit),
// txSerie (IdSerieSat), txNumero (IdSat) and Direccion2 ("Municipio,
// Departamento"). Nit, Municipio and Departamento may be Null; the others
// raise when Null.
void FillIssuer(report::Report &layout, const db::Recordset &header);

} // namespace qinv
