/*
 * Builds the XML text of one electronic document (invoice FAC, credit note NCDA or special invoice
 * FESP) from database answers, as exact text, because every blank and attribute order is part of
 * what is certified. FelXmlBuilder reads the header row once and keeps the head, the kind's
 * complement and the addenda as strings. addPhrases then appends the phrases block to the head,
 * and each addLines call appends items and grows two double sums. finish writes the totals and
 * complements, closes every element and joins the head, the items and the tail. The helpers in the
 * anonymous namespace turn column values into text, and FelWriter lays the text out at fixed
 * indents.
 */
#include "invoicing/fel/FelXml.h"

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include "invoicing/fel/FelWriter.h"
#include "platform/db/DbError.h"
#include "platform/format/VbFormat.h"
#include "shell/SystemData.h"

namespace qinv {

namespace {

using fel::Attrs;
using fel::FelWriter;
using L1 = QLatin1StringView;

// Values compared against the kind passed in and against the header's Tipo, Exportacion and
// NitEspecial columns, and the Exp attribute value.
const QString Fac = QStringLiteral("FAC");
const QString Ncda = QStringLiteral("NCDA");
const QString Fesp = QStringLiteral("FESP");
const QString Fcam = QStringLiteral("FCAM");
const QString Fact = QStringLiteral("FACT");
const QString Nabn = QStringLiteral("NABN");
const QString Si = QStringLiteral("SI");

// The addresses the tax authority publishes for the DTE schema and its
// complements; a namespace is also its own schema location.
const QString SatHost = QStringLiteral("http://www.sat.gob.gt");
const QString DsigNamespace = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString DteNamespace = SatHost + QStringLiteral("/dte/fel/0.2.0");
const QString SampleNamespace = QStringLiteral("http://www.altova.com/samplexml/other-namespace");
const QString XsiNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Each path field is appended to SatHost by satAddress, so the same host serves both the namespace
// and the schema URI.
struct Complement {
    const char *id;     // IDComplemento and NombreComplemento
    const char *prefix; // xmlns:<prefix>
    const char *namespacePath;
    const char *schemaPath; // URIComplemento
};

// prefix is written as the attribute name itself, so it carries the xmlns: part.
constexpr Complement NotesComplement{"Notas", "xmlns:cno", "/face2/ComplementoReferenciaNota/0.1.0", "/fel/notas.xsd"};
constexpr Complement SpecialComplement{"Especial", "xmlns:cfe", "/face2/ComplementoFacturaEspecial/0.1.0",
                                       "/fel/especial.xsd"};
constexpr Complement ExportComplement{"Exportacion", "xmlns:cex", "/face2/ComplementoExportaciones/0.1.0",
                                      "/fel/exportacion.xsd"};
constexpr Complement ExchangeComplement{"Cambiaria", "xmlns:cfc", "/dte/fel/CompCambiaria/0.1.0", "/fel/cambiaria.xsd"};

QString satAddress(const char *path)
{
    return SatHost + L1(path);
}

// The start of a complement: its dte:Complemento element.
QString complementTag(const Complement &c)
{
    // Only the start tag is returned, and each caller writes the matching close of dte:Complemento
    // itself.
    return fel::startTag(L1("dte:Complemento"), {{L1("IDComplemento"), QString::fromLatin1(c.id)},
                                                 {L1("NombreComplemento"), QString::fromLatin1(c.id)},
                                                 {L1("URIComplemento"), satAddress(c.schemaPath)}});
}

// The namespace, version and schema location that open a complement's own element.
Attrs complementNamespace(const Complement &c, const QString &version)
{
    const QString ns = satAddress(c.namespacePath);
    // The namespace address is written twice: once as the prefix declaration and once as the
    // schema location.
    return {{L1(c.prefix), ns}, {L1("Version"), version}, {L1("xsi:schemaLocation"), ns}};
}

// This is shared by the notes complement attribute and the fixed MotivoAjuste child of the
// credit-note addenda, so both forms of a credit note state the same reason.
constexpr const char *AdjustmentReason = "Devoluciones y Rebajas sobre ventas";

// ---------------------------------------------------------------- values

// A value as the column gives it: texts unchanged, numbers without grouping,
// with a decimal point and without trailing zeros, as Basic turned them into
// text; a Null is an empty value.
QString valueText(const db::Field &f)
{
    if (f.isNull())
        return {};
    const QVariant &v = f.value();
    // Integer types are written with QString::number, so a Long such as 1500 stays "1500" and is
    // never passed through the Basic-style formatter.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(v.toLongLong());
    case QMetaType::QString:
        return v.toString();
    default:
        // Doubles, decimals and every other type go through VbFormat with an empty pattern.
        return format::VbFormat(v, QString());
    }
}

QString text(const db::Recordset &rs, const char *column)
{
    return valueText(rs.field(QString::fromLatin1(column)));
}

// A value that decides what the document holds: a Null stops the build.
QString steering(const db::Recordset &rs, const char *column)
{
    const db::Field f = rs.field(QString::fromLatin1(column));
    // The value of the raising call is never returned in practice: a Null column aborts the build
    // with an error that names the column.
    return f.isNull() ? f.toText() /* raises, naming the column */ : valueText(f);
}

QString dateText(const db::Field &f)
{
    // A Null date gives an empty element or attribute rather than an error.
    return f.isNull() ? QString() : format::VbFormat(f.toDateTime().date(), format::patterns::SentDate);
}

QString date(const db::Recordset &rs, const char *column)
{
    return dateText(rs.field(QString::fromLatin1(column)));
}

// The emission time stamp: the server's own date and time with Guatemala's
// fixed zone, never converted through the workstation's zone.
QString stamp(const db::Field &f)
{
    // A Null Fecha leaves FechaHoraEmision empty instead of stopping the build.
    if (f.isNull())
        return {};
    const QDateTime dt = f.toDateTime();
    return format::VbFormat(dt.date(), format::patterns::SentDate) + QLatin1Char('T') +
           dt.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("-06:00");
}

// The two sums: double-precision, written in their shortest form.
QString sumText(double sum)
{
    return format::VbFormat(sum, QString());
}

// Amounts of the special invoice are subtracted as decimals, as the server
// holds them, so 1120.10 - 50.05 - 80.01 is 990.04 and not a binary neighbour.
struct Decimal {
    qint64 units = 0; // value = units / 10^scale
    int scale = 0;
};

// Parses the text valueText gives into units and scale, for example "-50.05" gives units -5005 at
// scale 2. An exponent moves the scale, so "1.5E3" gives units 15 at scale 1-3=-2, which the final
// loop turns into 1500 at scale 0. No digits, trailing text, an exponent beyond ±30 or 64-bit
// overflow gives nullopt.
std::optional<Decimal> readDecimal(const QString &textValue)
{
    const QString t = textValue.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        negative = t.at(i++) == QLatin1Char('-');
    Decimal d;
    bool point = false;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit()) {
            if (__builtin_mul_overflow(d.units, 10, &d.units) ||
                __builtin_add_overflow(d.units, c.digitValue(), &d.units))
                return std::nullopt;
            ++digits;
            if (point)
                ++d.scale;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            // Stops at the first non-digit. Only an exponent may follow, and anything else is
            // rejected at the i != t.size() check.
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        bool ok = false;
        const int exponent = t.mid(i + 1).toInt(&ok);
        if (!ok || exponent > 30 || exponent < -30)
            return std::nullopt;
        d.scale -= exponent;
        i = t.size();
    }
    if (i != t.size())
        return std::nullopt;
    for (; d.scale < 0; ++d.scale)
        if (__builtin_mul_overflow(d.units, 10, &d.units))
            return std::nullopt;
    if (negative)
        d.units = -d.units;
    return d;
}

