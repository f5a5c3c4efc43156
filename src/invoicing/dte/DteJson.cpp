#include "invoicing/dte/DteJson.h"

#include <QDateTime>

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "shell/Database.h"
#include "shell/Formato.h"

namespace qinv {

namespace {

using net::json::Json;

// What a member holds. The column kinds read the column named in `arg` from
// the row in hand (the header, or the line for the items of a line answer);
// the computed kinds come from the line and the running totals.
enum class V {
    Null,
    Zero,      // the number 0
    Int,       // the integer n
    Fixed,     // the text arg
    Text,      // column as text
    IntColumn, // column as a 32-bit integer
    Number,    // column as a number
    Date,      // column as yyyy-MM-dd
    Words,     // column's amount in words
    Address,   // {"departamento","municipio","complemento"} from the columns "a|b|c"
    TextArray, // [arg]
    // Items of a line answer.
    NumItem,
    NumCcf,  // the related document's number, held from the header
    PriceR8, // R8 of the type's price column
    SaleR8,  // R8(Cantidad x the type's price column)
    IvaItem, // R8(Impuesto x Cantidad)
    ItemVat, // ["20"] on an item that sells something, null on one worth nothing
    // Totals: F, P and I are the sums of Cantidad x Precio_Final, Precio and
    // Impuesto; PER and RET the rounded Percepcion and ivaRete1.
    F,           // R2(F)
    P,           // R2(P)
    I,           // R2(I)
    IP,          // R2(I + P)
    Pay,         // R2(I + P + PER - RET)
    IPPer,       // R2(I + P + PER)
    Per,         // PER
    Ret,         // RET
    PayWords,    // words of R2(I + P + PER - RET)
    FWords,      // words of R2(F)
    PWords,      // words of R2(P)
    Condition,   // 1 cash (Dias below 1), 2 credit
    Pagos,       // the one payment of a sale
    ExportPagos, // the one payment of an export
    IvaTributos, // the one tax of the document
};

struct Member {
    const char *name;
    V v;
    const char *arg = nullptr;
    int n = 0;
};

using Members = std::span<const Member>;

// ---- the sections
//
// Each type's object is a run of sections; the sections that several types
// share are written once.

using Sections = std::array<Members, 10>;

constexpr Member EmitterHead[] = {
    {"nit", V::Text, "nit"},
    {"nrc", V::Text, "nrc"},
    {"nombre", V::Text, "RazonSocial"},
    {"codActividad", V::Text, "codActividad"},
    {"descActividad", V::Text, "descActividad"},
};
constexpr Member EmitterCommercial[] = {
    {"nombreComercial", V::Null},
    {"tipoEstablecimiento", V::Text, "FESVTipoEstablecimiento"},
};
constexpr Member EmitterContact[] = {
    {"direccion", V::Address, "Region1Code|LocalityCode|DireccionRS"},
    {"telefono", V::Text, "telefono"},
    {"correo", V::Text, "correo"},
};
constexpr Member EstablishmentTail[] = {
    {"codEstableMH", V::Null},
    {"codEstable", V::Null},
    {"codPuntoVentaMH", V::Null},
    {"codPuntoVenta", V::Null},
};
constexpr Member ExportTail[] = {
    {"codEstableMH", V::Null},
    {"codEstable", V::Null},
    {"codPuntoVentaMH", V::Null},
    {"codPuntoVenta", V::Null},
    {"tipoItemExpor", V::Int, nullptr, 3},
    {"recintoFiscal", V::Fixed, "05"},
    {"regimen", V::Fixed, "EX-1.1000.000"},
};
constexpr Member RetentionTail[] = {
    {"codigoMH", V::Null},
    {"codigo", V::Null},
    {"puntoVentaMH", V::Null},
    {"puntoVenta", V::Null},
};

constexpr Member ReceptorAddress[] = {
    {"direccion", V::Address, "reDepartamento|reMunicipio|reDireccion"},
};
constexpr Member ReceptorContact[] = {
    {"telefono", V::Text, "reTelefono"},
    {"correo", V::Text, "reMail"},
};
constexpr Member ConsumerParty[] = {
    {"tipoDocumento", V::Text, "FEIDTipoDocumento"},
    {"numDocumento", V::Text, "FENumeroDocumento"},
    {"nrc", V::Null},
    {"codActividad", V::Null},
    {"descActividad", V::Null},
    {"nombre", V::Text, "reNombre"},
};
constexpr Member TaxpayerParty[] = {
    {"nit", V::Text, "reNit"},
    {"nrc", V::Text, "reNrc"},
    {"codActividad", V::Text, "reIdActividad"},
    {"descActividad", V::Text, "reActividad"},
    {"nombre", V::Text, "reNombre"},
    {"nombreComercial", V::Null},
};
constexpr Member RemittanceParty[] = {
    {"tipoDocumento", V::Fixed, "36"},
    {"numDocumento", V::Text, "reNit"},
    {"nrc", V::Text, "reNrc"},
    {"codActividad", V::Text, "reIdActividad"},
    {"descActividad", V::Text, "reActividad"},
    {"nombre", V::Text, "reNombre"},
    {"nombreComercial", V::Null},
};
constexpr Member GoodsTitle[] = {
    {"bienTitulo", V::Fixed, "02"},
};
// The retention receipt's party carries the emitter's activity code column:
// the server answers both on one row.
constexpr Member RetentionParty[] = {
    {"tipoDocumento", V::Text, "FEIDTipoDocumento"},
    {"numDocumento", V::Text, "FENumeroDocumento"},
    {"nrc", V::Text, "reNrc"},
    {"codActividad", V::Text, "codActividad"},
    {"descActividad", V::Text, "Actividad"},
    {"nombre", V::Text, "reNombre"},
    {"nombreComercial", V::Null},
};
// Abroad, the address is one line.
constexpr Member ExportParty[] = {
    {"nombre", V::Text, "reNombre"},
    {"codPais", V::Text, "expPais"},
    {"nombrePais", V::Text, "expPaisNombre"},
    {"tipoDocumento", V::Text, "FEIDTipoDocumento"},
    {"numDocumento", V::Text, "FENumeroDocumento"},
    {"tipoPersona", V::IntColumn, "expPersona"},
    {"descActividad", V::Fixed, "Otros"},
    {"complemento", V::Text, "reDireccion"},
    {"nombreComercial", V::Null},
};
constexpr Member ExcludedParty[] = {
    {"tipoDocumento", V::Text, "FEIDTipoDocumento"},
    {"numDocumento", V::Text, "FENumeroDocumento"},
    {"codActividad", V::Null},
    {"descActividad", V::Null},
    {"nombre", V::Text, "reNombre"},
};

constexpr Member ItemHead[] = {
    {"numItem", V::NumItem},
    {"tipoItem", V::IntColumn, "tipoItem"},
};
constexpr Member NoDocument[] = {
    {"numeroDocumento", V::Null},
};
constexpr Member CreditedDocument[] = {
    {"numeroDocumento", V::NumCcf},
};
constexpr Member Goods[] = {
    {"cantidad", V::Number, "Cantidad"},
    {"codigo", V::Null},
    {"codTributo", V::Null},
    {"descripcion", V::Text, "Descripcion"},
    {"uniMedida", V::Int, nullptr, 59},
    {"precioUni", V::PriceR8},
    {"ventaGravada", V::SaleR8},
    {"montoDescu", V::Zero},
    {"ventaNoSuj", V::Zero},
    {"ventaExenta", V::Zero},
};
constexpr Member SaleItemTail[] = {
    {"tributos", V::Null},
    {"psv", V::Zero},
    {"noGravado", V::Zero},
    {"ivaItem", V::IvaItem},
};
constexpr Member VatItemTail[] = {
    {"tributos", V::ItemVat},
    {"psv", V::Zero},
    {"noGravado", V::Zero},
};
constexpr Member VatTribute[] = {
    {"tributos", V::ItemVat},
};
constexpr Member ExportItem[] = {
    {"numItem", V::NumItem},
    {"cantidad", V::Number, "Cantidad"},
    {"codigo", V::Null},
    {"descripcion", V::Text, "Descripcion"},
    {"uniMedida", V::Int, nullptr, 59},
    {"precioUni", V::PriceR8},
    {"ventaGravada", V::SaleR8},
    {"montoDescu", V::Zero},
    {"tributos", V::TextArray, "C3"},
    {"noGravado", V::Zero},
};
constexpr Member RetentionItem[] = {
    {"numItem", V::Int, nullptr, 1},
    {"tipoDte", V::Text, "TipoRE"},
    {"tipoDoc", V::IntColumn, "GeneracionRE"},
    {"numDocumento", V::Text, "NumeroRE"},
    {"fechaEmision", V::Date, "FechaRe"},
    {"montoSujetoGrav", V::Number, "Monto"},
    {"codigoRetencionMH", V::Text, "CodigoRetencion"},
    {"ivaRetenido", V::Number, "IvaRetenido"},
    {"descripcion", V::Text, "Descripcion"},
};
constexpr Member ExcludedItem[] = {
    {"numItem", V::Int, nullptr, 1},    {"tipoItem", V::Int, nullptr, 2},
    {"cantidad", V::Int, nullptr, 1},   {"codigo", V::Null},
    {"uniMedida", V::Int, nullptr, 59}, {"descripcion", V::Text, "Descripcion"},
    {"precioUni", V::Number, "Monto"},  {"montoDescu", V::Zero},
    {"compra", V::Number, "Monto"},
};

constexpr Member NoDiscounts[] = {
    {"totalNoSuj", V::Zero},  {"totalExenta", V::Zero},  {"descuNoSuj", V::Zero},
    {"descuExenta", V::Zero}, {"descuGravada", V::Zero},
};
constexpr Member DiscountPercent[] = {
    {"porcentajeDescuento", V::Zero},
};
constexpr Member TotalDiscount[] = {
    {"totalDescu", V::Zero},
};
constexpr Member SubtotalsF[] = {
    {"totalGravada", V::F},
    {"subTotalVentas", V::F},
    {"subTotal", V::F},
};
constexpr Member SubtotalsP[] = {
    {"totalGravada", V::P},
    {"subTotalVentas", V::P},
    {"subTotal", V::P},
};
constexpr Member NoTributes[] = {
    {"tributos", V::Null},
};
constexpr Member VatTributes[] = {
    {"tributos", V::IvaTributos},
};
constexpr Member Perception[] = {
    {"ivaPerci1", V::Per},
};
constexpr Member Retention[] = {
    {"ivaRete1", V::Ret},
    {"reteRenta", V::Zero},
};
constexpr Member SalePayable[] = {
    {"montoTotalOperacion", V::IP}, {"totalNoGravado", V::Zero},  {"totalPagar", V::Pay},
    {"saldoFavor", V::Zero},        {"totalLetras", V::PayWords},
};
constexpr Member SaleVat[] = {
    {"totalIva", V::I},
};
constexpr Member SaleTerms[] = {
    {"condicionOperacion", V::Condition},
    {"pagos", V::Pagos},
    {"numPagoElectronico", V::Null},
};
// One amount in words, that of the document's total, right after the subtotal.
constexpr Member RemittanceTotal[] = {
    {"totalLetras", V::FWords},
    {"montoTotalOperacion", V::F},
};
// The perception counts in a credit note's total; the retention only in its words.
constexpr Member CreditNoteTotal[] = {
    {"montoTotalOperacion", V::IPPer},
    {"totalLetras", V::PayWords},
    {"condicionOperacion", V::Condition},
};
constexpr Member ExportSummary[] = {
    {"totalGravada", V::P},
    {"descuento", V::Zero},
    {"porcentajeDescuento", V::Zero},
    {"totalDescu", V::Zero},
    {"montoTotalOperacion", V::P},
    {"totalNoGravado", V::Zero},
    {"totalPagar", V::P},
    {"totalLetras", V::PWords},
    {"condicionOperacion", V::Int, nullptr, 1},
    {"pagos", V::ExportPagos},
    {"codIncoterms", V::Null},
    {"descIncoterms", V::Null},
    {"observaciones", V::Null},
    {"flete", V::Zero},
    {"numPagoElectronico", V::Null},
    {"seguro", V::Zero},
};
constexpr Member RetentionSummary[] = {
    {"totalSujetoRetencion", V::Number, "monto"},
    {"totalIVAretenido", V::Number, "IvaRetenido"},
    {"totalIVAretenidoLetras", V::Words, "IvaRetenido"},
};
constexpr Member ExcludedSummary[] = {
    {"totalCompra", V::Number, "monto"},
    {"descu", V::Zero},
    {"totalDescu", V::Zero},
    {"subTotal", V::Number, "monto"},
    {"ivaRete1", V::Zero},
    {"reteRenta", V::Zero},
    {"totalPagar", V::Number, "monto"},
    {"totalLetras", V::Words, "monto"},
    {"condicionOperacion", V::Int, nullptr, 1},
    {"pagos", V::Null},
    {"observaciones", V::Null},
};

// ---- the types

// Whether a root member is written, and as what.
enum class Root { Absent, Null, Value };

struct DteType {
    const char *code;
    int version;
    int headerOption;        // with the document key and type; 17 by number alone
    int linesOption;         // 0: the one item comes from the header row
    const char *priceColumn; // of the items of a line answer
    Root related;            // "documentoRelacionado"
    Sections emitter;
    const char *party; // "receptor" or "sujetoExcluido"
    Sections receptor;
    Root otros;
    Root venta;
    Sections item;
    Sections summary;
    Root extension;
};

constexpr DteType Types[] = {
    {"01",
     1,
     6,
     7,
     "Precio_Final",
     Root::Null,
     {EmitterHead, EmitterCommercial, EmitterContact, EstablishmentTail},
     "receptor",
     {ConsumerParty, ReceptorAddress, ReceptorContact},
     Root::Null,
     Root::Null,
     {ItemHead, NoDocument, Goods, SaleItemTail},
     {NoDiscounts, DiscountPercent, TotalDiscount, SubtotalsF, NoTributes, Retention, SalePayable, SaleVat, SaleTerms},
     Root::Null},
    {"03",
     3,
     6,
     7,
     "Precio",
     Root::Null,
     {EmitterHead, EmitterCommercial, EmitterContact, EstablishmentTail},
     "receptor",
     {TaxpayerParty, ReceptorAddress, ReceptorContact},
     Root::Null,
     Root::Null,
     {ItemHead, NoDocument, Goods, VatItemTail},
     {NoDiscounts, DiscountPercent, TotalDiscount, SubtotalsP, VatTributes, Perception, Retention, SalePayable,
      SaleTerms},
     Root::Null},
    {"04",
     3,
     19,
     7,
     "Precio",
     Root::Null,
     {EmitterHead, EmitterCommercial, EmitterContact, EstablishmentTail},
     "receptor",
     {RemittanceParty, ReceptorAddress, ReceptorContact, GoodsTitle},
     Root::Absent,
     Root::Null,
     {ItemHead, NoDocument, Goods, VatTribute},
     // The remission note's schema closes its summary: no freight, insurance or electronic-payment members.
     {NoDiscounts, DiscountPercent, TotalDiscount, SubtotalsP, RemittanceTotal, VatTributes},
     Root::Null},
    {"05",
     3,
     10,
     11,
     "Precio",
     Root::Value,
     {EmitterHead, EmitterCommercial, EmitterContact},
     "receptor",
     {TaxpayerParty, ReceptorAddress, ReceptorContact},
     Root::Absent,
     Root::Null,
     {ItemHead, CreditedDocument, Goods, VatTribute},
     {NoDiscounts, TotalDiscount, SubtotalsP, VatTributes, Perception, Retention, CreditNoteTotal},
     Root::Null},
    {"07",
     1,
     17,
     0,
     nullptr,
     Root::Absent,
     {EmitterHead, EmitterCommercial, EmitterContact, RetentionTail},
     "receptor",
     {RetentionParty, ReceptorAddress, ReceptorContact},
     Root::Absent,
     Root::Absent,
     {RetentionItem},
     {RetentionSummary},
     Root::Null},
    {"11",
     1,
     6,
     7,
     "Precio_Final",
     Root::Absent,
     {EmitterHead, EmitterCommercial, EmitterContact, ExportTail},
     "receptor",
     {ExportParty, ReceptorContact},
     Root::Null,
     Root::Null,
     {ExportItem},
     {ExportSummary},
     Root::Absent},
    {"14",
     1,
     17,
     0,
     nullptr,
     Root::Absent,
     {EmitterHead, EmitterContact, EstablishmentTail},
     "sujetoExcluido",
     {ExcludedParty, ReceptorAddress, ReceptorContact},
     Root::Absent,
     Root::Absent,
     {ExcludedItem},
     {ExcludedSummary},
     Root::Absent},
};

const DteType &typeOf(const QString &tipo)
{
    for (const DteType &t : Types)
        if (tipo == QLatin1String(t.code))
            return t;
    throw db::DbError(
        QStringLiteral("El tipo de documento electrónico \"%1\" no es 01, 03, 04, 05, 07, 11 ni 14.").arg(tipo));
}

// ---- values

struct Totals {
    double f = 0;   // Cantidad x Precio_Final
    double p = 0;   // Cantidad x Precio
    double i = 0;   // Cantidad x Impuesto
    double per = 0; // Percepcion, rounded to 2
    double ret = 0; // ivaRete1, rounded to 2
    qint16 dias = 0;
};

struct Context {
    const DteType &type;
    const db::Recordset &row; // the header, or the line in hand
    const Totals &totals;
    QString numCcf = {};
    int numItem = 0;
};

double r2(double v)
{
    return RoundHalfEven(v, 2);
}

double r8(double v)
{
    return RoundHalfEven(v, 8);
}

QString column(const char *name)
{
    return QLatin1String(name);
}

double number(const db::Recordset &row, const char *name)
{
    return row[column(name)].toDouble();
}

qint32 int32(const db::Recordset &row, const char *name)
{
    const db::Field f = row[column(name)];
    const qint64 v = f.toInt();
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw db::DbError(QStringLiteral("El valor %1 de la columna %2 no cabe en un entero.").arg(v).arg(f.name()));
    return qint32(v);
}

QString words(double amount)
{
    return GetAmountInWords(amount);
}

// "ventaGravada" of the line in hand, as the item shows it.
double dteItemSale(const Context &c)
{
    return r8(number(c.row, "Cantidad") * number(c.row, c.type.priceColumn));
}

Json payment(const char *codigo, double amount, const Json &plazo, const Json &periodo)
{
    Json p = Json::object();
    p["codigo"] = codigo;
    p["montoPago"] = amount;
    p["plazo"] = plazo;
    p["referencia"] = nullptr;
    p["periodo"] = periodo;
    return Json::array({p});
}

Json value(const Member &m, const Context &c)
{
    const Totals &t = c.totals;
    const double pay = t.i + t.p + t.per - t.ret;
    switch (m.v) {
    case V::Null:
        return nullptr;
    case V::Zero:
        return 0;
    case V::Int:
        return m.n;
    case V::Fixed:
        return m.arg;
    case V::Text:
        return c.row[column(m.arg)].toText();
    case V::IntColumn:
        return int32(c.row, m.arg);
    case V::Number:
        return number(c.row, m.arg);
    case V::Date:
        return c.row[column(m.arg)].toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    case V::Words:
        return words(number(c.row, m.arg));
    case V::Address: {
        const QStringList cols = QString::fromLatin1(m.arg).split(QLatin1Char('|'));
        Json a = Json::object();
        a["departamento"] = c.row[cols.at(0)].toText();
        a["municipio"] = c.row[cols.at(1)].toText();
        a["complemento"] = c.row[cols.at(2)].toText();
        return a;
    }
    case V::TextArray:
        return Json::array({m.arg});
    case V::NumItem:
        return c.numItem;
    case V::NumCcf:
        return c.numCcf;
    case V::PriceR8:
        return r8(number(c.row, c.type.priceColumn));
    case V::SaleR8:
        return dteItemSale(c);
    case V::IvaItem:
        return r8(number(c.row, "Impuesto") * number(c.row, "Cantidad"));
    case V::ItemVat:
        // The Ministry refuses a VAT code on an item whose taxed sale, as the
        // item shows it, is not above 0 (a free or fully discounted line).
        if (dteItemSale(c) > 0)
            return Json::array({"20"});
        return nullptr;
    case V::F:
        return r2(t.f);
    case V::P:
        return r2(t.p);
    case V::I:
        return r2(t.i);
    case V::IP:
        return r2(t.i + t.p);
    case V::Pay:
        return r2(pay);
    case V::IPPer:
        return r2(t.i + t.p + t.per);
    case V::Per:
        return t.per;
    case V::Ret:
        return t.ret;
    case V::PayWords:
        return words(r2(pay));
    case V::FWords:
        return words(r2(t.f));
    case V::PWords:
        return words(r2(t.p));
    case V::Condition:
        return t.dias < 1 ? 1 : 2;
    case V::Pagos:
        if (t.dias < 1)
            return payment("01", r2(pay), nullptr, nullptr);
        return payment("02", r2(pay), "01", int(t.dias));
    case V::ExportPagos:
        return payment("01", r2(t.i + t.p + t.per), nullptr, nullptr);
    case V::IvaTributos: {
        Json tax = Json::object();
        tax["codigo"] = "20";
        tax["descripcion"] = "Impuesto al Valor Agregado 13%";
        tax["valor"] = r2(t.i);
        return Json::array({tax});
    }
    }
    return nullptr;
}

Json object(const Sections &sections, const Context &c)
{
    Json obj = Json::object();
    for (const Members section : sections)
        for (const Member &m : section)
            obj[m.name] = value(m, c);
    return obj;
}

// A root member that is null or absent by type.
void putRoot(Json &root, const char *name, Root presence)
{
    if (presence == Root::Null)
        root[name] = nullptr;
}

Json identification(const DteType &t, const db::Recordset &h)
{
    const QDateTime fecha = h[QStringLiteral("Fecha")].toDateTime();
    Json id = Json::object();
    id["version"] = t.version;
    id["ambiente"] = gFesvAmbiente;
    id["tipoDte"] = h[QStringLiteral("FESVTipoDTE")].toText();
    id["numeroControl"] = h[QStringLiteral("Control")].toText();
    id["codigoGeneracion"] = h[QStringLiteral("IdDocumento")].toText();
    id["tipoModelo"] = 1;
    id["tipoOperacion"] = 1;
    id["tipoContingencia"] = nullptr;
    // The export invoice's layout spells this member its own way.
    id[QLatin1String(t.code) == QLatin1String("11") ? "motivoContigencia" : "motivoContin"] = nullptr;
    id["fecEmi"] = fecha.toString(QStringLiteral("yyyy-MM-dd"));
    id["horEmi"] = fecha.toString(QStringLiteral("HH:mm:ss"));
    id["tipoMoneda"] = "USD";
    return id;
}

Json relatedDocument(const db::Recordset &h)
{
    Json doc = Json::object();
    doc["tipoDocumento"] = h[QStringLiteral("TipoCCF")].toText();
    doc["tipoGeneracion"] = 2;
    doc["numeroDocumento"] = h[QStringLiteral("NumCCF")].toText();
    doc["fechaEmision"] = h[QStringLiteral("FechaCCF")].toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    return Json::array({doc});
}

// The items of the line answer, numbered from 1, and the three sums of their
// unrounded products.
Json lineItems(const DteType &t, const QString &serie, int numero, Totals &totals, const QString &numCcf)
{
    db::Recordset lines =
        RunSql(QStringLiteral("Exec vekGetFESalvador @Opcion=") + db::sqlNum(t.linesOption) +
               QStringLiteral(", @Serie=") + db::sqlText(serie) + QStringLiteral(", @Numero=") + db::sqlNum(numero));
    Json items = Json::array();
    Context c{t, lines, totals, numCcf};
    for (c.numItem = 1; !lines.eof(); lines.moveNext(), ++c.numItem) {
        if (c.numItem > std::numeric_limits<qint16>::max())
            throw std::overflow_error("El documento electrónico tiene más líneas de las que puede numerar.");
        items.push_back(object(t.item, c));
        const double qty = number(lines, "Cantidad");
        totals.f += qty * number(lines, "Precio_Final");
        totals.p += qty * number(lines, "Precio");
        totals.i += qty * number(lines, "Impuesto");
        if (!std::isfinite(totals.f) || !std::isfinite(totals.p) || !std::isfinite(totals.i))
            throw std::overflow_error("Los totales del documento electrónico exceden el rango de los números.");
    }
    return items;
}

} // namespace

double RoundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Too large to carry that many decimals: nothing to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return value;
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(scaled) / scale;
}

