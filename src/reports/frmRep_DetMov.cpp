/*
 * Builds the movements window and its four layouts from one table of kinds. The first two
 * characters of the chosen Tipo Reporte row pick the procedure option, whether dates go into the
 * statement, whether a workbook export is allowed, and which layout and page design are used.
 * Printing builds the statement from that row, prepares the kind's layout with the statement and
 * the window's key, sets cost visibility and captions, and then previews. Exporting first runs a
 * check over the date range, then reads the same statement plus a cost flag into a hidden grid and
 * saves it as a workbook. Each layout constructor reads its page design from the same table by
 * position.
 */
#include "reports/frmRep_DetMov.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

#include <array>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "reports/frmSys_MovInv.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

using report::Section;

namespace {

// What each row of Tipo Reporte stands for: the option of the report
// procedure, whether the dates and the key go with it, whether it goes to a
// workbook, and the design of its layout (page, shading, the "Excel" button of
// the preview and what that export leaves out).
struct DetMovKind {
    // The exact text of the combo row. Its first two characters are the code that kindOf and
    // kindCode match on.
    QString row;
    QString option;
    // When set, statement adds the initial and final dates. Kind 04 has none, so its statement
    // carries only the option and the key.
    bool dated;
    bool keyed;
    // Only kinds 01 and 02 have it set. exportToExcel refuses every other kind with "No
    // implementado".
    bool exported;
    // This is called only from print. The layout constructors themselves read detMovKinds through
    // designOf, so the table holds a function instead of building a layout while it is being
    // initialized.
    FrameLayout &(*layout)();
    FrameDesign design;
};

// These are the section names that hiddenOnExport uses to say which bands an export of the preview
// drops.
const QString kRH = QStringLiteral("ReportHeader");
const QString kPH = QStringLiteral("PageHeader");
const QString kPF = QStringLiteral("PageFooter");
const QString kRF = QStringLiteral("ReportFooter");

// The table is built once, on the first call. The order of its rows is the combo order set by
// loadDefaults and also the index each layout passes to designOf: 0 for arRep_DetMov through 3 for
// arRep_DetMov4.
const std::array<DetMovKind, 4> &detMovKinds()
{
    static const std::array<DetMovKind, 4> kinds = {{
        {QStringLiteral("01 - RESUMIDO POR PRESENTACION"),
         QStringLiteral("B"),
         true,
         true,
         true,
         []() -> FrameLayout & { return report::instance<arRep_DetMov>(); },
         {.orientation = QPageLayout::Landscape,
          .leftMargin = 360,
          .rightMargin = 360,
          .shading = RowShading::Kept,
          .warehouses = true,
          .exportName = QStringLiteral("Detalle de Movimientos"),
          .hiddenOnExport = {kRH, kPH, kPF, kRF},
          .pageHeaderOnceOnExport = true}},
        {QStringLiteral("02 - DETALLADO POR TRANSACCION"),
         QStringLiteral("D"),
         true,
         true,
         true,
         []() -> FrameLayout & { return report::instance<arRep_DetMov2>(); },
         {.orientation = QPageLayout::Landscape,
          .leftMargin = 360,
          .rightMargin = 0,
          .shading = RowShading::Kept,
          .warehouses = true,
          .exportName = QStringLiteral("Detalle de Movimiento por Tipo"),
          .hiddenOnExport = {kRH, kPF, kRF},
          .pageHeaderOnceOnExport = true}},
        {QStringLiteral("03 - RESUMINDO COSTEADO"),
         QStringLiteral("01"),
         true,
         false,
         false,
         []() -> FrameLayout & { return report::instance<arRep_DetMov3>(); },
         {.orientation = QPageLayout::Portrait,
          .leftMargin = 720,
          .rightMargin = 720,
          .shading = RowShading::Kept,
          .exportName = QStringLiteral("Resumen de Movimientos"),
          .hiddenOnExport = {kPH, kPF},
          .pageHeaderOnceOnExport = true}},
        {QStringLiteral("04 - CORTE DE FORMAS"),
         QStringLiteral("04"),
         false,
         true,
         false,
         []() -> FrameLayout & { return report::instance<arRep_DetMov4>(); },
         {.orientation = QPageLayout::Portrait, .leftMargin = 720, .rightMargin = 720, .shading = RowShading::None}},
    }};
    return kinds;
}

// A linear search by the two-character code. An empty or unknown code, such as one from an empty
// combo, gives nullptr. statement and print answer that by doing nothing, and exportToExcel by
// refusing.
const DetMovKind *kindOf(const QString &code)
{
    for (const DetMovKind &k : detMovKinds())
        if (k.row.left(2) == code)
            return &k;
    return nullptr;
}

// This looks up by position, not by code. An index outside 0 to 3 makes std::array::at throw
// std::out_of_range.
const FrameDesign &designOf(int kind)
{
    return detMovKinds().at(size_t(kind)).design;
}

// The number pattern of the cost totals. The column definitions write the same pattern inline.
const QString kAmount = QStringLiteral("#,##0.00");
// Its rowHeight sets the height of every detail band in the layouts below.
const ListFont kFont{QStringLiteral("Arial"), 8, 240};
// Landscape letter between 360 and 360, or 360 and 0; portrait between 720 and 720.
constexpr int kWidth1 = 15120;
// Worked: landscape letter is 11 in, which is 15840 twips at 1440 per inch. Minus 360 and 360 it
// gives 15120; minus 360 and 0 it gives 15480. Portrait is 8.5 in, or 12240, which minus 720 twice
// gives 10800.
constexpr int kWidth2 = 15480;
constexpr int kWidthPortrait = 10800;

// lRango and lFechas under the title, and the hidden export flag.
void addKindLines(FrameLayout &layout, Section &rh, int width)
{
    // 1400 leaves room for the company block and the two 260-high labels at 800 and 1080. The
    // second label ends at 1340.
    rh.setHeight(1400);
    layout.addCompanyBlock(rh, width, QStringLiteral("DETALLE DE MOVIMIENTOS POR TIPO"));
    // Both labels start at 1560 and run to the right edge, for example 15120 - 1560 = 13560 wide.
    // print fills lRango with the combo text and lFechas with the date range.
    rh.addLabel(QStringLiteral("lRango"), {1560, 800, width - 1560, 260}).size(9).bold();
    rh.addLabel(QStringLiteral("lFechas"), {1560, 1080, width - 1560, 260}).size(9).bold();
    layout.addExportFlag(rh);
}

// The chosen warehouses, then the cost total over the whole report.
void addCostFooter(FrameLayout &layout, int width)
{
    // The lines at 600 and 640 form a double rule above the cost total.
    Section &rf = layout.reportFooter();
    rf.setHeight(1000);
    layout.addWarehouseList(rf, 60);
    rf.addLine(QStringLiteral("lnFin1"), 0, 600, width, 600);
    rf.addLine(QStringLiteral("lnFin2"), 0, 640, width, 640);
    // The caption ends at width - 2000, which is 100 before the amount. The amount spans the last
    // 1900 of the width.
    rf.addLabel(QStringLiteral("lTCosto"), {width - 7600, 700, 5600, 240},
                QStringLiteral("TOTAL COSTO EN MONEDA LOCAL SIN IMPUESTO:"))
        .size(8)
        .bold()
        .align(Qt::AlignRight);
    // This field sums Costo over the whole report. print hides it, together with its caption and
    // the cost column, when costs are not shown.
    rf.addField(QStringLiteral("tCosto"), {width - 1900, 700, 1900, 240}, QStringLiteral("Costo"), kAmount)
        .sum(report::Summary::Report)
        .size(8)
        .bold()
        .align(Qt::AlignRight);
}

// A control that is missing is passed over, so a name absent from a layout does not stop the
// print.
void showControl(FrameLayout &layout, const char *name, bool visible)
{
    if (report::Control *c = layout.findControl(QLatin1String(name)))
        c->setVisible(visible);
}

} // namespace

