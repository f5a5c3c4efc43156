#pragma once

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <vector>

#include "FelRows.h"

// Header and line rows of the Salvadoran electronic documents, as the server
// answers them, and the documents written out by hand from their layouts.
namespace qinv::test::dterows {

using felrows::Cols;
using felrows::with;

// One row that serves every type: each type reads the columns it needs.
inline Cols dteHeader(const QString &tipo, int dias = 0)
{
    return {{"Dias", dias},
            {"Percepcion", 0.125},
            {"ivaRete1", 0.375},
            {"FESVTipoDTE", tipo},
            {"Control", QStringLiteral("DTE-%1-M001P001-000000000000015").arg(tipo)},
            {"IdDocumento", "5E7B1C2A-9D3F-4A6B-8C1E-2F4D6A8B0C1D"},
            {"Fecha", QDateTime(QDate(2025, 6, 5), QTime(14, 30, 25))},
            {"nit", "06142803901121"},
            {"nrc", "1234567"},
            {"RazonSocial", "DISTRIBUIDORA DE PRUEBA, S.A. DE C.V."},
            {"codActividad", "46900"},
            {"descActividad", "Venta al por mayor de otros productos"},
            {"FESVTipoEstablecimiento", "01"},
            {"Region1Code", "06"},
            {"LocalityCode", "14"},
            {"DireccionRS", "Calle El Progreso 3120, Colonia Escalon"},
            {"telefono", "22223333"},
            {"correo", "facturas@prueba.com.sv"},
            {"reNombre", "O'NEIL TRADING, S.A. DE C.V."},
            {"reTelefono", "77778888"},
            {"reMail", "compras@oneil.com.sv"},
            {"FEIDTipoDocumento", "13"},
            {"FENumeroDocumento", "04567890-1"},
            {"reNit", "06140101851012"},
            {"reNrc", "765432"},
            {"reIdActividad", "47190"},
            {"reActividad", "Venta al por menor de otros productos"},
            {"reDepartamento", "06"},
            {"reMunicipio", "14"},
            {"reDireccion", QStringLiteral("Av. Olímpica 45, San Salvador")},
            {"expPais", "GT"},
            {"expPaisNombre", "GUATEMALA"},
            {"expPersona", "2"},
            {"TipoCCF", "03"},
            {"NumCCF", "DTE-03-M001P001-000000000000010"},
            {"FechaCCF", QDateTime(QDate(2025, 5, 20), QTime(0, 0))},
            {"Actividad", "Comercio al por menor"},
            {"TipoRE", "03"},
            {"GeneracionRE", 2},
            {"NumeroRE", "1A2B3C4D-0000-4000-8000-000000000001"},
            {"FechaRe", QDateTime(QDate(2025, 6, 1), QTime(0, 0))},
            {"CodigoRetencion", "22"},
            {"IvaRetenido", 10.01},
            {"Descripcion", tipo == QLatin1String("14") ? "COMPRA DE CAFE EN PERGAMINO" : "RETENCION IVA 1%"},
            {"Monto", tipo == QLatin1String("14") ? 250.75 : 1000.5}};
}

inline Cols dteLine(int tipoItem, const QVariant &cantidad, const QString &descripcion, double precioFinal,
                    double precio, double impuesto)
{
    return {{"tipoItem", tipoItem},        {"Cantidad", cantidad}, {"Descripcion", descripcion},
            {"Precio_Final", precioFinal}, {"Precio", precio},     {"Impuesto", impuesto}};
}

// Two round lines and one whose figures carry more than eight decimals.
inline std::vector<Cols> dteLines()
{
    return {dteLine(1, 2, "TORNILLO 1/2'", 113, 100, 13), dteLine(1, 1.5, "CABLE \"THHN\" CALIBRE 12", 45.2, 40, 5.2),
            dteLine(2, 3, "SERVICIO DE INSTALACION", 0.123456789, 0.109253791, 0.014202998)};
}

// The compact form of a hand-written document: every blank and line end
// outside the texts taken out, so the rest compares byte for byte.
inline QString compactJson(const QString &pretty)
{
    QString out;
    bool inText = false;
    bool escaped = false;
    for (const QChar c : pretty) {
        if (inText) {
            out += c;
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == QLatin1Char('"'))
                inText = false;
        } else if (!c.isSpace()) {
            out += c;
            inText = c == QLatin1Char('"');
        }
    }
    return out;
}

inline QString dteGolden(const QString &tipo)
{
    QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/data/dte/") + tipo + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing golden file ") + tipo + QStringLiteral(".json)");
    return compactJson(QString::fromUtf8(f.readAll()));
}

} // namespace qinv::test::dterows
