/*
 * Collects a date range and an item range, builds a vekRepInventario statement of type 'B' with
 * the report key, and previews arRep_BalanceSaldos01 with captions set by control name. Each
 * detail row shows an opening balance, six entry amounts, six exit amounts and a closing balance.
 * The two tiers of the page header group the entries and the exits. The report footer holds the
 * warehouse list and the export flag. The export options hide the report header, page footer and
 * report footer and print the page header once.
 */
#include "reports/frmRep_BalanceSaldos.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

using report::Section;

namespace {

// Landscape letter between side margins of 120.
constexpr int kWidth = 15600;
// Amount column n starts at 4850 + 765 × n for n from 0 to 13, so the last one ends at 4850 + 14 ×
// 765 = 15560, inside the width of 15600.
constexpr int kAmountsFrom = 4850;
constexpr int kAmountWidth = 765;

} // namespace

frmRep_BalanceSaldos::frmRep_BalanceSaldos()
    : ReportFilter("frmRep_BalanceSaldos", QStringLiteral("Balance de Saldos de Inventario"), QStringLiteral("IR4-"))
{
    QFormLayout *form = fields();
    m_Del = ui::addNamedRow<QDateEdit>(form, QStringLiteral("INVENTARIO DEL:"), "Del");
    m_Al = ui::addNamedRow<QDateEdit>(form, QStringLiteral("INVENTARIO AL:"), "Al");
    for (QDateEdit *date : {m_Del, m_Al}) {
        ui::SetSpanishCalendarPopup(date);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    const ItemRange range = addItemRange(QStringLiteral("ARITCULO INICIAL:"), QStringLiteral("ARTICULO FINAL:"),
                                         F1Key::Release, F1Key::Release);
    m_cInicial = range.first;
    m_cFinal = range.last;
    InstallSelectOnFocus(m_cInicial);
    InstallSelectOnFocus(m_cFinal);

    addWarehouseButton();
    connect(addButton("cImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this,
            &frmRep_BalanceSaldos::print);
}

void frmRep_BalanceSaldos::loadDefaults()
{
    m_Del->setDate(firstOfMonth());
    m_Al->setDate(today());
}

// Both dates go as ISO text (yyyy-MM-dd) and the item codes as typed, each through db::sqlText;
// print also passes the same reportKey to prepare.
QString frmRep_BalanceSaldos::statement() const
{
    return QStringLiteral("Exec vekRepInventario @TIPO='B', @FECHA = ") +
           db::sqlText(m_Del->date().toString(Qt::ISODate)) + QStringLiteral(", @FECHA_FINAL = ") +
           db::sqlText(m_Al->date().toString(Qt::ISODate)) + QStringLiteral(", @IDREPORTE=") +
           db::sqlText(reportKey()) + QStringLiteral(", @CINICIAL=") + db::sqlText(m_cInicial->text()) +
           QStringLiteral(", @CFINAL=") + db::sqlText(m_cFinal->text());
}

void frmRep_BalanceSaldos::print()
{
    Guarded([this] {
        auto &layout = report::instance<arRep_BalanceSaldos01>();
        layout.prepare(statement(), reportKey());
        const QString shortDate = QStringLiteral("Short Date");
        // The captions are set on the prepared layout by control name before it is previewed. The
        // period shows both dates in the "Short Date" named format, and lFinal is emptied.
        layout.control(QStringLiteral("lReporte"))
            .setCaption(QStringLiteral("BALANCE DE SALDOS DEL: ") + format::VbFormat(m_Del->date(), shortDate) +
                        QStringLiteral("   AL: ") + format::VbFormat(m_Al->date(), shortDate));
        layout.control(QStringLiteral("lInicial")).setCaption(QStringLiteral("DATOS EXPRESADOS EN KILOS / UNIDADES"));
        layout.control(QStringLiteral("lFinal")).setCaption(QString());
        layout.preview();
    });
}

arRep_BalanceSaldos01::arRep_BalanceSaldos01()
    : FrameLayout(QStringLiteral("arRep_BalanceSaldos01"),
                  {.orientation = QPageLayout::Landscape,
                   .leftMargin = 120,
                   .rightMargin = 120,
                   .shading = RowShading::FlipDetail,
                   .warehouses = true,
                   .exportName = QStringLiteral("Balance de Saldos"),
                   .hiddenOnExport = {QStringLiteral("ReportHeader"), QStringLiteral("PageFooter"),
                                      QStringLiteral("ReportFooter")},
                   .pageHeaderOnceOnExport = true})
{
    Section &rh = reportHeader();
    rh.setHeight(1500);
    addCompanyBlock(rh, kWidth);
    // Empty labels whose captions print sets: lInicial gets the units note and lFinal is emptied.
    rh.addLabel(QStringLiteral("lInicial"), {1560, 800, 7000, 260}).size(9).bold();
    rh.addLabel(QStringLiteral("lFinal"), {8700, 800, kWidth - 8700, 260}).size(9).bold();

    // Two tiers of captions: the kinds of entries and exits under their headings.
    Section &ph = pageHeader();
    ph.setHeight(600);
    const ListFont font{QStringLiteral("Arial"), 6.5, 240};
    // ENTRADAS starts at amount(1) = 5615 and SALIDAS at amount(7) = 10205. Each spans six columns
    // of 765, which is 4590 twips, covering the five kinds and their total.
    const int entries = kAmountsFrom + kAmountWidth;
    const int exits = entries + 6 * kAmountWidth;
    ph.addLabel(QStringLiteral("lEntradas"), {entries, 40, 6 * kAmountWidth, 240}, QStringLiteral("ENTRADAS"))
        .font(font.family, font.size, true)
        .align(Qt::AlignHCenter);
    ph.addLabel(QStringLiteral("lSalidas"), {exits, 40, 6 * kAmountWidth, 240}, QStringLiteral("SALIDAS"))
        .font(font.family, font.size, true)
        .align(Qt::AlignHCenter);
    // Each heading's underline is inset 40 at both ends, so the two lines leave a gap where they
    // meet at 10205.
    ph.addLine(QStringLiteral("lnEntradas"), entries + 40, 290, exits - 40, 290);
    ph.addLine(QStringLiteral("lnSalidas"), exits + 40, 290, exits + 6 * kAmountWidth - 40, 290);
    const auto amount = [](int n) { return kAmountsFrom + n * kAmountWidth; };
    // The captions go in the page header at top 320 and their fields into the detail, all in the
    // 6.5-point font with rows of 240.
    addListColumns(ph, 320, detail(),
                   {
                       {"lCodigo", "CODIGO", "IDARTICULO", "IDARTICULO", 0, 1100},
                       {"lArticulo", "ARTICULO", "DESCRIPCION", "DESCRIPCION", 1150, 2900},
                       {"lTipo", "TIPO", "TIPO", "TIPO", 4100, 700},
                       {"lSaldoI", "INICIAL", "SALDO_I", "SALDO_I", amount(0), kAmountWidth, "#,##0.00", true},
                       {"lECom", "COMPRAS", "E_COM", "E_COM", amount(1), kAmountWidth, "#,##0.00", true},
                       {"lEImp", "IMPORT.", "E_IMP", "E_IMP", amount(2), kAmountWidth, "#,##0.00", true},
                       {"lETras", "TRASLADO", "E_TRAS", "E_TRAS", amount(3), kAmountWidth, "#,##0.00", true},
                       {"lEAju", "AJUSTE", "E_AJU", "E_AJU", amount(4), kAmountWidth, "#,##0.00", true},
                       {"lEOtra", "OTROS", "E_OTRA", "E_OTRA", amount(5), kAmountWidth, "#,##0.00", true},
                       {"lTE", "TOTAL", "T_E", "T_E", amount(6), kAmountWidth, "#,##0.00", true},
                       {"lSVta", "VENTAS", "S_VTA", "S_VTA", amount(7), kAmountWidth, "#,##0.00", true},
                       {"lSExp", "EXPORT.", "S_EXP", "S_EXP", amount(8), kAmountWidth, "#,##0.00", true},
                       {"lSTras", "TRASLADO", "S_TRAS", "S_TRAS", amount(9), kAmountWidth, "#,##0.00", true},
                       {"lSAju", "AJUSTE", "S_AJU", "S_AJU", amount(10), kAmountWidth, "#,##0.00", true},
                       {"lSOtra", "OTROS", "S_OTRA", "S_OTRA", amount(11), kAmountWidth, "#,##0.00", true},
                       {"lTS", "TOTAL", "T_S", "T_S", amount(12), kAmountWidth, "#,##0.00", true},
                       {"lSaldoF", "FINAL", "SALDO_F", "SALDO_F", amount(13), kAmountWidth, "#,##0.00", true},
                   },
                   font);
    ph.addLine(QStringLiteral("lnTitulos"), 0, 580, kWidth, 580);

    // The group on IDArticulo has a header and footer of zero height, so it prints nothing of its
    // own.
    Group item = addGroup(QStringLiteral("ghBodegas"), QStringLiteral("gfBodegas"), QStringLiteral("IDArticulo"));
    item.header.setHeight(0);
    item.footer.setHeight(0);
    Section &d = detail();
    d.setHeight(font.rowHeight);
    d.setBackColor(Qt::white);
    // Opening, entries, exits and closing apart, on the empty left edge of right-aligned amounts.
    for (int n : {0, 1, 7, 13})
        d.addLine(QStringLiteral("lnCol%1").arg(n), amount(n) + 10, 0, amount(n) + 10, font.rowHeight);

    // Below the page footer, the 600-high report footer holds the warehouse list from top 60 and
    // the export flag.
    addPageFooter(kWidth);
    Section &rf = reportFooter();
    rf.setHeight(600);
    addWarehouseList(rf, 60);
    addExportFlag(rf);
}

} // namespace qinv
