/*
 * Builds a prorrateo print layout in code. It has a page header; a band printed once with five
 * sub-lists of expenses, orders and documents; one detail row per product with its own price
 * sub-list; group totals; and a page footer. prepare stores the document number as the tag and
 * binds the main query. When the report starts, onReportStart attaches the five header
 * sub-layouts, keyed by that tag. For each detail row, onFormat numbers the row and attaches a new
 * price sub-layout, keyed by the tag and the row's IdTabla. prepare must therefore run before the
 * report starts.
 */
#include "pricing/arMov_ProrrateosNormal.h"

#include "lookups/zConsultas.h"
#include "platform/db/Sql.h"
#include "pricing/arMov_ProrrateosSub.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

const QString kNarrow = QStringLiteral("Arial Narrow");
const QString kAmount = QStringLiteral("#,##0.00");
const QString kCost = QStringLiteral("#,##0.0000");
// Each horizontal rule runs from 0 to this edge, and the last product column ends here.
constexpr int kRight = 15120; // the width between the margins, landscape
const QColor kGrey(128, 128, 128);

// A product column: the caption printed above it, the source field (also used as its control
// name), its left edge, its number format (null means text, left aligned) and whether the totals
// band sums it.
struct ProductColumn {
    const char *caption;
    const char *field;
    int left;
    const QString *format = nullptr;
    bool total = false; // summed in the totals at the end
};

// The left edges must increase, because widthOf takes the next entry's left edge as a column's
// right edge. Two columns share the caption "COSTO COMPRA", but their controls are named after
// different fields, Nuevo_Costo and C_C, so the names do not clash.
const ProductColumn kProductColumns[] = {
    {"CODIGO", "IdArticulo", 0},
    {"ARTICULO", "Articulo", 720},
    {"PRESENTACION", "Presentacion", 3780},
    {"CANTIDAD", "Cantidad_D", 6570, &kAmount},
    {"PRECIO", "Precio", 7200, &kAmount},
    {"TOTAL", "Total", 7920, &kAmount, true},
    {"GASTOS DIRECTOS", "Gastos_D", 8640, &kAmount, true},
    {"GLOBALES POR VALOR", "Gastos_GV", 9360, &kAmount, true},
    {"GLOBALES POR PESO", "Gastos_GP", 10080, &kAmount, true},
    {"T. GASTOS GLOBALES", "Gastos_G", 10800, &kAmount, true},
    {"TOTAL GASTOS", "Total_Gastos", 11520, &kAmount, true},
    {"COSTO COMPRA", "Nuevo_Costo", 12240, &kAmount, true},
    {"COSTO ANTERIOR", "C_A", 12960, &kCost},
    {"COSTO COMPRA", "C_C", 13680, &kCost},
    {"COSTO PROMEDIO", "C_P", 14400, &kCost},
};

// The width of a product column: up to the next one, or to the margin.
int widthOf(size_t column)
{
    // Column 0 (CODIGO) spans 720 − 0 = 720. The last column (C_P, at 14400) spans 15120 − 14400 =
    // 720.
    const int next = column + 1 < std::size(kProductColumns) ? kProductColumns[column + 1].left : kRight;
    return next - kProductColumns[column].left;
}

// The header lists and their statements, the document number appended.
struct HeaderList {
    const char *control;
    const char *statement;
};

const HeaderList kHeaderLists[] = {
    {"srOrdenes", "Exec vekGetProrrateos @OPCION='M', @NUMERO="},
    {"srDocumentos", "Exec vekGetProrrateos @OPCION='N', @NUMERO="},
    {"srGastos", "Exec vekGetProrrateos @OPCION='O', @TIPO_GASTO='G', @NUMERO="},
    {"srGastosD", "Exec vekGetProrrateos @OPCION='O', @TIPO_GASTO='D', @NUMERO="},
    {"srGastosR", "Exec vekGetProrrateos @OPCION='O', @TIPO_GASTO='R', @NUMERO="},
};

