/*
 * Builds the prices and stock query: a search box, an item list, a grid of prices by region with
 * the figure line on the left, and a stock grid on the right. A search runs one of the three modes
 * in kSearchModes and marks discontinued items in pink. Moving the list's row reads prices (option
 * 02), stock (03) and transit (04) again for that row's SKU. In the search box, Enter and Escape
 * act on key press and F2, F5 and Down on release. In the list, Escape acts on press and F3, F8
 * and F10 on release.
 */
#include "queries/frmCon_ArticulosPreciosExistencias.h"

#include <span>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "queries/ItemChildren.h"
#include "queries/ItemDetailWindow.h"
#include "queries/StockGrid.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Widths are those of the headings: every load fits the columns to their content.
const DetailColumn kItemGridColumnsArticulosPreciosExistencias[] = {
    {.header = "SKU", .widthTwips = 900},
    {.header = "Codigo", .widthTwips = 1100},
    {.header = "Articulo", .widthTwips = 2500},
    {.header = "Presentacion", .widthTwips = 1500},
    {.header = "Marca", .widthTwips = 1200},
    {.header = "Proveedor", .widthTwips = 2000},
    {.header = "Descripcion Proveedor", .widthTwips = 2500},
};
// These are the record fields read for each found row, in the order of grid columns 1 to 7, so
// they must stay in step with the column table above.
const char *const kItemColumns[] = {"IdPresentacion", "IdArticulo", "Descripcion", "Presentacion",
                                    "Marca",          "Proveedor",  "DescripcionP"};
const DetailColumn kPriceGridColumns[] = {
    {.header = "Region", .widthTwips = 1500},
    {.header = "Precio US. $.", .widthTwips = 1100, .alignment = Qt::AlignRight},
    {.header = "Precio Local", .widthTwips = 1100, .alignment = Qt::AlignRight},
    {.header = "Detalle", .widthTwips = 1500},
};

// ColDescripcionP is column 7, the last one; brand and supplier, columns 5 and 6, have no name
// here.
enum ItemColArticulosPreciosExistencias { ColSku = 1, ColCodigo, ColArticulo, ColPresentacion, ColDescripcionP = 7 };

const QString kQuantityPattern = QString::fromLatin1(kStockQuantityPattern);
// The window's background tint, and the colour of the cells of discontinued rows.
const QColor kWindowColor(192, 192, 255);
const QColor kDiscontinuedColor(255, 192, 192);

struct SearchMode {
    const char *mode;
    const char *option;
    bool supplierColumnShown;
};
// Each entry maps a mode letter to a procedure option and says whether the supplier description
// column shows. Enter passes N, which gives option 01 and hides the column; F2 passes P, which
// gives 05 and shows it; F5 passes E, which gives 14 and shows it.
constexpr SearchMode kSearchModes[] = {{"N", "01", false}, {"P", "05", true}, {"E", "14", true}};

// For example, statement("02", "@IdPresentacion=5") gives Exec vekGetArticulosPrecios
// @Opcion='02', @IdPresentacion=5.
QString statement(const char *option, const QString &rest)
{
    return QStringLiteral("Exec vekGetArticulosPrecios @Opcion='") + QLatin1String(option) + QStringLiteral("', ") +
           rest;
}

ui::Grid *addList(QBoxLayout *layout, const char *name, int fixedColTwips, std::span<const DetailColumn> columns)
{
    ui::Grid *grid = AddDetailGrid(layout, name, fixedColTwips, columns);
    // All three lists of this window use this narrow font.
    grid->setFont(QFont(QStringLiteral("Arial Narrow")));
    return grid;
}

} // namespace

