// The generic lookup window as its callers meet it: a caller window with every
// kind of receiver opens it by kind and return mode, the fake server answers,
// the fake user types and chooses, and the test reads what the server received
// and what came back into the caller.
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <cctype>
#include <functional>
#include <optional>

#include "lookups/zConsultas.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// A caller with every receiver the return modes write into, the members the
// recording modes read by name, and the reload methods some of them call.
class frmPrueba_Consultas final : public ui::Form, public ConsultasCaller {
    Q_OBJECT
public:
    // Every row is created with an object name equal to its member's name. The plain-caller test
    // shows that the lookup names a missing control by that name, so changing an object name
    // changes which receiver a mode finds.
    frmPrueba_Consultas()
    {
        // The object name is the window name that the lookup's messages about this caller would
        // show.
        setObjectName(QStringLiteral("frmPrueba_Consultas"));
        setCaption(QStringLiteral("Llamador"));
        auto *layout = new QFormLayout(this);
        IdCodigo = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Código:"), "IdCodigo");
        Descripcion = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Descripción:"), "Descripcion");
        lDescripcion = ui::addNamedRow<QLabel>(layout, QStringLiteral("Nombre:"), "lDescripcion");
        lExtra = ui::addNamedRow<QLabel>(layout, QStringLiteral("Extra:"), "lExtra");
        FechaIni = ui::addNamedRow<QDateEdit>(layout, QStringLiteral("Desde:"), "FechaIni");
        FechaFin = ui::addNamedRow<QDateEdit>(layout, QStringLiteral("Hasta:"), "FechaFin");
        IdProveedor = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Proveedor:"), "IdProveedor");
        Numero = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Numero:"), "Numero");
        IdDua = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("DUA:"), "IdDua");
        TipoDua = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Tipo DUA:"), "TipoDua");
        FechaDua = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Fecha DUA:"), "FechaDua");
        VenceDua = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Vence DUA:"), "VenceDua");
        IDArticulo = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Articulo:"), "IDArticulo");
        Articulo = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Nombre:"), "Articulo");
        Tipo = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Tipo:"), "Tipo");
        // The recording modes write into the grid row named by the lookup window's Tag, and the
        // tests use row 2. The columns they reach go up to 37, so the grid gets 40 columns.
        vsData = ui::addNamedRow<ui::Grid>(layout, QStringLiteral("Lineas:"), "vsData");
        vsData->setCols(40);
        // With four rows, a window Tag of "2" falls inside the grid. A Tag of "9" falls outside it
        // and gets the "La fila 9" refusal in the recording cases.
        vsData->setRows(4);
        // The counter also counts programmatic setText calls. Tests that preset the code box reset
        // the counter to zero afterwards, so any later change can only come from the lookup.
        connect(IdCodigo, &QLineEdit::textChanged, this, [this] { ++codeChanges; });
    }

    // Each reload hook just counts its calls. The recording cases expect exactly one call after
    // ESP10, ESP12 and ESP4 succeed, and none after a refusal.
    void getGastosProv() override { ++gastosReloads; }
    void getDataDVCte() override { ++clientesReloads; }
    void CargarExcepciones() override { ++excepcionesReloads; }

    QLineEdit *IdCodigo, *Descripcion;
    QLabel *lDescripcion, *lExtra;
    QDateEdit *FechaIni, *FechaFin;
    QLineEdit *IdProveedor, *Numero, *IdDua, *TipoDua, *FechaDua, *VenceDua, *IDArticulo, *Articulo, *Tipo;
    ui::Grid *vsData;
    // These counters are read by the effects of the recording cases and by the key tests. They are
    // never reset between steps of one test, so each test reads them from zero.
    int codeChanges = 0;
    int gastosReloads = 0;
    int clientesReloads = 0;
    int excepcionesReloads = 0;
};

using CallerZconsultas = frmPrueba_Consultas;

// A caller that has neither the members nor the methods the recording modes need.
class frmPrueba_Llano final : public ui::Form {
    Q_OBJECT
public:
    // This caller derives only from ui::Form, not from ConsultasCaller. It holds the supplier box
    // alone, so ESP10 finds its value but no reload method, and ESP11 and ESP2 find no IdDua or
    // vsData control.
    frmPrueba_Llano()
    {
        // The expected messages in the plain-caller test quote this object name verbatim.
        setObjectName(QStringLiteral("frmPrueba_Llano"));
        auto *layout = new QFormLayout(this);
        IdProveedor = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Proveedor:"), "IdProveedor");
    }
    QLineEdit *IdProveedor;
};

// Kinds 21 and 26 run whatever gHand.gLookupSql holds. Tests put this text there and route the
// fake server on its exact text, because it carries no search parameter.
const QString kReadySql = QStringLiteral("SELECT * FROM vConsultaLista WHERE Activo='S'");
// A date that no fill mode would produce. It is set into both date edits before each case, so an
// untouched edit still reads it afterwards.
const QDate kOld(2000, 1, 1);

// Reads every column of the row, hidden ones included, so whole rows can be compared with the
// answer's fields in order.
QStringList rowTexts(const ui::ListView *list, int row)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->subItem(row, c);
    return texts;
}

class ConsultasTest : public WindowTest {
protected:
    void SetUp() override
    {
        // Signing in comes first: the signed-in user's id appears in several expected statements
        // as the @IdUsuario parameter.
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // One caller serves every test in the fixture. Tests that reuse it across cases reset its
        // receivers themselves.
        caller = &open<CallerZconsultas>();
    }

    // The caller's side: every receiver of the fixture handed over.
    zConsultas &openLookup(int kind, const QString &mode, const QString &windowTag = {}, const QString &param1 = {})
    {
        // Every receiver of the caller is handed over, so each return mode finds the box, label or
        // date edit it writes. The kind is narrowed to qint16, as the request holds it.
        ConsultasRequest r;
        r.kind = qint16(kind);
        // The mode goes in as given. The tests show the lookup upper-cases it, for example "nor"
        // becomes "NOR" in gHand.gLookupMode.
        r.mode = mode;
        r.codeBox = caller->IdCodigo;
        r.textBox = caller->Descripcion;
        r.label = caller->lDescripcion;
        r.extraLabel = caller->lExtra;
        r.extra1 = caller->FechaIni;
        r.extra2 = caller->FechaFin;
        // windowTag becomes the lookup window's own Tag. Recording modes read it as a grid row
        // (ESP1), an id (ESP7, PRA) or an integer to validate.
        r.windowTag = windowTag;
        // param1 is only read by ESP15 in these tests, as the client id quoted into the margin
        // statement.
        r.param1 = param1;
        return openConsultas(caller, r);
    }

    // Checks whether a zConsultas is still registered as loaded. Tests use it to tell whether
    // Escape, a close event or a choice closed the window.
    static bool isOpen() { return ui::FormRegistry::isLoaded<zConsultas>(); }

    // Enter in the search box, then Enter in the list on `row`.
    void search(zConsultas &w, const QString &typed = {})
    {
        // Clearing first makes the typed text replace whatever the box showed, including wildcards
        // that kind 31 put back into it.
        w.searchBox()->clear();
        type(w.searchBox(), typed);
        // Enter in the box sends the search. With nothing typed, the search text is empty.
        QTest::keyClick(w.searchBox(), Qt::Key_Return);
    }
    void choose(zConsultas &w, int row = 0)
    {
        // The row is selected programmatically before Enter. Enter returns the selected row, and a
        // selection of -1 returns nothing.
        w.list()->setSelectedRow(row);
        QTest::keyClick(w.list(), Qt::Key_Return);
    }

    // Set in SetUp from the fixture's open<>() and used by every test as the receiver side.
    CallerZconsultas *caller = nullptr;
};

// ---------------------------------------------------------------------------
// Every kind: layout when the window loads, the load-at-once flag, the
// statement of a search for the typed text "ab" and how the answer fills the
// columns.

enum class LoadNow { Keep, Set, Clear };

// One kind's expectations: the caption, the column layout, the font, how opening changes the
// load-at-once flag, the exact statement for a search of "ab", and the answer's column names.
struct KindCaseZconsultas {
    int kind;
    QString caption;
    // A width of 0 means the column must be hidden. Any other width is compared after conversion
    // with ui::twips.
    std::vector<std::pair<QString, int>> columns; // header, width in twips
    // True expects an 8-point list font, false expects 9.75.
    bool font8;
    // Set forces gHand.gLookupLoadNow to true on opening, Clear forces it to false, and Keep
    // leaves it as it was.
    LoadNow loadNow;
    QString statement;  // the search for "AB"; user "ana", caller Tag 7
    // The test names each answer column after these fields and fills it with "v" plus the field
    // name.
    QStringList fields; // the answer columns shown in columns 1 to 5
};

