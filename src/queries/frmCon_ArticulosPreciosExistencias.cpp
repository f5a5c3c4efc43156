#include "queries/frmCon_ArticulosPreciosExistencias.h"

#include <span>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>


#include "lookups/frmCon_ArtInfo.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "queries/ItemChildren.h"
#include "queries/ItemDetailWindow.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

const char *const kItemHeaders[] = {
    "SKU", "Codigo", "Articulo", "Presentacion", "Marca", "Proveedor", "Descripcion Proveedor"};
const char *const kItemColumns[] = {"IdPresentacion", "IdArticulo", "Descripcion", "Presentacion",
                                    "Marca",          "Proveedor",  "DescripcionP"};
const char *const kPriceHeaders[] = {"Region", "Precio US. $.", "Precio Local", "Detalle"};
const char *const kStockHeaders[] = {"IdBodega",      "Bodega",         "IdLote",     "Lote",
                                     "F. Produccion", "F. Vencimiento", "Reservado",  "Disponible",
                                     "Dua",           "Fecha Emision",  "Fecha Vence"};

enum ItemCol { ColSku = 1, ColCodigo, ColArticulo, ColPresentacion, ColDescripcionP = 7 };
enum StockCol {
    ColIdBodega = 1,
    ColIdLote = 3,
    ColReservado = 7,
    ColDisponible = 8,
    ColDua = 9,
    ColFechaEmision,
    ColFechaVence
};

const QString kQuantityPattern = QStringLiteral("#,###.##");
const QColor kWindowColor(192, 192, 255);
const QColor kDiscontinuedColor(255, 192, 192);
const QColor kGrandTotalColor(192, 255, 192);
const QColor kWarehouseTotalColor(255, 255, 192);

struct SearchMode {
    const char *mode;
    const char *option;
    bool supplierColumnShown;
};
constexpr SearchMode kSearchModes[] = {{"N", "01", false}, {"P", "05", true}, {"E", "14", true}};

QString statement(const char *option, const QString &rest)
{
    return QStringLiteral("Exec vekGetArticulosPrecios @Opcion='") + QLatin1String(option) + QStringLiteral("', ") +
           rest;
}

ui::Grid *addList(QBoxLayout *layout, const char *name, int fixedColTwips, std::span<const char *const> headers)
{
    auto *grid = ui::addNamed<ui::Grid>(layout, name);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setCols(int(headers.size()) + 1);
    grid->setColWidthTwips(0, fixedColTwips);
    int c = 1;
    for (const char *header : headers)
        grid->setText(0, c++, QString::fromUtf8(header));
    grid->setFont(QFont(QStringLiteral("Arial Narrow")));
    return grid;
}

QString dateOrNa(const db::Field &field)
{
    return FormatOr(field.value(), format::patterns::ShownDate, QStringLiteral("N/A"));
}

} // namespace