frmCon_ArticulosPreciosExistencias::frmCon_ArticulosPreciosExistencias()
{
    setObjectName(QStringLiteral("frmCon_ArticulosPreciosExistencias"));
    setCaption(QStringLiteral("Consulta de Precios y Existencias"));
    // Without auto fill, the Window colour of the palette would not be painted behind the
    // controls.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowColor);
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    ui::addNamed<QLabel>(layout, "lblBuscar",
                         QStringLiteral(" Ingrese un criterio de Busqueda y presione Enter - [F2] Buscar por "
                                        "Descripcion de Proveedor  [F5] Solo con Existencia"));
    auto *consulta = ui::addNamed<QLineEdit>(layout, "Consulta");
    consulta->setFont(QFont(QStringLiteral("Arial Narrow"), 11));
    auto *notice = ui::addNamed<QLabel>(
        layout, "Label1",
        QStringLiteral("El precio aca indicado es precio de CONTADO EFECTIVO si la forma de pago cambia, no de el "
                       "precio dé aca, si no levante un pedido para verificarlo."));
    notice->setWordWrap(true);
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);

    ui::Grid *items = addList(layout, "vsArticulos", 75, kItemGridColumnsArticulosPreciosExistencias);
    items->setSelectionBehavior(QAbstractItemView::SelectRows);
    items->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->setStretchFactor(items, 3);

    auto *details = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_vsPrecios = addList(left, "vsPrecios", 75, kPriceGridColumns);
    // The dollar price and the local price are shown with the stock quantity pattern.
    m_vsPrecios->setColFormat(2, kQuantityPattern);
    m_vsPrecios->setColFormat(3, kQuantityPattern);
    addFigureLine(left, bold, false, false);
    // The price side and the stock side split the width 2 to 3.
    details->addLayout(left, 2);

    auto *right = new QVBoxLayout;
    ui::addNamed<QLabel>(right, "Label3", QStringLiteral("EXISTENCIA"))->setFont(bold);
    ui::Grid *stock = addList(right, "vsData", 360, StockGridColumns());
    details->addLayout(right, 3);
    layout->addLayout(details, 2);

    setControls(consulta, stock);
    setItemGrid(items);
    m_vsArticulos = items;
    // Only the new row matters, so the column of the move is dropped.
    connect(items, &ui::Grid::rowColChanged, this, [this](int row, int) { onCellMoved(row); });
    connect(items, &ui::Grid::keyDown, this, &frmCon_ArticulosPreciosExistencias::onItemKeyDown);
    connect(items, &ui::Grid::keyUp, this, &frmCon_ArticulosPreciosExistencias::onItemKeyUp);
    connect(items, &ui::Grid::cellDoubleClicked, this, &frmCon_ArticulosPreciosExistencias::showItemDocuments);
    connect(stock, &ui::Grid::cellDoubleClicked, this, &frmCon_ArticulosPreciosExistencias::showLotDocuments);

    resize(ui::twips(15000), ui::twips(9000));
}

void frmCon_ArticulosPreciosExistencias::onLoad()
{
    // The lot columns are shown before the grids are emptied and fitted.
    ShowLotColumns(vsData());
    for (ui::Grid *grid : {vsArticulos(), m_vsPrecios, vsData()}) {
        grid->clearRows();
        grid->autoSizeCols(1);
    }
    lTransito()->setText(QStringLiteral("0.00"));
}

