/*
 * Builds the price and availability query: a search box, a list of found presentations, a stock
 * grid and the figure line with the transit label. Enter in the box runs FindArticulos, which
 * fills the list. Each row or column change in the list runs LoadDisponible, which refills the
 * stock grid for that row's presentation id. Function keys and double clicks on the list open
 * child windows for the selected row through the ItemChildren helpers, each call wrapped in
 * Guarded. The search box, the stock grid and the list are handed to the base class by setControls
 * and setItemGrid.
 */
#include "queries/frmCon_ArticulosCon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "lookups/frmCon_ArtCostoVenta.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "queries/ItemChildren.h"
#include "queries/ItemDetailWindow.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// The first entry is the hidden presentation id. The grid's column 0 is its fixed column, 360
// twips wide, so every added row starts with an empty cell for it.
const DetailColumn kItemGridColumns[] = {
    {.header = "IdPresentacion", .widthTwips = 1080, .hidden = true},
    {.header = "Codigo", .widthTwips = 1155},
    {.header = "EAN", .widthTwips = 1095},
    {.header = "Descripcion", .widthTwips = 1095},
    {.header = "Marca", .widthTwips = 1095},
    {.header = "Precio", .widthTwips = 1005, .alignment = Qt::AlignRight},
};
// These numbers are grid columns counted after the fixed column 0: 1 is the hidden id and 6 is the
// price.
enum ItemCol { ColIdPresentacion = 1, ColCodigo, ColEan, ColDescripcion, ColMarca, ColPrecio };

} // namespace

frmCon_ArticulosCon::frmCon_ArticulosCon()
{
    setObjectName(QStringLiteral("frmCon_ArticulosCon"));
    setCaption(QStringLiteral("Consulta de Productos (Precios y Existencias)"));

    auto *layout = new QVBoxLayout(this);
    ui::addNamed<QLabel>(layout, "lblBuscar", QStringLiteral("Ingrese un criterio de Busqueda y presione Enter"));
    auto *consulta = ui::addNamed<QLineEdit>(layout, "Consulta");
    // The price column is numeric and shown with the stock quantity pattern.
    ui::Grid *items = AddDetailGrid(layout, "vsArticulos", 360, kItemGridColumns);
    items->setColDataType(ColPrecio, ui::Grid::DataType::Number);
    items->setColFormat(ColPrecio, QString::fromLatin1(kStockQuantityPattern));
    items->setSelectionBehavior(QAbstractItemView::SelectRows);
    items->setSelectionMode(QAbstractItemView::SingleSelection);
    // The stretch factors 3 here and 2 for the stock grid split spare height 3 to 2 between the
    // two lists.
    layout->setStretchFactor(items, 3);

    QLabel *label3 = ui::addNamed<QLabel>(layout, "Label3", QStringLiteral("EXISTENCIA"));
    QFont bold = label3->font();
    bold.setBold(true);
    label3->setFont(bold);
    ui::Grid *stock = AddDetailGrid(layout, "vsData", 360, StockGridColumns());
    layout->setStretchFactor(stock, 2);

    addFigureLine(layout, bold, true, true);

    setControls(consulta, stock);
    setItemGrid(items);
    m_vsArticulos = items;
    // rowColChanged reloads the stock on every move, including a move to another column of the
    // same row.
    connect(items, &ui::Grid::rowColChanged, this, &frmCon_ArticulosCon::LoadDisponible);
    connect(items, &ui::Grid::keyDown, this, &frmCon_ArticulosCon::onItemKeyDown);
    connect(items, &ui::Grid::cellDoubleClicked, this, &frmCon_ArticulosCon::showItemDocuments);
    connect(stock, &ui::Grid::keyDown, this, &frmCon_ArticulosCon::onStockKeyDown);
    // The search box empties the availability each time the user goes to it;
    // the window getting its keys back there keeps it.
    ui::OnEnterFromSibling(consulta, [stock] { stock->clearRows(); });

    resize(ui::twips(11000), ui::twips(8000));
}

void frmCon_ArticulosCon::onLoad()
{
    vsArticulos()->clearRows();
    vsData()->clearRows();
}

void frmCon_ArticulosCon::FindArticulos()
{
    Guarded([this] {
        // Option 44 receives the typed text exactly as it is in the box.
        db::Recordset answer = GetArticulosCommand(QStringLiteral("44"), Consulta()->text());
        // The lists are emptied only once the search has run.
        vsArticulos()->clearRows();
        vsData()->clearRows();
        // Each record gives one row: the empty fixed cell, then id, code (from IdArticulo), EAN,
        // description, brand and the formatted price.
        for (; !answer.eof(); answer.moveNext()) {
            // The price goes in as its formatted text; the column shows it by its own pattern.
            vsArticulos()->addRow(
                QVariantList{QVariant(), answer[QStringLiteral("IdPresentacion")].value(),
                             answer[QStringLiteral("IdArticulo")].value(), answer[QStringLiteral("EAN")].value(),
                             answer[QStringLiteral("Descripcion")].value(), answer[QStringLiteral("Marca")].value(),
                             FormatOr(answer[QStringLiteral("Precio")].value(), format::patterns::Amount, {})});
        }
        vsArticulos()->autoSizeCols(1);
        vsArticulos()->autoSizeRows();
    });
}