// Only raises the scale, adding trailing zeros to units. It fails on overflow, leaving d partly
// rescaled, and callers then drop the result.
bool rescale(Decimal &d, int scale)
{
    for (; d.scale < scale; ++d.scale)
        if (__builtin_mul_overflow(d.units, 10, &d.units))
            return false;
    return true;
}

std::optional<Decimal> subtract(Decimal a, Decimal b)
{
    // Both operands are brought to the larger scale first, so 1120.1 (11201 at scale 1) minus
    // 50.05 (5005 at scale 2) becomes 112010 - 5005 = 107005 at scale 2.
    const int scale = std::max(a.scale, b.scale);
    Decimal r{0, scale};
    if (!rescale(a, scale) || !rescale(b, scale) || __builtin_sub_overflow(a.units, b.units, &r.units))
        return std::nullopt;
    return r;
}

QString decimalText(Decimal d)
{
    // Trailing zeros are stripped first, so 99000 at scale 3 is written "99" rather than "99.000".
    while (d.scale > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.scale;
    }
    QString digits = QString::number(d.units < 0 ? -d.units : d.units);
    if (d.scale > 0) {
        // Padding to scale+1 digits keeps a leading zero: units 4 at scale 2 gives "4", then
        // "004", then "0.04".
        digits = digits.rightJustified(d.scale + 1, QLatin1Char('0'));
        digits.insert(digits.size() - d.scale, QLatin1Char('.'));
    }
    return d.units < 0 ? QLatin1Char('-') + digits : digits;
}