// Lets GoogleTest print a parameter in failure messages as "kind N" instead of dumping its bytes.
void PrintTo(const KindCaseZconsultas &c, std::ostream *os)
{
    *os << "kind " << c.kind;
}

// The caption shared by kinds that have no caption of their own, and by the design layout of
// unknown kinds.
const QString kConsulta = QStringLiteral("Consulta");

// Entries cover kinds 1 to 22 and 24 to 39. Kind 23 has no entry, because the test of kinds
// without a statement covers it.
std::vector<KindCaseZconsultas> allKinds()
{
    using L = LoadNow;
    // The two-column code/warehouse layout shared by kinds 4, 7, 8, 12 and 30.
    const auto codigoBodega = [] { return std::vector<std::pair<QString, int>>{{"Codigo", 1200}, {"Bodega", 5500}}; };
    // The search text enters most statements as 'AB'. Kinds 31 and 38 wrap it in %. Kind 30 adds
    // the signed-in user. Kinds 32 and 35 to 37 add the caller's Tag 7. Kinds 11, 17, 25, 27 and
    // 39 ignore the text, and kinds 21 and 26 run kReadySql as it stands.
    return {
        {1,
         "Consulta de Paises",
         {{"Codigo", 1200}, {"Pais", 4500}},
         false,
         L::Keep,
         "Exec vekGetPaises @Opcion = 'C', @Consulta='AB'",
         {"IdPais", "Nombre"}},
        {2,
         "Consulta de Clientes",
         {{"Codigo", 1200}, {"Cliente", 5500}, {"", 0}, {"", 0}},
         false,
         L::Keep,
         "Exec vekGetClientes @Opcion = 'V', @Consulta = 'AB'",
         {"IdCliente", "Cliente", "IdVendedor", "Vendedor"}},
        {3,
         "Consulta de Articulos",
         {{"Codigo", 1200}, {"Articulo", 4500}},
         false,
         L::Keep,
         "Exec vekGetArticulos @Opcion = 'B', @Consulta = 'AB'",
         {"IdArticulo", "Descripcion"}},
        {4,
         "Consulta de Bodegas",
         codigoBodega(),
         false,
         L::Keep,
         "Exec vekGetBodegas @Opcion = 'B', @Consulta = 'AB'",
         {"IdBodega", "Nombre"}},
        {5,
         "Consulta de Puertos, Aeropuertos y Fronteras",
         {{"Codigo", 0}, {"Puerto, Aeropuerto o Frontera", 4500}, {"Pais", 2500}},
         false,
         L::Keep,
         "Exec vekGetPaf @Opcion = 'C', @Consulta = 'AB'",
         {"IdPaf", "Paf", "Pais"}},
        {6,
         "Transporte",
         {{"Codigo", 0}, {"Transporte", 4500}},
         false,
         L::Keep,
         "Exec vekGetTransportesCompra @Opcion = 'C', @Consulta = 'AB'",
         {"IdTransporte", "Nombre"}},
        {7,
         kConsulta,
         codigoBodega(),
         false,
         L::Keep,
         "Exec vekGetBodegas @Opcion = '01', @Consulta = 'AB'",
         {"IdBodega", "Nombre"}},
        {8,
         kConsulta,
         codigoBodega(),
         false,
         L::Keep,
         "Exec vekGetBodegas @Opcion = '03', @Consulta = 'AB'",
         {"IdBodega", "Nombre"}},
        {9,
         kConsulta,
         {{"Codigo", 1200}, {"Cliente", 5500}, {"NIT", 1500}},
         false,
         L::Keep,
         "Exec vekGetClientesI @Opcion = 'A', @Consulta = 'AB'",
         {"Codigo", "Nombre", "Nit"}},
        {10,
         kConsulta,
         {{"Codigo", 1200}, {"Vendedor", 5500}},
         false,
         L::Keep,
         "Exec vekGetVendedores @Opcion = 'B', @Consulta = 'AB'",
         {"IdVendedor", "Nombre"}},
        {11,
         kConsulta,
         {{"Serie", 1200}, {"Descripcion", 5500}},
         false,
         L::Set,
         "Exec vekGetFacturas @Opcion = '6'",
         {"Serie", "Descripcion"}},
        {12,
         kConsulta,
         codigoBodega(),
         false,
         L::Keep,
         "Exec vekGetBodegas @Opcion = '05', @Consulta = 'AB'",
         {"IdBodega", "Nombre"}},
        {13,
         "Consulta de Articulos por Tipo",
         {{"Codigo", 1200}, {"Articulo", 4500}, {"IdTipo", 0}, {"Tipo", 2500}},
         false,
         L::Keep,
         "Exec vekGetArt @Opcion = 'C', @Consulta = 'AB'",
         {"IdArticulo", "Articulo", "IdTipoArticulo", "Tipo"}},
        {14,
         "Consulta de Clientes",
         {{"Codigo", 800}, {"Cliente", 3000}, {"Nit", 1500}, {"Tipo", 1500}},
         true,
         L::Keep,
         "Exec vekGetClientesI @Opcion = 'E', @Consulta = 'AB'",
         {"IdCliente", "Cliente", "Nit", "Tipo"}},
        {15,
         kConsulta,
         {{"Codigo", 1200}, {"Articulo", 5500}},
         false,
         L::Keep,
         "Exec vekGetFormulas @OPCION='A', @CONSULTA='AB', @INACTIVAS='N'",
         {"IdArticulo", "Formula"}},
        {16,
         "Consulta de Estudiantes Universitarios",
         {{"IdEstudiante", 0}, {"Estudiante", 5500}},
         false,
         L::Keep,
         "Exec vekGetcrmEstudiantes @OPCION='01', @CONSULTA='AB'",
         {"IdEstudiante", "Nombre"}},
        {17,
         "Consulta de Almacenes Fiscales",
         {{"IdAFiscal", 0}, {"Almacen Fiscal", 5500}},
         false,
         L::Keep,
         "Exec vekGetAFiscal @Opcion = '01'",
         {"IdAFiscal", "AlmacenFiscal"}},
        {18,
         "Consulta de Gastos",
         {{"IdGasto", 0}, {"Gastos", 5500}},
         false,
         L::Keep,
         "EXEC vekGetGastosCompra @OPCION='B', @Consulta = 'AB'",
         {"IdGasto", "Descripcion"}},
        {19,
         "Consulta de Proveedores",
         {{"IdProveedor", 0}, {"Proveedor", 6500}, {"NIT", 1500}},
         false,
         L::Keep,
         "EXEC vekGetProveedores @OPCION='04', @Consulta = 'AB'",
         {"IdProveedor", "Nombre", "Nit"}},
        {20,
         "Consulta de Gestores Aduanales",
         {{"IdGestorAduanal", 0}, {"Gestor Aduanal", 6500}},
         false,
         L::Keep,
         "EXEC vekGetComprasGestorAduanal @OPCION='01', @Consulta = 'AB'",
         {"IdGestorAduanal", "GestorAduanal"}},
        {21,
         "Consulta de Lotes",
         {{"IdLote", 0}, {"Numero Lote", 3000}, {"F. Prod.", 1500}, {"F. Venc.", 1500}},
         true,
         L::Keep,
         kReadySql,
         {"IdLote", "Numero_Lote", "Fecha_Produccion", "Fecha_Vencimiento"}},
        {22,
         "Consulta de DUAS",
         {{"IdDua", 0}, {"Dua", 3000}, {"Tipo", 1500}, {"F. Emi.", 1500}, {"F. Ven.", 1500}},
         true,
         L::Keep,
         "Exec vekGetDuas @Opcion='05', @Consulta = 'AB'",
         {"IdDua", "DUA", "TipoDua", "Fecha", "Vence"}},
        {24,
         "Consulta de Transacciones CxC",
         {{"Codigo", 1000}, {"Transaccion", 5500}},
         false,
         L::Keep,
         "Exec vekGetCxCReversiones @Opcion='01', @Consulta = 'AB'",
         {"Cxc_Transaccion", "Descripcion"}},
        {25,
         "Cuentas Bancarias",
         {{"Codigo", 1000}, {"Cuenta Bancaria", 5500}},
         false,
         L::Set,
         "Exec vekGetBancos @Opcion='F'",
         {"IdTabla", "BancoCuenta"}},
        {26,
         "Presentaciones",
         {{"Codigo", 1000}, {"Presentaciones", 5500}},
         false,
         L::Set,
         kReadySql,
         {"IdPresentacion", "Descripcion"}},
        {27,
         "Rutas",
         {{"Codigo", 0}, {"Rutas", 3500}, {"Descripcion", 3500}},
         false,
         L::Set,
         "Exec vekGetRutas @Opcion='C'",
         {"IdRuta", "Ruta", "Detalle"}},
        {28,
         kConsulta,
         {{"IdUsuario", 1500}, {"Nombre", 4500}},
         false,
         L::Keep,
         "Exec vekGetUsuarios @Opcion='D', @Consulta='AB'",
         {"IdUsuario", "Nombre"}},
        {29,
         "Partidas Arancelarias",
         {{"IdArancel", 0}, {"Partida", 2000}, {"Descripcion", 2500}},
         false,
         L::Keep,
         "Exec vekGetAranceles @Opcion='04', @Consulta='AB'",
         {"IdArancel", "Partida", "Descripcion"}},
        {30,
         "Consulta de Bodegas",
         codigoBodega(),
         false,
         L::Keep,
         "Exec vekGetBodegas @Opcion='19', @Consulta='AB', @TipoPermiso='A', @IdUsuario='ana'",
         {"IdBodega", "Nombre"}},
        {31,
         "Consulta de Articulos",
         {{"ID", 0}, {"Codigo", 2000}, {"Articulo", 5000}},
         false,
         L::Keep,
         "Exec vekGetArticulos @Opcion = '44', @Consulta = '%AB%'",
         {"IdPresentacion", "EAN", "Descripcion"}},
        {32,
         kConsulta,
         {{"Serie", 1200}, {"Descripcion", 5500}},
         false,
         L::Set,
         "Exec vekGetDespachosCD @Opcion='04', @Consulta='AB', @IdCD=7",
         {"Serie", "Descripcion"}},
        {33,
         "Consulta de Pilotos",
         {{"Codigo", 0}, {"Piloto", 6500}},
         false,
         L::Set,
         "Exec vekGetPilotos @Opcion='D', @Consulta='AB'",
         {"IdPiloto", "Nombre"}},
        {34,
         "Consulta de Vehiculos",
         {{"Codigo", 0}, {"Vehiculo", 6500}},
         false,
         L::Set,
         "Exec vekGetVehiculos @Opcion='C', @Consulta='AB'",
         {"IdVehiculo", "Vehiculo"}},
        {35,
         "Adicionar Bodegas a Almacen",
         {{"Codigo", 1000}, {"Bodega", 5500}},
         false,
         L::Clear,
         "Exec vekGetWMSAlmacenes @Opcion='04', @Consulta='AB', @IdAlmacen=7",
         {"IdBodega", "Nombre"}},
        {36,
         "Adicionar Operarios a Almacen",
         {{"Codigo", 1000}, {"Usuario", 5500}},
         false,
         L::Clear,
         "Exec vekGetWMSAlmacenes @Opcion='13', @Consulta='AB', @IdAlmacen=7",
         {"IdUsuario", "Nombre"}},
        {37,
         "Adicionar Administradores a Almacen",
         {{"Codigo", 1000}, {"Usuario", 5500}},
         false,
         L::Clear,
         "Exec vekGetWMSAlmacenes @Opcion='14', @Consulta='AB', @IdAlmacen=7",
         {"IdUsuario", "Nombre"}},
        {38,
         "Consulta de Ordenes",
         {{"Numero Int.", 1500}, {"OC", 1500}, {"Proveedor", 4500}},
         true,
         L::Keep,
         "Exec vekGetOrdenesCompra @Opcion='43', @Documento='%AB%'",
         {"Numero", "OC", "Nombre"}},
        {39,
         "Tipos de Venta O.C.",
         {{"", 0}, {"Tipo Venta en O.C.", 4500}},
         true,
         L::Keep,
         "Exec vekGetOrdenesCompra @Opcion='44'",
         {"IdTV", "TipoVenta"}},
    };
}