void frmCon_ArticulosCon::LoadDisponible()
{
    vsData()->clearRows();
    // The transit label is reset before any early return, and this method never sets it to
    // anything else.
    lTransito()->setText(QStringLiteral("0.00"));
    // With no selected row the stock grid is left empty.
    if (selectedRow() < 0)
        return;
    // The id goes in without quotes: only a whole number may.
    const QString id = WholeNumberKey(itemCell(ColIdPresentacion));
    // A presentation id that is not a whole number gives an empty key, so no query runs.
    if (id.isEmpty())
        return;
    Guarded([&] {
        // The user id goes in quoted as text by sqlText.
        db::Recordset answer = RunSql(QStringLiteral("Exec vekGetDisponible @Opcion='04', @IDPRESENTACION=") + id +
                                      QStringLiteral(",@IDUSUARIO=") + db::sqlText(gLogin.gIdUsuario));
        for (; !answer.eof(); answer.moveNext()) {
            // The list is sized up to the last stock column so each index can be assigned; cells
            // that are not set stay null.
            QVariantList cells(ColDisponible + 1);
            cells[ColIdBodega] = answer[QStringLiteral("IdBodega")].value();
            cells[ColBodega] = answer[QStringLiteral("Nombre")].value();
            // Reserved and available quantities are formatted with the stock quantity pattern, and
            // FormatOr is given an empty fallback.
            cells[ColReservado] =
                FormatOr(answer[QStringLiteral("Reserva")].value(), QString::fromLatin1(kStockQuantityPattern), {});
            cells[ColDisponible] =
                FormatOr(answer[QStringLiteral("Disponible")].value(), QString::fromLatin1(kStockQuantityPattern), {});
            vsData()->addRow(cells);
        }
        vsData()->autoSizeCols(1);
    });
}

void frmCon_ArticulosCon::ShowReservas()
{
    if (selectedRow() < 0)
        return;
    Guarded([this] { OpenReservations(*this, itemCell(ColIdPresentacion), itemCell(ColDescripcion)); });
}

void frmCon_ArticulosCon::showTransit()
{
    if (selectedRow() < 0)
        return;
    Guarded([this] {
        // The caption is built here because the transit window expects its caller to write it.
        OpenTransit(*this, itemCell(ColIdPresentacion), QStringLiteral("Transitos de: ") + itemCell(ColDescripcion));
    });
}

void frmCon_ArticulosCon::ShowCostoVenta()
{
    // The right is asked first, also with no row to show.
    Guarded([this] {
        if (!CheckMenuPermission(QStringLiteral("X12"), gLogin.gIdUsuario, false, QString()) || selectedRow() < 0)
            return;
        // openFrom returns a reference to the history window, which activate then brings forward.
        auto &history = frmCon_ArtCostoVenta::openFrom(*this, itemCell(ColIdPresentacion), itemCell(ColDescripcion));
        ui::activate(&history);
    });
}

void frmCon_ArticulosCon::ShowUsos()
{
    if (selectedRow() < 0)
        return;
    // Unlike the prices window, no presentation text is passed here; the description and id are.
    Guarded([this] { OpenUses(itemCell(ColDescripcion), std::nullopt, itemCell(ColIdPresentacion)); });
}

void frmCon_ArticulosCon::showPictures()
{
    if (selectedRow() < 0)
        return;
    Guarded([this] {
        // The code, the description, no presentation text and the id are passed.
        OpenPictures(itemCell(ColCodigo), itemCell(ColDescripcion), std::nullopt, itemCell(ColIdPresentacion));
    });
}

void frmCon_ArticulosCon::showItemDocuments()
{
    if (selectedRow() < 0)
        return;
    Guarded([this] {
        OpenItemDocuments(*this, itemCell(ColCodigo),
                          QStringLiteral("Documentos del Articulo: ") + itemCell(ColDescripcion));
    });
}

bool frmCon_ArticulosCon::onSearchKey(QKeyEvent *event)
{
    // Key releases are not handled here and go on to the box.
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FindArticulos();
        return true;
    case Qt::Key_Escape:
        unload();
        return true;
    case Qt::Key_Down:
        // Down is consumed even when the list is empty, so the box keeps the focus.
        if (vsArticulos()->dataRows() >= 1) {
            // Onto the first shown cell, so the row is marked as the current one.
            SelectGridRow(vsArticulos(), 1);
            vsArticulos()->setFocus();
            // The stock is loaded here directly for row 1, after the focus has moved to the list.
            LoadDisponible();
        }
        return true;
    default:
        return false;
    }
}

bool frmCon_ArticulosCon::onFunctionKey(int key)
{
    switch (key) {
    // F10 opens reservations, F5 the cost and sale history (behind permission X12), F8 uses and F3
    // pictures; any other key gives false.
    case Qt::Key_F10:
        ShowReservas();
        return true;
    case Qt::Key_F5:
        ShowCostoVenta();
        return true;
    case Qt::Key_F8:
        ShowUsos();
        return true;
    case Qt::Key_F3:
        showPictures();
        return true;
    default:
        return false;
    }
}

void frmCon_ArticulosCon::onItemKeyDown(QKeyEvent *event)
{
    // Escape returns to the search box. Other keys go to onFunctionKey, and a key it does not take
    // returns before accept, so the grid still handles it.
    if (event->key() == Qt::Key_Escape)
        Consulta()->setFocus();
    else if (!onFunctionKey(event->key()))
        return;
    event->accept();
}

void frmCon_ArticulosCon::onStockKeyDown(QKeyEvent *event)
{
    // F10 here still means the row of the found list.
    if (event->key() == Qt::Key_F10)
        ShowReservas();
    else if (event->key() == Qt::Key_Escape)
        vsArticulos()->setFocus();
    else
        return;
    // Only F10 and Escape are accepted; every other key is left to the stock grid.
    event->accept();
}

} // namespace qinv
