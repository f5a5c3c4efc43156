/*
 * Shows one purchase receipt and, while it is pending, edits its lines. The opener writes the type
 * and number into two header labels. onActivate reads the header through vekGetCompras option B
 * only when gNewRecord is set, and always reads the lines through option D, so a return from a
 * child window shows the server's current lines and totals. Each row keeps its unrounded quantity
 * and price as its tag, which changeLine hands to the entry window. Child windows open with this
 * one disabled, and this window's own closing enables and activates the receipt list.
 */
#include "purchases/frmMov_CosData.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "purchases/ReceiptLine.h"
#include "purchases/frmMov_CosArtCon.h"
#include "purchases/frmMov_CosArtData.h"
#include "purchases/frmMov_CosCon.h"
#include "purchases/frmMov_OrdenesImpFiltro.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Figures use the shared amount pattern; rates and unit costs use five decimals.
const QString kAmountCosData = format::patterns::Amount;
const QString kRate = QStringLiteral("##,##0.00000");
// The agency that imports invoices, compared in capitals.
const QString kImportingAgency = QStringLiteral("C2");

// One column of lvData: header text, width in twips and alignment. The order of kLineColumns must
// match the Column enum, which changeLine uses as indexes into the row.
struct LineColumnCosData {
    const char *header;
    int width;
    Qt::Alignment align;
};
// IDTABLA has width 0. It still holds the line's key, which deleteLine sends to the server.
constexpr LineColumnCosData kLineColumns[] = {
    {"IDTABLA", 0, Qt::AlignLeft},         {"CODIGO", 1000, Qt::AlignLeft},    {"ARTICULO", 3000, Qt::AlignLeft},
    {"PRESENTACION", 2000, Qt::AlignLeft}, {"CANTIDAD", 1200, Qt::AlignRight}, {"PRECIO", 1200, Qt::AlignRight},
    {"IMPUESTO", 1200, Qt::AlignRight},    {"P/NETO", 1200, Qt::AlignRight},   {"TASA", 1200, Qt::AlignLeft},
    {"COSTO", 1200, Qt::AlignRight},       {"TOTAL", 1200, Qt::AlignRight},    {"LOTE", 2000, Qt::AlignLeft},
    {"BODEGA", 2000, Qt::AlignLeft},
};

} // namespace

// 17 significant digits parse back to the same double, so changeLine sees the server's value and
// not the rounded column text. For example, 2.5 and 10 give "2.5|10", and 0.1 gives
// "0.10000000000000001".
QString frmMov_CosData::rawValues(double cantidad, double precio)
{
    return QString::number(cantidad, 'g', 17) + u'|' + QString::number(precio, 'g', 17);
}

