/*
 * Lists documents by expiry for an item range, a number of days and an optional "show expired"
 * switch. Each click on "Generar" reads the boxes as they stand, builds one `Exec` statement and
 * hands it, the grid and the window caption to showInWorkbook. Nothing is checked or kept between
 * clicks.
 */
#include "reports/frmRep_VencimientosDocumentos.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Formato.h"

namespace qinv {

frmRep_VencimientosDocumentos::frmRep_VencimientosDocumentos()
    : ReportFilter("frmRep_VencimientosDocumentos", QStringLiteral("Vencimiento de Documentos"))
{
    QFormLayout *form = fields();
    m_IdArticuloIni = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Articulo Inicial:"), "IdArticuloIni");
    m_IdArticuloFin = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Articulo Final:"), "IdArticuloFin");
    m_Dias = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Dias de Vencimiento:"), "Dias");
    // The checkbox row has no label; its text sits on the box itself.
    m_chkVencidos = ui::addNamedRow<QCheckBox>(form, QString(), "chkVencidos", QStringLiteral("Mostrar Vencidos"));
    for (QLineEdit *box : {m_IdArticuloIni, m_IdArticuloFin}) {
        box->setMaxLength(20);
        box->setFixedWidth(ui::twips(2400));
    }
    // Three characters allow at most 999 days.
    m_Dias->setMaxLength(3);
    m_Dias->setFixedWidth(ui::twips(600));
    // The rows go to the workbook whole, without a selector column.
    m_vsData = addHandOverGrid(0);
    connect(addButton("cGenerar", QStringLiteral("Generar")), &QPushButton::clicked, this,
            &frmRep_VencimientosDocumentos::generate);
}

QString frmRep_VencimientosDocumentos::statement() const
{
    // The item codes go as typed, and an empty box goes as empty text. The switch becomes 'S' or
    // 'N', and the days go through ParseAmount.
    return QStringLiteral("Exec vekRepDocumentos @Opcion='01',@IdArticuloInicial=") +
           db::sqlText(m_IdArticuloIni->text()) + QStringLiteral(",@IdArticuloFinal=") +
           db::sqlText(m_IdArticuloFin->text()) + QStringLiteral(",@Vencidos=") +
           db::sqlText(m_chkVencidos->isChecked() ? QStringLiteral("S") : QStringLiteral("N")) +
           QStringLiteral(",@Dias=") + db::sqlNum(ParseAmount(m_Dias->text()));
}

void frmRep_VencimientosDocumentos::generate()
{
    // The statement is rebuilt on each click, so later edits to the boxes are picked up without
    // any other step.
    showInWorkbook(m_vsData, statement(), caption());
}

} // namespace qinv