// srOrdenes gets arMov_ProrrateosOC, srDocumentos gets arMov_ProrrateosDoc, and any other name,
// such as the three expense lists, gets arMov_ProrrateosGG. A new kHeaderLists entry that needs
// another layout must be matched here.
std::unique_ptr<report::Report> headerLayout(const QString &control)
{
    if (control == QLatin1String("srOrdenes"))
        return std::make_unique<arMov_ProrrateosOC>();
    if (control == QLatin1String("srDocumentos"))
        return std::make_unique<arMov_ProrrateosDoc>();
    return std::make_unique<arMov_ProrrateosGG>();
}

// A bold 9-point narrow label used as a section title. It returns the control, so callers can
// chain align and back.
report::Control &caption(report::Section &s, const QString &name, const QRect &rect, const QString &text)
{
    return s.addLabel(name, rect, text).font(kNarrow, 9, true);
}

} // namespace

arMov_ProrrateosNormal::arMov_ProrrateosNormal() : report::Report(QStringLiteral("arMov_ProrrateosNormal"))
{
    // A report header of zero height prints nothing before the first page header.
    reportHeader().setHeight(0);

    report::Section &head = pageHeader();
    head.setHeight(1620);
    head.addPicture(QStringLiteral("LogCorp"), QRect(0, 0, 1440, 1440));
    head.addLabel(QStringLiteral("NomCorp"), QRect(1530, 0, 11700, 360)).font(kNarrow, 14, true);
    head.addLabel(QStringLiteral("lTitulo"), QRect(1530, 360, 11700, 330),
                  QStringLiteral("PRORRATEO DE COMPRAS / IMPORTACIONES"))
        .font(kNarrow, 12, true);
    head.addLabel(QStringLiteral("lEstado"), QRect(1530, 720, 11700, 270)).font(kNarrow, 10);
    head.addLabel(QStringLiteral("lNumero"), QRect(13500, 0, 1620, 270), QStringLiteral("PRORRATEO No."))
        .font(kNarrow, 10, true)
        .align(Qt::AlignHCenter);
    head.addBox(QStringLiteral("Frame"), QRect(13500, 300, 1620, 540)).border(15);
    head.addField(QStringLiteral("Field16"), QRect(13545, 360, 1530, 420), QStringLiteral("NUMERO"))
        .font(kNarrow, 18, true)
        .align(Qt::AlignHCenter);
    // The rule sits at 1560, inside the header's 1620 height.
    head.addLine(QStringLiteral("RuleHead"), 0, 1560, kRight, 1560);

    // Printed once, before the products: no break column.
    Group lists = addGroup(QStringLiteral("ghSubReportes"), QStringLiteral("gfSubReportes"), QString());
    report::Section &top = lists.header;
    // The three expense caption-and-list pairs stack at 0, 510 and 1020 on the left, and the
    // orders and documents pairs sit on the right. The sub-report controls are empty here;
    // onReportStart fills them.
    top.setHeight(1500);
    caption(top, QStringLiteral("lGastos"), QRect(0, 0, 9000, 240), QStringLiteral("Gastos Globales"));
    top.addSubReport(QStringLiteral("srGastos"), QRect(0, 240, 9000, 240));
    caption(top, QStringLiteral("lGastosD"), QRect(0, 510, 9000, 240), QStringLiteral("Gastos Directos"));
    top.addSubReport(QStringLiteral("srGastosD"), QRect(0, 750, 9000, 240));
    caption(top, QStringLiteral("lGastosR"), QRect(0, 1020, 9000, 240), QStringLiteral("Gastos de Referencia"));
    top.addSubReport(QStringLiteral("srGastosR"), QRect(0, 1260, 9000, 240));
    caption(top, QStringLiteral("lOrdenes"), QRect(9360, 0, 5760, 240), QStringLiteral("Ordenes de Compra"));
    top.addSubReport(QStringLiteral("srOrdenes"), QRect(9360, 240, 5760, 240));
    caption(top, QStringLiteral("lDocumentos"), QRect(9360, 510, 5760, 240), QStringLiteral("Documentos"));
    top.addSubReport(QStringLiteral("srDocumentos"), QRect(9360, 750, 5760, 240));
    lists.footer.setHeight(0);

    // This group also has no break column, so its "Productos" header prints once before the rows.
    // Its footer carries the totals summed over every product.
    Group products = addGroup(QStringLiteral("ghProductos"), QStringLiteral("gfProductos"), QString());
    products.header.setHeight(360);
    caption(products.header, QStringLiteral("lProductos"), QRect(0, 90, kRight, 240), QStringLiteral("Productos"))
        .align(Qt::AlignHCenter)
        .back(QColor(224, 224, 224));

    report::Section &row = detail();
    row.setHeight(1260);
    row.addLabel(QStringLiteral("lCostosKilos"), QRect(12960, 0, 2160, 150),
                 QStringLiteral("COSTOS PARA KILOS/UNIDADES"))
        .font(kNarrow, 6, true)
        .align(Qt::AlignHCenter);
    // For each column this adds a caption label named "h" plus the index and a field named after
    // the source column, both widthOf(c) wide. Columns with a format are right aligned and use it;
    // text columns are left aligned with no format.
    for (size_t c = 0; c < std::size(kProductColumns); ++c) {
        const ProductColumn &p = kProductColumns[c];
        const bool amount = p.format != nullptr;
        const Qt::Alignment alignment = amount ? Qt::AlignRight : Qt::AlignLeft;
        const QString field = QLatin1String(p.field);
        row.addLabel(QStringLiteral("h") + QString::number(c), QRect(p.left, 150, widthOf(c), 300),
                     QLatin1String(p.caption))
            .font(kNarrow, 6, true)
            .wrap()
            .align(alignment | Qt::AlignBottom);
        row.addField(field, QRect(p.left, 465, widthOf(c), 180), field, amount ? *p.format : QString())
            .font(kNarrow, 7)
            .align(alignment);
    }
    // A large grey product number, which onFormat sets for each row.
    row.addLabel(QStringLiteral("Linea"), QRect(0, 660, 1440, 420)).font(kNarrow, 20, true).fore(kGrey);
    // onFormat reads this field's text to key the srPrecios query. Without it, the price sub-list
    // loses its row key.
    row.addField(QStringLiteral("fIdTabla"), QRect(1440, 660, 810, 180), QStringLiteral("IdTabla"))
        .font(kNarrow, 6)
        .fore(kGrey);
    row.addLabel(QStringLiteral("lPreciosAfectos"), QRect(2340, 660, 10080, 180),
                 QStringLiteral("Precios Afectos, El costo incluye impuesto sobre venta y el precio promedio es de "
                                "los ultimos 90 dias de Facturacion"))
        .font(kNarrow, 7, true);
    // This control is left empty here; onFormat attaches a new price layout to it for each
    // product.
    row.addSubReport(QStringLiteral("srPrecios"), QRect(2340, 855, 10080, 240));
    row.addLine(QStringLiteral("RuleProducto"), 0, 1200, kRight, 1200);

    report::Section &totals = products.footer;
    totals.setHeight(720);
    caption(totals, QStringLiteral("lTotales"), QRect(0, 90, 5040, 240), QStringLiteral("TOTALES PRORATEO"));
    // Only columns marked total get a caption "t" plus the field and a field "Sum" plus the field,
    // summed over the group and always in kAmount.
    for (size_t c = 0; c < std::size(kProductColumns); ++c) {
        const ProductColumn &p = kProductColumns[c];
        if (!p.total)
            continue;
        const QString field = QLatin1String(p.field);
        totals.addLabel(QStringLiteral("t") + field, QRect(p.left, 90, widthOf(c), 300), QLatin1String(p.caption))
            .font(kNarrow, 6, true)
            .wrap()
            .align(Qt::AlignRight | Qt::AlignBottom);
        totals.addField(QStringLiteral("Sum") + field, QRect(p.left, 420, widthOf(c), 180), field, kAmount)
            .font(kNarrow, 7, true)
            .align(Qt::AlignRight)
            .sum(report::Summary::Group);
    }

    report::Section &foot = pageFooter();
    foot.setHeight(450);
    foot.addLine(QStringLiteral("RulePage"), 0, 45, kRight, 45);
    foot.addField(QStringLiteral("REPORTDATE"), QRect(0, 90, 2700, 180), QStringLiteral("REPORTDATE"),
                  QStringLiteral("dd-MMM-yyyy   HH:MM:SS"))
        .font(kNarrow, 7);
    foot.addLabel(QStringLiteral("lUsuario"), QRect(2880, 90, 2160, 180)).font(kNarrow, 7);
    foot.addLabel(QStringLiteral("lPagina"), QRect(13140, 90, 540, 180), QStringLiteral("PAGINA:")).font(kNarrow, 7);
    foot.addPageNumber(QStringLiteral("PageNumber"), QRect(13680, 90, 450, 180)).font(kNarrow, 7);
    foot.addLabel(QStringLiteral("lDe"), QRect(14220, 90, 360, 180), QStringLiteral("DE:")).font(kNarrow, 7);
    foot.addPageCount(QStringLiteral("PageCount"), QRect(14580, 90, 540, 180)).font(kNarrow, 7);
}