Json BuildDteJson(const QString &serie, int numero, const QString &tipo)
{
    const DteType &t = typeOf(tipo);
    const QString number = db::sqlNum(numero);
    // The retention receipt and the excluded subject's invoice are found by number alone.
    QString sql = QStringLiteral("Exec vekGetFESalvador @Opcion=17, @Numero=") + number;
    if (t.linesOption != 0)
        sql = QStringLiteral("Exec vekGetFESalvador @Opcion=") + db::sqlNum(t.headerOption) +
              QStringLiteral(", @Serie=") + db::sqlText(serie) + QStringLiteral(", @Numero=") + number +
              QStringLiteral(",@TipoDTE=") + db::sqlText(tipo);
    const db::Recordset h = RunSql(sql);
    if (h.eof())
        throw db::DbError(QStringLiteral("No se encontraron los datos del documento electrónico (%1).").arg(sql));

    Totals totals;
    const qint64 dias = h[QStringLiteral("Dias")].toInt();
    if (dias < std::numeric_limits<qint16>::min() || dias > std::numeric_limits<qint16>::max())
        throw db::DbError(QStringLiteral("Los días de crédito %1 (Dias) están fuera de rango.").arg(dias));
    totals.dias = qint16(dias);
    totals.per = r2(h[QStringLiteral("Percepcion")].toDouble());
    totals.ret = r2(h[QStringLiteral("ivaRete1")].toDouble());
    const Context header{t, h, totals};

    Json root = Json::object();
    root["identificacion"] = identification(t, h);
    QString numCcf;
    if (t.related == Root::Value) {
        root["documentoRelacionado"] = relatedDocument(h);
        numCcf = h[QStringLiteral("NumCCF")].toText();
    } else {
        putRoot(root, "documentoRelacionado", t.related);
    }
    root["emisor"] = object(t.emitter, header);
    root[t.party] = object(t.receptor, header);
    putRoot(root, "otrosDocumentos", t.otros);
    putRoot(root, "ventaTercero", t.venta);
    if (t.linesOption == 0) {
        root["cuerpoDocumento"] = Json::array({object(t.item, header)});
    } else {
        root["cuerpoDocumento"] = lineItems(t, serie, numero, totals, numCcf);
    }
    root["resumen"] = object(t.summary, header);
    putRoot(root, "extension", t.extension);
    root["apendice"] = nullptr;
    return root;
}

} // namespace qinv