// Each value of allKinds becomes one test instance, named by the instantiation below.
class KindsTest : public ConsultasTest, public ::testing::WithParamInterface<KindCaseZconsultas> {};

// Opened twice: with the flag false (only kinds that set it search at once)
// and with it true (every kind but those that clear it searches at once).
TEST_P(KindsTest, LaysOutSearchesAndFillsItsColumns)
{
    // The parameter is shared by both passes below: the flag-false pass checks only the opening,
    // and the flag-true pass also searches.
    const KindCaseZconsultas &c = GetParam();
    gHand.gLookupSql = kReadySql;
    // Kinds 32 and 35 to 37 put the caller's Tag into their statements, so every case sets it to
    // 7.
    caller->setTag(QStringLiteral("7"));
    QVariantList values;
    QStringList shown;
    // Each answer value is its field name prefixed by "v". Example: field "IdPais" is answered and
    // shown as "vIdPais".
    for (const QString &field : c.fields) {
        const QString value = QStringLiteral("v") + field;
        values << value;
        shown << value;
    }
    // A parsed Exec statement lets the fake server answer by procedure name. Plain SELECT texts
    // such as kReadySql are answered by exact text instead.
    const std::optional<Statement> parsed = parseStatement(c.statement);
    ASSERT_TRUE(parsed) << "the statement is a clean list of literals";
    QString atOpen = c.statement;
    // Opening searches with an empty text, so the expected opening statement swaps 'AB' for '' and
    // '%AB%' for '%%'. For example, kind 31 opens with @Consulta = '%%'. Statements without AB
    // stay unchanged.
    atOpen.replace(QLatin1String("'AB'"), QLatin1String("''")).replace(QLatin1String("'%AB%'"), QLatin1String("'%%'"));

    // The flag-false pass checks that only kinds setting the flag search at opening. The flag-true
    // pass checks that every kind except those clearing it searches at opening.
    for (const bool flagBefore : {false, true}) {
        SCOPED_TRACE(flagBefore ? "flag true before" : "flag false before");
        // Clearing drops both the routes and the recorded texts, so the first pass's opening
        // statement cannot satisfy the second pass's checks.
        server.clear();
        (parsed->isExec() ? server.on(parsed->procedure) : server.onText(c.statement)).rows(c.fields, {values});
        gHand.gLookupLoadNow = flagBefore;
        zConsultas &w = openLookup(c.kind, QStringLiteral("nor"));
        // For example, kind 35 (Clear) with the flag true before leaves it false after, and so
        // sends nothing at opening. Kind 11 (Set) with the flag false before leaves it true after.
        const bool flagAfter = c.loadNow == LoadNow::Set ? true : c.loadNow == LoadNow::Clear ? false : flagBefore;
        EXPECT_EQ(gHand.gLookupLoadNow, flagAfter);
        // The opening sends exactly one statement, the empty-text search, only when the flag ends
        // up true.
        EXPECT_EQ(server.texts(), flagAfter ? QStringList{atOpen} : QStringList{});
        EXPECT_EQ(w.caption(), c.caption);
        ui::ListView *list = w.list();
        // The column count must match exactly before the loop indexes c.columns.
        ASSERT_EQ(list->columnCount(), int(c.columns.size()));
        for (int n = 0; n < list->columnCount(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(list->columnTitle(n), c.columns[size_t(n)].first);
            const int width = c.columns[size_t(n)].second;
            EXPECT_EQ(list->isColumnHidden(n), width == 0);
            if (width > 0) {
                // Widths are compared only for shown columns, because hidden ones carry width 0 in
                // the table.
                EXPECT_EQ(list->columnWidth(n), ui::twips(width));
            }
        }
        EXPECT_EQ(list->font().pointSizeF(), c.font8 ? 8.0 : 9.75);
        // The caller stays disabled for as long as the lookup is open. Tests check that it is
        // enabled again after every way of closing.
        EXPECT_FALSE(caller->isEnabled());
        EXPECT_EQ(gHand.gLookupMode, QStringLiteral("NOR"));
        // The flag-false pass stops after the layout checks. It unloads the window and processes
        // events so that the window is gone before the flag-true pass opens another.
        if (!flagBefore) {
            w.unload();
            processEvents();
            continue;
        }

        // Typed lower-case, "ab" reaches the server as 'AB', which is exactly c.statement.
        search(w, QStringLiteral("ab"));
        EXPECT_EQ(server.last().text, c.statement);
        ASSERT_EQ(list->count(), 1);
        // All fields are expected in order, hidden columns included, since rowTexts reads every
        // column.
        EXPECT_EQ(rowTexts(list, 0), shown) << "hidden columns hold their values all the same";
    }
    // Neither pass of any kind may show an error box.
    EXPECT_TRUE(dialogs.shown().empty());
}

// Names each instance "Kind" plus the kind number, for example Kind31.
INSTANTIATE_TEST_SUITE_P(AllKinds, KindsTest, ::testing::ValuesIn(allKinds()),
                         [](const auto &info) { return "Kind" + std::to_string(info.param.kind); });

TEST_F(ConsultasTest, AKindWithoutAStatementKeepsTheDesignAndSaysSoOnASearch)
{
    // shownAtOpen is the expected error text when opening already fails, and null when the error
    // is expected only on a search.
    struct Case {
        int kind;
        const char *shownAtOpen; // an error box at opening, or none
    };
    // Kind 26 searches at once and the caller left no statement for it: the
    // opening fails, and the lookup says so and closes.
    const std::vector<Case> cases{
        {23, nullptr}, {0, nullptr}, {40, nullptr}, {21, nullptr}, {26, "No hay una consulta para el tipo 26."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        gHand.gLookupSql.clear();
        // With the flag false, only kind 26 searches at opening; the other kinds wait for Enter.
        gHand.gLookupLoadNow = false;
        zConsultas &w = openLookup(c.kind, QStringLiteral("NOR"));
        // An error at opening closes the window once events are processed. The loop moves on
        // without searching.
        if (c.shownAtOpen) {
            EXPECT_EQ(dialogs.takeOne().text, QLatin1String(c.shownAtOpen));
            processEvents();
            EXPECT_FALSE(isOpen());
            continue;
        }
        // Unknown kinds keep the design layout: caption "Consulta", columns c1 and c2, and a
        // first-column width of 2540 twips. Kinds 21 and 26 lay out their own columns even without
        // a statement.
        if (c.kind != 21 && c.kind != 26) {
            EXPECT_EQ(w.caption(), QStringLiteral("Consulta"));
            EXPECT_EQ(w.list()->columnCount(), 2);
            EXPECT_EQ(w.list()->columnTitle(0), QStringLiteral("c1"));
            EXPECT_EQ(w.list()->columnTitle(1), QStringLiteral("c2"));
            EXPECT_EQ(w.list()->columnWidth(0), ui::twips(2540));
        }
        // A search on a kind without a statement shows an "Error" box naming the kind and leaves
        // the window open.
        search(w, QStringLiteral("x"));
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("No hay una consulta para el tipo %1.").arg(c.kind));
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_TRUE(isOpen());
        w.unload();
        processEvents();
    }
    // No case sends anything to the server, whether it opens or searches.
    EXPECT_TRUE(server.texts().isEmpty());
}

TEST_F(ConsultasTest, DateColumnsAreFormattedAndAMissingDeclarationTypeShowsError)
{
    gHand.gLookupSql = kReadySql;
    // Lot rows: the first has both dates, the second has null dates, to check each path of the
    // date formatting.
    server.onText(kReadySql).rows(
        {"IdLote", "Numero_Lote", "Fecha_Produccion", "Fecha_Vencimiento"},
        {{7, "L-007", QDate(2025, 3, 1), QDate(2026, 3, 1)}, {8, "L-008", QVariant(), QVariant()}});
    server.on("vekGetDuas")
        .rows({"IdDua", "DUA", "TipoDua", "Fecha", "Vence"},
              {{15, "DUA-0015", QVariant(), QDate(2025, 1, 5), QDate(2025, 12, 31)}});

    zConsultas &lots = openLookup(21, QStringLiteral("NOR"));
    search(lots);
    // Dates are shown as a two-digit day, a Spanish three-letter month and a four-digit year,
    // joined by hyphens. Numbers are shown as plain text.
    EXPECT_EQ(rowTexts(lots.list(), 0), QStringList({"7", "L-007", "01-mar-2025", "01-mar-2026"}));
    // Null dates show as empty cells.
    EXPECT_EQ(rowTexts(lots.list(), 1), QStringList({"8", "L-008", "", ""}));
    lots.unload();
    processEvents();

    zConsultas &duas = openLookup(22, QStringLiteral("NOR"));
    search(duas);
    // In the declarations list, a null TipoDua shows the text "ERROR" rather than an empty cell.
    // Null dates show as empty cells.
    EXPECT_EQ(rowTexts(duas.list(), 0), QStringList({"15", "DUA-0015", "ERROR", "05-ene-2025", "31-dic-2025"}));
    shot(duas);
}

TEST_F(ConsultasTest, Kind31PutsTheWildcardsIntoTheSearchBoxUnlessOnePartIsAWildcard)
{
    server.on("vekGetArticulos").rows({"IdPresentacion", "EAN", "Descripcion"}, {});
    // Kind 31 neither sets nor clears the flag, which the fixture leaves at its default, so only
    // the steps below send statements.
    zConsultas &w = openLookup(31, QStringLiteral("NOR"));
    QLineEdit *box = w.searchBox();
    struct Step {
        const char *typed; // nullptr: Enter again on what the box shows
        const char *sent;
    };
    // In order: "abc" is wrapped to "%ABC%"; Enter again wraps the box's "%ABC%" once more to
    // "%%ABC%%"; a lone "%" is sent unwrapped; "ab,%" has a wildcard part, so it is only
    // upper-cased; an empty box becomes "%%".
    const std::vector<Step> steps{{"abc", "%ABC%"}, {nullptr, "%%ABC%%"}, {"%", "%"}, {"ab,%", "AB,%"}, {"", "%%"}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.sent);
        if (s.typed)
            search(w, QLatin1String(s.typed));
        else
            QTest::keyClick(box, Qt::Key_Return);
        // The sent parameter and the box text must agree after every step, because the wrapped
        // text is written back into the box.
        EXPECT_EQ(server.last().param("Consulta"), QLatin1String(s.sent));
        EXPECT_EQ(box->text(), QLatin1String(s.sent));
    }
}