frmCon_ArticulosPreciosExistencias::frmCon_ArticulosPreciosExistencias()
{
    setObjectName(QStringLiteral("frmCon_ArticulosPreciosExistencias"));
    setCaption(QStringLiteral("Consulta de Precios y Existencias"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowColor);
    setPalette(palette);
    setMouseTracking(true);

    auto *layout = new QVBoxLayout(this);
    ui::addNamed<QLabel>(layout, "lblBuscar",
                         QStringLiteral(" Ingrese un criterio de Busqueda y presione Enter - [F2] Buscar por "
                                        "Descripcion de Proveedor  [F5] Solo con Existencia"));
    m_consulta = ui::addNamed<QLineEdit>(layout, "Consulta");
    m_consulta->setFont(QFont(QStringLiteral("Arial Narrow"), 11));
    auto *notice = ui::addNamed<QLabel>(
        layout, "Label1",
        QStringLiteral("El precio aca indicado es precio de CONTADO EFECTIVO si la forma de pago cambia, no de el "
                       "precio dé aca, si no levante un pedido para verificarlo."));
    notice->setWordWrap(true);
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);

    m_vsArticulos = addList(layout, "vsArticulos", 75, kItemHeaders);
    m_vsArticulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vsArticulos->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->setStretchFactor(m_vsArticulos, 3);

    auto *details = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_vsPrecios = addList(left, "vsPrecios", 75, kPriceHeaders);
    m_vsPrecios->setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    m_vsPrecios->setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    m_vsPrecios->setColFormat(2, kQuantityPattern);
    m_vsPrecios->setColFormat(3, kQuantityPattern);
    auto *transit = new QHBoxLayout;
    auto *label8 = ui::addNamed<QLabel>(transit, "Label8", QStringLiteral("TRANSITO:"));
    label8->setFont(bold);
    m_lTransito = ui::addNamed<QLabel>(transit, "lTransito", QStringLiteral("0.00"));
    m_lTransito->setToolTip(QStringLiteral("Doble click para desplegar el transito"));
    m_lTransito->setFont(bold);
    m_lTransito->installEventFilter(this);
    transit->addStretch();
    m_label5 = ui::addNamed<QLabel>(transit, "Label5", QStringLiteral("Opciones Disponibles"));
    m_label5->setFont(bold);
    m_label5->installEventFilter(this);
    left->addLayout(transit);
    details->addLayout(left, 2);

    auto *right = new QVBoxLayout;
    ui::addNamed<QLabel>(right, "Label3", QStringLiteral("EXISTENCIA"))->setFont(bold);
    m_vsData = addList(right, "vsData", 360, kStockHeaders);
    for (const int c : {int(ColIdBodega), int(ColIdLote), int(ColDua), int(ColFechaEmision), int(ColFechaVence)})
        m_vsData->setColHidden(c, true);
    for (int c : {ColReservado, ColDisponible}) {
        m_vsData->setColDataType(c, ui::Grid::DataType::Number);
        m_vsData->setColFormat(c, kQuantityPattern);
        m_vsData->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    details->addLayout(right, 3);
    layout->addLayout(details, 2);

    InstallSelectOnFocus(m_consulta);
    m_consulta->installEventFilter(this);
    connect(m_vsArticulos, &ui::Grid::rowColChanged, this, [this](int row, int) { onCellMoved(row); });
    connect(m_vsArticulos, &ui::Grid::keyDown, this, &frmCon_ArticulosPreciosExistencias::onItemKeyDown);
    connect(m_vsArticulos, &ui::Grid::keyUp, this, &frmCon_ArticulosPreciosExistencias::onItemKeyUp);
    connect(m_vsArticulos, &ui::Grid::cellDoubleClicked, this, &frmCon_ArticulosPreciosExistencias::showItemDocuments);
    connect(m_vsData, &ui::Grid::cellDoubleClicked, this, &frmCon_ArticulosPreciosExistencias::showLotDocuments);

    resize(ui::twips(15000), ui::twips(9000));
}

void frmCon_ArticulosPreciosExistencias::onLoad()
{
    const bool customs = gSys.gFMode == QLatin1String("F");
    for (int c : {ColDua, ColFechaEmision, ColFechaVence})
        m_vsData->setColHidden(c, !customs);
    for (ui::Grid *grid : {m_vsArticulos, m_vsPrecios, m_vsData}) {
        grid->clearRows();
        grid->autoSizeCols(1);
    }
    m_lTransito->setText(QStringLiteral("0.00"));
}

void frmCon_ArticulosPreciosExistencias::FindArticulos(const QString &mode)
{
    const SearchMode *found = nullptr;
    for (const SearchMode &m : kSearchModes)
        if (mode == QLatin1String(m.mode))
            found = &m;
    if (!found)
        return;
    Guarded([&] {
        // The text goes between the wildcards as typed: no trimming, no change of case.
        const QString sql =
            statement(found->option, QStringLiteral("@Consulta=") + db::sqlText(u'%' + m_consulta->text() + u'%'));
        db::Recordset answer = RunSql(sql);
        std::vector<QVariantList> rows;
        std::vector<bool> discontinued;
        for (; !answer.eof(); answer.moveNext()) {
            QVariantList cells{QVariant()};
            for (const char *column : kItemColumns)
                cells << answer[QLatin1String(column)].value();
            const db::Field flag = answer[QStringLiteral("Descontinuado")];
            rows.push_back(std::move(cells));
            discontinued.push_back(!flag.isNull() && flag.value().toBool());
        }

        m_vsArticulos->clearRows();
        for (ui::Grid *grid : {m_vsPrecios, m_vsData}) {
            grid->clearRows();
            grid->autoSizeCols(1);
        }
        m_vsArticulos->setColHidden(ColDescripcionP, !found->supplierColumnShown);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int row = m_vsArticulos->addRow(rows[i]);
            if (discontinued[i])
                m_vsArticulos->setRowBackColor(row, kDiscontinuedColor, ColSku, ColDescripcionP);
        }
        m_vsArticulos->autoSizeCols(1);
    });
}

