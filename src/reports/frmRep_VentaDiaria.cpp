/*
 * Hands the daily sales of a date range, an item range, chosen warehouses and chosen invoice
 * series over to a new workbook. The date boxes check themselves on leaving and again when
 * "Generar" is clicked. The warehouses and series come from a selection list that writes its
 * ticked codes into the button's tag. statement() reads the boxes and both tags at the moment of
 * the click, and generate passes the result to showInWorkbook with a two-decimal number format.
 */
#include "reports/frmRep_VentaDiaria.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "lookups/zSeleccion.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MaskedDate.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

frmRep_VentaDiaria::frmRep_VentaDiaria()
    : ReportFilter("frmRep_VentaDiaria", QStringLiteral("Reporte de Proyeccion Diaria"))
{
    QFormLayout *form = fields();
    m_fInicial = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Fecha Inicial:"), "fInicial");
    m_fFinal = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Fecha Final:"), "fFinal");
    m_cInicial = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Codigo Inicial:"), "cInicial");
    m_cFinal = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Codigo Final:"), "cFinal");
    m_cBodegas = ui::addNamedRow<QPushButton>(form, QStringLiteral("Bodegas:"), "cBodegas", QStringLiteral("Bodegas"));
    m_cSeries = ui::addNamedRow<QPushButton>(form, QStringLiteral("Series:"), "cSeries", QStringLiteral("Series"));
    for (QLineEdit *date : {m_fInicial, m_fFinal}) {
        // Both dates use the shared date-box setup and are read back through ui::EnteredDate.
        ui::SetupDateBox(date);
        date->setFixedWidth(ui::twips(1400));
        // Until the date is good no other control is used, "Salida" and "Generar" among them: only the
        // window's close box leaves it.
        ui::CheckOnLeave(date, [this, date] { return checkDate(date); });
    }
    for (QLineEdit *code : {m_cInicial, m_cFinal}) {
        code->setMaxLength(20);
        code->setFixedWidth(ui::twips(2400));
    }
    // Focus selects the whole text, so typing replaces the old value.
    for (QLineEdit *box : {m_fInicial, m_fFinal, m_cInicial, m_cFinal})
        InstallSelectOnFocus(box);
    for (QPushButton *button : {m_cBodegas, m_cSeries})
        button->setFixedWidth(ui::twips(1400));
    // The list writes the ticked codes into the button's Tag when it closes.
    connect(m_cBodegas, &QPushButton::clicked, this,
            [this] { Guarded([this] { openSelection(this, m_cBodegas, selection::Warehouses); }); });
    connect(m_cSeries, &QPushButton::clicked, this,
            [this] { Guarded([this] { openSelection(this, m_cSeries, selection::InvoiceSeries); }); });

    m_vsData = addHandOverGrid(1);
    connect(addButton("cGenerar", QStringLiteral("Generar")), &QPushButton::clicked, this,
            &frmRep_VentaDiaria::generate);
    // Key preview sends keys to onKeyPreview before the focused control sees them.
    setKeyPreview(true);
}

void frmRep_VentaDiaria::loadDefaults()
{
    // The range starts on the first of the current month and ends today.
    ui::SetBoxDate(m_fInicial, firstOfMonth());
    ui::SetBoxDate(m_fFinal, today());
}

bool frmRep_VentaDiaria::onKeyPreview(QKeyEvent *event)
{
    // Enter and Esc are handled by moveFocusOnEnterEsc; its result decides whether the key is
    // consumed.
    return moveFocusOnEnterEsc(event);
}

bool frmRep_VentaDiaria::checkDate(QLineEdit *box)
{
    // Shows its message on every failure, whether it is called on leaving the box or from
    // generate.
    if (ui::EnteredDate(box))
        return true;
    ShowError(QStringLiteral("Ingrese una fecha valida"));
    return false;
}

QString frmRep_VentaDiaria::statement() const
{
    // A box with no usable date yields an invalid QDate, whose ISO text is empty. A good date goes
    // as yyyy-MM-dd.
    const auto day = [](const QLineEdit *box) { return ui::EnteredDate(box).value_or(QDate()).toString(Qt::ISODate); };
    return QStringLiteral("Exec vekRepVentaDiaria @fDel=") + db::sqlText(day(m_fInicial)) + QStringLiteral(",@fAl=") +
           db::sqlText(day(m_fFinal)) + QStringLiteral(",@IdArticuloIni=") + db::sqlText(m_cInicial->text()) +
           QStringLiteral(",@IdArticuloFin=") + db::sqlText(m_cFinal->text()) + QStringLiteral(",@Bodegas=") +
           db::sqlText(ControlTag(m_cBodegas)) + QStringLiteral(",@Series=") + db::sqlText(ControlTag(m_cSeries));
}

void frmRep_VentaDiaria::generate()
{
    // A date box is never left holding no date; one set otherwise is caught here.
    for (QLineEdit *date : {m_fInicial, m_fFinal}) {
        if (!checkDate(date)) {
            // Focus returns to the first bad box, and the second box is not checked until the
            // first passes.
            date->setFocus();
            return;
        }
    }
    // Numbers in the workbook take the "##,##0.00" format.
    showInWorkbook(m_vsData, statement(), caption(), QStringLiteral("##,##0.00"));
}

} // namespace qinv