TEST_F(ConsultasTest, Kind38WrapsTheSearchTextInWildcardsInsideTheQuotes)
{
    server.on("vekGetOrdenesCompra").rows({"Numero", "OC", "Nombre"}, {{1001, "OC-77", "ACME"}});
    zConsultas &w = openLookup(38, QStringLiteral("NOR"));
    search(w);
    // Kind 38 puts the % signs inside the quotes. An empty search sends '%%'.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetOrdenesCompra @Opcion='43', @Documento='%%'"));
    search(w, QStringLiteral("o'c"));
    // A quote in the text is doubled inside the quotes: "o'c" becomes '%O''C%'. The box shows only
    // the upper-cased text, without the % signs.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetOrdenesCompra @Opcion='43', @Documento='%O''C%'"));
    EXPECT_EQ(w.searchBox()->text(), QStringLiteral("O'C")) << "the box keeps what was typed";
    choose(w);
    // Mode NOR writes the first column, the order number, into the code box.
    EXPECT_EQ(caller->IdCodigo->text(), QStringLiteral("1001"));
}

// ---------------------------------------------------------------------------
// The search box and the list.

TEST_F(ConsultasTest, SearchTextIsUpperCasedAndQuotedAndAFailedSearchKeepsTheList)
{
    server.on("vekGetArticulos").rows({"IdArticulo", "Descripcion"}, {{"A-1", "ARROZ"}, {"A-2", "AZUCAR"}});
    // Kind 3 keeps the load-at-once flag, so opening alone sends nothing.
    zConsultas &w = openLookup(3, QStringLiteral("TXT"));
    EXPECT_TRUE(server.texts().isEmpty());
    search(w, QStringLiteral("o'b"));
    EXPECT_EQ(w.searchBox()->text(), QStringLiteral("O'B"));
    // The search text is upper-cased both in the box and in the statement, and its quote is
    // doubled inside the statement.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulos @Opcion = 'B', @Consulta = 'O''B'"));
    ASSERT_EQ(w.list()->count(), 2);

    // A missing column and a refused statement, each shown once.
    server.on("vekGetArticulos", {{"Consulta", "X"}}).rows({"IdArticulo"}, {{"A-9"}});
    server.on("vekGetArticulos", {{"Consulta", "Y"}}).fails("Timeout expired");
    for (const auto &[typed, shown] : std::vector<std::pair<QString, QString>>{
             {"x", "La respuesta no tiene la columna Descripcion."}, {"y", "Timeout expired"}}) {
        search(w, typed);
        EXPECT_EQ(dialogs.takeOne().text, shown);
        // Each failed search shows its message exactly once and leaves the earlier two rows in the
        // list.
        EXPECT_EQ(w.list()->count(), 2);
        EXPECT_EQ(w.list()->text(0), QStringLiteral("A-1"));
    }
    // The fake server's openNow count is zero after both failures.
    EXPECT_EQ(server.openNow(), 0);
    EXPECT_TRUE(isOpen());
}

