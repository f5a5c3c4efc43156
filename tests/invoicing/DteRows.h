#pragma once

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <vector>

#include "FelRows.h"
#include "Goldens.h"

// Header and line rows of the Salvadoran electronic documents, as the server
// answers them with values the Ministry's schemas accept, and the documents the
// program writes from them (see Goldens.h).
namespace qinv::test::dterows {

using felrows::Cols;
using felrows::with;

// One row that serves every type: each type reads the columns it needs.
inline Cols dteHeader(const QString &tipo, int dias = 0)
{
    // A DUI: the retention receipt and the excluded subject's invoice take its
    // nine digits alone, the consumer and export invoices with the dash.
    const bool plainDui = tipo == QLatin1String("07") || tipo == QLatin1String("14");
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
            {"FENumeroDocumento", plainDui ? "045678901" : "04567890-1"},
            {"reNit", "06140101851012"},
            {"reNrc", "765432"},
            {"reIdActividad", "47190"},
            {"reActividad", "Venta al por menor de otros productos"},
            {"reDepartamento", "06"},
            {"reMunicipio", "14"},
            {"reDireccion", QStringLiteral("Av. Olímpica 45, San Salvador")},
            {"expPais", "9483"},
            {"expPaisNombre", "GUATEMALA"},
            {"expPersona", "2"},
            {"TipoCCF", "03"},
            // Generated electronically (tipoGeneracion 2): its generation code.
            {"NumCCF", "3F2A9C41-7B6D-4E8A-B1C5-0D9E8F7A6B5C"},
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

// Two round lines, one whose figures carry more than eight decimals and one
// worth nothing (a free sample).
inline std::vector<Cols> dteLines()
{
    return {dteLine(1, 2, "TORNILLO 1/2'", 113, 100, 13), dteLine(1, 1.5, "CABLE \"THHN\" CALIBRE 12", 45.2, 40, 5.2),
            dteLine(2, 3, "SERVICIO DE INSTALACION", 0.123456789, 0.109253791, 0.014202998),
            dteLine(1, 1, "MUESTRA SIN VALOR COMERCIAL", 0, 0, 0)};
}

// Follows a JSON text a character at a time, to tell the characters of its strings from the rest.
class JsonStrings {
public:
    // Whether c belongs to a string, its quotes included.
    bool take(QChar c)
    {
        if (m_inText) {
            if (m_escaped)
                m_escaped = false;
            else if (c == QLatin1Char('\\'))
                m_escaped = true;
            else if (c == QLatin1Char('"'))
                m_inText = false;
            return true;
        }
        m_inText = c == QLatin1Char('"');
        return m_inText;
    }

private:
    bool m_inText = false;
    bool m_escaped = false;
};

// The compact form of a golden document: every blank and line end
// outside the texts taken out, so the rest compares byte for byte.
inline QString compactJson(const QString &pretty)
{
    QString out;
    JsonStrings strings;
    for (const QChar c : pretty)
        if (strings.take(c) || !c.isSpace())
            out += c;
    return out;
}

// Where the array that opens at `open` closes, when it holds no array or
// object; -1 otherwise.
inline qsizetype flatArrayEnd(const QString &compact, qsizetype open)
{
    JsonStrings strings;
    for (qsizetype j = open + 1; j < compact.size(); ++j) {
        const QChar c = compact[j];
        if (strings.take(c))
            continue;
        if (c == QLatin1Char('[') || c == QLatin1Char('{'))
            return -1;
        if (c == QLatin1Char(']'))
            return j;
    }
    return -1;
}

// The compact text laid out for reading, two blanks a level: only blanks and
// line ends outside the texts are added, so compactJson gives it back as it was.
inline QString prettyJson(const QString &compact)
{
    QString out;
    int depth = 0;
    JsonStrings strings;
    auto newLine = [&] { out += QLatin1Char('\n') + QString(2 * depth, QLatin1Char(' ')); };
    for (qsizetype i = 0; i < compact.size(); ++i) {
        const QChar c = compact[i];
        if (strings.take(c)) {
            out += c;
            continue;
        }
        // An array of plain values stays on its line: ["20"]. Its strings are whole, so the
        // walk outside them goes on unchanged after it.
        if (c == QLatin1Char('[')) {
            const qsizetype end = flatArrayEnd(compact, i);
            if (end > 0) {
                out += compact.mid(i, end - i + 1);
                i = end;
                continue;
            }
        }
        const QChar next = i + 1 < compact.size() ? compact[i + 1] : QChar();
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            out += c;
            if (next == QLatin1Char('}') || next == QLatin1Char(']')) {
                out += next;
                ++i;
                continue;
            }
            ++depth;
            newLine();
        } else if (c == QLatin1Char('}') || c == QLatin1Char(']')) {
            --depth;
            newLine();
            out += c;
        } else if (c == QLatin1Char(',')) {
            out += c;
            newLine();
        } else if (c == QLatin1Char(':')) {
            out += QStringLiteral(": ");
        } else {
            out += c;
        }
    }
    return out + QLatin1Char('\n');
}

// Rewrites the type's golden from the program's document when regenerating.
inline bool regenerateDteGolden(const QString &tipo, const QString &document)
{
    return goldens::regenerate(QStringLiteral("dte"), tipo + QStringLiteral(".json"), prettyJson(document).toUtf8());
}

inline QString dteGolden(const QString &tipo)
{
    QFile f(goldens::path(QStringLiteral("dte"), tipo + QStringLiteral(".json")));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing golden file ") + tipo + QStringLiteral(".json)");
    return compactJson(QString::fromUtf8(f.readAll()));
}

} // namespace qinv::test::dterows