// Precio_Final - montoISR - montoImpuesto; every one of them must have a value.
QString amountLeft(const db::Recordset &rs)
{
    const char *columns[] = {"Precio_Final", "montoISR", "montoImpuesto"};
    std::optional<Decimal> result;
    double fallback = 0;
    // Each column is read twice: as a double, so that a Null or a non-number raises, and as a
    // decimal for the exact result. Example: 1120.1, 50.05 and 80.01 give 107005 at scale 2, then
    // 99004, written "990.04".
    for (const char *column : columns) {
        const db::Field f = rs.field(QString::fromLatin1(column));
        const double value = f.toDouble(); // raises on Null and on a text that is no number
        const std::optional<Decimal> d = readDecimal(valueText(f));
        if (column == columns[0]) {
            result = d;
            fallback = value;
        } else {
            // Once any value fails to parse as a decimal, the result stays nullopt, and the double
            // difference built alongside is written instead.
            result = result && d ? subtract(*result, *d) : std::nullopt;
            fallback -= value;
        }
    }
    return result ? decimalText(*result) : sumText(fallback);
}

// ---------------------------------------------------------------- child tables

enum class Source { Column, Date, Cdata, Cdata70, Fixed };

// One child element of a complement or of the addenda: the element, where its
// value comes from (a column of the header, or the fixed text itself).
struct Child {
    const char *tag;
    const char *source;
    Source kind;
};

constexpr Child ExportChildren[] = {
    {"cex:NombreConsignatarioODestinatario", "tNombre", Source::Column},
    {"cex:DireccionConsignatarioODestinatario", "tDireccion", Source::Cdata70},
    {"cex:CodigoConsignatarioODestinatario", "Nif", Source::Column},
    {"cex:NombreComprador", "tNombre", Source::Column},
    {"cex:DireccionComprador", "tDireccion", Source::Cdata70},
    {"cex:CodigoComprador", "Nif", Source::Column},
    {"cex:OtraReferencia", "EXPORTACION", Source::Fixed},
    // The header spells the column this way.
    {"cex:INCOTERM", "Intcoterm", Source::Column},
    {"cex:NombreExportador", "RazonSocial", Source::Column},
    {"cex:CodigoExportador", "CodigoE", Source::Column},
};

constexpr Child InvoiceAddenda[] = {
    {"Referencia", "Referencia", Source::Column},
    {"NumeroPedido", "NumeroPedido", Source::Column},
    {"TipoPago", "tTipoPago", Source::Column},
    {"Vendedor", "tVendedor", Source::Column},
    {"FechaVencimiento", "Vence", Source::Date},
    {"CodigoCliente", "CodigoCliente", Source::Column},
    {"TelefonoCliente", "TelefonoCliente", Source::Column},
    {"Observaciones", "Instrucciones", Source::Cdata},
    {"HechoPor", "Usuario", Source::Column},
    {"OrdenCompra", "OCCliente", Source::Column},
    {"Nif", "Nif", Source::Column},
};

constexpr Child CreditNoteAddenda[] = {
    {"CodigoCliente", "CodigoCliente", Source::Column},
    {"TelefonoCliente", "TelefonoCliente", Source::Column},
    {"Referencia", "Referencia", Source::Column},
    {"HechoPor", "HechoPor", Source::Column},
};

