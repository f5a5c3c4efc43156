/*
 * Runs the window for one counted quantity. The constructor builds the labels and both inputs from
 * EntryFields; serve, or onActivate when serve was not called, fixes the mode and the window
 * served; onLoad fills the locations once. SaveConteo builds an add or change statement and closes
 * the window unless the server refuses it. A new entry takes its item from the selected
 * lvArticulos row and its presentation and lot from the current rows of vsPresentaciones and
 * vsLotes in frmMov_ArtCon, and its count number from the capture window or the grid's tag. A
 * change takes the entry id from the capture's selected lvData row.
 */
#include "counts/frmMov_ArtDataInv.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "counts/EntryFields.h"
#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_InventariosData.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// The gItemPickContext value meaning the item search was opened from the capture window; any other
// value means the count grid.
constexpr int captureContext = 2;
const QString searchWindow = QStringLiteral("frmMov_ArtCon");
const QString gridWindow = QStringLiteral("frmMov_InventarioFisicoGrid");

// Column 1 of the current row of one of the search's grids.
QString searchKey(const ui::Form &search, const char *gridName)
{
    const auto &grid = WindowControl<ui::Grid>(search, QLatin1String(gridName));
    // A current row inside the fixed header rows means nothing is chosen, giving "", which callers
    // turn into id 0 through toLongLong.
    return grid.row() < grid.fixedRows() ? QString() : grid.text(grid.row(), 1);
}

} // namespace

frmMov_ArtDataInv::frmMov_ArtDataInv()
{
    setObjectName(QStringLiteral("frmMov_ArtDataInv"));
    setCaption(QStringLiteral(">Ingrese Cantidad a Operar<"));

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    const inventario::EntryItem item = inventario::addEntryItem(form);
    m_IdArticulo = item.idArticulo;
    m_Descripcion = item.descripcion;
    m_Presentacion = item.presentacion;
    m_Lote = item.lote;
    const inventario::EntryInputs inputs = inventario::addEntryInputs(
        form, [this] { SaveConteo(); }, [this] { leave(); });
    m_cUbicacion = inputs.location;
    m_Cantidad = inputs.quantity;
    layout->addStretch();
    resize(ui::twips(6600), ui::twips(3000));
}

ui::Form *frmMov_ArtDataInv::windowOfContext() const
{
    if (gHand.gItemPickContext == captureContext)
        return ui::FormRegistry::find<frmMov_InventariosData>();
    return FindOpenWindow(gridWindow);
}

void frmMov_ArtDataInv::serve(Mode mode, ui::Form *parent)
{
    m_mode = mode;
    // Marks mode and parent as given, so the next onActivate keeps them instead of deriving them
    // from gNewRecord and the context.
    m_served = true;
    // Serving the same parent keeps its destroyed connection; a different parent drops the old one
    // first, so only the current parent's destruction unloads this window. A null parent gets no
    // connection, and SaveConteo then stores nothing.
    if (parent == m_parent)
        return;
    disconnect(m_parentGone);
    m_parent = parent;
    if (parent)
        m_parentGone = connect(parent, &QObject::destroyed, this, &ui::Form::unload);
}

void frmMov_ArtDataInv::fill(const QString &codigo, const QString &articulo, const QString &presentacion,
                             const QString &lote, const QString &cantidad)
{
    m_IdArticulo->setText(codigo);
    m_Descripcion->setText(articulo);
    m_Presentacion->setText(presentacion);
    m_Lote->setText(lote);
    m_Cantidad->setText(cantidad);
}

void frmMov_ArtDataInv::onLoad()
{
    // The locations are read once, for the window served when it loads.
    Guarded([this] {
        QString sql;
        // With no capture window open the warehouse id sent is ""; with no grid open the count
        // number sent is 0.
        if (gHand.gItemPickContext == captureContext) {
            const auto *capture = ui::FormRegistry::find<frmMov_InventariosData>();
            sql = inventario::warehouseLocationsSql(capture ? capture->idBodega() : QString());
        } else {
            const ui::Form *grid = FindOpenWindow(gridWindow);
            sql = inventario::countLocationsSql(grid ? grid->tag().toLongLong() : 0);
        }
        m_cUbicacion->load(sql);
    });
}

