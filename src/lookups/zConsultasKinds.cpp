// The lookup kinds of zConsultas: one row of data per kind.
#include "lookups/zConsultas.h"

#include <algorithm>
#include <stdexcept>

#include "platform/db/Sql.h"
#include "shell/Session.h"

namespace qinv::consultas {

using namespace Qt::StringLiterals;

namespace {

using SourceConsultasKinds = Statement::Source;
using Trailer = Statement::Trailer;

// Builds a Statement for kinds that search. buildStatement puts the quoted search text after head,
// then adds tail and then the trailer; wildcards starts false. Example: kind 15 becomes head +
// quoted text + ", @INACTIVAS='N'". Kind 30 adds its tail and then the quoted user id.
Statement searched(const QString &head, const QString &tail = {}, Trailer trailer = Trailer::None)
{
    return {SourceConsultasKinds::Search, head, tail, trailer, false};
}

// The text is sent exactly as given, and the search box is not used.
Statement fixed(const QString &text)
{
    return {SourceConsultasKinds::Fixed, text, {}, Trailer::None, false};
}

// The statement comes from gHand.gLookupSql when buildStatement runs, and head and tail stay
// empty.
Statement readySql()
{
    return {SourceConsultasKinds::ReadySql, {}, {}, Trailer::None, false};
}

// Only kind 38 uses this. buildStatement then wraps the search text in percent signs before
// quoting it.
Statement withWildcards(Statement s)
{
    s.wildcards = true;
    return s;
}

// Captions, headers, widths in twips and statements are the texts the server
// and the users have always seen; an empty caption keeps "Consulta".
std::vector<Kind> makeKinds()
{
    // Kinds 4, 7, 8, 12 and 30 share these two values and list warehouses with the same code and
    // name columns.
    const Column codigo1200{u"Codigo"_s, 1200, u"IdBodega"_s};
    const Column bodega5500{u"Bodega"_s, 5500, u"Nombre"_s};
    // findKind uses binary search on this table, so entries must stay in ascending order of number
    // with no repeats. Number 23 has no entry and is not found. Kinds 32 and 35 to 37 need a
    // caller tag that is a whole number.
    return {
        {1, u"Consulta de Paises"_s,
         {{u"Codigo"_s, 1200, u"IdPais"_s}, {u"Pais"_s, 4500, u"Nombre"_s}}, false, LoadNow::Keep,
         searched(u"Exec vekGetPaises @Opcion = 'C', @Consulta="_s)},
        {2, u"Consulta de Clientes"_s,
         {{u"Codigo"_s, 1200, u"IdCliente"_s},
          {u"Cliente"_s, 5500, u"Cliente"_s},
          {{}, 0, u"IdVendedor"_s},
          {{}, 0, u"Vendedor"_s}},
         false, LoadNow::Keep, searched(u"Exec vekGetClientes @Opcion = 'V', @Consulta = "_s)},
        {3, u"Consulta de Articulos"_s,
         {{u"Codigo"_s, 1200, u"IdArticulo"_s}, {u"Articulo"_s, 4500, u"Descripcion"_s}}, false, LoadNow::Keep,
         searched(u"Exec vekGetArticulos @Opcion = 'B', @Consulta = "_s)},
        {4, u"Consulta de Bodegas"_s, {codigo1200, bodega5500}, false, LoadNow::Keep,
         searched(u"Exec vekGetBodegas @Opcion = 'B', @Consulta = "_s)},
        {5, u"Consulta de Puertos, Aeropuertos y Fronteras"_s,
         {{u"Codigo"_s, 0, u"IdPaf"_s},
          {u"Puerto, Aeropuerto o Frontera"_s, 4500, u"Paf"_s},
          {u"Pais"_s, 2500, u"Pais"_s}},
         false, LoadNow::Keep, searched(u"Exec vekGetPaf @Opcion = 'C', @Consulta = "_s)},
        {6, u"Transporte"_s, {{u"Codigo"_s, 0, u"IdTransporte"_s}, {u"Transporte"_s, 4500, u"Nombre"_s}}, false,
         LoadNow::Keep, searched(u"Exec vekGetTransportesCompra @Opcion = 'C', @Consulta = "_s)},
        {7, {}, {codigo1200, bodega5500}, false, LoadNow::Keep,
         searched(u"Exec vekGetBodegas @Opcion = '01', @Consulta = "_s)},
        {8, {}, {codigo1200, bodega5500}, false, LoadNow::Keep,
         searched(u"Exec vekGetBodegas @Opcion = '03', @Consulta = "_s)},
        {9, {},
         {{u"Codigo"_s, 1200, u"Codigo"_s}, {u"Cliente"_s, 5500, u"Nombre"_s}, {u"NIT"_s, 1500, u"Nit"_s}}, false,
         LoadNow::Keep, searched(u"Exec vekGetClientesI @Opcion = 'A', @Consulta = "_s)},
        {10, {}, {{u"Codigo"_s, 1200, u"IdVendedor"_s}, {u"Vendedor"_s, 5500, u"Nombre"_s}}, false, LoadNow::Keep,
         searched(u"Exec vekGetVendedores @Opcion = 'B', @Consulta = "_s)},
        {11, {}, {{u"Serie"_s, 1200, u"Serie"_s}, {u"Descripcion"_s, 5500, u"Descripcion"_s}}, false, LoadNow::Set,
         fixed(u"Exec vekGetFacturas @Opcion = '6'"_s)},
        {12, {}, {codigo1200, bodega5500}, false, LoadNow::Keep,
         searched(u"Exec vekGetBodegas @Opcion = '05', @Consulta = "_s)},
        {13, u"Consulta de Articulos por Tipo"_s,
         {{u"Codigo"_s, 1200, u"IdArticulo"_s},
          {u"Articulo"_s, 4500, u"Articulo"_s},
          {u"IdTipo"_s, 0, u"IdTipoArticulo"_s},
          {u"Tipo"_s, 2500, u"Tipo"_s}},
         false, LoadNow::Keep, searched(u"Exec vekGetArt @Opcion = 'C', @Consulta = "_s)},
        {14, u"Consulta de Clientes"_s,
         {{u"Codigo"_s, 800, u"IdCliente"_s},
          {u"Cliente"_s, 3000, u"Cliente"_s},
          {u"Nit"_s, 1500, u"Nit"_s},
          {u"Tipo"_s, 1500, u"Tipo"_s}},
         true, LoadNow::Keep, searched(u"Exec vekGetClientesI @Opcion = 'E', @Consulta = "_s)},
        {15, {}, {{u"Codigo"_s, 1200, u"IdArticulo"_s}, {u"Articulo"_s, 5500, u"Formula"_s}}, false, LoadNow::Keep,
         searched(u"Exec vekGetFormulas @OPCION='A', @CONSULTA="_s, u", @INACTIVAS='N'"_s)},
        {16, u"Consulta de Estudiantes Universitarios"_s,
         {{u"IdEstudiante"_s, 0, u"IdEstudiante"_s}, {u"Estudiante"_s, 5500, u"Nombre"_s}}, false, LoadNow::Keep,
         searched(u"Exec vekGetcrmEstudiantes @OPCION='01', @CONSULTA="_s)},
        {17, u"Consulta de Almacenes Fiscales"_s,
         {{u"IdAFiscal"_s, 0, u"IdAFiscal"_s}, {u"Almacen Fiscal"_s, 5500, u"AlmacenFiscal"_s}}, false,
         LoadNow::Keep, fixed(u"Exec vekGetAFiscal @Opcion = '01'"_s)},
        {18, u"Consulta de Gastos"_s,
         {{u"IdGasto"_s, 0, u"IdGasto"_s}, {u"Gastos"_s, 5500, u"Descripcion"_s}}, false, LoadNow::Keep,
         searched(u"EXEC vekGetGastosCompra @OPCION='B', @Consulta = "_s)},
        {19, u"Consulta de Proveedores"_s,
         {{u"IdProveedor"_s, 0, u"IdProveedor"_s},
          {u"Proveedor"_s, 6500, u"Nombre"_s},
          {u"NIT"_s, 1500, u"Nit"_s}},
         false, LoadNow::Keep, searched(u"EXEC vekGetProveedores @OPCION='04', @Consulta = "_s)},
        {20, u"Consulta de Gestores Aduanales"_s,
         {{u"IdGestorAduanal"_s, 0, u"IdGestorAduanal"_s}, {u"Gestor Aduanal"_s, 6500, u"GestorAduanal"_s}}, false,
         LoadNow::Keep, searched(u"EXEC vekGetComprasGestorAduanal @OPCION='01', @Consulta = "_s)},
        {21, u"Consulta de Lotes"_s,
         {{u"IdLote"_s, 0, u"IdLote"_s},
          {u"Numero Lote"_s, 3000, u"Numero_Lote"_s},
          {u"F. Prod."_s, 1500, u"Fecha_Produccion"_s, Shown::Date},
          {u"F. Venc."_s, 1500, u"Fecha_Vencimiento"_s, Shown::Date}},
         true, LoadNow::Keep, readySql()},
        {22, u"Consulta de DUAS"_s,
         {{u"IdDua"_s, 0, u"IdDua"_s},
          {u"Dua"_s, 3000, u"DUA"_s},
          {u"Tipo"_s, 1500, u"TipoDua"_s, Shown::TextOrError},
          {u"F. Emi."_s, 1500, u"Fecha"_s, Shown::Date},
          {u"F. Ven."_s, 1500, u"Vence"_s, Shown::Date}},
         true, LoadNow::Keep, searched(u"Exec vekGetDuas @Opcion='05', @Consulta = "_s)},
        {24, u"Consulta de Transacciones CxC"_s,
         {{u"Codigo"_s, 1000, u"Cxc_Transaccion"_s}, {u"Transaccion"_s, 5500, u"Descripcion"_s}}, false,
         LoadNow::Keep, searched(u"Exec vekGetCxCReversiones @Opcion='01', @Consulta = "_s)},
        {25, u"Cuentas Bancarias"_s,
         {{u"Codigo"_s, 1000, u"IdTabla"_s}, {u"Cuenta Bancaria"_s, 5500, u"BancoCuenta"_s}}, false, LoadNow::Set,
         fixed(u"Exec vekGetBancos @Opcion='F'"_s)},
        {26, u"Presentaciones"_s,
         {{u"Codigo"_s, 1000, u"IdPresentacion"_s}, {u"Presentaciones"_s, 5500, u"Descripcion"_s}}, false,
         LoadNow::Set, readySql()},
        {27, u"Rutas"_s,
         {{u"Codigo"_s, 0, u"IdRuta"_s}, {u"Rutas"_s, 3500, u"Ruta"_s}, {u"Descripcion"_s, 3500, u"Detalle"_s}},
         false, LoadNow::Set, fixed(u"Exec vekGetRutas @Opcion='C'"_s)},
        {28, {}, {{u"IdUsuario"_s, 1500, u"IdUsuario"_s}, {u"Nombre"_s, 4500, u"Nombre"_s}}, false, LoadNow::Keep,
         searched(u"Exec vekGetUsuarios @Opcion='D', @Consulta="_s)},
        {29, u"Partidas Arancelarias"_s,
         {{u"IdArancel"_s, 0, u"IdArancel"_s},
          {u"Partida"_s, 2000, u"Partida"_s},
          {u"Descripcion"_s, 2500, u"Descripcion"_s}},
         false, LoadNow::Keep, searched(u"Exec vekGetAranceles @Opcion='04', @Consulta="_s)},
        {30, u"Consulta de Bodegas"_s, {codigo1200, bodega5500}, false, LoadNow::Keep,
         searched(u"Exec vekGetBodegas @Opcion='19', @Consulta="_s, u", @TipoPermiso='A', @IdUsuario="_s,
                  Trailer::User)},
        {31, u"Consulta de Articulos"_s,
         {{u"ID"_s, 0, u"IdPresentacion"_s}, {u"Codigo"_s, 2000, u"EAN"_s}, {u"Articulo"_s, 5000, u"Descripcion"_s}},
         false, LoadNow::Keep, searched(u"Exec vekGetArticulos @Opcion = '44', @Consulta = "_s), true},
        {32, {}, {{u"Serie"_s, 1200, u"Serie"_s}, {u"Descripcion"_s, 5500, u"Descripcion"_s}}, false, LoadNow::Set,
         searched(u"Exec vekGetDespachosCD @Opcion='04', @Consulta="_s, u", @IdCD="_s, Trailer::CallerTag)},
        {33, u"Consulta de Pilotos"_s, {{u"Codigo"_s, 0, u"IdPiloto"_s}, {u"Piloto"_s, 6500, u"Nombre"_s}}, false,
         LoadNow::Set, searched(u"Exec vekGetPilotos @Opcion='D', @Consulta="_s)},
        {34, u"Consulta de Vehiculos"_s,
         {{u"Codigo"_s, 0, u"IdVehiculo"_s}, {u"Vehiculo"_s, 6500, u"Vehiculo"_s}}, false, LoadNow::Set,
         searched(u"Exec vekGetVehiculos @Opcion='C', @Consulta="_s)},
        {35, u"Adicionar Bodegas a Almacen"_s,
         {{u"Codigo"_s, 1000, u"IdBodega"_s}, {u"Bodega"_s, 5500, u"Nombre"_s}}, false, LoadNow::Clear,
         searched(u"Exec vekGetWMSAlmacenes @Opcion='04', @Consulta="_s, u", @IdAlmacen="_s, Trailer::CallerTag)},
        {36, u"Adicionar Operarios a Almacen"_s,
         {{u"Codigo"_s, 1000, u"IdUsuario"_s}, {u"Usuario"_s, 5500, u"Nombre"_s}}, false, LoadNow::Clear,
         searched(u"Exec vekGetWMSAlmacenes @Opcion='13', @Consulta="_s, u", @IdAlmacen="_s, Trailer::CallerTag)},
        {37, u"Adicionar Administradores a Almacen"_s,
         {{u"Codigo"_s, 1000, u"IdUsuario"_s}, {u"Usuario"_s, 5500, u"Nombre"_s}}, false, LoadNow::Clear,
         searched(u"Exec vekGetWMSAlmacenes @Opcion='14', @Consulta="_s, u", @IdAlmacen="_s, Trailer::CallerTag)},
        {38, u"Consulta de Ordenes"_s,
         {{u"Numero Int."_s, 1500, u"Numero"_s}, {u"OC"_s, 1500, u"OC"_s}, {u"Proveedor"_s, 4500, u"Nombre"_s}},
         true, LoadNow::Keep, withWildcards(searched(u"Exec vekGetOrdenesCompra @Opcion='43', @Documento="_s))},
        {39, u"Tipos de Venta O.C."_s, {{{}, 0, u"IdTV"_s}, {u"Tipo Venta en O.C."_s, 4500, u"TipoVenta"_s}}, true,
         LoadNow::Keep, fixed(u"Exec vekGetOrdenesCompra @Opcion='44'"_s)},
    };
}

} // namespace

// The table is built on the first call and kept for the rest of the program. The language
// guarantees that the local static is initialised once, even when several threads call at the same
// time.
const std::vector<Kind> &kinds()
{
    static const std::vector<Kind> table = makeKinds();
    return table;
}

// lower_bound gives the first kind whose number is not below the request, and the equality test
// turns a near miss into nullptr. Example: 23 lands on kind 24, whose number differs, so the
// result is nullptr.
const Kind *findKind(int number)
{
    const std::vector<Kind> &all = kinds();
    const auto it =
        std::lower_bound(all.begin(), all.end(), number, [](const Kind &k, int n) { return k.number < n; });
    return it != all.end() && it->number == number ? &*it : nullptr;
}

QString buildStatement(const Kind &kind, const QString &search)
{
    const Statement &s = kind.statement;
    switch (s.source) {
    case Statement::Source::Fixed:
        // Fixed statements are returned untouched, whatever was typed.
        return s.head;
    case Statement::Source::ReadySql:
        // Kinds whose caller hands over the whole statement.
        if (gHand.gLookupSql.trimmed().isEmpty())
            throw std::runtime_error(
                QStringLiteral("No hay una consulta para el tipo %1.").arg(kind.number).toStdString());
        // A blank or whitespace-only gLookupSql has already thrown, with the kind number in the
        // message. Otherwise the statement is returned exactly as the caller wrote it, untrimmed,
        // and no search text is added.
        return gHand.gLookupSql;
    case Statement::Source::Search:
        break;
    }
    // Example: with wildcards, "ab" becomes "%ab%" before quoting. Without them, the text is
    // quoted as typed, and empty text is quoted too.
    const QString value = s.wildcards ? QLatin1Char('%') + search + QLatin1Char('%') : search;
    // The tail follows the quoted value directly, so each tail must start with its own comma, as
    // every tail in the table does.
    QString sql = s.head + db::sqlText(value) + s.tail;
    switch (s.trailer) {
    case Statement::Trailer::None:
        break;
    case Statement::Trailer::User:
        // The logged-in user's id is quoted and follows the tail, as in kind 30 after
        // "@IdUsuario=".
        sql += db::sqlText(gLogin.gIdUsuario);
        break;
    case Statement::Trailer::CallerTag:
        // The opener's tag must be a whole number, or bareInteger throws. This also covers a
        // closed opener: callerTag then returns an empty text, which bareInteger refuses.
        sql += bareInteger(callerTag(gHand.gCallerForm.data()));
        break;
    }
    return sql;
}

} // namespace qinv::consultas