// A credit note without the notes complement carries its invoice here.
constexpr Child CreditNoteReferences[] = {
    {"FechaEmisionDocumentoOrigen", "FechaFac", Source::Date},
    {"MotivoAjuste", AdjustmentReason, Source::Fixed},
    {"NumeroAutorizacionDocumentoOrigen", "Cae", Source::Column},
    {"NumeroDocumentoOrigen", "FelNumero", Source::Column},
    {"SerieDocumentoOrigen", "FelSerie", Source::Column},
};

constexpr Child SpecialInvoiceAddenda[] = {
    {"CodigoProveedor", "CodigoProveedor", Source::Column},
    {"TelefonoProveedor", "TelefonoProveedor", Source::Column},
    {"Referencia", "Referencia", Source::Column},
    {"HechoPor", "HechoPor", Source::Column},
};

// The rows are written in table order, at one indent, each reading its column again from the
// header's current row.
void writeChildren(FelWriter &w, int indent, const db::Recordset &header, std::span<const Child> children)
{
    for (const Child &c : children) {
        const L1 tag(c.tag);
        switch (c.kind) {
        case Source::Column:
            w.text(indent, tag, text(header, c.source));
            break;
        case Source::Date:
            w.text(indent, tag, date(header, c.source));
            break;
        case Source::Cdata:
            w.cdataText(indent, tag, text(header, c.source));
            break;
        case Source::Cdata70:
            // The 70-character cut is applied to the text before it is wrapped in CDATA.
            w.cdataText(indent, tag, text(header, c.source).left(70));
            break;
        case Source::Fixed:
            // For a Fixed child the source field is the text itself, not a column name.
            w.text(indent, tag, QString::fromLatin1(c.source));
            break;
        }
    }
}

// ---------------------------------------------------------------- complements

QString notesComplement(const db::Recordset &h)
{
    // Unlike the other complements, the notes complement writes all its references as attributes
    // of one empty element. That element shares a line with the dte:Complemento start tag.
    const QString ns = satAddress(NotesComplement.namespacePath);
    const QString references =
        fel::emptyElement(L1("cno:ReferenciasNota"), {{L1("xmlns:cno"), ns},
                                                      {L1("FechaEmisionDocumentoOrigen"), date(h, "FechaFac")},
                                                      {L1("MotivoAjuste"), QString::fromLatin1(AdjustmentReason)},
                                                      {L1("NumeroAutorizacionDocumentoOrigen"), text(h, "Cae")},
                                                      {L1("NumeroDocumentoOrigen"), text(h, "FelNumero")},
                                                      {L1("SerieDocumentoOrigen"), text(h, "FelSerie")},
                                                      {L1("Version"), QStringLiteral("0.0")},
                                                      {L1("xsi:schemaLocation"), ns}});
    FelWriter w;
    // The notes and special complements carry their own dte:Complementos wrapper, so finish
    // appends them unchanged.
    w.open(8, L1("dte:Complementos"));
    w.line(12, complementTag(NotesComplement) + QLatin1Char(' ') + references);
    w.close(12, L1("dte:Complemento"));
    w.close(8, L1("dte:Complementos"));
    return w.take();
}

QString specialComplement(const db::Recordset &h)
{
    FelWriter w;
    w.open(8, L1("dte:Complementos"));
    w.line(11, complementTag(SpecialComplement));
    w.open(14, L1("cfe:RetencionesFacturaEspecial"), complementNamespace(SpecialComplement, QStringLiteral("1")));
    w.text(17, L1("cfe:RetencionISR"), text(h, "montoISR"));
    w.text(17, L1("cfe:RetencionIVA"), text(h, "montoImpuesto"));
    // This is the only value computed in decimal: the header's Precio_Final less both
    // withholdings.
    w.text(17, L1("cfe:TotalMenosRetenciones"), amountLeft(h));
    w.close(14, L1("cfe:RetencionesFacturaEspecial"));
    w.close(11, L1("dte:Complemento"));
    w.close(8, L1("dte:Complementos"));
    return w.take();
}