int frmCon_ArticulosPreciosExistencias::currentItemRow() const
{
    const int row = m_vsArticulos->row();
    return row >= m_vsArticulos->fixedRows() && m_vsArticulos->dataRows() >= 1 ? row : -1;
}

QString frmCon_ArticulosPreciosExistencias::itemCell(int col) const
{
    return m_vsArticulos->text(currentItemRow(), col);
}

void frmCon_ArticulosPreciosExistencias::onCellMoved(int row)
{
    if (row < m_vsArticulos->fixedRows())
        return;
    const QString sku = m_vsArticulos->text(row, ColSku);
    // Nothing is cached: every move reads prices, stock and transit again.
    Guarded([&] {
        LoadPrecios(sku);
        LoadExistencias(sku);
    });
}

void frmCon_ArticulosPreciosExistencias::LoadPrecios(const QString &sku)
{
    db::Recordset answer =
        RunSql(statement("02", QStringLiteral("@IdPresentacion=") + db::sqlNum(ParseAmount(QVariant(sku)))));
    std::vector<QVariantList> rows;
    for (; !answer.eof(); answer.moveNext())
        rows.push_back({QVariant(), answer[QStringLiteral("NombreZona")].value(),
                        answer[QStringLiteral("Precio_Sistema")].value(),
                        answer[QStringLiteral("Precio_Local")].value(),
                        ReplaceNull(answer[QStringLiteral("Descripcion")], QString())});
    m_vsPrecios->clearRows();
    for (const QVariantList &row : rows)
        m_vsPrecios->addRow(row);
    m_vsPrecios->autoSizeCols(1);
}

void frmCon_ArticulosPreciosExistencias::LoadExistencias(const QString &sku)
{
    // The id goes in without quotes: only a whole number may.
    const QString id = WholeNumberKey(sku);
    if (id.isEmpty())
        return;
    const QString key = QStringLiteral("@IdPresentacion=") + id;
    fillStock(RunSql(statement("03", key)));
    m_lTransito->setText(QStringLiteral("0.00"));

    db::Recordset transit = RunSql(statement("04", key));
    if (!transit.eof())
        m_lTransito->setText(FormatOr(transit[QStringLiteral("TRANSITO")].value(), format::patterns::Amount, {}));
}

void frmCon_ArticulosPreciosExistencias::fillStock(db::Recordset answer)
{
    const bool customs = gSys.gFMode == QLatin1String("F");
    std::vector<QVariantList> rows;
    for (; !answer.eof(); answer.moveNext()) {
        const db::Field produced = answer[QStringLiteral("FECHA_PRODUCCION")];
        const db::Field expires = answer[QStringLiteral("FECHA_VENCIMIENTO")];
        QVariantList cells{QVariant(),
                           answer[QStringLiteral("IdBodega")].value(),
                           answer[QStringLiteral("Nombre")].value(),
                           answer[QStringLiteral("IdLote")].value(),
                           answer[QStringLiteral("Numero_Lote")].value(),
                           dateOrNa(produced),
                           dateOrNa(expires),
                           answer[QStringLiteral("Reserva")].value(),
                           answer[QStringLiteral("Disponible")].value()};
        if (customs)
            cells << ReplaceNull(answer[QStringLiteral("DUA")], QString()) << dateOrNa(produced) << dateOrNa(expires);
        rows.push_back(std::move(cells));
    }
    m_vsData->clearRows();
    for (const QVariantList &row : rows)
        m_vsData->addRow(row);
    // Totals over the whole list, then per warehouse (a run of rows of the
    // same warehouse, in the server's order).
    m_vsData->removeSubtotals();
    for (int col : {ColReservado, ColDisponible})
        m_vsData->subtotal(-1, col, kGrandTotalColor, Qt::black, false, kQuantityPattern);
    for (int col : {ColReservado, ColDisponible})
        m_vsData->subtotal(2, col, kWarehouseTotalColor, Qt::black, false, kQuantityPattern);
    m_vsData->autoSizeCols(1);
}