TEST_F(ConsultasTest, KeysOfTheSearchBoxAndTheList)
{
    server.on("vekGetBodegas").rows({"IdBodega", "Nombre"}, {{"01", "CENTRAL"}, {"02", "NORTE"}});
    caller->IdCodigo->setText(QStringLiteral("99"));
    // The setText above incremented the counter, so it is reset here. Any later change would come
    // from the lookup.
    caller->codeChanges = 0;
    zConsultas &w = openLookup(4, QStringLiteral("TXT"));
    // The focus checks below need the lookup window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit *box = w.searchBox();
    EXPECT_TRUE(box->hasFocus()) << "the search box comes first";

    // Return and a double-click on an empty list, and Down from the box, must neither close the
    // window nor move the focus.
    QTest::keyClick(w.list(), Qt::Key_Return);
    QTest::mouseDClick(w.list()->viewport(), Qt::LeftButton);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(box->hasFocus()) << "Down with an empty list stays in the box";
    EXPECT_TRUE(isOpen()) << "a return on an empty list does nothing";

    search(w);
    // The empty search sends an empty Consulta parameter, and the answer fills two rows.
    EXPECT_EQ(server.last().param("Consulta"), QString()) << "an empty search is sent as an empty text";
    // Once there are rows, Down moves the focus from the box into the list.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(w.list()->hasFocus());
    QTest::keyClick(w.list(), Qt::Key_Escape);
    EXPECT_TRUE(box->hasFocus()) << "Esc in the list goes back to the search box";
    EXPECT_TRUE(isOpen());

    // The list has rows but no selection, so Return writes nothing and keeps both windows as they
    // were.
    w.list()->setSelectedRow(-1);
    QTest::keyClick(w.list(), Qt::Key_Return);
    EXPECT_TRUE(isOpen()) << "rows but none selected: nothing to return";
    EXPECT_EQ(caller->codeChanges, 0);
    EXPECT_FALSE(caller->isEnabled());

    // Esc in the search box closes the lookup, re-enables the caller and leaves the caller's code
    // box unchanged.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(caller->isEnabled());
    EXPECT_EQ(caller->IdCodigo->text(), QStringLiteral("99"));
    EXPECT_EQ(caller->codeChanges, 0);
}

TEST_F(ConsultasTest, TheCloseBoxReleasesTheCallerWithoutWritingAnything)
{
    server.on("vekGetBodegas").rows({"IdBodega", "Nombre"}, {{"01", "CENTRAL"}});
    zConsultas &w = openLookup(4, QStringLiteral("TXT"));
    search(w);
    QCloseEvent event;
    // The close event goes to the native window, as a title-bar close would. processEvents lets
    // the close and unload finish before the checks.
    QApplication::sendEvent(w.windowHandle(), &event);
    processEvents();
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(caller->isEnabled());
    // Closing after a search but without a choice writes nothing into the caller.
    EXPECT_EQ(caller->codeChanges, 0);
}

// ---------------------------------------------------------------------------
// The return modes that fill the caller, on one row of the declarations list:
// c1 "15", c2 "DUA-0015", c3 "2", c4 "05-ene-2025", c5 "31-dic-2025".

const QStringList kDuaColumns{"IdDua", "DUA", "TipoDua", "Fecha", "Vence"};
// The fill and recording cases always choose the first row. The second row is there so that the
// lists have two rows, which the refusal checks count.
const std::vector<QVariantList> kDuaRows{{15, "DUA-0015", "2", QDate(2025, 1, 5), QDate(2025, 12, 31)},
                                         {16, "DUA-0016", "3", QDate(2025, 2, 1), QDate(2026, 1, 31)}};

// One fill mode and what each receiver must hold after row 0 is chosen.
struct FillCase {
    const char *mode;
    // What each receiver holds afterwards; "-" for one the mode leaves alone.
    QString code = "-", codeTag = "-", text = "-", label = "-", extraLabel = "-", extraTag = "-";
    // kOld means the mode leaves that date edit alone.
    QDate date1 = kOld, date2 = kOld;
};

