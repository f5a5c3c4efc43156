/*
 * Adds an item to a movement or transfer document: an item search grid above and, below it, the
 * lots of the selected item. openFrom disables the document, marks a new record and sets this
 * window's Tag, 1 for transfers and 3 for movements, which picks the document to read from and
 * return to. Moving through the items reloads the lot grid; Enter moves into the lots, and Enter
 * on a lot fills the document's quantity window and opens it. F10 shows the item's reservations
 * and F11 its stock in every warehouse. An entry movement lists the item's lots without warehouse
 * or quantities.
 */
#include "lookups/frmMov_ArticulosCon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "platform/db/DbError.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Form Tags given by the two document windows.
constexpr int kTraslado = 1;
constexpr int kMovimiento = 3;

const QString kQuantityFormat = QStringLiteral("#,###.##");

ItemSearchForm::Design designArticulosCon()
{
    const QString price = QStringLiteral("##,##0.00");
    ItemSearchForm::Design d;
    d.name = "frmMov_ArticulosCon";
    d.caption = QStringLiteral("Adicionar Articulos");
    d.opcion = QStringLiteral("45");
    d.instruction = QStringLiteral(" Ingrese un criterio de Busqueda y presione Enter") +
                    QString(69, QLatin1Char(' ')) + QStringLiteral("[F11] Ver Existencia en todas las bodegas");
    // The hidden IdPresentacion, Articulo and Presentacion columns carry values that
    // lotesStatement and acceptLote read by heading.
    d.columns = {
        {.heading = QStringLiteral("IdPresentacion"),
         .field = QStringLiteral("IdPresentacion"),
         .hidden = true,
         .key = true},
        {.heading = QStringLiteral("Codigo"), .field = QStringLiteral("IdArticulo"), .key = true},
        {.heading = QStringLiteral("EAN"), .field = QStringLiteral("EAN")},
        {.heading = QStringLiteral("Descripcion"), .field = QStringLiteral("Descripcion")},
        {.heading = QStringLiteral("Marca"), .field = QStringLiteral("Marca")},
        {.heading = QStringLiteral("Precio"),
         .field = QStringLiteral("Precio"),
         .textFormat = price,
         .alignment = Qt::AlignRight},
        {.heading = QStringLiteral("Articulo"), .field = QStringLiteral("Articulo"), .hidden = true},
        {.heading = QStringLiteral("Presentacion"), .field = QStringLiteral("Presentacion"), .hidden = true},
    };
    return d;
}

// The lot grid. An entry document reads neither quantity; once hidden for an
// entry they stay hidden while the window is open.
std::vector<GridColumn> lotColumns(bool withQuantities, bool quantitiesHidden)
{
    // Without quantities the two columns keep their headings but read no field; quantitiesHidden
    // hides them as well.
    const QString reservado = withQuantities ? QStringLiteral("Reservado") : QString();
    const QString disponible = withQuantities ? QStringLiteral("Disponible") : QString();
    return {
        {.heading = QStringLiteral("IdLote"), .field = QStringLiteral("IdLote"), .hidden = true, .key = true},
        {.heading = QStringLiteral("Lote"), .field = QStringLiteral("Numero_Lote")},
        {.heading = QStringLiteral("Reservado"),
         .field = reservado,
         .hidden = quantitiesHidden,
         .colFormat = kQuantityFormat,
         .alignment = Qt::AlignRight},
        {.heading = QStringLiteral("Disponible"),
         .field = disponible,
         .hidden = quantitiesHidden,
         .colFormat = kQuantityFormat,
         .alignment = Qt::AlignRight},
    };
}

// Trims and parses a whole number, raising DbError with what in the message on failure. Example: "
// 42 " gives 42, while "" or "4.2" throws.
qint64 idNumber(const QString &text, const QString &what)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("El %1 no es un número: %2").arg(what, text));
    return id;
}

} // namespace

frmMov_ArticulosCon::frmMov_ArticulosCon() : ItemSearchForm(designArticulosCon())
{
    auto *label3 = ui::addNamed<QLabel>(formLayout(), "Label3");
    label3->setText(QStringLiteral("EXISTENCIA"));
    QFont bold = label3->font();
    bold.setBold(true);
    label3->setFont(bold);
    m_vsData = ui::addNamed<ui::Grid>(formLayout(), "vsData");
    // Built with quantities visible; onActivate hides them for an entry.
    SetupGrid(m_vsData, lotColumns(true, false));
    m_vsData->setColWidthTwips(2, 3000);
    m_vsData->setColWidthTwips(3, 1500);
    m_vsData->setColWidthTwips(4, 1500);
    // The item grid and the lot grid share the height 3 to 2.
    formLayout()->setStretchFactor(itemGrid(), 3);
    formLayout()->setStretchFactor(m_vsData, 2);
    resize(ui::twips(13500), ui::twips(8400));

    // Keys pressed in the lot grid go to onLotKeyDown.
    connect(m_vsData, &ui::Grid::keyDown, this, &frmMov_ArticulosCon::onLotKeyDown);
}

