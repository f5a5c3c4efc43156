/*
 * Builds the kardex window on the shared kardex filter in its full flavor, adding a kind list and
 * a print button. print picks the output from the first letter of the chosen kind: "A" runs the
 * base's printKardex, and "B" runs the warehouse kardex. The warehouse kardex needs a warehouse
 * code, builds its statement from the boxes as they stand, and fills the warehouse caption before
 * previewing. loadLists puts only kind A in the list and locks it, so the B path runs only once an
 * entry starting with "B" is added.
 */
#include "reports/frmRep_Kardex.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "reports/drRep_Kardex.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

frmRep_Kardex::frmRep_Kardex() : KardexFilter("frmRep_Kardex", QStringLiteral("Kardex"), Flavor::Full)
{
    // Above the dates.
    m_cbTipo = ui::named<QComboBox>("cbTipo");
    // Counting back from rowCount() lands the row before the last two rows, however many rows the
    // base added first.
    fields()->insertRow(fields()->rowCount() - 2, QStringLiteral("TIPO:"), m_cbTipo);
    connect(addButton("cImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this, &frmRep_Kardex::print);
}

void frmRep_Kardex::loadLists()
{
    m_cbTipo->clear();
    m_cbTipo->addItem(QStringLiteral("A - Agrupar por Presentacion"));
    m_cbTipo->setCurrentIndex(0);
    // With a single entry and the list disabled, print always sees kind "A" as the list stands.
    m_cbTipo->setEnabled(false);
}

QString frmRep_Kardex::warehouseStatement() const
{
    // The blank at the end is the server's own.
    return QStringLiteral("Exec vekRepKardex @IDARTICULO=") + db::sqlText(m_IDArticulo->text()) +
           QStringLiteral(", @IDBODEGA=") + db::sqlText(m_IdBodega->text()) + QStringLiteral(", @FECHA_INICIAL=") +
           sentDate(m_fInicial) + QStringLiteral(", @FECHA_FINAL=") + sentDate(m_fFinal) +
           QStringLiteral(", @OPCION='B' ");
}

void frmRep_Kardex::print()
{
    // Only the first character decides; a kind starting with any other letter prints nothing and
    // shows no message.
    const QString kind = m_cbTipo->currentText().left(1);
    if (kind == QLatin1String("A"))
        printKardex();
    else if (kind == QLatin1String("B"))
        printWarehouseKardex();
}

void frmRep_Kardex::printWarehouseKardex()
{
    // A blank or all-space code stops here, before the layout is touched or the statement is
    // built.
    if (m_IdBodega->text().trimmed().isEmpty()) {
        ShowError(QStringLiteral("Debe seleccionar una bodega para emitir este tipo de reporte"));
        return;
    }
    Guarded([this] {
        auto &layout = report::instance<drRep_Kardex_B>();
        gDb.gSqlText = warehouseStatement();
        layout.prepare(gDb.gSqlText);
        setLabels(layout);
        QString warehouse = m_IdBodega->text();
        // Only trailing blanks are chopped; leading ones stay. A code "B1   " with name "Central"
        // gives "B1  -  Central".
        while (warehouse.endsWith(QLatin1Char(' ')))
            warehouse.chop(1);
        layout.control(QStringLiteral("lBodega")).setCaption(warehouse + QStringLiteral("  -  ") + m_Bodega->text());
        layout.preview();
    });
}

} // namespace qinv