QString exportComplement(const db::Recordset &h)
{
    FelWriter w;
    // There is no dte:Complementos wrapper here. finish supplies it around the export complement,
    // alone or next to the exchange complement.
    w.line(12, complementTag(ExportComplement));
    w.open(15, L1("cex:Exportacion"), complementNamespace(ExportComplement, QStringLiteral("1")));
    writeChildren(w, 20, h, ExportChildren);
    w.close(15, L1("cex:Exportacion"));
    w.close(12, L1("dte:Complemento"));
    return w.take();
}

// Writes a single payment, numbered 1, for the whole amount due on dueDate. finish passes the
// document's grand total and the header's Vence.
QString exchangeComplement(const QString &dueDate, const QString &amount)
{
    FelWriter w;
    w.line(10, complementTag(ExchangeComplement));
    w.open(12, L1("cfc:AbonosFacturaCambiaria"), complementNamespace(ExchangeComplement, QStringLiteral("1")));
    w.open(14, L1("cfc:Abono"));
    w.text(16, L1("cfc:NumeroAbono"), QStringLiteral("1"));
    w.text(16, L1("cfc:FechaVencimiento"), dueDate);
    w.text(16, L1("cfc:MontoAbono"), amount);
    w.close(14, L1("cfc:Abono"));
    w.close(12, L1("cfc:AbonosFacturaCambiaria"));
    w.close(10, L1("dte:Complemento"));
    return w.take();
}

QString addenda(const QString &kind, const QString &tipo, const db::Recordset &h)
{
    FelWriter w;
    w.open(0, L1("dte:Adenda"));
    // The constructor only admits FAC, NCDA and FESP, so the final branch covers FESP.
    if (kind == Fac) {
        writeChildren(w, 3, h, InvoiceAddenda);
    } else if (kind == Ncda) {
        writeChildren(w, 3, h, CreditNoteAddenda);
        // NABN credit notes get no notes complement from the constructor, so their original
        // invoice is recorded here instead. That happens only when addenda are on.
        if (tipo == Nabn)
            writeChildren(w, 3, h, CreditNoteReferences);
    } else {
        writeChildren(w, 3, h, SpecialInvoiceAddenda);
    }
    w.close(0, L1("dte:Adenda"));
    return w.take();
}

// Read on each call, so the setting is consulted once by the constructor and once per line in
// addLines. Only the exact text "1" turns it on.
bool addendaOn()
{
    return GetParameter(QStringLiteral("FelAdendas")) == QLatin1String("1");
}

// ---------------------------------------------------------------- core

// IDReceptor and TipoEspecial (empty: no attribute) by the first rule that holds.
std::pair<QString, QString> receptorId(const QString &kind, bool exported, const db::Recordset &h)
{
    // The rules are tried in order. FESP always uses Identidad with CUI. Next comes export, or
    // NitEspecial SI on a credit note, with EXT. Then FEIdTipoDocumento: CUI or EXT is written as
    // TipoEspecial, and NIT gets no TipoEspecial. An invoice that is not exported with NIT yields
    // {tNit, ""}.
    if (kind == Fesp)
        return {text(h, "Identidad"), QStringLiteral("CUI")};
    // NitEspecial is read, and must be non-Null, only for credit notes. Other kinds take "NO",
    // which never matches SI.
    const QString nitEspecial = kind == Ncda ? steering(h, "NitEspecial") : QStringLiteral("NO");
    if (exported || nitEspecial == Si)
        return {text(h, "tNit"), QStringLiteral("EXT")};
    const QString idKind = text(h, "FEIdTipoDocumento");
    if (idKind == QLatin1String("CUI") || idKind == QLatin1String("EXT"))
        return {text(h, "tNit"), idKind};
    if (idKind == QLatin1String("NIT"))
        return {text(h, "tNit"), QString()};
    throw db::DbError(QStringLiteral("El tipo de identificación del receptor \"%1\" (FEIdTipoDocumento) no es CUI, "
                                     "EXT ni NIT: no se puede escribir el receptor del documento electrónico.")
                          .arg(idKind));
}