TEST_F(ConsultasTest, FillModesWriteTheChosenRowIntoTheCallersReceivers)
{
    const QDate today = QDate::currentDate();
    // TAG puts c2 into the code box and c1 into its tag. CLV adds c2 to the label, c4 to the extra
    // label and c3 to the extra label's tag. LOT puts c2 in the code box, c1 in its tag, c3 as the
    // start date and c4 as the end date. "2" in c3 is no date, so today is used. NADA writes
    // nothing.
    const std::vector<FillCase> cases{
        {.mode = "TAG", .code = "DUA-0015", .codeTag = "15"},
        {.mode = "NOR", .code = "15"},
        {.mode = "TXT", .code = "15", .text = "DUA-0015"},
        {.mode = "txt", .code = "15", .text = "DUA-0015"},
        {.mode = "CLV", .code = "15", .label = "DUA-0015", .extraLabel = "05-ene-2025", .extraTag = "2"},
        {.mode = "LBL", .code = "15", .label = "DUA-0015"},
        // c3 "2" reads as no date, c4 does.
        {.mode = "LOT", .code = "DUA-0015", .codeTag = "15", .date1 = today, .date2 = QDate(2025, 1, 5)},
        {.mode = "NADA"},
    };
    server.on("vekGetDuas").rows(kDuaColumns, kDuaRows);
    for (const FillCase &c : cases) {
        SCOPED_TRACE(c.mode);
        // The caller is reused across cases, so every receiver is reset to "-" or kOld first.
        // Otherwise one mode's writes would look like another's.
        for (QLineEdit *e : {caller->IdCodigo, caller->Descripcion})
            e->setText(QStringLiteral("-"));
        caller->lDescripcion->setText(QStringLiteral("-"));
        caller->lExtra->setText(QStringLiteral("-"));
        SetControlTag(caller->IdCodigo, QStringLiteral("-"));
        SetControlTag(caller->lExtra, QStringLiteral("-"));
        caller->FechaIni->setDate(kOld);
        caller->FechaFin->setDate(kOld);

        zConsultas &w = openLookup(22, QLatin1String(c.mode));
        search(w);
        choose(w);
        EXPECT_EQ(caller->IdCodigo->text(), c.code);
        EXPECT_EQ(ControlTag(caller->IdCodigo), c.codeTag);
        EXPECT_EQ(caller->Descripcion->text(), c.text);
        EXPECT_EQ(caller->lDescripcion->text(), c.label);
        EXPECT_EQ(caller->lExtra->text(), c.extraLabel);
        EXPECT_EQ(ControlTag(caller->lExtra), c.extraTag);
        EXPECT_EQ(caller->FechaIni->date(), c.date1);
        EXPECT_EQ(caller->FechaFin->date(), c.date2);
        // The recorded mode is always upper-case, which is why "txt" behaves like "TXT".
        EXPECT_EQ(gHand.gLookupMode, QString::fromLatin1(c.mode).toUpper());
        // Every fill mode, NADA included, closes the lookup after a choice.
        EXPECT_FALSE(isOpen()) << "every fill mode, and a mode of no table, closes";
        EXPECT_TRUE(caller->isEnabled());
        // Lets the closed window unload before the next case opens another lookup.
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ConsultasTest, LotModeGivesALotWithoutDatesAYearFromToday)
{
    const QDate today = QDate::currentDate();
    gHand.gLookupSql = kReadySql;
    server.onText(kReadySql).rows(
        {"IdLote", "Numero_Lote", "Fecha_Produccion", "Fecha_Vencimiento"},
        {{7, "L-007", QDate(2025, 3, 1), QDate(2026, 3, 1)}, {8, "L-008", QVariant(), QVariant()}});
    struct Case {
        int row;
        QString lot;
        QDate from, to;
    };
    for (const Case &c :
         {Case{0, "L-007", QDate(2025, 3, 1), QDate(2026, 3, 1)}, Case{1, "L-008", today, today.addDays(365)}}) {
        SCOPED_TRACE(c.row);
        zConsultas &w = openLookup(21, QStringLiteral("LOT"));
        search(w);
        choose(w, c.row);
        EXPECT_EQ(caller->IdCodigo->text(), c.lot);
        EXPECT_EQ(caller->FechaIni->date(), c.from);
        EXPECT_EQ(caller->FechaFin->date(), c.to);
        processEvents();
    }
}

// ---------------------------------------------------------------------------
// The recording modes, on the same row. The caller's Tag is 4, its grid holds
// order 1001 in row 2, its supplier box P001 and its Numero 33; the window's
// Tag is 2 unless a case says otherwise.

struct RecordCase {
    // Used to print and to name the test instance.
    const char *name = nullptr;
    const char *mode = nullptr;
    // When non-empty, this exact text must be the only statement sent by the choice, and the fake
    // server is routed on its procedure.
    QString statement = {};   // exact text; empty: nothing is sent
    // When non-empty, this text must appear in an "Error" box, and the lookup must stay open with
    // nothing written into the caller.
    QString box = {};         // shown, and the window stays open
    // The value returned in the answer's single Error column. Empty means the server accepted the
    // statement.
    QString serverError = {}; // the answer's Error
    // When set, the statement fails with this message instead of answering, and serverError is
    // ignored.
    QString serverFails = {}; // the statement fails so
    // Runs after the fixture's default caller state, so it can override any of it.
    std::function<void(CallerZconsultas &)> prepare = {};
    // The lookup window's Tag. The default "2" is the grid row used by the grid modes.
    QString windowTag = "2";
    // Runs only on the success path, after the lookup has closed.
    std::function<void(const CallerZconsultas &)> effect = {}; // when it went through
};

// Prints the case name in failure messages.
void PrintTo(const RecordCase &c, std::ostream *os)
{
    *os << c.name;
}

// Checks that c2 of the chosen row landed in grid row 2 of the given column, and that rows 1 and 3
// stayed empty. This shows the row came from the window Tag.
std::function<void(const CallerZconsultas &)> gridCell(int column)
{
    return [column](const CallerZconsultas &c) {
        EXPECT_EQ(c.vsData->text(2, column), QStringLiteral("DUA-0015"));
        for (int other : {1, 3}) {
            EXPECT_EQ(c.vsData->text(other, column), QString());
        }
    };
}

// Builds an order statement around its middle part. For example, ",@Tag='TR',@IdTransporte=" gives
// "...@Numero=1001,@Tag='TR',@IdTransporte=15,@IdUsuario=..." with the order number from grid row
// 2 column 1 and the chosen c1 unquoted.
QString orderLine(const char *tagAndId)
{
    return QStringLiteral("Exec vekSetOrdenesCompra @Opcion = 'Z',@Numero=1001") + QLatin1String(tagAndId) +
           QStringLiteral("15,@IdUsuario='ana'");
}

std::vector<RecordCase> recordCases()
{
    // The refusal shown when a value that must be an integer is not one. %1 is the offending text.
    const QString notInteger = QStringLiteral("El valor '%1' no es un numero entero.");
    // %1 is the window Tag read as an integer. c1 goes in quoted as IdArticulo, and c3 goes in as
    // IdTipoArticulo.
    const QString esp7 = QStringLiteral(
        "Exec vekSetAranceles @Opcion = '03', @IdArancel=%1,@IdArticulo='15', @IdTipoArticulo=2,@IdUSuario='ana'");
    // IdProrrateo comes from the caller's Numero box (33), and IdDua from the chosen c1.
    const QString esp11 = QStringLiteral("Exec vekSetProrrateos @Opcion='01', @IdProrrateo=33, @IdDua=15");
    // IdFormula comes from the window Tag, which the PRA cases set to 9.
    const QString pra = QStringLiteral(
        "Exec vekSetFormulas @Opcion='09', @IdFormula=9,@IdArticulo='15',@IdTipoArticulo=2,@IdUsuario='ana'");
    // IdGrupoDescripcion comes from the caller's Tag 4, and the chosen c1 goes in quoted as
    // IdCliente.
    const QString esp12 =
        QStringLiteral("Exec vekSetVentasDV @Opcion='03', @IdGrupoDescripcion=4, @IdCliente='15',@IdUsuario='ana'");
    // %1 is the caller's Tag read as the quota id.
    const QString atp = QStringLiteral("Exec vekSetArticulosCuotas @Opcion='03', @IdArticulo='15', "
                                       "@IdTipoArticulo=2, @IdUsuario='ana', @IdCuota=%1");
    // The validation cases: a window Tag of "1,250" is accepted as 1250, an empty Tag becomes 0,
    // and "1.5" and "2 OR 1=1" are refused. Row "9" lies outside the four-row grid. The caller Tag
    // "4'" and a non-numeric order cell are refused before anything is sent.
    return {
        {.name = "ESP1", .mode = "ESP1", .statement = orderLine(",@Tag='TR',@IdTransporte="), .effect = gridCell(17)},
        {.name = "ESP2 warehouse id is a text key",
         .mode = "ESP2",
         .statement = "Exec vekSetOrdenesCompra @Opcion = 'Z',@Numero=1001,@Tag='BO',@IdBodega='15',@IdUsuario='ana'",
         .effect = gridCell(20)},
        {.name = "ESP5", .mode = "ESP5", .statement = orderLine(",@Tag='AF',@IdAFiscal="), .effect = gridCell(11)},
        {.name = "ESP6", .mode = "ESP6", .statement = orderLine(",@Tag='PAF',@IdPAF="), .effect = gridCell(21)},
        {.name = "ESP8", .mode = "ESP8", .statement = orderLine(",@Tag='TRL',@IdTransporte="), .effect = gridCell(22)},
        {.name = "ESP9", .mode = "ESP9", .statement = orderLine(",@Tag='GA',@IdAfiscal="), .effect = gridCell(23)},
        {.name = "SEG37",
         .mode = "seg37",
         .statement = orderLine(",@Tag='TVTA',@TipoVenta="),
         .prepare = [](CallerZconsultas &) { gHand.gLookupLoadNow = true; },
         .effect =
             [](const CallerZconsultas &c) {
                 // SEG37, given in lower case, writes column 37 like the other grid modes and also
                 // clears the flag that prepare set.
                 gridCell(37)(c);
                 EXPECT_FALSE(gHand.gLookupLoadNow);
             }},
        {.name = "ESP1 row tag not a number",
         .mode = "ESP1",
         .box = notInteger.arg("2 OR 1=1"),
         .windowTag = "2 OR 1=1"},
        {.name = "ESP1 row outside the grid",
         .mode = "ESP1",
         .box = "La fila 9 no esta en la lista de la ventana.",
         .windowTag = "9"},
        {.name = "ESP1 order cell not a number",
         .mode = "ESP1",
         .box = notInteger.arg("1001;DELETE"),
         .prepare = [](CallerZconsultas &c) { c.vsData->setText(2, 1, QStringLiteral("1001;DELETE")); }},
        {.name = "ESP1 statement fails",
         .mode = "ESP1",
         .statement = orderLine(",@Tag='TR',@IdTransporte="),
         .box = "Deadlock",
         .serverFails = "Deadlock"},
        {.name = "ESP7 thousands", .mode = "ESP7", .statement = esp7.arg(1250), .windowTag = "1,250"},
        {.name = "ESP7 empty tag", .mode = "ESP7", .statement = esp7.arg(0), .windowTag = ""},
        {.name = "ESP7 decimal tag", .mode = "ESP7", .box = notInteger.arg("1.5"), .windowTag = "1.5"},
        {.name = "ESP10",
         .mode = "ESP10",
         .statement = "Exec vekSetProveedores @Opcion='07', @IdProveedor='P001', @IdGasto=15",
         .effect = [](const CallerZconsultas &c) { EXPECT_EQ(c.gastosReloads, 1); }},
        {.name = "ESP10 quoted supplier",
         .mode = "ESP10",
         .statement = "Exec vekSetProveedores @Opcion='07', @IdProveedor='P''1', @IdGasto=15",
         .prepare = [](CallerZconsultas &c) { c.IdProveedor->setText(QStringLiteral("P'1")); }},
        {.name = "ESP13",
         .mode = "ESP13",
         .statement = "Exec vekSetVendedores @Opcion='03', @IdBo='4', @IdVendedor='15',@IdUsuario='ana'"},
        {.name = "ESP14",
         .mode = "ESP14",
         .statement = "Exec vekSetVendedores @Opcion='07', @IdCliente='4', @IdVendedor='15',@IdUsuario='ana'"},
        {.name = "32", .mode = "32", .statement = "Exec vekSetDespachosCD @Opcion='03', @IdCD=4, @Serie='15'"},
        {.name = "35",
         .mode = "35",
         .statement = "Exec vekSetWmsAlmacenes @Opcion='03', @IdAlmacen=4, @IdBodega='15', @IdUsuario='ana'"},
        {.name = "36",
         .mode = "36",
         .statement = "Exec vekSetWmsAlmacenes @Opcion='08', @IdAlmacen=4, @IdOperario='15', @IdUsuario='ana'"},
        {.name = "37",
         .mode = "37",
         .statement = "Exec vekSetWmsAlmacenes @Opcion='09', @IdAlmacen=4, @IdAdministrador='15', @IdUsuario='ana'"},
        {.name = "35 store not a number",
         .mode = "35",
         .box = notInteger.arg("4'"),
         .prepare = [](CallerZconsultas &c) { c.setTag(QStringLiteral("4'")); }},
        {.name = "ESP11",
         .mode = "ESP11",
         .statement = esp11,
         .effect =
             [](const CallerZconsultas &c) {
                 // After recording the proration, ESP11 copies c1 into IdDua's tag and c2, c3 and
                 // c4 into the declaration boxes. c5 goes into the expiry box.
                 EXPECT_EQ(ControlTag(c.IdDua), QStringLiteral("15"));
                 EXPECT_EQ(c.IdDua->text(), QStringLiteral("DUA-0015"));
                 EXPECT_EQ(c.TipoDua->text(), QStringLiteral("2"));
                 EXPECT_EQ(c.FechaDua->text(), QStringLiteral("05-ene-2025"));
                 EXPECT_EQ(c.VenceDua->text(), QStringLiteral("31-dic-2025"));
             }},
        {.name = "ESP11 refused",
         .mode = "ESP11",
         .statement = esp11,
         .box = "La DUA ya tiene prorrateo",
         .serverError = "La DUA ya tiene prorrateo"},
        {.name = "PRA", .mode = "PRA", .statement = pra, .windowTag = "9"},
        {.name = "PRA refused",
         .mode = "PRA",
         .statement = pra,
         .box = "Ya esta en la formula",
         .serverError = "Ya esta en la formula",
         .windowTag = "9"},
        {.name = "ESP12",
         .mode = "ESP12",
         .statement = esp12,
         .effect = [](const CallerZconsultas &c) { EXPECT_EQ(c.clientesReloads, 1); }},
        {.name = "ESP12 refused",
         .mode = "ESP12",
         .statement = esp12,
         .box = "Cliente ya asignado",
         .serverError = "Cliente ya asignado"},
        {.name = "ATP", .mode = "ATP", .statement = atp.arg(4)},
        {.name = "ATP empty quota",
         .mode = "ATP",
         .statement = atp.arg(0),
         .prepare = [](CallerZconsultas &c) { c.setTag(QString()); }},
        {.name = "ATP refused",
         .mode = "ATP",
         .statement = atp.arg(4),
         .box = "Cuota cerrada",
         .serverError = "Cuota cerrada"},
        {.name = "ESP3",
         .mode = "ESP3",
         .effect =
             [](const CallerZconsultas &c) {
                 // ESP3 sends nothing: it fills the article boxes from c1 and c2, puts c3 in
                 // Tipo's tag and c4's text in Tipo.
                 EXPECT_EQ(c.IDArticulo->text(), QStringLiteral("15"));
                 EXPECT_EQ(c.Articulo->text(), QStringLiteral("DUA-0015"));
                 EXPECT_EQ(ControlTag(c.Tipo), QStringLiteral("2"));
                 EXPECT_EQ(c.Tipo->text(), QStringLiteral("05-ene-2025"));
             }},
        {.name = "ESP4",
         .mode = "ESP4",
         .statement =
             "Exec vekSetArtRegulados @Opcion = '02',@IdCliente='15',@Tipo='0',@IdUsuario='ana',@IdRegulado='4'",
         .effect = [](const CallerZconsultas &c) { EXPECT_EQ(c.excepcionesReloads, 1); }},
    };
}

// Each RecordCase becomes one test instance, named by the instantiation below.
class RecordingTest : public ConsultasTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordingTest, RecordsTheChoiceThenUpdatesTheCallerOrStaysOpen)
{
    const RecordCase &c = GetParam();
    // Caller state that the recording modes read: Tag 4, order 1001 in grid row 2 column 1,
    // supplier P001 and Numero 33.
    caller->setTag(QStringLiteral("4"));
    caller->vsData->setText(2, 1, QStringLiteral("1001"));
    caller->IdProveedor->setText(QStringLiteral("P001"));
    caller->Numero->setText(QStringLiteral("33"));
    // "-" marks that IdDua and IDArticulo have not been written, which the refusal checks rely on.
    for (QLineEdit *e : {caller->IdDua, caller->IDArticulo})
        e->setText(QStringLiteral("-"));
    if (c.prepare)
        c.prepare(*caller);
    server.on("vekGetDuas").rows(kDuaColumns, kDuaRows);
    // Only cases that expect a statement route its procedure. The reply either fails, or answers
    // one row whose Error column is serverError, empty for success.
    if (!c.statement.isEmpty()) {
        const std::optional<Statement> parsed = parseStatement(c.statement);
        ASSERT_TRUE(parsed && parsed->isExec());
        Reply &reply = server.on(parsed->procedure);
        if (!c.serverFails.isEmpty())
            reply.fails(c.serverFails);
        else
            reply.rows({"Error"}, {{c.serverError}});
    }