void frmCon_ArticulosPreciosExistencias::FindArticulos(const QString &mode)
{
    const SearchMode *found = nullptr;
    for (const SearchMode &m : kSearchModes)
        if (mode == QLatin1String(m.mode))
            found = &m;
    // An unknown mode letter runs nothing and leaves all three lists as they were.
    if (!found)
        return;
    Guarded([&] {
        // The text goes between the wildcards as typed: no trimming, no change of case.
        const QString sql =
            statement(found->option, QStringLiteral("@Consulta=") + db::sqlText(u'%' + Consulta()->text() + u'%'));
        const db::Recordset answer = RunSql(sql);
        std::vector<QVariantList> rows;
        std::vector<bool> discontinued;
        // An empty answer leaves both vectors empty, and the lists below are still cleared.
        if (answer.recordCount() > 0) {
            // Columns found once, not once per cell.
            std::vector<int> columns;
            for (const char *column : kItemColumns)
                columns.push_back(answer.requiredColumn(QLatin1String(column)));
            const int flagColumn = answer.requiredColumn(QStringLiteral("Descontinuado"));
            rows.reserve(size_t(answer.recordCount()));
            discontinued.reserve(size_t(answer.recordCount()));
            for (const QVariantList &found : answer.rows()) {
                QVariantList cells;
                cells.reserve(qsizetype(columns.size()) + 1);
                cells.append(QVariant());
                for (const int column : columns)
                    cells.append(found.value(column));
                // The flag is wrapped in a Field so that null can be told apart; a null flag
                // counts as not discontinued.
                const db::Field flag(QString(), found.value(flagColumn));
                rows.push_back(std::move(cells));
                discontinued.push_back(!flag.isNull() && flag.value().toBool());
            }
        }

        // The lists are cleared only after the answer is read, so an error raised earlier leaves
        // the previous results on screen.
        vsArticulos()->clearRows();
        for (ui::Grid *grid : {m_vsPrecios, vsData()}) {
            grid->clearRows();
            grid->autoSizeCols(1);
        }
        // The supplier description column is shown or hidden by the chosen mode.
        vsArticulos()->setColHidden(ColDescripcionP, !found->supplierColumnShown);
        vsArticulos()->setDataRows(std::move(rows));
        // Vector index i maps to grid row fixedRows plus i. With one fixed row, the third record
        // (i = 2) is row 3, and it is coloured from SKU to supplier description, leaving the fixed
        // column out.
        for (size_t i = 0; i < discontinued.size(); ++i)
            if (discontinued[i])
                vsArticulos()->setRowBackColor(vsArticulos()->fixedRows() + int(i), kDiscontinuedColor, ColSku,
                                               ColDescripcionP);
        vsArticulos()->autoSizeCols(1);
    });
}

void frmCon_ArticulosPreciosExistencias::onCellMoved(int row)
{
    // Rows inside the fixed header band are ignored.
    if (row < vsArticulos()->fixedRows())
        return;
    const QString sku = vsArticulos()->text(row, ColSku);
    // Nothing is cached: every move reads prices, stock and transit again.
    Guarded([&] {
        // Prices are read before stock, so an error raised in LoadPrecios leaves the stock grid
        // and the transit label as they were.
        LoadPrecios(sku);
        LoadExistencias(sku);
    });
}

void frmCon_ArticulosPreciosExistencias::LoadPrecios(const QString &sku)
{
    // The SKU is parsed as an amount and written by sqlNum; it does not pass through
    // WholeNumberKey as the stock key does.
    db::Recordset answer =
        RunSql(statement("02", QStringLiteral("@IdPresentacion=") + db::sqlNum(ParseAmount(QVariant(sku)))));
    std::vector<QVariantList> rows;
    for (; !answer.eof(); answer.moveNext())
        rows.push_back({QVariant(), answer[QStringLiteral("NombreZona")].value(),
                        answer[QStringLiteral("Precio_Sistema")].value(),
                        answer[QStringLiteral("Precio_Local")].value(),
                        ReplaceNull(answer[QStringLiteral("Descripcion")], QString())});
    m_vsPrecios->setDataRows(rows);
    m_vsPrecios->autoSizeCols(1);
}