frmMov_CosData::frmMov_CosData()
{
    setObjectName(QStringLiteral("frmMov_CosData"));
    setCaption(QStringLiteral("Movimientos de Inventario"));
    // Key preview lets onKeyPreview see Ins, Del, Enter, Esc and F10 before the focused control
    // does.
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QGridLayout;
    // caption makes a bold, right-aligned fixed text. value makes a framed, named label that
    // loadHeader fills, spanning `span` grid columns.
    auto caption = [&](const QString &text, int row, int col) {
        auto *l = new QLabel(text);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        header->addWidget(l, row, col);
    };
    auto value = [&](const char *name, int row, int col, int span = 1) {
        QLabel *l = ui::named<QLabel>(name);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(ui::twips(1300));
        header->addWidget(l, row, col, 1, span);
        return l;
    };
    caption(QStringLiteral("TRANSACCION:"), 0, 0);
    m_idMovimiento = value("IDMovimiento", 0, 1);
    m_descripcion = value("Descripcion", 0, 2, 3);
    caption(QStringLiteral("NUMERO:"), 0, 5);
    m_numero = value("Numero", 0, 6);
    caption(QStringLiteral("PROVEEDOR:"), 1, 0);
    m_idProveedor = value("IdProveedor", 1, 1);
    m_nombre = value("Nombre", 1, 2, 3);
    caption(QStringLiteral("FECHA:"), 1, 5);
    m_fecha = value("Fecha_Documento", 1, 6);
    caption(QStringLiteral("MONEDA:"), 2, 0);
    m_idMoneda = value("IdMoneda", 2, 1);
    m_moneda = value("Moneda", 2, 2);
    caption(QStringLiteral("TASA:"), 2, 3);
    m_tasa = value("TASA", 2, 4);
    caption(QStringLiteral("USUARIO:"), 2, 5);
    m_usuario = value("Usuario", 2, 6);
    caption(QStringLiteral("TIPO PRECIO:"), 3, 0);
    m_tipoPrecio = value("TIPOPRECIO", 3, 1, 2);
    caption(QStringLiteral("NOTAS:"), 3, 3);
    m_notas = value("Notas", 3, 4, 3);
    // Columns 2 and 4 take all the spare width when the window grows.
    header->setColumnStretch(2, 1);
    header->setColumnStretch(4, 1);
    layout->addLayout(header);

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    for (const LineColumnCosData &c : kLineColumns)
        m_lvData->addColumn(QLatin1String(c.header), c.width, c.align);

    auto *totals = new QHBoxLayout;
    totals->addStretch();
    m_ltCompra = ui::addNamed<QLabel>(totals, "ltCompra");
    m_tCompra = ui::addNamed<QLabel>(totals, "tCompra", QStringLiteral("0.00"));
    totals->addSpacing(ui::twips(600));
    m_lcCompra = ui::addNamed<QLabel>(totals, "lcCompra");
    m_cCompra = ui::addNamed<QLabel>(totals, "cCompra", QStringLiteral("0.00"));
    for (QLabel *l : {m_ltCompra, m_tCompra, m_lcCompra, m_cCompra}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Room for the captions and large figures, so the line keeps its place.
    for (QLabel *l : {m_ltCompra, m_lcCompra})
        l->setMinimumWidth(ui::twips(2600));
    for (QLabel *l : {m_tCompra, m_cCompra})
        l->setMinimumWidth(ui::twips(1600));
    layout->addLayout(totals);

    auto *legends = new QHBoxLayout;
    const char *const keys[] = {" [Ins] o [Insert]  Agregar un artículo",
                                " [Del] o [Supr]  Eliminar artículo seleccionado",
                                " [Enter]  Modificar artículo seleccionado", " [Esc] o [Escape]  Salir"};
    int index = 0;
    for (const char *text : keys) {
        QLabel *legend = ui::addNamed<QLabel>(legends, "KeyMenu", QString::fromUtf8(text));
        // The Index property numbers the fixed legends 0 to 3. The F10 legend gets 4 and stays
        // hidden until onActivate finds the importing agency.
        legend->setProperty("Index", index++);
    }
    m_importLegend = ui::addNamed<QLabel>(legends, "KeyMenu");
    m_importLegend->setProperty("Index", 4);
    m_importLegend->hide();
    legends->addStretch();
    layout->addLayout(legends);

    QHBoxLayout *bar = ui::addButtonBar(layout, "Frame1");
    bar->insertWidget(0, ui::named<QLabel>("lInstrucciones",
                                           QStringLiteral("INSTRUCCIONES: \"[ ]\" SIGNIFICA UNA TECLA DE SU TECLADO")));
    auto *importar = ui::addNamed<QPushButton>(bar, "cImportar", QStringLiteral("Importar"));
    importar->setToolTip(QStringLiteral("Importa informacion de otra empresa"));
    auto *salida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    connect(importar, &QPushButton::clicked, this, &frmMov_CosData::importFromCompany);
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    // Focus given to the window goes to the list, where Enter and Del act.
    setFocusProxy(m_lvData);
    // Wide enough at opening for every column, TOTAL, LOTE and BODEGA included.
    int columns = 0;
    for (const LineColumnCosData &c : kLineColumns)
        columns += ui::twips(c.width);
    const QMargins margins = layout->contentsMargins();
    // Chrome covers the list's frame on both sides, a vertical scroll bar and the layout's side
    // margins. The column widths add up to 19400 twips, more than the 14400 floor, so columns plus
    // chrome decide the width.
    const int chrome = 2 * m_lvData->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + margins.left() +
                       margins.right();
    resize(std::max(ui::twips(14400), columns + chrome), ui::twips(7800));
}

void frmMov_CosData::onActivate()
{
    Guarded([this] {
        // Only the first activation after an opener raised gNewRecord reads the header. Clearing
        // the flag makes later activations, on return from a child window, read just the lines.
        if (gHand.gNewRecord) {
            loadHeader();
            gHand.gNewRecord = false;
        }
        // The agency is upper-cased before the comparison, so any case of the code matches.
        if (gSys.gIdAgencia.toUpper() == kImportingAgency) {
            m_importLegend->setText(QStringLiteral(" [F10] - Importar Factura"));
            m_importLegend->show();
        }
        LoadLines();
    });
}

void frmMov_CosData::loadHeader()
{
    const db::Recordset rs = RunSql(QStringLiteral("Exec vekGetCompras @OPCION = 'B', @IDMOVIMIENTO=") +
                                    db::sqlText(m_idMovimiento->text()) + QStringLiteral(", @NUMERO=") +
                                    compras::WholeKey(m_numero->text()));
    // The exception skips the clearing of gNewRecord and the line load, so the next activation
    // tries the header again.
    if (rs.eof())
        throw std::runtime_error(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE").toStdString());
    auto text = [&rs](const char *column) { return rs[QLatin1String(column)].textOr(QString()); };
    m_descripcion->setText(text("MOVIMIENTO"));
    m_fecha->setText(FormatOr(rs[QStringLiteral("FECHA")].value(), format::patterns::ShownDate, {}));
    m_idProveedor->setText(text("IDPROVEEDOR"));
    m_nombre->setText(text("PROVEEDOR"));
    m_usuario->setText(text("USUARIO"));
    m_notas->setText(text("NOTAS"));
    m_idMoneda->setText(text("IDMONEDA"));
    m_moneda->setText(text("MONEDA"));
    m_tasa->setText(FormatOr(rs[QStringLiteral("TASA")].value(), kRate, {}));
    m_tipoPrecio->setText(text("TIPO_PRECIO"));
    // ESTADO decides pending(): only exactly "P" allows adding, changing, deleting and importing
    // lines.
    m_estado = text("ESTADO");
    // The purchase total is labelled with the receipt's currency and the cost total with the
    // system's sale currency, both trimmed of padding.
    m_ltCompra->setText(QStringLiteral("TOTAL COMPRA ") + m_idMoneda->text().trimmed() + QStringLiteral(".: "));
    m_lcCompra->setText(QStringLiteral("COSTO COMPRA ") + gSys.gMonedaVenta.trimmed() + QStringLiteral(".: "));
}

void frmMov_CosData::LoadLines()
{
    // The totals are reset before the query, so if the query fails they show 0.00.
    m_tCompra->setText(QStringLiteral("0.00"));
    m_cCompra->setText(QStringLiteral("0.00"));
    // The statement is kept in the shared gDb.gSqlText as well as being run.
    gDb.gSqlText = QStringLiteral("Exec vekGetCompras @OPCION='D', @IDMOVIMIENTO=") +
                   compras::WholeKey(m_idMovimiento->text()) + QStringLiteral(", @NUMERO=") +
                   compras::WholeKey(m_numero->text());
    db::Recordset rs = RunSql(gDb.gSqlText);
    std::vector<QStringList> rows;
    QStringList raw;
    double purchase = 0;
    double cost = 0;
    auto amount = [&rs](const char *column, const QString &pattern) {
        return FormatOr(rs[QLatin1String(column)].value(), pattern, {});
    };
    for (; !rs.eof(); rs.moveNext()) {
        // Missing numbers count as 0. A line of 3 at 12.5 with cost 10.25 adds 37.5 to the
        // purchase total and 30.75 to the cost total.
        const double cantidad = rs[QStringLiteral("CANTIDAD")].doubleOr(0);
        const double precio = rs[QStringLiteral("PRECIO")].doubleOr(0);
        // The totals come from the server's values, not from the rounded texts.
        purchase += cantidad * precio;
        cost += cantidad * rs[QStringLiteral("COSTO")].doubleOr(0);
        rows.push_back(
            {rs[QStringLiteral("IDTABLA")].textOr(QString()), rs[QStringLiteral("IDARTICULO")].textOr(QString()),
             rs[QStringLiteral("ARTICULO")].textOr(QString()), rs[QStringLiteral("PRESENTACION")].textOr(QString()),
             amount("CANTIDAD", kAmountCosData), amount("PRECIO", kAmountCosData), amount("IMPUESTO", kAmountCosData),
             amount("PRECIO_FINAL", kAmountCosData), amount("TASA", kRate), amount("COSTO", kRate), amount("TOTAL", kAmountCosData),
             ReplaceNull(rs[QStringLiteral("LOTE")], QStringLiteral("LOTE NO EXISTE EN ESTA EMPRESA")),
             rs[QStringLiteral("BODEGA")].textOr(QString())});
        // One tag per row, in the same order as rows, so index r of raw belongs to row r of the
        // list.
        raw << rawValues(cantidad, precio);
    }
    m_lvData->clear();
    m_lvData->addItems(rows);
    for (int r = 0; r < raw.size(); ++r)
        m_lvData->setItemTag(r, raw[r]);
    // Selecting the first row gives Enter and Del a line at once. After a deletion the selection
    // therefore moves to the top.
    if (m_lvData->count() > 0)
        m_lvData->setSelectedRow(0);
    m_tCompra->setText(format::VbFormat(purchase, kAmountCosData));
    m_cCompra->setText(format::VbFormat(cost, kAmountCosData));
}

void frmMov_CosData::onUnload()
{
    // The list is given back enabled and activated, and it reads itself again on activation.
    if (auto *list = ui::FormRegistry::find<frmMov_CosCon>()) {
        list->setEnabled(true);
        ui::activate(list);
    }
}

bool frmMov_CosData::onKeyPreview(QKeyEvent *event)
{
    // Enter and Del act only while the list has focus, so they keep their usual meaning in other
    // controls. Ins and F10 work anywhere in the window.
    const bool inList = focusWidget() == m_lvData;
    // Esc and Enter act on the key press; Ins, Del and F10 act on the release.
    if (event->type() == QEvent::KeyPress) {
        switch (event->key()) {
        case Qt::Key_Escape:
            unload();
            // Returning true consumes the key; returning false passes it on to the focused
            // control.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!inList)
                return false;
            changeLine();
            return true;
        default:
            return false;
        }
    }
    if (event->type() != QEvent::KeyRelease)
        return false;
    switch (event->key()) {
    case Qt::Key_Insert:
        addLine();
        return true;
    case Qt::Key_Delete:
        if (!inList)
            return false;
        // Held down it deletes one line: the lines read again make the first
        // one current, and the repeats' releases would delete it without a word.
        if (!event->isAutoRepeat())
            deleteLine();
        return true;
    case Qt::Key_F10:
        importInvoice();
        return true;
    default:
        return false;
    }
}

void frmMov_CosData::addLine()
{
    // Only a pending receipt takes new lines; otherwise the key does nothing.
    if (!pending())
        return;
    Guarded([this] {
        ui::Form &search = ui::form<frmMov_CosArtCon>();
        // gNewRecord is raised before the search opens, marking an added line rather than a
        // changed one. This window stays disabled while the search is open.
        gHand.gNewRecord = true;
        setEnabled(false);
        search.showForm();
    });
}

void frmMov_CosData::changeLine()
{
    const int row = m_lvData->selectedRow();
    if (!pending() || m_lvData->count() == 0 || row < 0)
        return;
    Guarded([&] {
        ui::Form &entry = ui::form<frmMov_CosArtData>();
        // The entry window's controls are found by name and filled with the code, description,
        // presentation and lot exactly as the row shows them.
        WindowControl(entry, QStringLiteral("IdArticulo")).setText(m_lvData->subItem(row, ColCodigo));
        WindowControl(entry, QStringLiteral("Descripcion")).setText(m_lvData->subItem(row, ColArticulo));
        WindowControl(entry, QStringLiteral("Presentacion")).setText(m_lvData->subItem(row, ColPresentacion));
        WindowControl(entry, QStringLiteral("Lote")).setText(m_lvData->subItem(row, ColLote));
        // Quantity and price come from the tag, not from the rounded columns, and a missing part
        // reads as 0. With the tag "2.5|10" the price box shows 10.00000.
        const QStringList raw = m_lvData->itemTag(row).split(u'|');
        WindowControl<QLineEdit>(entry, QStringLiteral("Cantidad"))
            .setText(format::VbFormat(raw.value(0).toDouble(), kAmountCosData));
        WindowControl<QLineEdit>(entry, QStringLiteral("Precio"))
            .setText(format::VbFormat(raw.value(1).toDouble(), kRate));
        setEnabled(false);
        entry.showForm();
    });
}

void frmMov_CosData::deleteLine()
{
    const int row = m_lvData->selectedRow();
    if (!pending() || m_lvData->count() == 0 || row < 0)
        return;
    Guarded([&] {
        // The key sent is the hidden IDTABLA column of the selected row.
        const db::Recordset rs = RunSql(QStringLiteral("Exec vekSetCompras @OPCION = 'F', @IDTABLA = ") +
                                        compras::WholeKey(m_lvData->text(row)));
        // A refusal is shown, and the lines are read again in both cases.
        if (const auto refusal = ServerRefusal(rs))
            ShowError(*refusal);
        // The lines and totals as the server now has them.
        LoadLines();
    });
}

void frmMov_CosData::importFromCompany()
{
    if (!pending())
        return;
    Guarded([this] {
        ui::Form &import = ui::form<frmMov_OrdenesImpFiltro>();
        // The import filter receives the receipt's currency code.
        WindowControl(import, QStringLiteral("IdMoneda")).setText(m_idMoneda->text());
        setEnabled(false);
        import.showForm();
    });
}

void frmMov_CosData::importInvoice()
{
    // The same agency test as the F10 legend, so F10 does nothing at other agencies.
    if (gSys.gIdAgencia.toUpper() != kImportingAgency)
        return;
    // Not wrapped in Guarded. frmMov_CosImportar::onUnload enables this window again.
    setEnabled(false);
    ui::form<frmMov_CosImportar>().showForm();
}

frmMov_CosImportar::frmMov_CosImportar()
{
    setObjectName(QStringLiteral("frmMov_CosImportar"));
    setCaption(QStringLiteral("Importar Factura "));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    auto *serie = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Serie:"), "Serie");
    // The series takes up to 5 characters and the number up to 15, right-aligned.
    serie->setMaxLength(5);
    auto *numero = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Numero:"), "Numero");
    numero->setMaxLength(15);
    numero->setAlignment(Qt::AlignRight);
    InstallDigitFilter(numero);
    layout->addLayout(fields);
    ui::addNamed<QProgressBar>(layout, "pbImportando")->setValue(0);
    ui::addNamed<QLabel>(layout, "lblImportando");
    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    auto *salir = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    connect(salir, &QPushButton::clicked, this, &ui::Form::unload);
}

void frmMov_CosImportar::onUnload()
{
    // The receipt window is given back enabled and made active again.
    if (auto *document = ui::FormRegistry::find<frmMov_CosData>()) {
        document->setEnabled(true);
        ui::activate(document);
    }
}

} // namespace qinv