frmRep_DetMov::frmRep_DetMov()
    : ReportFilter("frmRep_DetMov", QStringLiteral("Detalle de Movimientos por Tipo"), QStringLiteral("IR6-"))
{
    QFormLayout *form = fields();
    m_fInicial = ui::addNamedRow<ui::DateBox>(form, QStringLiteral("Fecha Inicial:"), "fInicial");
    m_fFinal = ui::addNamedRow<ui::DateBox>(form, QStringLiteral("Fecha Final:"), "fFinal");
    m_cbTipo = ui::addNamedRow<QComboBox>(form, QStringLiteral("Tipo Reporte:"), "cbTipo");
    m_cbTipo->setMinimumWidth(ui::twips(4200));
    m_chkCosto = ui::addNamedRow<QCheckBox>(form, QStringLiteral("Incluir Costo:"), "chkCosto");
    auto *bodegas = ui::addNamedRow<QPushButton>(form, QStringLiteral("Bodegas:"), "cBodegas");
    bodegas->setText(QStringLiteral("Bodegas"));
    auto *tipos = ui::addNamedRow<QPushButton>(form, QStringLiteral("Transaccion:"), "cTransacciones");
    tipos->setText(QStringLiteral("Transacciones"));

    // The rows of an export pass through here on their way to the workbook.
    m_vsData = ui::addNamed<ui::Grid>(body(), "vsData");
    // One fixed row holds the column names of the answer, and there are no fixed columns.
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(0);
    m_vsData->hide();

    connect(bodegas, &QPushButton::clicked, this, &frmRep_DetMov::openWarehouses);
    // Movement types are picked under reportKey(). This is the same key that statement sends as
    // @IDREPORTE and that closingDrops receives.
    connect(tipos, &QPushButton::clicked, this, [this] { openReportMovementTypes(this, reportKey()); });
    connect(addButton("cImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this, &frmRep_DetMov::print);
    connect(addButton("cExcel", QStringLiteral("Excel")), &QPushButton::clicked, this, &frmRep_DetMov::exportToExcel);
}

void frmRep_DetMov::loadDefaults()
{
    // The defaults run from the first of the current month through today.
    m_fInicial->setDate(firstOfMonth());
    m_fFinal->setDate(today());
    m_cbTipo->clear();
    // The combo rows come straight from the table, so a row's text and its kind data always match.
    // The first kind is selected.
    for (const DetMovKind &k : detMovKinds())
        m_cbTipo->addItem(k.row);
    m_cbTipo->setCurrentIndex(0);
}

QStringList frmRep_DetMov::closingDrops(const QString &key) const
{
    // Returns one statement for the key passed in: the movement-type procedure called with option
    // '03'.
    return {QStringLiteral("Exec vekSetMovInvTipos @IDREPORTE=") + db::sqlText(key) + QStringLiteral(", @OPCION='03'")};
}

QString frmRep_DetMov::kindCode() const
{
    // For example, "02 - DETALLADO POR TRANSACCION" gives "02". An empty combo gives an empty
    // code.
    return m_cbTipo->currentText().left(2);
}

QString frmRep_DetMov::statement() const
{
    const DetMovKind *kind = kindOf(kindCode());
    if (!kind)
        return {};
    // Worked: kind 02 sends option D, then both dates in ISO yyyy-MM-dd form, then the key. Kind
    // 04 sends option 04 and the key only.
    QString sql = QStringLiteral("Exec vekRepMovInv @OPCION=") + db::sqlText(kind->option);
    if (kind->dated)
        sql += QStringLiteral(", @FECHA_INICIAL = ") + db::sqlText(m_fInicial->date().toString(Qt::ISODate)) +
               QStringLiteral(", @FECHA_FINAL = ") + db::sqlText(m_fFinal->date().toString(Qt::ISODate));
    return sql + QStringLiteral(", @IDREPORTE=") + db::sqlText(reportKey());
}

QString frmRep_DetMov::dateRangeText() const
{
    // The result becomes the lFechas caption of kinds 01 and 02 and the Titulo2 caption of kind
    // 03.
    const QString pattern = QStringLiteral("dd-MMM-yyyy");
    return QStringLiteral("DEL: ") + format::VbFormat(m_fInicial->date(), pattern) + QStringLiteral("   AL: ") +
           format::VbFormat(m_fFinal->date(), pattern);
}

bool frmRep_DetMov::costsShown() const
{
    const QString kind = kindCode();
    if (kind == QLatin1String("03"))
        return CheckMenuPermission(QStringLiteral("COS"), gLogin.gIdUsuario, true, QString());
    if (kind == QLatin1String("01") || kind == QLatin1String("02"))
        return costsAllowed(m_chkCosto);
    // Kind 04, and any other code, shows no costs. In an export that makes the @iCosto flag N.
    return false;
}

void frmRep_DetMov::print()
{
    const DetMovKind *kind = kindOf(kindCode());
    if (!kind)
        return;
    Guarded([this, kind] {
        // The layout comes from the kind's table entry, so the combo choice alone picks it.
        FrameLayout &layout = kind->layout();
        const QString code = kindCode();
        // Kind 03 reads no selection, so its layout gets no key.
        layout.prepare(statement(), code == QLatin1String("03") ? QString() : reportKey());
        if (code == QLatin1String("01") || code == QLatin1String("02")) {
            // Visibility is set both ways on every run. Cost controls hidden by an earlier print
            // of the same layout therefore come back when costs are allowed.
            const bool costs = costsShown();
            for (const char *name : {"lCosto", "fCosto", "lTCosto", "tCosto"})
                showControl(layout, name, costs);
            // Kinds 01 and 02 both carry lRango and lFechas from addKindLines. The combo text
            // becomes the range line.
            layout.control(QStringLiteral("lRango")).setCaption(m_cbTipo->currentText());
            layout.control(QStringLiteral("lFechas")).setCaption(dateRangeText());
        } else if (code == QLatin1String("03")) {
            const bool costs = costsShown();
            // Field16 is the report-wide sum placed under the Costo column of arRep_DetMov3.
            for (const char *name : {"fCosto", "Field16"})
                showControl(layout, name, costs);
            // Kind 03 carries its titles in the page header, so the date range goes into Titulo2.
            // Kind 04 gets no captions here; its lRangos line is fixed in the design.
            layout.control(QStringLiteral("Titulo2")).setCaption(dateRangeText());
        }
        layout.preview();
    });
}

void frmRep_DetMov::exportToExcel()
{
    // The dates go to the check in ISO form. The check runs before the kind is even looked up.
    const QString from = m_fInicial->date().toString(Qt::ISODate);
    const QString to = m_fFinal->date().toString(Qt::ISODate);
    QString refusal;
    // Guarded returns false when the block fails. The export then stops with no further message
    // from this method.
    const bool checked = Guarded([&] {
        const db::Recordset rs = RunSql(QStringLiteral("Exec vekRepMovInv @Opcion='99', @Fecha_Inicial=") +
                                        db::sqlText(from) + QStringLiteral(", @Fecha_Final=") + db::sqlText(to));
        // The check answers one row: without it nothing says the export may go on.
        refusal = AnswerError(rs);
    });
    if (!checked)
        return;
    // A non-empty answer from the check is shown to the user as the reason, and the export stops.
    if (!refusal.isEmpty()) {
        ShowError(refusal);
        return;
    }
    const DetMovKind *kind = kindOf(kindCode());
    if (!kind || !kind->exported) {
        ShowError(QStringLiteral("No implementado"));
        return;
    }
    // The flag is appended after the kind's own statement. The workbook therefore gets the same
    // statement as the preview, plus the cost choice as S or N.
    const QString flag = costsShown() ? QStringLiteral("S") : QStringLiteral("N");
    ExportDetalleToExcel(statement() + QStringLiteral(", @iCosto=") + db::sqlText(flag));
}

void frmRep_DetMov::ExportDetalleToExcel(const QString &statement)
{
    // The file is asked for first, then the rows are read and written.
    const bool written = Guarded([&] {
        // The shared common dialog of zCommon is reused, and its filter and file name are set anew
        // on each export.
        CommonDialog &cd = ui::form<zCommon>().CD();
        cd.cancelError = true;
        cd.filter = QStringLiteral("Excel Workbook (*.xlsx)");
        cd.fileName = QStringLiteral("Detalle de Movimientos");
        cd.ShowSave();
        // The chosen name is turned into the workbook path before any rows are read.
        const QString target = report::workbookPath(cd.fileName);
        {
            // The connection scope ends with this block. The connection is held only while the
            // rows are read, not while the file is written.
            DbScope connection;
            m_vsData->bind(Execute(statement));
        }
        m_vsData->saveWorkbook(target);
    });
    // Any failure inside the block, from the dialog through the save, leaves written false and
    // skips the message.
    if (written)
        ShowInfo(QStringLiteral("Documento Generado"));
}

// ---------------------------------------------------------------- the layouts

arRep_DetMov::arRep_DetMov() : FrameLayout(QStringLiteral("arRep_DetMov"), designOf(0))
{
    // The column titles sit 40 below the top of the page header. The last column ends at 13300 +
    // 1820 = 15120, the full landscape width.
    addKindLines(*this, reportHeader(), kWidth1);
    Section &ph = pageHeader();
    ph.setHeight(340);
    addListColumns(ph, 40, detail(),
                   {
                       {"lCodigo", "CODIGO", "ARTICULO", "IDARTICULO", 0, 1800},
                       {"lDescripcion", "DESCRIPCION", "DESCRIPCION", "DESCRIPCION", 1900, 5600},
                       {"lPresentacion", "PRESENTACION", "PRESENTACION", "PRESENTACION", 7600, 2200},
                       {"lCantidad", "CANTIDAD", "CANTIDAD", "CANTIDAD", 9900, 1600, "#,##0.00", true},
                       {"lKilos", "TOTAL KILOS", "Kilos", "Kilos", 11600, 1600, "#,##0.00", true},
                       {"lCosto", "COSTO M. LOCAL", "fCosto", "Costo", 13300, 1820, "#,##0.00", true},
                   },
                   kFont);
    // The rule at 310 sits under the 240-high titles, inside the 340-high page header.
    ph.addLine(QStringLiteral("lnTitulos"), 0, 310, kWidth1, 310);
    detail().setHeight(kFont.rowHeight);
    addPageFooter(kWidth1);
    addCostFooter(*this, kWidth1);
}

arRep_DetMov2::arRep_DetMov2() : FrameLayout(QStringLiteral("arRep_DetMov2"), designOf(1))
{
    // Nine columns run from 0 to 13700 + 1700 = 15400, inside the 15480 width left by the zero
    // right margin.
    addKindLines(*this, reportHeader(), kWidth2);
    Section &ph = pageHeader();
    ph.setHeight(340);
    addListColumns(ph, 40, detail(),
                   {
                       {"lSerie", "SERIE", "SERIE", "SERIE", 0, 800},
                       {"lNumero", "NUMERO", "NUMERO", "NUMERO", 900, 1100},
                       {"lFecha", "FECHA", "FECHA", "FECHA", 2100, 1100, "dd-mmm-yy"},
                       {"lBodega", "BODEGA", "BODEGA", "BODEGA", 3300, 1900},
                       {"lArticulo", "ARTICULO", "ARTICULO", "ARTICULO", 5300, 3000},
                       {"lCantidad", "CANTIDAD", "CANTIDAD", "CANTIDAD", 8400, 1400, "#,##0.00", true},
                       {"lNotas", "NOTAS", "NOTAS", "NOTAS", 9900, 2600},
                       {"lUsuario2", "USUARIO", "USUARIO", "USUARIO", 12600, 1000},
                       {"lCosto", "COSTO M. LOCAL", "fCosto", "Costo", 13700, 1700, "#,##0.00", true},
                   },
                   kFont);
    ph.addLine(QStringLiteral("lnTitulos"), 0, 310, kWidth2, 310);
    // One group per item, without content of its own.
    Group articulo = addGroup(QStringLiteral("ghArticulo"), QStringLiteral("gfArticulo"), QStringLiteral("IdArticulo"));
    articulo.header.setHeight(0);
    articulo.footer.setHeight(0);
    detail().setHeight(kFont.rowHeight);
    addPageFooter(kWidth2);
    addCostFooter(*this, kWidth2);
    // Hiding the second rule of addCostFooter leaves a single line above the cost total.
    control(QStringLiteral("lnFin2")).setVisible(false);
}

arRep_DetMov3::arRep_DetMov3() : FrameLayout(QStringLiteral("arRep_DetMov3"), designOf(2))
{
    // There is no report header. The logo, company name and titles sit in the page header, so they
    // repeat on every page, and the export flag is added there as well.
    reportHeader().setHeight(0);
    Section &ph = pageHeader();
    ph.setHeight(1700);
    ph.addPicture(QStringLiteral("LogCorp"), {0, 0, 1440, 900});
    ph.addLabel(QStringLiteral("NomCorp"), {1560, 0, kWidthPortrait - 1560, 400})
        .font(QStringLiteral("Arial"), 14, true);
    ph.addLabel(QStringLiteral("Titulo1"), {1560, 440, kWidthPortrait - 1560, 300},
                QStringLiteral("RESUMEN DE MOVIMIENTOS COSTEADOS"))
        .font(QStringLiteral("Arial"), 11, true);
    // print fills this label with the date range.
    ph.addLabel(QStringLiteral("Titulo2"), {1560, 800, kWidthPortrait - 1560, 260}).size(9).bold();
    // The titles sit at 1340, under Titulo2, which ends at 1060. The last column ends at 8200 +
    // 2600 = 10800.
    addListColumns(ph, 1340, detail(),
                   {
                       {"lCodigo", "Codigo", "Codigo", "Codigo", 0, 2000},
                       {"lDescripcion", "Descripcion", "Descripcion", "Descripcion", 2100, 6000},
                       {"lCosto", "Costo", "fCosto", "Costo", 8200, 2600, "#,##0.00", true},
                   },
                   kFont);
    ph.addLine(QStringLiteral("lnTitulos"), 0, 1640, kWidthPortrait, 1640);
    addExportFlag(ph);
    detail().setHeight(kFont.rowHeight);
    addPageFooter(kWidthPortrait);
    Section &rf = reportFooter();
    rf.setHeight(360);
    // This field has the same x and width as the Costo column, so the report total sits right
    // under it. print hides it along with fCosto.
    rf.addField(QStringLiteral("Field16"), {8200, 40, 2600, 240}, QStringLiteral("Costo"), kAmount)
        .sum(report::Summary::Report)
        .size(8)
        .bold()
        .align(Qt::AlignRight);
    rf.addLine(QStringLiteral("lnFin"), 0, 320, kWidthPortrait, 320);
}

arRep_DetMov4::arRep_DetMov4() : FrameLayout(QStringLiteral("arRep_DetMov4"), designOf(3))
{
    reportHeader().setHeight(0);
    Section &ph = pageHeader();
    ph.setHeight(1200);
    // Kind 04 uses no dates. Its fixed lRangos line says the figures are as of the moment of
    // printing.
    addCompanyBlock(ph, kWidthPortrait, QStringLiteral("CORTE DE FORMAS"));
    ph.addLabel(QStringLiteral("lRangos"), {1560, 820, kWidthPortrait - 1560, 260},
                QStringLiteral("** DATO A LA FECHA DE LA EMISION DE ESTE REPORTE"))
        .size(9)
        .bold();

    // Rows are grouped by IdBodega. The group header carries the warehouse and the column titles,
    // so the titles repeat for each warehouse.
    Group bodega = addGroup(QStringLiteral("ghBodega"), QStringLiteral("gfBodega"), QStringLiteral("IdBodega"));
    bodega.header.setHeight(620);
    bodega.header.addField(QStringLiteral("IdBodega"), {0, 40, 900, 240}, QStringLiteral("IdBodega")).size(9).bold();
    bodega.header.addField(QStringLiteral("Bodega"), {1000, 40, 6000, 240}, QStringLiteral("Bodega")).size(9).bold();
    // The titles sit at 320, below the warehouse line that ends at 40 + 240 = 280. The rule at 590
    // closes the 620-high header.
    addListColumns(bodega.header, 320, detail(),
                   {
                       {"lCodigo", "Codigo", "IdMovimiento", "IdMovimiento", 0, 1200},
                       {"lTransaccion", "Transacción", "Transaccion", "Transaccion", 1300, 5600},
                       {"lCorrelativo", "Correlativo", "Numero", "Numero", 7000, 1800, "#,##0", true},
                   },
                   kFont);
    bodega.header.addLine(QStringLiteral("lnBodega"), 0, 590, kWidthPortrait, 590);
    // A 120-high footer with a rule at its middle ends each warehouse.
    bodega.footer.setHeight(120);
    bodega.footer.addLine(QStringLiteral("lnFinBodega"), 0, 60, kWidthPortrait, 60);
    detail().setHeight(kFont.rowHeight);
    addPageFooter(kWidthPortrait);
    reportFooter().setHeight(0);
}

} // namespace qinv
