/*
 * Lists the users of one warehouse in one of two modes chosen by tag(). With "A" it shows the
 * administrators, read through vekGetBodegas option 14 with the right columns hidden; otherwise it
 * shows the users with their nine rights as ticks, read through option 16. WarehouseRights is the
 * one ordered table that builds the headings, the tick columns and, in the rights window, its
 * boxes and its save. An administrator is added through the user pick list, using statements left
 * in gAccess; a user's rights are added or changed in frmCat_BodegasUsuariosData; removal runs at
 * once and reads the list again.
 */
#include "catalogs/frmCat_BodegasUsuarios.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "catalogs/HeaderRow.h"
#include "catalogs/frmCat_BodegasCon.h"
#include "catalogs/frmCat_BodegasUsuariosData.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/frmCon_Usuarios.h"

namespace qinv {

namespace {

// Column 1 holds the user id; the right ticks start at column 3, after the code and the name, and
// run to column 11.
constexpr int colUsuario = 1;
constexpr int firstRight = 3;

// Two fixed headings, then one per right, eleven in all, so the heading order matches the tick
// columns.
QStringList headings()
{
    QStringList h{QStringLiteral("Codigo"), QStringLiteral("Nombre")};
    for (const WarehouseRight &r : WarehouseRights())
        h << QLatin1String(r.heading);
    return h;
}

// Starts a stored-procedure call with its Opcion parameter; callers chain any further parameters.
db::Exec bodegas(const char *procedure, const char *option)
{
    return db::Exec(QLatin1String(procedure)).text(QStringLiteral("Opcion"), QLatin1String(option));
}

} // namespace

// Built once on the first call and shared. Index i is the right shown in column firstRight + i
// and, in the rights window, box i.
const std::array<WarehouseRight, 9> &WarehouseRights()
{
    static const std::array<WarehouseRight, 9> rights{{
        {"Ajustes", "chkAjustes", "Ajustes Directos:", "Ajustes", "] para efectuar Ajustes Directos"},
        {"TraSalida", "chkTraSalida", "Salida por Traslado:", "Iniciar Traslado",
         "] para efectuar Salidas por Traslado"},
        {"TraEntrada", "chkTraEntrada", "Entrada por Traslado:", "Finalizar Traslado",
         "] para efectuar Entradas por Traslado"},
        {"InventarioFisico", "chkInventarioFisico", "Inventario Fisico:", "Inventario Fisico",
         "] para efectuar Inventario Fisico"},
        {"Costo", "chkCosto", "Ingresos con Costo:", "Ingresos con Costo", "] para efectuar Compras Locales"},
        {"ProduccionMPMEOut", "chkProduccionMPMEOut", "Entrega de MP y ME:", "Entrega MPME",
         "] para Entregar Materia Prima y Material de Empaque para Produccion"},
        {"ProduccionMPMEIn", "chkProduccionMPMEIn", "Recepcion de MP y ME:", "Recepcion MPME",
         "] para Recibir Materia Prima y Material de Empaque para Produccion"},
        {"ProduccionPT", "chkProduccionPT", "Entrada de PT:", "Ingreso PT",
         "] para ingresar Producto Terminado Produccion"},
        {"Devoluciones", "chkDevoluciones", "Devoluciones:", "Devolucion", "] para ingresar Devoluciones"},
    }};
    return rights;
}

frmCat_BodegasUsuarios::frmCat_BodegasUsuarios()
    : GridCatalog("frmCat_BodegasUsuarios", QString(), headings(), {240, 1100, 3000})
{
    addButtons({
        {"N", QStringLiteral("Nuevo"), QStringLiteral("Nuevo"), QStyle::SP_FileIcon, [this] { nuevo(); }},
        {"M", QStringLiteral("Modificar"), QStringLiteral("Modificar"), QStyle::SP_FileDialogDetailedView,
         [this] { modificar(); }},
        {"E", QStringLiteral("Eliminar"), QStringLiteral("Eliminar"), QStyle::SP_TrashIcon, [this] { eliminar(); }},
        {"S", QStringLiteral("Salir"), QStringLiteral("Salir"), QStyle::SP_ArrowBack, nullptr},
    });
    // HeaderRow creates the IdBodega label and stores it in m_IdBodega; its text is the warehouse
    // code that each statement here sends.
    headerLayout()->addLayout(HeaderRow(QStringLiteral("Bodega:"), {{&m_IdBodega, "IdBodega"}}));
    // Nine tick columns, 3 to 11, one per right.
    for (int c = firstRight; c < firstRight + int(WarehouseRights().size()); ++c)
        vsData()->setColCheckBox(c, true);
    // A double-click acts like "M".
    connect(vsData(), &ui::Grid::cellDoubleClicked, this, &frmCat_BodegasUsuarios::modificar);
    resize(ui::twips(12000), ui::twips(6000));
}

bool frmCat_BodegasUsuarios::administrators() const
{
    return tag() == QLatin1String("A");
}

void frmCat_BodegasUsuarios::onActivate()
{
    // Hides every column from 3 to the last, so only the code and the name show in administrator
    // mode.
    if (administrators()) {
        for (int c = firstRight; c < vsData()->cols(); ++c)
            vsData()->setColHidden(c, true);
        GetBodAdmin();
    } else {
        GetBodUsuarios();
    }
}

void frmCat_BodegasUsuarios::load(const QString &option, bool withRights)
{
    Guarded([&] {
        gDb.gSqlText = db::Exec(QStringLiteral("Exec vekGetBodegas"))
                           .text(QStringLiteral("Opcion"), option)
                           .text(QStringLiteral("IdBodega"), m_IdBodega->text());
        db::Recordset rs = RunSql(gDb.gSqlText);
        std::vector<QStringList> rows;
        std::vector<std::vector<bool>> ticks;
        for (; !rs.eof(); rs.moveNext()) {
            rows.push_back({rs[QStringLiteral("IdUsuario")].textOr({}), rs[QStringLiteral("Nombre")].textOr({})});
            std::vector<bool> granted;
            // A right counts only when its column is exactly 1; null or missing reads as 0 and
            // leaves the tick clear. In administrator mode each row gets an empty list, so no tick
            // is set below.
            if (withRights)
                for (const WarehouseRight &r : WarehouseRights())
                    granted.push_back(rs[QLatin1String(r.column)].intOr(0) == 1);
            ticks.push_back(std::move(granted));
        }
        showRows(rows, false);
        // Grid row r + 1 matches answer row r, because row 0 is the heading.
        for (int r = 0; r < int(ticks.size()); ++r)
            for (int i = 0; i < int(ticks[size_t(r)].size()); ++i)
                vsData()->setChecked(r + 1, firstRight + i, ticks[size_t(r)][size_t(i)]);
        vsData()->autoSizeCols(1);
    });
}

void frmCat_BodegasUsuarios::GetBodAdmin()
{
    load(QStringLiteral("14"), false);
}

void frmCat_BodegasUsuarios::GetBodUsuarios()
{
    load(QStringLiteral("16"), true);
}

QString frmCat_BodegasUsuarios::currentUser() const
{
    const int row = currentDataRow();
    // Row 0 or a negative row means there is no user row, and the result is empty.
    return row > 0 ? vsData()->text(row, colUsuario) : QString();
}

void frmCat_BodegasUsuarios::nuevo()
{
    // In user mode, "N" opens the rights window for a new user instead of the pick list.
    if (!administrators()) {
        openRights(true);
        return;
    }
    // The candidates are the users who do not administer the warehouse yet;
    // the pick list completes the grant with the chosen user and calls
    // GetBodAdmin back.
    gAccess.gUserListSql = bodegas("Exec vekGetBodegas", "15").text(QStringLiteral("IdBodega"), m_IdBodega->text());
    // Option 03 adds the administrator; Usuario is the logged-in user making the change, as in
    // every write here.
    gAccess.gAccessAddSql = bodegas("Exec vekSetBodegas", "03")
                                .text(QStringLiteral("IdBodega"), m_IdBodega->text())
                                .text(QStringLiteral("Usuario"), gLogin.gIdUsuario);
    // The window records itself as the caller and is disabled before the pick list opens; IdTag
    // "B" is set on the pick list before it shows.
    gHand.gCallerForm2 = this;
    setEnabled(false);
    auto &users = ui::form<frmCon_Usuarios>();
    users.IdTag()->setText(QStringLiteral("B"));
    users.showForm();
}

void frmCat_BodegasUsuarios::modificar()
{
    // Only user mode with a user row opens the rights window; in administrator mode "M" and a
    // double-click do nothing.
    if (!administrators() && currentDataRow() > 0)
        openRights(false);
}

void frmCat_BodegasUsuarios::eliminar()
{
    const QString user = currentUser();
    if (user.isEmpty())
        return;
    // Removed at once, without a question; a failed removal leaves the list as it was.
    const QString option = administrators() ? QStringLiteral("04") : QStringLiteral("08");
    // Option 04 removes an administrator and 08 a user with its rights; IdUsuario is the row's
    // user and Usuario the logged-in one.
    const bool removed = Guarded([&] {
        gDb.gSqlText = db::Exec(QStringLiteral("Exec vekSetBodegas"))
                           .text(QStringLiteral("Opcion"), option)
                           .text(QStringLiteral("IdBodega"), m_IdBodega->text())
                           .text(QStringLiteral("Usuario"), gLogin.gIdUsuario)
                           .text(QStringLiteral("IdUsuario"), user);
        RunSql(gDb.gSqlText);
    });
    if (!removed)
        return;
    // The list of the current mode is read again.
    if (administrators())
        GetBodAdmin();
    else
        GetBodUsuarios();
}

void frmCat_BodegasUsuarios::openRights(bool newRow)
{
    // Set before the form is fetched, because the rights window's onLoad copies gHand.gNewRecord
    // into its own new-row state.
    gHand.gNewRecord = newRow;
    auto &rights = ui::form<frmCat_BodegasUsuariosData>();
    const auto *list = ui::FormRegistry::find<frmCat_BodegasCon>();
    // The heading shows "code - name" of the warehouse list's current row, or nothing when that
    // list is not open.
    rights.lblBodega()->setText(list ? list->currentCode() + QStringLiteral(" - ") + list->currentName() : QString());
    // A new row leaves IdUsuario for the user to type; an existing row gets the current row's
    // user.
    if (!newRow)
        rights.IdUsuario()->setText(currentUser());
    // This window is disabled while the rights window is open, and enabled and focused again when
    // it closes.
    rights.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

} // namespace qinv
