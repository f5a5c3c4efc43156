/*
 * Builds the sales projection window on the shared projection filter: item range boxes, a period,
 * a percentage to project and a series list. One statement feeds three outputs: a CSV file with
 * fixed headings, a workbook, and a preview of arRep_Proyeccion. Each button builds the statement
 * when clicked, so it reads the boxes as they stand. Only print checks that the period is in order
 * before running.
 */
#include "reports/frmRep_Proyeccion.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Sql.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// The twelve headings handed to exportCsv together with the statement.
const QStringList kCsvColumns{
    QStringLiteral("IdPresentacion"), QStringLiteral("IdAgencia"),  QStringLiteral("PedidoSistema"),
    QStringLiteral("IdArticulo"),     QStringLiteral("Articulo"),   QStringLiteral("Presentacion"),
    QStringLiteral("Ventas"),         QStringLiteral("Proyeccion"), QStringLiteral("Existencia"),
    QStringLiteral("Rotacion"),       QStringLiteral("Reservado"),  QStringLiteral("Disponible")};

} // namespace

frmRep_Proyeccion::frmRep_Proyeccion()
    : ProjectionFilter("frmRep_Proyeccion", QStringLiteral("Reporte de Proyeccion de Venta"),
                       QStringLiteral("Proyeccion de Stock"))
{
    addItemBoxes();
    addHeading(QStringLiteral("Seleccione el rango de tiempo para el reporte:"));
    m_FechaInicial = ui::addNamedRow<ui::DateBox>(fields(), QStringLiteral("Fecha Inicial:"), "FechaInicial");
    m_FechaFinal = ui::addNamedRow<ui::DateBox>(fields(), QStringLiteral("Fecha Final:"), "FechaFinal");
    addHeading(QStringLiteral("Ingrese el margen de incremento que desea proyectar en las ventas:"));
    // At most five characters, limited by the amount filter, and read with ParseAmount when the
    // statement is built.
    m_Proyeccion = ui::addNamedRow<QLineEdit>(fields(), QStringLiteral("Porcentaje :de Proyección"), "Proyeccion");
    m_Proyeccion->setMaxLength(5);
    m_Proyeccion->setFixedWidth(ui::twips(900));
    InstallAmountFilter(m_Proyeccion);
    addSeriesList();

    addWarehouseButton();
    // The lambdas call statement() on each click rather than once, so a later change to the boxes
    // reaches the next export.
    connect(addCsvButton(), &QPushButton::clicked, this, [this] { exportCsv(statement(), kCsvColumns); });
    connect(addExcelButton(), &QPushButton::clicked, this, [this] { exportWorkbook(statement()); });
    connect(addButton("cImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this, &frmRep_Proyeccion::print);
}

void frmRep_Proyeccion::loadDefaults()
{
    // Both dates start at today, a one-day period.
    m_FechaInicial->setDate(today());
    m_FechaFinal->setDate(today());
}

QString frmRep_Proyeccion::statement() const
{
    // firstCode and lastCode come from the item boxes of the base. The report key sent here is the
    // same one passed to prepare in print.
    return QStringLiteral("Exec vekRepProyeccion @OPCION='A' ,@IDREPORTE=") + db::sqlText(reportKey()) +
           QStringLiteral(",@IDARTICULOINICIAL = ") + db::sqlText(firstCode()) +
           QStringLiteral(",@IDARTICULOFINAL = ") + db::sqlText(lastCode()) + QStringLiteral(",@FECHAINICIAL = ") +
           db::sqlText(m_FechaInicial->date().toString(Qt::ISODate)) + QStringLiteral(",@FECHAFINAL = ") +
           db::sqlText(m_FechaFinal->date().toString(Qt::ISODate)) + QStringLiteral(",@PROYECCION = ") +
           db::sqlNum(ParseAmount(m_Proyeccion->text()));
}

void frmRep_Proyeccion::print()
{
    // Only the preview asks for a period in order; the exports take it as it is.
    if (m_FechaInicial->date() > m_FechaFinal->date()) {
        ShowError(QStringLiteral("La fecha inidical debe ser menor a la fecha final"));
        return;
    }
    Guarded([this] {
        const QString sql = statement();
        ShowSqlForDebug(sql);
        auto &layout = report::instance<arRep_Proyeccion>();
        layout.prepare(sql, reportKey());
        layout.preview();
    });
}

// Both column lists passed to the projection layout name the same four fields, and the side margin
// is 360.
arRep_Proyeccion::arRep_Proyeccion()
    : ProjectionLayout(QStringLiteral("arRep_Proyeccion"), QStringLiteral("REPORTE DE PROYECCION DE STOCK"),
                       QStringLiteral("Reporte de Proyeccion de Stock"), 360,
                       {QStringLiteral("VENTAS"), QStringLiteral("PROYECCION"), QStringLiteral("EXISTENCIA"),
                        QStringLiteral("ROTACION")},
                       {QStringLiteral("VENTAS"), QStringLiteral("PROYECCION"), QStringLiteral("EXISTENCIA"),
                        QStringLiteral("ROTACION")})
{
}

} // namespace qinv