// Attributes are pushed in alphabetical order of name, and Exp and TipoEspecial are inserted where
// that order puts them. The uneven indents are part of the certified text.
void writeHead(FelWriter &w, const QString &kind, bool exported, const QString &tipo, const db::Recordset &h)
{
    w.line(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>"));
    w.open(0, L1("dte:GTDocumento"),
           {{L1("xmlns:ds"), DsigNamespace},
            {L1("xmlns:dte"), DteNamespace},
            {L1("xmlns:n1"), SampleNamespace},
            {L1("xmlns:xsi"), XsiNamespace},
            {L1("Version"), QStringLiteral("0.1")},
            {L1("xsi:schemaLocation"), DteNamespace}});
    w.open(3, L1("dte:SAT"), {{L1("ClaseDocumento"), QStringLiteral("dte")}});
    w.open(4, L1("dte:DTE"), {{L1("ID"), QStringLiteral("DatosCertificados")}});
    w.open(6, L1("dte:DatosEmision"), {{L1("ID"), QStringLiteral("DatosEmision")}});

    Attrs general{{L1("CodigoMoneda"), text(h, "Moneda")}};
    if (exported)
        general.push_back({L1("Exp"), Si});
    general.push_back({L1("FechaHoraEmision"), stamp(h.field(QStringLiteral("Fecha")))});
    general.push_back({L1("Tipo"), tipo});
    // The element is written empty, since all its data is in attributes.
    w.empty(8, L1("dte:DatosGenerales"), general);

    w.open(8, L1("dte:Emisor"),
           {{L1("AfiliacionIVA"), QStringLiteral("GEN")},
            {L1("CodigoEstablecimiento"), text(h, "Establecimiento")},
            {L1("CorreoEmisor"), text(h, "EMail")},
            {L1("NITEmisor"), text(h, "Nit")},
            {L1("NombreComercial"), text(h, "NombreComercial")},
            {L1("NombreEmisor"), text(h, "RazonSocial")}});
    w.open(10, L1("dte:DireccionEmisor"));
    w.cdataText(12, L1("dte:Direccion"), text(h, "Direccion"));
    w.text(12, L1("dte:CodigoPostal"), text(h, "CodigoPostal"));
    w.text(12, L1("dte:Municipio"), text(h, "Municipio"));
    w.text(12, L1("dte:Departamento"), text(h, "Departamento"));
    w.text(12, L1("dte:Pais"), QStringLiteral("GT"));
    w.close(10, L1("dte:DireccionEmisor"));
    w.close(8, L1("dte:Emisor"));

    const auto [id, special] = receptorId(kind, exported, h);
    Attrs receptor{
        {L1("CorreoReceptor"), text(h, "EMail")}, {L1("IDReceptor"), id}, {L1("NombreReceptor"), text(h, "tNombre")}};
    if (!special.isEmpty())
        receptor.push_back({L1("TipoEspecial"), special});
    w.open(8, L1("dte:Receptor"), receptor);
    w.open(10, L1("dte:DireccionReceptor"));
    w.cdataText(12, L1("dte:Direccion"), text(h, "tDireccion"));
    // The receptor's postal code, municipality and department are fixed texts. Only the street
    // address comes from the header.
    w.text(12, L1("dte:CodigoPostal"), QStringLiteral("0"));
    w.text(12, L1("dte:Municipio"), QStringLiteral("GUATEMALA"));
    w.text(12, L1("dte:Departamento"), QStringLiteral("GUATEMALA"));
    w.text(12, L1("dte:Pais"), QStringLiteral("GT"));
    w.close(10, L1("dte:DireccionReceptor"));
    w.close(8, L1("dte:Receptor"));
}

Attrs phrase(const QString &scenario, const QString &type)
{
    return {{L1("CodigoEscenario"), scenario}, {L1("TipoFrase"), type}};
}

} // namespace