// The document is disabled here and re-enabled by onUnload, which finds it through the Tag set
// before showForm.
frmMov_ArticulosCon &frmMov_ArticulosCon::openFrom(ui::Form &document, const QString &tag)
{
    gHand.gNewRecord = true;
    document.setEnabled(false);
    auto &w = ui::form<frmMov_ArticulosCon>();
    w.setTag(tag);
    w.showForm();
    return w;
}

void frmMov_ArticulosCon::onLoad()
{
    ItemSearchForm::onLoad();
    m_vsData->clearRows();
}

int frmMov_ArticulosCon::tagNumber() const
{
    // A Tag of 1 gives kTraslado and 3 gives kMovimiento; other values match neither.
    return int(ParseAmount(tag()));
}

void frmMov_ArticulosCon::onActivate()
{
    Guarded([this] {
        // Only movements get a kind: S when the movement window's Descripcion starts with S, E
        // otherwise. Transfers leave m_kind empty and read lots as an exit does.
        if (tagNumber() == kMovimiento) {
            const QString tipo =
                WindowControl(Window(QStringLiteral("frmMov_Data")), QStringLiteral("Descripcion")).text();
            m_kind = tipo.startsWith(QLatin1Char('S')) ? QStringLiteral("S") : QStringLiteral("E");
        } else {
            m_kind.clear();
        }
        if (m_kind == QLatin1String("E")) {
            // m_quantitiesHidden is never cleared in this file, so once set the quantity columns
            // stay hidden for every later lot load.
            m_quantitiesHidden = true;
            m_vsData->setColHidden(3, true);
            m_vsData->setColHidden(4, true);
        }
    });
}

void frmMov_ArticulosCon::onUnload()
{
    const int tag = tagNumber();
    const QString document = tag == kTraslado     ? QStringLiteral("frmMov_TrasladosData")
                             : tag == kMovimiento ? QStringLiteral("frmMov_Data")
                                                  : QString();
    // Other Tags have no document to return to.
    if (document.isEmpty())
        return;
    if (ui::Form *w = FindOpenWindow(document)) {
        w->setEnabled(true);
        ui::activate(w);
    }
}

void frmMov_ArticulosCon::onSearchFocus()
{
    // A new search leaves no lots of the previous item in view.
    m_vsData->clearRows();
}

void frmMov_ArticulosCon::onItemsFilled()
{
    // The same happens when the item grid is filled again.
    m_vsData->clearRows();
}

void frmMov_ArticulosCon::onItemRowChanged()
{
    // Each change of item row reloads that item's lots.
    loadLotes();
}

bool frmMov_ArticulosCon::onItemKey(QKeyEvent *event)
{
    if (isEnterKey(event)) {
        // With lots, Enter selects row 1 and moves focus into the lot grid. With none, the key is
        // still consumed and nothing happens.
        if (m_vsData->dataRows() >= 1) {
            SelectGridRow(m_vsData, 1);
            m_vsData->setFocus();
        }
        return true;
    }
    if (event->key() == Qt::Key_F10) {
        showReservas();
        return true;
    }
    if (event->key() == Qt::Key_F11) {
        showExistencias();
        return true;
    }
    return false;
}

void frmMov_ArticulosCon::onLotKeyDown(QKeyEvent *event)
{
    if (isEnterKey(event))
        acceptLote();
    else if (event->key() == Qt::Key_Escape)
        itemGrid()->setFocus();
    else if (event->key() == Qt::Key_F10)
        showReservas();
    else
        return;
    // Keys not handled above return before this line, so the grid keeps its own handling of them.
    event->accept();
}

QString frmMov_ArticulosCon::lotesStatement() const
{
    const QString codigo = itemCell(QStringLiteral("Codigo"));
    // An entry asks for all lots of the item (OPCION E), without warehouse or presentation.
    if (m_kind == QLatin1String("E"))
        return db::Exec(QStringLiteral("Exec vekGetLotes"))
            .text(QStringLiteral("OPCION"), QStringLiteral("E"))
            .text(QStringLiteral("IDARTICULO"), codigo);
    // Otherwise the source warehouse comes from the document: IdBodega for a movement, lSale for a
    // transfer.
    const QString bodega =
        tagNumber() == kMovimiento
            ? WindowControl(Window(QStringLiteral("frmMov_Data")), QStringLiteral("IdBodega")).text()
            : WindowControl(Window(QStringLiteral("frmMov_TrasladosData")), QStringLiteral("lSale")).text();
    return db::Exec(QStringLiteral("Exec vekGetLotes"))
        .text(QStringLiteral("OPCION"), QStringLiteral("I"))
        .text(QStringLiteral("DETRES"), QStringLiteral("T"))
        .text(QStringLiteral("IDARTICULO"), codigo)
        .text(QStringLiteral("IDBODEGA"), bodega)
        .num(QStringLiteral("IDPRESENTACION"),
             idNumber(itemCell(QStringLiteral("IdPresentacion")), QStringLiteral("id de la presentación")));
}

