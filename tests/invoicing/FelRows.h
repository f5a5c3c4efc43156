/*
 * Builds fake server answers for the electronic-document tests out of ordered column-name and
 * value lists. A row is edited with with and without, turned into a db::Recordset by answer, or
 * handed to a Reply by rows. Every header here starts from invoiceHeader, so a change to that base
 * row reaches the credit-note and special headers as well. Column order is the order of insertion,
 * and with adds new columns at the end.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/db/Recordset.h"
#include "support/FakeServer.h"

// Header, phrase and line rows of the Guatemalan electronic documents, as the
// server answers them: small rows of every kind that the document tests and
// the certification tests share.
namespace qinv::test::felrows {

// One answer row: column names and values; an invalid QVariant is a Null.
using Cols = std::vector<std::pair<QString, QVariant>>;

// Changes the value of a column that already exists and keeps its position; a name not yet present
// is added at the end, in the order of changes. For example, with({{"A",1}}, {{"A",2},{"B",3}})
// gives {{"A",2},{"B",3}}. If a name appears twice in changes, the later value wins.
inline Cols with(Cols row, const Cols &changes)
{
    for (const auto &[name, value] : changes) {
        auto it = std::find_if(row.begin(), row.end(), [&](const auto &c) { return c.first == name; });
        if (it != row.end())
            it->second = value;
        else
            row.emplace_back(name, value);
    }
    return row;
}

// Removes every column with that name; a name that is absent leaves the row as it was. The row is
// taken by value, so the caller's copy does not change.
inline Cols without(Cols row, const QString &name)
{
    std::erase_if(row, [&](const auto &c) { return c.first == name; });
    return row;
}

// The column names come from the first row only. Later rows give just their values by position, so
// every row must list the same columns in the same order.
inline db::Recordset answer(const std::vector<Cols> &rows, const QStringList &emptyColumns = {})
{
    // emptyColumns go ahead of the first row's names. phrases passes them only when there is no
    // row, so that an empty answer still has its columns.
    QStringList columns = emptyColumns;
    if (!rows.empty())
        for (const auto &c : rows.front())
            columns << c.first;
    std::vector<QVariantList> values;
    for (const Cols &row : rows) {
        QVariantList v;
        for (const auto &c : row)
            v << c.second;
        values.push_back(v);
    }
    return db::Recordset(columns, values);
}

// Gives one row with a single Valor column for each value. With no values the answer still has the
// Valor column and no rows, instead of having no columns at all.
inline db::Recordset phrases(const QVariantList &values)
{
    std::vector<Cols> rows;
    for (const QVariant &v : values)
        rows.push_back({{"Valor", v}});
    return answer(rows, rows.empty() ? QStringList{QStringLiteral("Valor")} : QStringList{});
}

// The base FACT row, dated and with a due date. The invalid QVariant given for FelE makes it a
// Null column.
inline Cols invoiceHeader()
{
    return {{"Tipo", "FACT"},
            {"Exportacion", "NO"},
            {"TipoPrecio", "G"},
            {"FelE", QVariant()},
            {"Vence", QDate(2025, 4, 1)},
            {"Fecha", QDateTime(QDate(2025, 3, 2), QTime(9, 5, 7))},
            {"Moneda", "GTQ"},
            {"Establecimiento", 1},
            {"EMail", "ventas@central.com.gt"},
            {"Nit", "1234567K"},
            {"NombreComercial", "DISTRIBUIDORA CENTRAL"},
            {"RazonSocial", "DISTRIBUIDORA DE PRUEBA, S.A."},
            {"Direccion", "6a. Avenida 10-20, Zona 1"},
            {"CodigoPostal", "01001"},
            {"Municipio", "GUATEMALA"},
            {"Departamento", "GUATEMALA"},
            {"FEIdTipoDocumento", "NIT"},
            {"tNit", "7654321"},
            {"tNombre", "COMERCIAL LA ESQUINA"},
            {"tDireccion", "Calzada Roosevelt 22-43, Zona 11"}};
}

// Adds the three export columns at the end of the given header, or changes their values if the
// header already has them.
inline Cols exportColumns(Cols header)
{
    return with(std::move(header), {{"Nif", "99-8877665"}, {"Intcoterm", "FOB"}, {"CodigoE", "EXP-0042"}});
}

inline Cols creditNoteHeader()
{
    // The credit note has no FelE or Vence. Tipo is changed in place, and the columns of the
    // referenced invoice are added at the end.
    return with(without(without(invoiceHeader(), "FelE"), "Vence"),
                {{"Tipo", "NCRE"},
                 {"NitEspecial", "NO"},
                 {"FechaFac", QDateTime(QDate(2025, 2, 14), QTime(10, 30))},
                 {"Cae", "5F1A2B3C-1D2E-4F5A-9B8C-7D6E5F4A3B2C"},
                 {"FelNumero", "1234567890"},
                 {"FelSerie", "5F1A2B3C"}});
}

inline Cols specialHeader()
{
    Cols h;
    // Copies the invoice header without its four columns and keeps the order of the rest. The
    // detail columns are then merged in, so the header and its single line arrive as one row.
    for (const auto &c : invoiceHeader())
        if (c.first != "FEIdTipoDocumento" && c.first != "tNit" && c.first != "FelE" && c.first != "Vence")
            h.push_back(c);
    return with(h, {{"Tipo", "FESP"},
                    {"Identidad", "2456789010101"},
                    {"tNombre", "PEDRO PEREZ GARCIA"},
                    {"tDireccion", "Aldea El Rosario, San Juan Sacatepequez"},
                    {"montoISR", 50.05},
                    {"Precio_Final", 1120.10},
                    {"montoImpuesto", 80.01},
                    {"Cantidad", 1},
                    {"Descripcion", "COMPRA DE CAFE EN PERGAMINO"},
                    {"Total", 1120.10},
                    {"montoGravable", 1000.09}});
}

// qty is a QVariant, unlike the amounts, so a test can give it as a Null or as a value of any
// type. DescripcionP and Codigo are the same for every line.
inline Cols line(const QVariant &qty, const QString &description, double price, double total, double taxable,
                 double tax)
{
    return {{"Cantidad", qty},          {"Descripcion", description}, {"Precio_Final", price}, {"Total", total},
            {"montoGravable", taxable}, {"montoImpuesto", tax},       {"DescripcionP", "EN"},  {"Codigo", "C"}};
}

// The rows as the server's answer to a statement.
inline Reply &rows(Reply &reply, const std::vector<Cols> &rows)
{
    // Goes through answer so the column names follow the same first-row rule. With no rows, the
    // Reply gets no columns.
    const db::Recordset rs = answer(rows);
    return reply.rows(rs.columns(), rs.rows());
}

} // namespace qinv::test::felrows
