/*
 * Takes a counted quantity at one of the warehouse's locations for one line of the count grid and
 * stores it as a new entry. serve records the grid and puts the line key in the Tag. Each
 * activation reads that line again, and then the locations of the warehouse the line names.
 * SaveConteo sends the entry; once the server accepts it, the grid reads the line's total again
 * and this window closes. Closing gives the grid back, unless the grid is closing itself.
 */
#include "counts/frmMov_InventarioFisicoAData.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "counts/EntryFields.h"
#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_InventarioFisicoGrid.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

frmMov_InventarioFisicoAData::frmMov_InventarioFisicoAData()
{
    setObjectName(QStringLiteral("frmMov_InventarioFisicoAData"));
    setCaption(QStringLiteral("Ingrese Cantidad a Operar"));

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    const inventario::EntryItem item = inventario::addEntryItem(form);
    m_IdArticulo = item.idArticulo;
    m_Descripcion = item.descripcion;
    m_Presentacion = item.presentacion;
    m_Lote = item.lote;
    m_Proveedor = inventario::addEntryValue(form, QStringLiteral("PROVEEDOR:"), "Proveedor");
    const inventario::EntryInputs inputs = inventario::addEntryInputs(
        form, [this] { SaveConteo(); }, [this] { giveGridBack(); });
    m_cUbicacion = inputs.location;
    m_Cantidad = inputs.quantity;
    layout->addStretch();
    resize(ui::twips(6600), ui::twips(3300));
}

void frmMov_InventarioFisicoAData::serve(frmMov_InventarioFisicoGrid &grid, qint64 line)
{
    // The Tag is rewritten on every call, so serving another line of the same grid only changes
    // the line. The destroyed connection is made once per grid.
    setTag(QString::number(line));
    if (m_grid == &grid)
        return;
    m_grid = &grid;
    // The grid is half gone when it says so: it is forgotten before anything runs.
    connect(&grid, &QObject::destroyed, this, [this] {
        m_grid = nullptr;
        unload();
    });
}

void frmMov_InventarioFisicoAData::onActivate()
{
    m_Cantidad->setFocus();
    m_Cantidad->selectAll();
    // The order matters: LoadUbicacion needs the warehouse that LoadConteoLinea reads from the
    // line.
    Guarded([this] {
        LoadConteoLinea();
        LoadUbicacion();
    });
}

void frmMov_InventarioFisicoAData::LoadConteoLinea()
{
    // The Tag holds the line key as text, for example "125", which is read as the number 125.
    const db::Recordset rs = RunSql(inventario::gridLineSql(qint64(ParseAmount(tag()))));
    // A column that is missing or null gives an empty text rather than failing.
    const auto text = [&rs](const char *column) { return rs[QLatin1String(column)].textOr(QString()); };
    m_IdArticulo->setText(text("IdArticulo"));
    m_Descripcion->setText(text("Articulo"));
    m_Presentacion->setText(text("Presentacion"));
    // The presentation and lot keys are kept in the labels' tags. SaveConteo reads them back from
    // there.
    SetControlTag(m_Presentacion, text("IdPresentacion"));
    m_Lote->setText(text("Lote"));
    SetControlTag(m_Lote, text("IdLote"));
    m_Proveedor->setText(text("Proveedor"));
    m_idBodega = text("IdBodega");
    // The quantity starts empty on each activation, so the last quantity typed is never stored
    // twice by mistake.
    m_Cantidad->clear();
}

void frmMov_InventarioFisicoAData::LoadUbicacion()
{
    m_cUbicacion->load(inventario::warehouseLocationsSql(m_idBodega));
}

void frmMov_InventarioFisicoAData::SaveConteo()
{
    const double quantity = ParseAmount(m_Cantidad->text());
    // Without the grid and its line, there is no line to add to.
    if (quantity == 0 || !m_grid || m_grid->selectedLine() == 0)
        return;
    // The guarded block cannot return the refusal, so this flag records whether the entry was
    // stored. After a refusal the window stays open with what was typed.
    bool stored = false;
    Guarded([&] {
        inventario::NewEntry entry;
        entry.numero = m_grid->numero();
        entry.idArticulo = m_IdArticulo->text();
        entry.idPresentacion = qint64(ParseAmount(ControlTag(m_Presentacion)));
        entry.idLote = qint64(ParseAmount(ControlTag(m_Lote)));
        entry.conteo = quantity;
        entry.idUsuario = gLogin.gIdUsuario;
        entry.ubicacion = m_cUbicacion->currentText();
        // An empty text from readRefusal means the server accepted the entry; any other text is
        // the server's message.
        const QString error = inventario::readRefusal(RunSql(inventario::addEntrySql(entry)));
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        stored = true;
    });
    if (!stored)
        return;
    // The grid reads its selected line's total before this window closes. Closing then re-enables
    // the grid in onUnload.
    m_grid->GetConteoLinea();
    unload();
}

void frmMov_InventarioFisicoAData::giveGridBack()
{
    if (!m_grid)
        return;
    m_grid->setEnabled(true);
    ui::activate(m_grid);
}

void frmMov_InventarioFisicoAData::onUnload()
{
    // A grid that is closing itself is not enabled or activated again.
    if (m_grid && !m_grid->isUnloading())
        giveGridBack();
}

} // namespace qinv
