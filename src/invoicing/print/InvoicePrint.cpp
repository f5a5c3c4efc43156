/*
 * Builds the text pieces the printed Guatemalan documents share: a long Spanish date, an
 * amount-in-words line, a currency output pattern and a layout's issuer captions. The first three
 * only assemble strings from the shell's name and wording functions. FillIssuer writes captions
 * into the given layout from the header row.
 */
#include "invoicing/print/InvoicePrint.h"

#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "shell/Formato.h"

namespace qinv {

QString LongSpanishDate(const QDate &date)
{
    // Basic's weekdays run from Sunday = 1.
    const int weekday = date.dayOfWeek() % 7 + 1;
    return GetWeekdayName(weekday, true).trimmed() + QLatin1Char(' ') + QString::number(date.day()) +
           QStringLiteral(" de ") + GetMonthName(date.month(), true).trimmed() + QStringLiteral(" del ") +
           QString::number(date.year());
}

QString AmountInWordsLine(double amount, const QString &currencyName)
{
    return GetAmountInWords(amount) + QLatin1Char(' ') + currencyName;
}

QString CurrencyPattern(const QString &symbol, int decimals)
{
    return QLatin1Char('"') + symbol + QStringLiteral("\" ##,##0.") + QString(decimals, QLatin1Char('0'));
}

void FillIssuer(report::Report &layout, const db::Recordset &header)
{
    auto text = [&header](const char *column) { return header[QLatin1String(column)].toText(); };
    // Only Nit, Municipio and Departamento go through optional, so a Null one prints as empty. For
    // example, a Null Municipio with Departamento "Zacapa" prints ", Zacapa".
    auto optional = [&header](const char *column) { return header[QLatin1String(column)].textOr(QString()); };
    layout.control(QStringLiteral("NombreComercial")).setCaption(text("NombreComercial"));
    layout.control(QStringLiteral("RazonSocial")).setCaption(text("RazonSocial"));
    // Control names and columns differ here: Direccion1 takes Direccion, and txSerie and txNumero
    // below take IdSerieSat and IdSat.
    layout.control(QStringLiteral("Direccion1")).setCaption(text("Direccion"));
    layout.control(QStringLiteral("tNit")).setCaption(QStringLiteral("NIT: ") + optional("Nit"));
    layout.control(QStringLiteral("txSerie")).setCaption(text("IdSerieSat"));
    layout.control(QStringLiteral("txNumero")).setCaption(text("IdSat"));
    layout.control(QStringLiteral("Direccion2"))
        .setCaption(optional("Municipio") + QStringLiteral(", ") + optional("Departamento"));
}

} // namespace qinv