void frmCon_ArticulosPreciosExistencias::LoadExistencias(const QString &sku)
{
    // The id goes in without quotes: only a whole number may.
    const QString id = WholeNumberKey(sku);
    if (id.isEmpty())
        return;
    const QString key = QStringLiteral("@IdPresentacion=") + id;
    FillStockGrid(vsData(), RunSql(statement("03", key)), {"Reserva", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO", "N/A"});
    // The label is reset before the transit query, so an empty answer shows 0.00.
    lTransito()->setText(QStringLiteral("0.00"));

    db::Recordset transit = RunSql(statement("04", key));
    // Only the first record's TRANSITO value is read.
    if (!transit.eof())
        lTransito()->setText(FormatOr(transit[QStringLiteral("TRANSITO")].value(), format::patterns::Amount, {}));
}

void frmCon_ArticulosPreciosExistencias::ShowFotos()
{
    if (selectedRow() < 0)
        return;
    Guarded([this] {
        OpenPictures(itemCell(ColCodigo), itemCell(ColArticulo), itemCell(ColPresentacion), itemCell(ColSku));
    });
}

void frmCon_ArticulosPreciosExistencias::ShowUsos()
{
    if (selectedRow() < 0)
        return;
    Guarded([this] { OpenUses(itemCell(ColArticulo), itemCell(ColPresentacion), itemCell(ColSku)); });
}

void frmCon_ArticulosPreciosExistencias::ShowReservas()
{
    if (selectedRow() < 0)
        return;
    Guarded([this] {
        // The caption joins code, article and presentation. For example, code A1, article Aceite
        // and presentation 1L give A1 - Aceite 1L.
        OpenReservations(*this, itemCell(ColSku),
                         itemCell(ColCodigo) + QStringLiteral(" - ") + itemCell(ColArticulo) + u' ' +
                             itemCell(ColPresentacion));
    });
}

void frmCon_ArticulosPreciosExistencias::showTransit()
{
    if (selectedRow() < 0)
        return;
    Guarded([this] {
        OpenTransit(*this, itemCell(ColSku),
                    QStringLiteral("Transitos de: ") + itemCell(ColArticulo) + u' ' + itemCell(ColPresentacion));
    });
}

void frmCon_ArticulosPreciosExistencias::showItemDocuments()
{
    if (selectedRow() < 0)
        return;
    Guarded([this] {
        OpenItemDocuments(*this, itemCell(ColCodigo),
                          QStringLiteral("Documentos del Articulo: ") + itemCell(ColCodigo) + QStringLiteral(" - ") +
                              itemCell(ColArticulo));
    });
}

void frmCon_ArticulosPreciosExistencias::showLotDocuments()
{
    // The lot is taken from the stock grid's current row; an empty lot opens nothing.
    const QString lote = LotOfRow(vsData(), vsData()->row());
    if (lote.isEmpty())
        return;
    Guarded([&] { OpenLotDocuments(*this, lote); });
}

bool frmCon_ArticulosPreciosExistencias::onSearchKey(QKeyEvent *event)
{
    const int key = event->key();
    // On key press only Enter and Escape are handled; any other pressed key gives false.
    if (event->type() == QEvent::KeyPress) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            FindArticulos(QStringLiteral("N"));
        else if (key == Qt::Key_Escape)
            unload();
        else
            return false;
        return true;
    }
    // The other keys act when they are let go.
    if (key == Qt::Key_F2) {
        FindArticulos(QStringLiteral("P"));
    } else if (key == Qt::Key_F5) {
        FindArticulos(QStringLiteral("E"));
    } else if (key == Qt::Key_Down) {
        // Down is consumed even when the list is empty, so the box keeps the focus.
        if (vsArticulos()->dataRows() < 1)
            return true;
        // The cell first: a list that gets the focus without one picks its own.
        vsArticulos()->setCurrentCell(1, 1);
        vsArticulos()->setFocus();
        // The stock, prices and transit for row 1 are loaded here directly, after the focus has
        // moved.
        onCellMoved(1);
    } else {
        return false;
    }
    return true;
}

void frmCon_ArticulosPreciosExistencias::onItemKeyDown(QKeyEvent *event)
{
    // Escape acts on press; the function keys are handled on release by onItemKeyUp.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Consulta()->setFocus();
    }
}

void frmCon_ArticulosPreciosExistencias::onItemKeyUp(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F3:
        ShowFotos();
        break;
    case Qt::Key_F8:
        ShowUsos();
        break;
    case Qt::Key_F10:
        ShowReservas();
        break;
    default:
        // Keys other than F3, F8 and F10 are not accepted and stay with the grid.
        return;
    }
    event->accept();
}

} // namespace qinv