// The number becomes the tag, which onReportStart and onFormat later read back through
// bareInteger(tag()), so this must be called before the report runs. Field16 gets the number
// directly, and lEstado always says USD.
void arMov_ProrrateosNormal::prepare(qint64 idProrrateo)
{
    const QString number = QString::number(idProrrateo);
    setTag(number);
    control(QStringLiteral("NomCorp")).setCaption(gSys.gNomCorp);
    control(QStringLiteral("lEstado")).setCaption(QStringLiteral("DATOS EXPRESADOS EN: USD"));
    control(QStringLiteral("LogCorp"))
        .setPicture(ui::form<zCommon>().ListaDeIconos().picture(gSys.gLogoIndex).toImage());
    control(QStringLiteral("Field16")).setText(number);
    data().setConnectionString(gLogin.gConnectionString);
    data().setSource(QStringLiteral("Exec vekGetProrrateos @OPCION='B', @NUMERO=") + db::sqlNum(idProrrateo));
    control(QStringLiteral("lUsuario")).setCaption(gLogin.gIdUsuario);
    setPreviewCaption(QStringLiteral("PRORRATEO DE COMPRAS / IMPORTACIONES"));
}

// Sets landscape with its margins, and gives each header sub-list a new layout and its statement
// plus the tag. m_producto starts at 1, so every run numbers its products from 1.
void arMov_ProrrateosNormal::onReportStart()
{
    page().orientation = QPageLayout::Landscape;
    page().setMargins(360, 360, 360, 720);
    for (const HeaderList &list : kHeaderLists) {
        report::Control &control = this->control(QLatin1String(list.control));
        control.setSubReport(headerLayout(control.name()));
        control.subReport()->data().setConnectionString(gLogin.gConnectionString);
        control.subReport()->data().setSource(QLatin1String(list.statement) + consultas::bareInteger(tag()));
    }
    m_producto = 1;
}

// Acts only on the detail section. Linea shows the current count before the increment, so the
// first product prints as 1.
void arMov_ProrrateosNormal::onFormat(report::Section &section)
{
    if (&section != &detail())
        return;
    control(QStringLiteral("Linea")).setCaption(QString::number(m_producto));
    // Each product lists its prices on a layout of its own.
    report::Control &prices = control(QStringLiteral("srPrecios"));
    prices.setSubReport(std::make_unique<arMov_ProrrateosPre>());
    prices.subReport()->data().setConnectionString(gLogin.gConnectionString);
    prices.subReport()->data().setSource(QStringLiteral("Exec vekGetProrrateos @OPCION='Q', @NUMERO=") +
                                         consultas::bareInteger(tag()) + QStringLiteral(", @IDORIGEN=") +
                                         consultas::bareInteger(control(QStringLiteral("fIdTabla")).text()));
    ++m_producto;
}

} // namespace qinv