FelXmlBuilder::FelXmlBuilder(const QString &kind, const db::Recordset &header) : m_kind(kind)
{
    if (kind != Fac && kind != Ncda && kind != Fesp)
        throw db::DbError(QStringLiteral("El documento electrónico \"%1\" no es FAC, NCDA ni FESP.").arg(kind));
    // All reads use the first row of the header answer.
    db::Recordset h = header;
    h.moveFirst();
    m_tipo = steering(h, "Tipo");
    m_export = steering(h, "Exportacion") == Si;
    m_exempt = steering(h, "TipoPrecio") == QLatin1String("N");
    // Special invoices and NABN credit notes carry no phrases. That leaves addPhrases a no-op for
    // them and lets addLines and finish skip the order check.
    m_needsPhrases = kind != Fesp && m_tipo != Nabn;
    // FelE is required only where addPhrases will write it as the scenario of the exempt phrase:
    // an exempt FAC that is not exported.
    if (kind == Fac && m_exempt && !m_export && m_needsPhrases)
        m_felE = steering(h, "FelE");
    if (kind == Fac && m_tipo == Fcam)
        m_vence = format::VbFormat(h.field(QStringLiteral("Vence")).toDateTime().date(), format::patterns::SentDate);

    FelWriter w;
    writeHead(w, kind, m_export, m_tipo, h);
    // m_head stays open at dte:DatosEmision, and addPhrases and finish continue it.
    m_head = w.take();

    // At most one complement is built here. An exported FAC gets it only when its Tipo is FCAM or
    // FACT. The exchange complement of FCAM is added in finish, where the grand total is known.
    if (kind == Fac && m_export && (m_tipo == Fcam || m_tipo == Fact))
        m_complement = exportComplement(h);
    else if (kind == Ncda && m_tipo != Nabn)
        m_complement = notesComplement(h);
    else if (kind == Fesp)
        m_complement = specialComplement(h);

    if (addendaOn())
        m_addenda = addenda(kind, m_tipo, h);
}

void FelXmlBuilder::addPhrases(const db::Recordset &phrases)
{
    if (!m_needsPhrases)
        return;
    FelWriter w;
    w.open(8, L1("dte:Frases"));
    db::Recordset rs = phrases;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString value = steering(rs, "Valor");
        // Valor holds comma-separated parts: scenario and type, then resolution number and date. A
        // resolution is written only when four or more parts are present, so "1,1" gives only the
        // two required attributes.
        const QStringList parts = value.split(QLatin1Char(','));
        if (parts.size() < 2)
            throw db::DbError(QStringLiteral("La frase \"%1\" (Valor) no tiene el código de escenario y el tipo de "
                                             "frase separados por una coma.")
                                  .arg(value));
        Attrs attrs = phrase(parts.at(0), parts.at(1));
        if (parts.size() >= 4) {
            attrs.push_back({L1("NumeroResolucion"), parts.at(2)});
            attrs.push_back({L1("FechaResolucion"), parts.at(3)});
        }
        w.empty(10, L1("dte:Frase"), attrs);
    }
    const QString exemptType = QStringLiteral("4");
    // After the answer's phrases, an exempt FAC adds one phrase of its own, with FelE as its
    // scenario. An exempt exported FAC, or any exported credit note, uses scenario "1" instead.
    if (m_kind == Fac && m_exempt && !m_export)
        w.empty(10, L1("dte:Frase"), phrase(m_felE, exemptType));
    else if ((m_kind == Fac && m_exempt && m_export) || (m_kind == Ncda && m_export))
        w.empty(10, L1("dte:Frase"), phrase(QStringLiteral("1"), exemptType));
    w.close(8, L1("dte:Frases"));
    m_head += w.take();
    // This flag releases the order checks in addLines and finish.
    m_phrasesDone = true;
}