    zConsultas &w = openLookup(22, QLatin1String(c.mode), c.windowTag);
    search(w);
    // Counting statements after the search lets the check below compare only what the choice sent.
    const size_t before = server.statements().size();
    choose(w);
    EXPECT_EQ(server.textsSince(before), c.statement.isEmpty() ? QStringList{} : QStringList{c.statement});

    // Success: the lookup closes, the caller is enabled again, and the case's effect checks what
    // was written.
    if (c.box.isEmpty()) {
        EXPECT_FALSE(isOpen());
        EXPECT_TRUE(caller->isEnabled());
        if (c.effect)
            c.effect(*caller);
        EXPECT_TRUE(dialogs.shown().empty());
        return;
    }
    // Refusal: one "Error" box, and the lookup stays open with its two rows so the choice can be
    // made again.
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, c.box);
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(isOpen()) << "the choice can be made again";
    EXPECT_EQ(w.list()->count(), 2);
    EXPECT_FALSE(caller->isEnabled());
    EXPECT_EQ(caller->IdDua->text(), QStringLiteral("-"));
    // Grid column 17 is where ESP1 writes. It stays empty when the choice is refused.
    EXPECT_EQ(caller->vsData->text(2, 17), QString());
    // No reload hook runs when the choice is refused.
    EXPECT_EQ(caller->gastosReloads + caller->clientesReloads + caller->excepcionesReloads, 0);
}

// GoogleTest allows only letters, digits and underscores in instance names, so other characters
// become "_". For example, "ESP1 row tag not a number" becomes ModeESP1_row_tag_not_a_number.
INSTANTIATE_TEST_SUITE_P(Modes, RecordingTest, ::testing::ValuesIn(recordCases()), [](const auto &info) {
    std::string name = info.param.name;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return "Mode" + name;
});