void frmMov_ArtDataInv::onActivate()
{
    if (!m_served)
        serve(gHand.gNewRecord ? Mode::New : Mode::Change, windowOfContext());
    // Cleared on every activation, so a later activation without a preceding serve derives mode
    // and parent again.
    m_served = false;
    if (m_mode == Mode::Change) {
        const auto *capture = qobject_cast<frmMov_InventariosData *>(m_parent.data());
        const ui::ListView *list = capture ? capture->findChild<ui::ListView *>(QStringLiteral("lvData")) : nullptr;
        const int row = list ? list->selectedRow() : -1;
        if (row >= 0) {
            const QString location = list->subItem(row, frmMov_InventariosData::ColUbicacion);
            // An entry keeps its location even when the warehouse no longer lists it.
            if (!location.isEmpty() && m_cUbicacion->findText(location) < 0)
                m_cUbicacion->addItem(location);
            // An empty location is never appended, and findText then finds the empty first row
            // that load put there.
            m_cUbicacion->setCurrentIndex(m_cUbicacion->findText(location));
        }
    }
    // Focus and selection go to the quantity, so a typed number replaces the text that fill wrote.
    m_Cantidad->setFocus();
    m_Cantidad->selectAll();
}

QString frmMov_ArtDataInv::newEntryStatement(double quantity) const
{
    const ui::Form &search = Window(searchWindow);
    const auto &items = WindowControl<ui::ListView>(search, QStringLiteral("lvArticulos"));
    inventario::NewEntry entry;
    // When the parent is not the capture window, the count number is the parent's tag, the same
    // tag onLoad reads from the grid.
    if (auto *capture = qobject_cast<frmMov_InventariosData *>(m_parent.data()))
        entry.numero = capture->numero();
    else
        entry.numero = m_parent->tag().toLongLong();
    // With no article selected the item id is "".
    entry.idArticulo = items.selectedRow() < 0 ? QString() : items.text(items.selectedRow());
    entry.idPresentacion = searchKey(search, "vsPresentaciones").toLongLong();
    entry.idLote = searchKey(search, "vsLotes").toLongLong();
    entry.conteo = quantity;
    entry.idUsuario = gLogin.gIdUsuario;
    entry.ubicacion = m_cUbicacion->currentText();
    return inventario::addEntrySql(entry);
}

QString frmMov_ArtDataInv::changeStatement(double quantity) const
{
    const auto *capture = qobject_cast<frmMov_InventariosData *>(m_parent.data());
    const ui::ListView *list = capture ? capture->findChild<ui::ListView *>(QStringLiteral("lvData")) : nullptr;
    // An empty statement is returned when the parent is not the capture window or its list has no
    // selection, and SaveConteo then sends nothing.
    if (!list || list->selectedRow() < 0)
        return {};
    return inventario::changeEntrySql(list->text(list->selectedRow()).toLongLong(), quantity,
                                      m_cUbicacion->currentText(), gLogin.gIdUsuario);
}

void frmMov_ArtDataInv::SaveConteo()
{
    // A quantity that parses to 0 stores nothing and leaves the window as it is.
    const double quantity = ParseAmount(m_Cantidad->text());
    // Without the window it serves there is no count, nor an entry to change.
    if (quantity == 0 || !m_parent)
        return;
    // stays false when the block is left early, so the window stays open after a refusal or an
    // empty statement.
    bool stored = false;
    Guarded([&] {
        const QString sql = m_mode == Mode::New ? newEntryStatement(quantity) : changeStatement(quantity);
        if (sql.isEmpty())
            return;
        const QString error = inventario::readRefusal(RunSql(sql));
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        stored = true;
    });
    if (!stored)
        return;
    // A new entry unloads this window and hands focus to the presentations grid for the next
    // presentation or lot.
    if (m_mode == Mode::New) {
        unload();
        Guarded([this] { backToSearch(false); });
        return;
    }
    // Copied before unload so the parent is still at hand afterward; the QPointer is null if the
    // capture has been destroyed, and then nothing is re-enabled.
    QPointer<ui::Form> capture = m_parent;
    unload();
    if (capture) {
        capture->setEnabled(true);
        ui::activate(capture);
    }
}

void frmMov_ArtDataInv::backToSearch(bool toFirstLot)
{
    ui::Form *search = FindOpenWindow(searchWindow);
    if (!search)
        return;
    search->setEnabled(true);
    auto &lots = WindowControl<ui::Grid>(*search, QStringLiteral("vsLotes"));
    // With toFirstLot and at least one lot, the first row after the fixed rows is chosen and the
    // lots grid activated; otherwise the presentations grid is activated.
    if (toFirstLot && lots.dataRows() > 0) {
        lots.setRow(lots.fixedRows());
        ui::activate(&lots);
        return;
    }
    ui::activate(&WindowControl<ui::Grid>(*search, QStringLiteral("vsPresentaciones")));
}

void frmMov_ArtDataInv::leave()
{
    // Esc on a new entry goes back to the first lot, while a stored new entry goes back to the
    // presentations.
    if (m_mode == Mode::New) {
        unload();
        Guarded([this] { backToSearch(true); });
        return;
    }
    // A change leaves this window open: the next Enter on the list fills it again.
    if (m_parent) {
        m_parent->setEnabled(true);
        ui::activate(m_parent);
    }
}

} // namespace qinv
