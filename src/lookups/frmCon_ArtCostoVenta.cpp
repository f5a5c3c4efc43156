/*
 * Shows the cost history and the sale-price history of one presentation as two grids in tabs, with
 * the presentation id held in the window's Tag. openFrom sets the Tag and the label, disables the
 * calling query and shows the window. Each activation clears and reloads both grids through
 * presentationStatement, with one option code per grid. Unloading enables and activates
 * frmCon_ArticulosCon if such a window is open. Each column list is built once and used by both
 * SetupGrid and FillGrid, so headings and field bindings stay in step.
 */
#include "lookups/frmCon_ArtCostoVenta.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "lookups/zConsultas.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Built on the first call and returned by reference. SetupGrid in the constructor and FillGrid in
// loadCostos read this same vector, so a column added here gets both its heading and its data.
const std::vector<GridColumn> &costoColumns()
{
    static const std::vector<GridColumn> columns{
        {.heading = QStringLiteral("Fecha"),
         .field = QStringLiteral("Fecha"),
         .textFormat = format::patterns::ShownDate},
        {.heading = QStringLiteral("Proveedor"), .field = QStringLiteral("Proveedor")},
        {.heading = QStringLiteral("OC"), .field = QStringLiteral("OC")},
        {.heading = QStringLiteral("Costo Promedio"),
         .field = QStringLiteral("Costo"),
         .textFormat = format::patterns::Amount,
         .alignment = Qt::AlignRight},
    };
    return columns;
}

const std::vector<GridColumn> &ventaColumns()
{
    static const std::vector<GridColumn> columns{
        {.heading = QStringLiteral("Fecha"),
         .field = QStringLiteral("Fecha"),
         .textFormat = format::patterns::ShownDate},
        {.heading = QStringLiteral("Usuario"), .field = QStringLiteral("IdUsuario")},
        {.heading = QStringLiteral("Precio"),
         .field = QStringLiteral("Precio"),
         .textFormat = format::patterns::Amount,
         .alignment = Qt::AlignRight},
        {.heading = QStringLiteral("Notas"), .field = QStringLiteral("Notas")},
    };
    return columns;
}

} // namespace

frmCon_ArtCostoVenta::frmCon_ArtCostoVenta()
{
    setObjectName(QStringLiteral("frmCon_ArtCostoVenta"));
    setCaption(QStringLiteral("Historial de Costo y Precio"));
    auto *layout = new QVBoxLayout(this);
    m_lblArticulo = ui::addNamed<QLabel>(layout, "lblArticulo");
    // Plain text, so a description holding markup-like characters is shown exactly as written.
    m_lblArticulo->setTextFormat(Qt::PlainText);
    QFont bold = m_lblArticulo->font();
    bold.setBold(true);
    m_lblArticulo->setFont(bold);
    m_SSTab1 = ui::addNamed<QTabWidget>(layout, "SSTab1");
    m_vsCosto = ui::named<ui::Grid>("vsCosto");
    m_vsVenta = ui::named<ui::Grid>("vsVenta");
    SetupGrid(m_vsCosto, costoColumns());
    SetupGrid(m_vsVenta, ventaColumns());
    m_SSTab1->addTab(m_vsCosto, QStringLiteral("Costo"));
    m_SSTab1->addTab(m_vsVenta, QStringLiteral("Venta"));
    resize(ui::twips(9600), ui::twips(6000));
}

frmCon_ArtCostoVenta &frmCon_ArtCostoVenta::openFrom(ui::Form &query, const QString &idPresentacion,
                                                     const QString &descripcion)
{
    auto &w = ui::form<frmCon_ArtCostoVenta>();
    w.setTag(idPresentacion);
    w.m_lblArticulo->setText(descripcion);
    // The query stays disabled until onUnload finds a window by name and enables it again.
    query.setEnabled(false);
    w.showForm();
    return w;
}

// The Tag is the presentation id: an id written with thousands separators is
// sent as a plain number; a Tag that is no whole number is refused before any
// statement is sent, as every id that goes bare into a statement is.
QString frmCon_ArtCostoVenta::presentationStatement(const QString &head, const QString &opcion) const
{
    return db::Exec(head)
        .text(QStringLiteral("Opcion"), opcion)
        .num(QStringLiteral("IdPresentacion"), consultas::wholeNumber(tag()).toLongLong());
}

void frmCon_ArtCostoVenta::loadCostos()
{
    // Cleared before the statement runs, so if RunSql fails the grid is left empty rather than
    // showing the rows of an earlier presentation.
    m_vsCosto->clearRows();
    const db::Recordset answer = RunSql(presentationStatement(QStringLiteral("Exec vekGetArt"), QStringLiteral("12")));
    FillGrid(m_vsCosto, costoColumns(), answer);
    m_vsCosto->autoSizeCols(1);
}

void frmCon_ArtCostoVenta::loadPrecios()
{
    m_vsVenta->clearRows();
    const db::Recordset answer =
        RunSql(presentationStatement(QStringLiteral("Exec vekGetArticulos"), QStringLiteral("13")));
    FillGrid(m_vsVenta, ventaColumns(), answer);
    m_vsVenta->autoSizeCols(1);
}

void frmCon_ArtCostoVenta::onActivate()
{
    // Both loads run in one lambda, so an exception in loadCostos means loadPrecios is not reached
    // during that activation.
    Guarded([this] {
        loadCostos();
        loadPrecios();
    });
}

void frmCon_ArtCostoVenta::onUnload()
{
    // The window is found by its name, not taken from the form passed to openFrom. Any open
    // frmCon_ArticulosCon is enabled and activated, and when none is open nothing happens.
    if (ui::Form *query = FindOpenWindow(QStringLiteral("frmCon_ArticulosCon"))) {
        query->setEnabled(true);
        ui::activate(query);
    }
}

} // namespace qinv