TEST_F(ConsultasTest, ACallerWithoutTheMembersOfAModeIsToldSoAndNothingIsSent)
{
    server.on("vekGetDuas").rows(kDuaColumns, kDuaRows);
    auto &plain = open<frmPrueba_Llano>();
    plain.IdProveedor->setText(QStringLiteral("P001"));
    // ESP10 needs the reload method of ConsultasCaller, ESP11 the IdDua control and ESP2 the
    // vsData grid. The plain caller has none of these, and each message names the caller window.
    const std::vector<std::pair<const char *, QString>> cases{
        {"ESP10", "La ventana frmPrueba_Llano no puede recibir esta eleccion."},
        {"ESP11", "La ventana frmPrueba_Llano no tiene el control IdDua."},
        {"ESP2", "La ventana frmPrueba_Llano no tiene el control vsData."},
    };
    for (const auto &[mode, shown] : cases) {
        SCOPED_TRACE(mode);
        // The request hands over no receivers, only the kind, the mode and a window Tag of 1.
        ConsultasRequest r;
        r.kind = 22;
        r.mode = QLatin1String(mode);
        r.windowTag = QStringLiteral("1");
        zConsultas &w = openConsultas(&plain, r);
        search(w);
        const size_t before = server.statements().size();
        choose(w);
        // The refusal comes before any statement, and the lookup stays open with the plain caller
        // disabled until the unload.
        EXPECT_EQ(dialogs.takeOne().text, shown);
        EXPECT_TRUE(server.textsSince(before).isEmpty());
        EXPECT_TRUE(isOpen());
        EXPECT_FALSE(plain.isEnabled());
        w.unload();
        processEvents();
        EXPECT_TRUE(plain.isEnabled());
    }
}

// A margin is asked of the user: only a plain decimal number goes to the
// server, written with "." as the decimal point.
TEST_F(ConsultasTest, TheMarginIsSentOnlyWhenItIsAPlainDecimalNumber)
{
    struct Case {
        // std::nullopt stands for a cancelled input box.
        std::optional<QString> answer;
        QString sent; // empty: refused
    };
    // Accepted answers are sent normalised: "+7" becomes 7 and ".5" becomes 0.5. Refused are a
    // comma decimal, thousands grouping, a hex prefix, parentheses, surrounding spaces, the empty
    // text, a lone dot, an exponent and two dots.
    const std::vector<Case> cases{
        {"0", "0"},  {"15", "15"},     {"-2.5", "-2.5"}, {"+7", "7"},   {".5", "0.5"},
        {"1,5", ""}, {"1,234.50", ""}, {"&H10", ""},     {"(5)", ""},   {" 12 ", ""},
        {"", ""},    {".", ""},        {"1e3", ""},      {"1.2.3", ""}, {std::nullopt, ""},
    };
    server.on("vekGetDuas").rows(kDuaColumns, kDuaRows);
    server.on("vekSetClienteInterno").rows({});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.value_or("(cancelled)").toStdString());
        // param1 "C'01" is the client id, and it reaches the statement with its quote doubled as
        // 'C''01'.
        zConsultas &w = openLookup(22, QStringLiteral("ESP15"), {}, QStringLiteral("C'01"));
        search(w);
        const size_t before = server.statements().size();
        // Remembering how many boxes were already shown lets the test slice out only the boxes
        // raised by this choice.
        const size_t seen = dialogs.shown().size();
        // The answer is queued before the choice, because the input box opens while the choice is
        // handled.
        dialogs.answerInput(c.answer);
        choose(w);
        const std::vector<Box> all = dialogs.shown();
        const std::vector<Box> boxes(all.begin() + qsizetype(seen), all.end());
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, Box::Kind::Input);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Ingrese % de Margen"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("% Margen"));
        // The input box always offers "0" as its default value.
        EXPECT_EQ(boxes[0].value, QStringLiteral("0"));
        // A refused or cancelled margin shows a second box, sends nothing and keeps the lookup
        // open. The test unloads it so the caller is enabled again.
        if (c.sent.isEmpty()) {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].text, QStringLiteral("No se recibio un valor numerico aceptable"));
            EXPECT_EQ(boxes[1].title, QStringLiteral("Error"));
            EXPECT_TRUE(server.textsSince(before).isEmpty());
            EXPECT_TRUE(isOpen());
            EXPECT_FALSE(caller->isEnabled());
            w.unload();
        } else {
            EXPECT_EQ(boxes.size(), 1u);
            // An accepted margin is sent unquoted, and the lookup closes without a second box.
            EXPECT_EQ(server.textsSince(before),
                      QStringList{"Exec vekSetClienteInterno @Opcion='03', @IdCliente='C''01', @Margen=" + c.sent +
                                  ",@IdUsuario='ana'"});
            EXPECT_FALSE(isOpen());
        }
        EXPECT_TRUE(caller->isEnabled());
        processEvents();
    }
}

// ---------------------------------------------------------------------------
// The flag that makes later openings search at once.

TEST_F(ConsultasTest, LoadNowOutlivesTheOpeningUntilAKindOrSeg37ClearsIt)
{
    server.on("vekGetPilotos").rows({"IdPiloto", "Nombre"}, {{5, "JUAN"}});
    server.on("vekGetArticulos").rows({"IdArticulo", "Descripcion"}, {{"A-1", "ARROZ"}});
    server.on("vekGetWMSAlmacenes").rows({"IdBodega", "Nombre"}, {});
    server.on("vekSetOrdenesCompra").rows({});
    // SEG37 records into the order held in grid row 2, so the order number is placed there.
    caller->vsData->setText(2, 1, QStringLiteral("1001"));
    // Openings that search at once send the empty-text search, which these two texts expect.
    const QString pilots = QStringLiteral("Exec vekGetPilotos @Opcion='D', @Consulta=''");
    const QString items = QStringLiteral("Exec vekGetArticulos @Opcion = 'B', @Consulta = ''");
    struct Opening {
        int kind;
        const char *mode;
        QString sentAtOpen; // empty: nothing
    };
    // Traced with the flag starting false: kind 3 sends nothing; kind 33 sets the flag and sends
    // its search; kind 3 then searches twice; kind 35 clears the flag and sends nothing; kind 3
    // sends nothing; kind 33 in SEG37 sets the flag, searches, and clears it on the choice; the
    // last kind 3 sends nothing.
    const std::vector<Opening> openings{
        {3, "NOR", ""},  {33, "NOR", pilots}, {3, "NOR", items},     {3, "NOR", items},
        {35, "NOR", ""}, {3, "NOR", ""},      {33, "SEG37", pilots}, {3, "NOR", ""},
    };
    // Kind 35's statement reads the caller's Tag as the store id.
    caller->setTag(QStringLiteral("4"));
    gHand.gLookupLoadNow = false;
    int n = 0;
    for (const Opening &o : openings) {
        SCOPED_TRACE(n++);
        const size_t before = server.statements().size();
        // Window Tag "2" is the grid row that SEG37 writes into.
        zConsultas &w = openLookup(o.kind, QLatin1String(o.mode), QStringLiteral("2"));
        EXPECT_EQ(server.textsSince(before), o.sentAtOpen.isEmpty() ? QStringList{} : QStringList{o.sentAtOpen});
        // SEG37 chooses without a search: the opening search already filled the list with the one
        // pilot row.
        if (QLatin1String(o.mode) == QLatin1String("SEG37")) {
            choose(w);
            EXPECT_EQ(caller->vsData->text(2, 37), QStringLiteral("JUAN"));
        } else {
            // Every other opening is closed with Esc in the search box, so it neither writes nor
            // records.
            QTest::keyClick(w.searchBox(), Qt::Key_Escape);
        }
        EXPECT_FALSE(isOpen());
        processEvents();
    }
}

// ---------------------------------------------------------------------------
// The one opener of a recording mode: the supplier adds an expense.

TEST_F(ConsultasTest, AnExpenseChosenForTheSupplierIsRecordedAndTheListReloaded)
{
    server.on("vekGetGastosCompra").rows({"IdGasto", "Descripcion"}, {{5, "FLETE"}, {6, "SEGURO"}});
    server.on("vekSetProveedores").rows({});
    caller->IdProveedor->setText(QStringLiteral("P001"));
    // Kind 18 with mode ESP10 is the opening that the expense test exercises.
    zConsultas &w = openLookup(18, QStringLiteral("ESP10"));
    search(w, QStringLiteral("fl"));
    // The search text is upper-cased inside kind 18's statement.
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetGastosCompra @OPCION='B', @Consulta = 'FL'"));
    // The expense id column is hidden but still holds the id that the recording statement sends.
    EXPECT_TRUE(w.list()->isColumnHidden(0));
    choose(w);
    // The chosen row's hidden id 5 goes unquoted as IdGasto, and the supplier box text goes quoted
    // as IdProveedor.
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekSetProveedores @Opcion='07', @IdProveedor='P001', @IdGasto=5"));
    EXPECT_EQ(caller->gastosReloads, 1);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(caller->isEnabled());
    // After closing, the caller becomes the last active form again.
    EXPECT_EQ(ui::lastActiveForm(), caller) << "the caller has the focus back";
}

} // namespace

#include "tst_zconsultas.moc"