void frmCon_ArticulosPreciosExistencias::ShowFotos()
{
    if (currentItemRow() < 0)
        return;
    Guarded([this] {
        OpenPictures(itemCell(ColCodigo), itemCell(ColArticulo), itemCell(ColPresentacion), itemCell(ColSku));
    });
}

void frmCon_ArticulosPreciosExistencias::ShowUsos()
{
    if (currentItemRow() < 0)
        return;
    Guarded([this] { OpenUses(itemCell(ColArticulo), itemCell(ColPresentacion), itemCell(ColSku)); });
}

void frmCon_ArticulosPreciosExistencias::ShowReservas()
{
    if (currentItemRow() < 0)
        return;
    Guarded([this] {
        OpenReservations(*this, itemCell(ColSku),
                         itemCell(ColCodigo) + QStringLiteral(" - ") + itemCell(ColArticulo) + u' ' +
                             itemCell(ColPresentacion));
    });
}

void frmCon_ArticulosPreciosExistencias::ShowTransito()
{
    if (currentItemRow() < 0)
        return;
    Guarded([this] {
        OpenTransit(*this, itemCell(ColSku),
                    QStringLiteral("Transitos de: ") + itemCell(ColArticulo) + u' ' + itemCell(ColPresentacion));
    });
}

void frmCon_ArticulosPreciosExistencias::showItemDocuments()
{
    if (currentItemRow() < 0)
        return;
    Guarded([this] {
        OpenItemDocuments(*this, itemCell(ColCodigo),
                          QStringLiteral("Documentos del Articulo: ") + itemCell(ColCodigo) + QStringLiteral(" - ") +
                              itemCell(ColArticulo));
    });
}

void frmCon_ArticulosPreciosExistencias::showLotDocuments()
{
    const int row = m_vsData->row();
    // Total rows carry no lot id.
    if (row < m_vsData->fixedRows() || m_vsData->isSubtotal(row))
        return;
    const QString lote = m_vsData->text(row, ColIdLote);
    if (lote.isEmpty())
        return;
    Guarded([&] { OpenLotDocuments(*this, lote); });
}

bool frmCon_ArticulosPreciosExistencias::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_consulta && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return onSearchKey(static_cast<QKeyEvent *>(event));
    if (watched == m_lTransito && event->type() == QEvent::MouseButtonDblClick) {
        ShowTransito();
        return true;
    }
    if (watched == m_label5 && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
        // The legend shows beside this window, which stays usable.
        ui::form<frmCon_ArtInfo>().showBelow(m_label5);
        return false;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCon_ArticulosPreciosExistencias::mouseMoveEvent(QMouseEvent *event)
{
    auto *legend = ui::FormRegistry::find<frmCon_ArtInfo>();
    if (legend && legend->isVisible()) {
        legend->hide();
        ui::activate(this);
    }
    ui::Form::mouseMoveEvent(event);
}

bool frmCon_ArticulosPreciosExistencias::onSearchKey(QKeyEvent *event)
{
    const int key = event->key();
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
        if (m_vsArticulos->dataRows() < 1)
            return true;
        // The cell first: a list that gets the focus without one picks its own.
        m_vsArticulos->setCurrentCell(1, 1);
        m_vsArticulos->setFocus();
        onCellMoved(1);
    } else {
        return false;
    }
    return true;
}

void frmCon_ArticulosPreciosExistencias::onItemKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_consulta->setFocus();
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
        return;
    }
    event->accept();
}

} // namespace qinv
