/*
 * Offers the inventory report in two families, chosen by the system mode. Mode F gets only the
 * customs kind 03; any other mode gets the detailed 01 and the consolidated 02. Kinds 01 and 02
 * run the inventory procedure with the key, the code range and the kind. Kind 03 runs the customs
 * procedure with the range and the date. Both preview with their cost and counting columns
 * switched by applyVisibility. The export always sends the inventory statement through the hidden
 * grid and blanks the cost columns when costs are not allowed.
 */
#include "reports/frmRep_Inventario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "reports/arRep_Inventario.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// This is the only row mode F offers. Its first two characters, 03, send print to the customs
// layout.
const QString kCustomsKind = QStringLiteral("03.- ZONA FRANCA / RECINTO FISCAL (NO CONSOLIDA)");

// Positions of the cost and value columns in an answer that does not name them.
constexpr int kCostColumn = 14;
constexpr int kValueColumn = 15;

} // namespace

frmRep_Inventario::frmRep_Inventario()
    : ReportFilter("frmRep_Inventario", QStringLiteral("Reporte de Inventarios"), QStringLiteral("IR1-"))
{
    QFormLayout *form = fields();
    m_Tipo = ui::addNamedRow<QComboBox>(form, QStringLiteral("TIPO:"), "Tipo");
    m_Tipo->setMinimumWidth(ui::twips(5400));
    m_Fecha = ui::addNamedRow<QDateEdit>(form, QStringLiteral("INVENTARIO AL:"), "Fecha");
    ui::SetSpanishCalendarPopup(m_Fecha);
    m_Fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The two range boxes come from addItemRange, and F1 acts on key press in both.
    const ItemRange range =
        addItemRange(QStringLiteral("CODIGO INICIAL:"), QStringLiteral("CODIGO FINAL:"), F1Key::Press, F1Key::Press);
    m_cInicial = range.first;
    m_cFinal = range.last;
    m_Costo = ui::addNamedRow<QCheckBox>(form, QStringLiteral("INCLUIR COSTOS:"), "Costo");
    m_chkVerifica = ui::addNamedRow<QCheckBox>(form, QStringLiteral("PARA VERIFICACION:"), "chkVerifica");
    m_chkVerifica->setToolTip(QStringLiteral("No muestra valores solo una linea para conteos "));

    // The rows of an export pass through here on their way to the workbook.
    m_vsData = ui::addNamed<ui::Grid>(body(), "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(0);
    m_vsData->hide();

    addWarehouseButton();
    connect(addButton("cImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this, &frmRep_Inventario::print);
    connect(addButton("cExcel", QStringLiteral("Excel")), &QPushButton::clicked, this,
            &frmRep_Inventario::exportToExcel);
}

void frmRep_Inventario::loadDefaults()
{
    m_Fecha->setDate(today());
    // Installation profile 1 inventories the day the window opened, always.
    m_Fecha->setEnabled(gSys.gIdCliente != 1);
}

void frmRep_Inventario::loadLists()
{
    m_Tipo->clear();
    // The rows are rebuilt on each load and the first one is selected, so kindCode is not empty
    // after this.
    if (gSys.gFMode == QLatin1String("F")) {
        m_Tipo->addItem(kCustomsKind);
    } else {
        m_Tipo->addItem(QStringLiteral("01.- DETALLADO"));
        m_Tipo->addItem(QStringLiteral("02.- CONSOLIDADO"));
    }
    m_Tipo->setCurrentIndex(0);
}

QString frmRep_Inventario::kindCode() const
{
    return m_Tipo->currentText().left(2);
}

QString frmRep_Inventario::inventoryStatement() const
{
    // Worked: kind 02 sends the key, then @CINICIAL and @CFINAL with the two code boxes, then
    // @Opcion with 02.
    return QStringLiteral("Exec vekRepInventario2025 @IDREPORTE = ") + db::sqlText(reportKey()) +
           QStringLiteral(", @CINICIAL=") + db::sqlText(m_cInicial->text()) + QStringLiteral(", @CFINAL=") +
           db::sqlText(m_cFinal->text()) + QStringLiteral(", @Opcion=") + db::sqlText(kindCode());
}

QString frmRep_Inventario::customsStatement() const
{
    // The customs statement carries no report key. The date is formatted with the SentDate pattern
    // of VbFormat.
    return QStringLiteral("Exec vekRepInventarioZ @Opcion='01', @CINICIAL=") + db::sqlText(m_cInicial->text()) +
           QStringLiteral(", @CFINAL=") + db::sqlText(m_cFinal->text()) + QStringLiteral(", @fFinal = ") +
           db::sqlText(format::VbFormat(m_Fecha->date(), format::patterns::SentDate));
}

void frmRep_Inventario::print()
{
    const QString kind = kindCode();
    // Any other code, which loadLists does not offer, prints nothing.
    if (kind == QLatin1String("01") || kind == QLatin1String("02"))
        PrintInventario();
    else if (kind == QLatin1String("03"))
        printCustoms();
}

void frmRep_Inventario::applyVisibility(FrameLayout &layout, bool costs) const
{
    // Every run says what it shows, so a counting sheet leaves nothing hidden
    // for the next ordinary print.
    const bool counting = m_chkVerifica->isChecked();
    // Amounts need both the cost right and an unchecked counting box. For example, costs allowed
    // with counting checked still hides every amount.
    const bool amounts = costs && !counting;
    const auto show = [&layout](const char *name, bool visible) {
        if (report::Control *c = layout.findControl(QLatin1String(name)))
            c->setVisible(visible);
    };
    for (const char *name :
         {"lCosto", "lTotal", "tCosto", "tTotal", "lsTotal", "ftIdBodega", "ftBodega", "fTotal", "lGTotal", "fGTotal"})
        show(name, amounts);
    // Quantities are hidden only for a counting sheet, where lCuenta shows in their place.
    show("lCantidad", !counting);
    show("tCantidad", !counting);
    show("lCuenta", counting);
}

void frmRep_Inventario::PrintInventario()
{
    Guarded([this] {
        auto &layout = report::instance<arRep_Inventario00>();
        layout.prepare(inventoryStatement(), reportKey());
        applyVisibility(layout, costsAllowed(m_Costo));
        // The date in Short Date form is the only caption set here.
        layout.control(QStringLiteral("lReporte"))
            .setCaption(QStringLiteral("REPORTE DE INVENTARIOS AL: ") +
                        format::VbFormat(m_Fecha->date(), QStringLiteral("Short Date")));
        layout.preview();
    });
}

void frmRep_Inventario::printCustoms()
{
    Guarded([this] {
        const QString statement = customsStatement();
        ShowSqlForDebug(statement);
        // The customs layout keeps the titles of its design.
        auto &layout = report::instance<arRep_Inventario03>();
        layout.prepare(statement, reportKey());
        applyVisibility(layout, costsAllowed(m_Costo));
        layout.preview();
    });
}

void frmRep_Inventario::blankCosts(ui::Grid &grid) const
{
    // When costs are allowed, the grid is left exactly as it was read.
    if (costsAllowed(m_Costo))
        return;
    QList<int> costColumns;
    // Row 0 holds the column names, and matching them ignores case.
    for (int c = 0; c < grid.cols(); ++c) {
        const QString name = grid.text(0, c);
        if (name.compare(QLatin1String("COSTO_P"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("TOTAL_P"), Qt::CaseInsensitive) == 0)
            costColumns << c;
    }
    // An answer that does not name them has them at their old places.
    if (costColumns.isEmpty())
        costColumns = {kCostColumn, kValueColumn};
    // Columns past the grid's width are skipped. Only rows from 1 down are cleared, so the names
    // in row 0 stay.
    for (int c : std::as_const(costColumns))
        if (c < grid.cols())
            for (int r = 1; r < grid.rows(); ++r)
                grid.setText(r, c, QString());
}

void frmRep_Inventario::exportToExcel()
{
    // The export always runs inventoryStatement, so the chosen kind code goes with it as @Opcion.
    // blankCosts is the step applied to the grid, and Inventario is the name passed along.
    exportGrid(
        m_vsData, inventoryStatement(), [this](ui::Grid &grid) { blankCosts(grid); }, QStringLiteral("Inventario"));
}

} // namespace qinv