void FelXmlBuilder::addLines(const db::Recordset &lines)
{
    if (m_needsPhrases && !m_phrasesDone)
        throw std::logic_error("FelXmlBuilder: the phrases go before the lines");
    // NABN credit notes carry no tax block on their items, and finish leaves out TotalImpuestos
    // for them to match.
    const bool taxed = m_tipo != Nabn;
    FelWriter w;
    db::Recordset rs = lines;
    // The numbering continues across calls, so the lines may be added in several answers. m_items
    // keeps every call's items in order.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++m_lineCount;
        QString description;
        // When addenda are on, an invoice line joins code and description, for example
        // "A12|Tornillo". Otherwise an exported invoice uses DescripcionP.
        if (addendaOn() && m_kind == Fac)
            description = text(rs, "Codigo") + QLatin1Char('|') + text(rs, "Descripcion");
        else if (m_kind == Fac && m_export)
            description = text(rs, "DescripcionP");
        else
            description = text(rs, "Descripcion");
        const db::Field tax = rs.field(QStringLiteral("montoImpuesto"));
        const db::Field total = rs.field(QStringLiteral("Total"));
        m_taxTotal += tax.toDouble();
        m_grandTotal += total.toDouble();

        w.open(10, L1("dte:Item"),
               {{L1("BienOServicio"), QStringLiteral("B")}, {L1("NumeroLinea"), QString::number(m_lineCount)}});
        w.text(12, L1("dte:Cantidad"), text(rs, "Cantidad"));
        w.text(11, L1("dte:UnidadMedida"), QStringLiteral("UND"));
        w.cdataText(11, L1("dte:Descripcion"), description);
        w.text(11, L1("dte:PrecioUnitario"), text(rs, "Precio_Final"));
        w.text(11, L1("dte:Precio"), valueText(total));
        w.text(11, L1("dte:Descuento"), QStringLiteral("0.00"));
        if (taxed) {
            w.open(11, L1("dte:Impuestos"));
            w.open(13, L1("dte:Impuesto"));
            w.text(15, L1("dte:NombreCorto"), QStringLiteral("IVA"));
            w.text(15, L1("dte:CodigoUnidadGravable"), m_exempt ? QStringLiteral("2") : QStringLiteral("1"));
            w.text(15, L1("dte:MontoGravable"), text(rs, "montoGravable"));
            w.text(15, L1("dte:MontoImpuesto"), valueText(tax));
            w.close(13, L1("dte:Impuesto"));
            w.close(11, L1("dte:Impuestos"));
        }
        w.text(11, L1("dte:Total"), valueText(total));
        w.close(10, L1("dte:Item"));
    }
    m_items += w.take();
}

QString FelXmlBuilder::finish()
{
    if (m_needsPhrases && !m_phrasesDone)
        throw std::logic_error("FelXmlBuilder: the phrases go before the totals");
    // The items start tag is added only here, so the final text can be assembled as head + items +
    // tail whatever the number of addLines calls.
    FelWriter head;
    head.append(m_head);
    head.open(8, L1("dte:Items"));

    FelWriter w;
    w.close(8, L1("dte:Items"));
    w.open(8, L1("dte:Totales"));
    if (m_tipo != Nabn) {
        w.open(10, L1("dte:TotalImpuestos"));
        w.empty(12, L1("dte:TotalImpuesto"),
                {{L1("NombreCorto"), QStringLiteral("IVA")}, {L1("TotalMontoImpuesto"), sumText(m_taxTotal)}});
        w.close(10, L1("dte:TotalImpuestos"));
    }
    // One text serves both GranTotal and, on an FCAM invoice, the exchange payment amount, so the
    // two always match.
    const QString grandTotal = sumText(m_grandTotal);
    w.text(10, L1("dte:GranTotal"), grandTotal);
    w.close(8, L1("dte:Totales"));

    // An FCAM invoice wraps the export complement, which is empty unless exported, together with
    // the exchange complement. Another FAC is wrapped only if it has its export complement. The
    // notes and special complements already contain their wrapper, and the last branch appends
    // them as they are, or appends nothing.
    if (m_kind == Fac && m_tipo == Fcam) {
        w.open(7, L1("dte:Complementos"));
        w.append(m_complement);
        w.append(exchangeComplement(m_vence, grandTotal));
        w.close(8, L1("dte:Complementos"));
    } else if (m_kind == Fac && !m_complement.isEmpty()) {
        w.open(7, L1("dte:Complementos"));
        w.append(m_complement);
        w.close(7, L1("dte:Complementos"));
    } else {
        w.append(m_complement);
    }
    w.close(6, L1("dte:DatosEmision"));
    w.close(4, L1("dte:DTE"));
    // The addenda sit outside dte:DTE but inside dte:SAT. It is empty when FelAdendas was off at
    // construction.
    w.append(m_addenda);
    w.close(2, L1("dte:SAT"));
    w.close(0, L1("dte:GTDocumento"));
    return head.take() + m_items + w.take();
}

// The calls follow the order the builder enforces: phrases only when needed, then the lines, then
// finish.
QString BuildFelXml(const QString &kind, const db::Recordset &header, const db::Recordset &phrases,
                    const db::Recordset &lines)
{
    FelXmlBuilder builder(kind, header);
    if (builder.needsPhrases())
        builder.addPhrases(phrases);
    builder.addLines(lines);
    return builder.finish();
}

} // namespace qinv
