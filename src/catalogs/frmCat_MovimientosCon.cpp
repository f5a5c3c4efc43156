/*
 * Lists movement types and keeps system types (Sistema "S") from being deleted or given users. The
 * list is read with a hand-built statement carrying the search text; deletes use option "E".
 * openNew and openSelected hand over to frmCat_MovimientosData, and openSelected also writes the
 * row's code. permisos fills the labels of frmPermisosCon and stores its list, delete, add and
 * user-list statements in globals. It then makes this window the caller and disables it before
 * showing the users window.
 */
#include "catalogs/frmCat_MovimientosCon.h"

#include <QLabel>
#include <QLineEdit>

#include "catalogs/CatalogAnswers.h"
#include "catalogs/frmCat_MovimientosData.h"
#include "platform/db/Sql.h"
#include "platform/ui/ListView.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/frmCon_Usuarios.h"
#include "shell/frmPermisosCon.h"

namespace qinv {

namespace {

// Column 1 holds the description and column 3 the system flag; the code comes from
// list()->text(row).
constexpr int colDescripcion = 1;
constexpr int colSistema = 3;

CatalogList::Design designMovimientosCon()
{
    CatalogList::Design d;
    d.name = "frmCat_MovimientosCon";
    d.caption = QStringLiteral("Tipos de Movimiento");
    d.title = QStringLiteral("Tipos de Movimiento");
    d.columns = {{QStringLiteral("Codigo"), QStringLiteral("IDMOVIMIENTO"), 1000},
                 {QStringLiteral("Descripcion"), QStringLiteral("DESCRIPCION"), 4200},
                 {QStringLiteral("Tipo"), QStringLiteral("TIPO"), 700},
                 {QStringLiteral("Sistema"), QStringLiteral("SISTEMA"), 900}};
    d.search = {"Consulta", false, true};
    // The server's order; the headers do not sort.
    d.sortAtLoad = -1;
    d.sortColumns = {};
    return d;
}

// The users of a type are kept by one procedure; each statement names the type.
QString permisosStatement(const char *option, qint64 code)
{
    return db::Exec(QStringLiteral("EXEC vekPerMovInvTipos"))
        .text(QStringLiteral("OPCION"), QLatin1String(option))
        .num(QStringLiteral("IDMOVIMIENTO"), code);
}

} // namespace

frmCat_MovimientosCon::frmCat_MovimientosCon() : CatalogList(designMovimientosCon())
{
    // The row button passes the selected row to permisos.
    addRowButton("cPermisos", QStringLiteral("Permisos"), [this](int row) { permisos(row); });
}

QString frmCat_MovimientosCon::listStatement()
{
    // A blank before the comma, as the server has always received it.
    return QStringLiteral("EXEC vekGetMovInvTipos @OPCION='C' ,@Consulta=") + db::sqlText(searchText());
}

QString frmCat_MovimientosCon::deleteStatement(int row)
{
    return db::Exec(QStringLiteral("EXEC vekSetMovInvTipos"), QStringLiteral(","))
        .num(QStringLiteral("IDMOVIMIENTO"), CatalogKey(list()->text(row)))
        .text(QStringLiteral("OPCION"), QStringLiteral("E"));
}

bool frmCat_MovimientosCon::isSystemType(int row) const
{
    // Only exactly "S" marks a system type; any other value, empty included, counts as ordinary.
    return list()->subItem(row, colSistema) == QLatin1String("S");
}

bool frmCat_MovimientosCon::mayDelete(int row)
{
    // Returning false after the message stops the delete of a system type.
    if (!isSystemType(row))
        return true;
    ShowError(
        QStringLiteral("Este es un movimiento Auxiliar de Sistema, Solo puede ser Eliminado por el Administrador"));
    return false;
}

void frmCat_MovimientosCon::openNew()
{
    handOver(true, true);
    ui::form<frmCat_MovimientosData>().showForm();
}

void frmCat_MovimientosCon::openSelected(int row)
{
    // A change needs the code, written below before the window is shown.
    handOver(false, true);
    auto &edit = ui::form<frmCat_MovimientosData>();
    edit.IdMovimiento()->setText(list()->text(row));
    // The type is read when the window first becomes active.
    edit.showForm();
}

void frmCat_MovimientosCon::permisos(int row)
{
    // System types get no users, so nothing is handed over for them.
    if (isSystemType(row)) {
        ShowError(QStringLiteral("Este es un movimiento Auxiliar de Sistema, No se asignan usuarios"));
        return;
    }
    // The shown code is turned into the number that all three statements name.
    const qint64 code = CatalogKey(list()->text(row));
    auto &users = ui::form<frmPermisosCon>();
    users.setCaption(QStringLiteral("Usuarios con acceso a esta transaccion"));
    users.lTitulo()->setText(QStringLiteral("MOV:"));
    users.lId()->setText(list()->text(row));
    users.lDesc()->setText(list()->subItem(row, colDescripcion));
    // "C" lists, "D" removes and "N" adds the type's users. The three statements go into shared
    // globals before the users window is shown.
    gHand.gPickListSql = permisosStatement("C", code);
    gAccess.gAccessDeleteSql = permisosStatement("D", code);
    gAccess.gAccessAddSql = permisosStatement("N", code);
    // Every user is a candidate, whatever another window left behind.
    gAccess.gUserListSql = DefaultUserListSql();
    // This window stays disabled, and is recorded as the caller, while the users window is open.
    gHand.gCallerForm = this;
    setEnabled(false);
    users.showForm();
}

} // namespace qinv