void frmMov_ArticulosCon::loadLotes()
{
    // Cleared first, so a missing item row or a failed query leaves an empty grid instead of the
    // previous item's lots.
    m_vsData->clearRows();
    if (!hasItemRow())
        return;
    Guarded([this] {
        const db::Recordset answer = RunSql(lotesStatement());
        const bool entry = m_kind == QLatin1String("E");
        // For an entry the quantity columns read no field.
        FillGrid(m_vsData, lotColumns(!entry, m_quantitiesHidden), answer);
    });
}

QString frmMov_ArticulosCon::lotCell(const QString &heading) const
{
    // Reads the current lot row by heading, not by column index.
    return m_vsData->value(m_vsData->row(), GridColumnOf(m_vsData, heading)).toString();
}

void frmMov_ArticulosCon::acceptLote()
{
    // Needs both an item row and a current lot row, and a Tag that names a known document.
    if (!hasItemRow() || !HasCurrentDataRow(m_vsData))
        return;
    const int tag = tagNumber();
    if (tag != kMovimiento && tag != kTraslado)
        return;
    Guarded([this, tag] {
        // Movements fill frmMov_ArtData and transfers fill frmMov_TrasladosArtData; the controls
        // are found by name.
        ui::Form &quantity = Window(tag == kMovimiento ? QStringLiteral("frmMov_ArtData")
                                                           : QStringLiteral("frmMov_TrasladosArtData"));
        if (tag == kTraslado)
            WindowControl(quantity, QStringLiteral("lTag")).setText(QStringLiteral("1"));
        // The caption shows the barcode; the item code travels in the Tag.
        QLabel &idArticulo = WindowControl(quantity, QStringLiteral("IdArticulo"));
        idArticulo.setText(itemCell(QStringLiteral("EAN")));
        SetControlTag(&idArticulo, itemCell(QStringLiteral("Codigo")));
        WindowControl(quantity, QStringLiteral("Descripcion")).setText(itemCell(QStringLiteral("Articulo")));
        QLabel &presentacion = WindowControl(quantity, QStringLiteral("Presentacion"));
        presentacion.setText(itemCell(QStringLiteral("Presentacion")));
        SetControlTag(&presentacion, itemCell(QStringLiteral("IdPresentacion")));
        QLabel &lote = WindowControl(quantity, QStringLiteral("Lote"));
        lote.setText(lotCell(QStringLiteral("Lote")));
        SetControlTag(&lote, lotCell(QStringLiteral("IdLote")));
        // Only transfers copy the available quantity, which their lot grid always reads.
        if (tag == kTraslado)
            WindowControl(quantity, QStringLiteral("Disponible")).setText(lotCell(QStringLiteral("Disponible")));
        // This window stays disabled while the quantity window is open.
        setEnabled(false);
        if (tag == kTraslado)
            quantity.setTag(QStringLiteral("1"));
        quantity.showForm();
    });
}

void frmMov_ArticulosCon::showReservas()
{
    if (!hasItemRow())
        return;
    Guarded([this] {
        ui::Form &reservas = Window(QStringLiteral("frmCon_Reservas"));
        // The reservations window gets the presentation id as its Tag and the item description as
        // its Producto text.
        reservas.setTag(itemCell(QStringLiteral("IdPresentacion")));
        WindowControl(reservas, QStringLiteral("Producto")).setText(itemCell(QStringLiteral("Descripcion")));
        setEnabled(false);
        // gCallerForm points at this window before the reservations window opens.
        gHand.gCallerForm = this;
        reservas.showForm();
    });
}

void frmMov_ArticulosCon::showExistencias()
{
    if (!hasItemRow())
        return;
    Guarded([this] {
        ui::Form &detalle = Window(QStringLiteral("frmCon_ArticulosConDetalle"));
        // The detail window receives the item code and the presentation id in its labels, and a
        // caption of the barcode and item name after an arrow.
        WindowControl(detalle, QStringLiteral("IdArticulo")).setText(itemCell(QStringLiteral("Codigo")));
        WindowControl(detalle, QStringLiteral("IdPresentacion")).setText(itemCell(QStringLiteral("IdPresentacion")));
        detalle.setCaption(QStringLiteral("--> ") + itemCell(QStringLiteral("EAN")) + QLatin1Char(' ') +
                           itemCell(QStringLiteral("Articulo")));
        detalle.showForm();
    });
}

} // namespace qinv
