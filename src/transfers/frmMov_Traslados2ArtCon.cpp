/*
 * Lists the presentations matching a typed text in the exit warehouse of the target transfer,
 * shows the lots of the current one, and hands a chosen lot to the quantity window. A key in the
 * search box runs one of three stock searches, and itemRows reshapes the raw answer into the item
 * grid's texts. Moving to another item row reads that presentation's lots through lotRows into the
 * lot grid. m_itemRow remembers which item row the lots belong to, so every new search resets it
 * to -1. Enter on a lot copies the item and lot texts into a Line for the quantity window, which
 * is kept in m_quantity so it can be closed with this window.
 */
#include "transfers/frmMov_Traslados2ArtCon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "lookups/PickList.h"
#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "transfers/TrasladosCaller.h"
#include "transfers/frmMov_Traslados2ArtData.h"

namespace qinv {

namespace {

// Grouped thousands with up to four decimals, used by the three quantity columns of the lot grid.
const QString quantityFormatTraslados2ArtCon = QStringLiteral("#,###.####");
// The fallback text FormatOr gets for the production and expiry date columns.
const QString notDated = QStringLiteral("N/A");

// Each field is the heading itself, because itemRows names the columns of its rebuilt answer by
// these headings; the order here must match the order of the values itemRows builds.
std::vector<GridColumn> itemColumns(traslados::StockSearch mode)
{
    const auto column = [](const char *heading, bool hidden = false) {
        return GridColumn{
            .heading = QString::fromLatin1(heading), .field = QString::fromLatin1(heading), .hidden = hidden};
    };
    // The supplier's description only matters to a search by it.
    return {column("SKU"),
            column("Codigo"),
            column("Articulo"),
            column("Presentacion"),
            column("Marca"),
            column("Proveedor"),
            column("Descripcion Proveedor", mode != traslados::StockSearch::P)};
}

// IdLote stays hidden but is still read by lotText when a lot is chosen; the order here must match
// the nine source columns listed in lotRows.
std::vector<GridColumn> lotColumns()
{
    const auto column = [](const char *heading) {
        return GridColumn{.heading = QString::fromLatin1(heading), .field = QString::fromLatin1(heading)};
    };
    const auto quantity = [](const char *heading) {
        return GridColumn{.heading = QString::fromLatin1(heading),
                          .field = QString::fromLatin1(heading),
                          .colFormat = quantityFormatTraslados2ArtCon,
                          .alignment = Qt::AlignRight};
    };
    GridColumn idLote = column("IdLote");
    idLote.hidden = true;
    return {idLote,
            column("Lote"),
            column("F. Produccion"),
            column("F. Vencimiento"),
            quantity("Existencia"),
            quantity("Reservado"),
            quantity("Disponible"),
            column("IdDua"),
            column("LineaDua")};
}

// The headings in column order, which become the column names of the rebuilt answers.
QStringList headingsOf(const std::vector<GridColumn> &columns)
{
    QStringList headings;
    for (const GridColumn &c : columns)
        headings << c.heading;
    return headings;
}

// A value of the answer as the grids show it: a Null is an empty cell.
QString shown(const QVariant &value)
{
    return value.isNull() ? QString() : db::Field(QString(), value).toText();
}

// Where the answer holds each of the columns a grid needs.
std::vector<int> columnsOf(const db::Recordset &rs, const QStringList &names)
{
    // The positions are found once and then reused for every row.
    std::vector<int> at;
    for (const QString &name : names)
        at.push_back(rs.requiredColumn(name));
    return at;
}

// The answer's rows as the item grid's texts; the code carries the item code
// of the central master beside it.
db::Recordset itemRows(const db::Recordset &rs, const QStringList &headings)
{
    // Eight source columns become seven grid texts, because IdArticulo and ItemCode are merged
    // into the single Codigo cell.
    const std::vector<int> at = columnsOf(rs, {"IdPresentacion", "IdArticulo", "ItemCode", "Descripcion",
                                               "Presentacion", "Marca", "Proveedor", "DescripcionP"});
    std::vector<QVariantList> rows;
    rows.reserve(size_t(rs.recordCount()));
    for (const QVariantList &r : rs.rows()) {
        // For example, IdArticulo 1520 and ItemCode A-77 show as "1520 (A-77)".
        const QString codigo = shown(r[at[1]]) + QStringLiteral(" (") + shown(r[at[2]]) + QLatin1Char(')');
        rows.push_back(QVariantList{shown(r[at[0]]), codigo, shown(r[at[3]]), shown(r[at[4]]), shown(r[at[5]]),
                                    shown(r[at[6]]), shown(r[at[7]])});
    }
    // The rebuilt answer carries the grid headings as its column names, so it lines up with the
    // fields itemColumns declares.
    return db::Recordset(headings, std::move(rows));
}

db::Recordset lotRows(const db::Recordset &rs, const QStringList &headings)
{
    // The nine source columns, in the same order as lotColumns, so position c here is the c-th lot
    // column.
    const std::vector<int> at = columnsOf(rs, {"IdLote", "Numero_Lote", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO",
                                               "Existencia", "Reserva", "Disponible", "IdDua", "LineaDua"});
    std::vector<QVariantList> rows;
    rows.reserve(size_t(rs.recordCount()));
    for (const QVariantList &r : rs.rows()) {
        QVariantList texts;
        for (size_t c = 0; c < at.size(); ++c) {
            const QVariant &value = r[at[c]];
            // Positions 2 and 3 are the production and expiry dates; only they get the date
            // pattern, with notDated as the fallback.
            const bool date = c == 2 || c == 3;
            texts << (date ? FormatOr(value, format::patterns::ShownDate, notDated) : shown(value));
        }
        rows.push_back(std::move(texts));
    }
    return db::Recordset(headings, std::move(rows));
}

// Bold plain text, so the legend shows exactly as written and is never read as rich text.
QLabel *legend(QVBoxLayout *layout, const char *name, const QString &text)
{
    auto *label = ui::addNamed<QLabel>(layout, name, text);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

// Search box, legends and grids stack in one column. Keys from the box reach onSearchKey through
// eventFilter, while the grids report keys and row changes through signals.
frmMov_Traslados2ArtCon::frmMov_Traslados2ArtCon()
{
    setObjectName(QStringLiteral("frmMov_Traslados2ArtCon"));
    setCaption(QStringLiteral("Agregar Producto a Traslado"));

    auto *layout = new QVBoxLayout(this);
    m_Consulta = ui::addNamed<QLineEdit>(layout, "Consulta");
    m_lblBuscar = legend(layout, "lblBuscar",
                         QStringLiteral(" Ingrese un criterio de Busqueda y presione Enter - [F2] Buscar por "
                                        "Descripcion de Proveedor - [F5] Solo productos con existencia."));
    m_vsArticulos = ui::addNamed<ui::Grid>(layout, "vsArticulos");
    // The grid starts with the by-description layout; each search lays it out again for its own
    // mode.
    SetupGrid(m_vsArticulos, itemColumns(traslados::StockSearch::N));
    m_lblExistencia = legend(layout, "lblExistencia", QStringLiteral("Existencia - F10 Integracion de Reservas"));
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    SetupGrid(m_vsData, lotColumns());
    // The item grid takes three parts of the height and the lots take two.
    layout->setStretchFactor(m_vsArticulos, 3);
    layout->setStretchFactor(m_vsData, 2);
    resize(ui::twips(13500), ui::twips(8400));

    InstallSelectOnFocus(m_Consulta);
    m_Consulta->installEventFilter(this);
    connect(m_vsArticulos, &ui::Grid::keyDown, this, &frmMov_Traslados2ArtCon::onItemKey);
    connect(m_vsArticulos, &ui::Grid::rowColChanged, this, &frmMov_Traslados2ArtCon::onItemRowCol);
    connect(m_vsData, &ui::Grid::keyDown, this, &frmMov_Traslados2ArtCon::onLotKey);
}

frmMov_Traslados2ArtCon &frmMov_Traslados2ArtCon::openFor(ui::Form &opener, int numero, const QString &bodegaSalida)
{
    // One search at a time: one still open for another window gives that
    // window its turn back first, so no line can go to the wrong transfer.
    if (auto *open = ui::FormRegistry::find<frmMov_Traslados2ArtCon>(); open && open->m_target.opener != &opener)
        open->unload();
    // Loaded before the opener is disabled, so a window that cannot load leaves it usable.
    auto &w = ui::form<frmMov_Traslados2ArtCon>();
    // The target is set on every call, so a window that is reused serves this opener's transfer
    // from now on.
    w.m_target = {numero, bodegaSalida, &opener};
    gHand.gNewRecord = true;
    opener.setEnabled(false);
    w.showForm();
    return w;
}

void frmMov_Traslados2ArtCon::onLoad()
{
    // Both grids start empty; nothing is read until a search key is pressed.
    m_vsArticulos->clearRows();
    m_vsData->clearRows();
    m_vsArticulos->autoSizeCols(1);
    m_vsData->autoSizeCols(1);
}

void frmMov_Traslados2ArtCon::onActivate()
{
    m_Consulta->setFocus();
}

void frmMov_Traslados2ArtCon::onUnload()
{
    // A quantity window left open goes with its search.
    if (m_quantity)
        m_quantity->unload();
    // The opener that openFor disabled gets its turn back here, whichever way the search closes.
    ReturnToTrasladosCaller(m_target.opener, false);
}

// itemText reads the displayed text, while lotText reads the stored value. Both use the current
// row, so they only make sense after a HasCurrentDataRow check.
QString frmMov_Traslados2ArtCon::itemText(int col) const
{
    return m_vsArticulos->text(m_vsArticulos->row(), col);
}

QString frmMov_Traslados2ArtCon::lotText(int col) const
{
    return m_vsData->value(m_vsData->row(), col).toString();
}

void frmMov_Traslados2ArtCon::SearchArticulos(traslados::StockSearch mode)
{
    Guarded([this, mode] {
        const db::Recordset rs = RunSql(traslados::stockSearchSql(mode, m_Consulta->text(), m_target.bodegaSalida));
        // The columns follow the mode, so the supplier's description column shows only for an F2
        // search.
        const std::vector<GridColumn> columns = itemColumns(mode);
        const db::Recordset rows = itemRows(rs, headingsOf(columns));
        // Lots from the previous item are cleared before the new items are filled, so no stale
        // lots remain beside the new list.
        m_vsData->clearRows();
        m_vsData->autoSizeCols(1);
        // After a new search the next row change always reads the lots, even if it lands on the
        // same row number as before.
        m_itemRow = -1;
        FillGrid(m_vsArticulos, columns, rows);
        // No cell is current after a search, so no lots show until the user picks a row.
        m_vsArticulos->setCurrentCell(-1, -1);
        m_vsArticulos->autoSizeCols(1);
    });
}

void frmMov_Traslados2ArtCon::getExistencias()
{
    // The lots are cleared first, so a missing item row or a failed read leaves the grid empty
    // instead of showing another item's lots.
    m_vsData->clearRows();
    if (!HasCurrentDataRow(m_vsArticulos))
        return;
    Guarded([this] {
        // The Sku cell of the current item row holds the presentation id whose lots are read from
        // the exit warehouse.
        const int idPresentacion = traslados::lineId(itemText(ColSku), QStringLiteral("id de la presentación"));
        const db::Recordset rs = RunSql(traslados::stockLotsSql(idPresentacion, m_target.bodegaSalida));
        const std::vector<GridColumn> columns = lotColumns();
        FillGrid(m_vsData, columns, lotRows(rs, headingsOf(columns)));
        m_vsData->setCurrentCell(-1, -1);
        m_vsData->autoSizeCols(1);
    });
}

void frmMov_Traslados2ArtCon::onItemRowCol(int row, int)
{
    // Row 0 is the heading row. A move within the same row does not read the lots again: going
    // from (3,2) to (3,5) keeps them, while going to (4,5) reads them.
    if (row < 1 || row == m_itemRow)
        return;
    m_itemRow = row;
    getExistencias();
}

bool frmMov_Traslados2ArtCon::eventFilter(QObject *watched, QEvent *event)
{
    // Only keys pressed in the search box go to onSearchKey; anything it does not take continues
    // to the base filter.
    if (watched == m_Consulta && event->type() == QEvent::KeyPress && onSearchKey(static_cast<QKeyEvent *>(event)))
        return true;
    return ui::Form::eventFilter(watched, event);
}

bool frmMov_Traslados2ArtCon::onSearchKey(QKeyEvent *event)
{
    // Any modifier other than the keypad one leaves the key to the box, so Shift+F2 and Ctrl+Enter
    // do not search, while keypad Enter does.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (isEnterKey(event)) {
        SearchArticulos(traslados::StockSearch::N);
        return true;
    }
    switch (event->key()) {
    case Qt::Key_F2:
        SearchArticulos(traslados::StockSearch::P);
        return true;
    case Qt::Key_F5:
        SearchArticulos(traslados::StockSearch::E);
        return true;
    case Qt::Key_Down:
        // onItemRowCol is called directly so that row 1's lots show at once; it reads nothing if
        // m_itemRow is already 1. With no results, Down is still consumed.
        if (m_vsArticulos->dataRows() >= 1) {
            m_vsArticulos->setCurrentCell(1, ColSku);
            m_vsArticulos->setFocus();
            onItemRowCol(1, ColSku);
        }
        return true;
    case Qt::Key_Escape:
        unload();
        return true;
    default:
        return false;
    }
}

void frmMov_Traslados2ArtCon::onItemKey(QKeyEvent *event)
{
    if (isEnterKey(event)) {
        // Enter moves to the first lot only when there is one.
        if (m_vsData->dataRows() >= 1) {
            SelectGridRow(m_vsData, 1);
            m_vsData->setFocus();
        }
    } else if (event->key() == Qt::Key_Escape) {
        m_Consulta->setFocus();
    } else if (event->key() == Qt::Key_F10) {
        ShowReservas();
    } else {
        // Other keys are not accepted, so the grid keeps its own handling of them, such as arrows
        // moving between rows.
        return;
    }
    event->accept();
}

void frmMov_Traslados2ArtCon::onLotKey(QKeyEvent *event)
{
    // Enter on a lot opens the quantity window, and Escape goes back to the items.
    if (isEnterKey(event))
        openQuantity();
    else if (event->key() == Qt::Key_Escape)
        m_vsArticulos->setFocus();
    else
        return;
    event->accept();
}

void frmMov_Traslados2ArtCon::ShowReservas()
{
    if (!HasCurrentDataRow(m_vsArticulos))
        return;
    Guarded([this] {
        ui::Form &reservas = Window(QStringLiteral("frmCon_Reservas"));
        // The reservations window gets the presentation id in its Tag and a readable product name:
        // the code, such as "1520 (A-77)", joined with the article and presentation.
        reservas.setTag(itemText(ColSku));
        WindowControl(reservas, QStringLiteral("Producto"))
            .setText(itemText(ColCodigo) + QStringLiteral(" - ") + itemText(ColArticulo) + QLatin1Char(' ') +
                     itemText(ColPresentacion));
        // The search stays disabled while the reservations window is open.
        setEnabled(false);
        gHand.gCallerForm = this;
        reservas.showForm();
    });
}

void frmMov_Traslados2ArtCon::openQuantity()
{
    // A current row is needed in both grids, because the line joins item texts with lot values.
    if (!HasCurrentDataRow(m_vsData) || !HasCurrentDataRow(m_vsArticulos))
        return;
    frmMov_Traslados2ArtData::Line line;
    line.idPresentacion = itemText(ColSku);
    line.idArticulo = itemText(ColCodigo);
    line.descripcion = itemText(ColArticulo);
    line.presentacion = itemText(ColPresentacion);
    line.proveedor = itemText(ColProveedor);
    // The hidden IdLote column supplies the lot id that the line is written with.
    line.idLote = lotText(ColIdLote);
    line.lote = lotText(ColLote);
    line.idDua = lotText(ColIdDua);
    line.lineaDua = lotText(ColLineaDua);
    // m_quantity is a QPointer, so it reads null once the quantity window is gone, and onUnload
    // then skips it.
    Guarded([this, &line] { m_quantity = &frmMov_Traslados2ArtData::openFor(*this, line); });
}

} // namespace qinv
