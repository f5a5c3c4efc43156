/*
 * Shows the holidays of a period in a grid with a checkbox column. Each activation runs the
 * statement in the hidden gSQL label again and replaces every row, all unticked. aceptar joins the
 * ColFecha texts of the ticked rows into gPickLabel and unloads the form. Column 0 is a narrow
 * fixed column, so the heading table is indexed from ColCheck minus one.
 */
#include "counts/frmSys_Asuetos.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/CiclicoSql.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

frmSys_Asuetos::frmSys_Asuetos()
{
    setObjectName(QStringLiteral("frmSys_Asuetos"));
    setCaption(QStringLiteral("Asuetos"));

    auto *layout = new QVBoxLayout(this);
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    // ColAsueto is 4, so the grid has five columns: the fixed column 0 and the four named ones.
    m_vsData->setCols(ColAsueto + 1);
    const char *const headings[] = {"#", "Fecha", "Fecha", "Asueto"};
    for (int c = ColCheck; c <= ColAsueto; ++c)
        m_vsData->setText(0, c, QLatin1String(headings[c - 1]));
    m_vsData->setColWidthTwips(0, 195);
    m_vsData->setColCheckBox(ColCheck, true);
    m_vsData->setEditable(true);
    // Only the checkbox column stays editable; the three text columns are read-only.
    for (int c = ColFecha; c <= ColAsueto; ++c)
        m_vsData->setColEditable(c, false);
    m_gSQL = ui::named<QLabel>("gSQL", this);
    m_gSQL->hide();

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    auto *aceptar = ui::addNamed<QPushButton>(bar, "cmdAceptar", QStringLiteral("Aceptar"));
    connect(aceptar, &QPushButton::clicked, this, &frmSys_Asuetos::aceptar);
    resize(ui::twips(8400), ui::twips(4800));
}

void frmSys_Asuetos::setListSql(const QString &sql)
{
    m_gSQL->setText(sql);
}

void frmSys_Asuetos::onActivate()
{
    LoadAsuetos();
}

void frmSys_Asuetos::LoadAsuetos()
{
    Guarded([this] {
        const db::Recordset rs = RunSql(m_gSQL->text());
        const int fecha = rs.requiredColumn(QStringLiteral("Fecha"));
        const int descripcion = rs.requiredColumn(QStringLiteral("Descripcion"));
        m_vsData->clearRows();
        for (const QVariantList &r : rs.rows()) {
            // The day text is what goes into ColFecha and what aceptar later returns. ColDia gets
            // its long form, or stays empty when the text does not give a valid date.
            const QString day = ciclico::dayText(r[fecha]);
            const QDate date = ciclico::dayDate(day);
            // The five entries fill column 0 and ColCheck with empty text, followed by the day,
            // the long date and the description.
            const int row = m_vsData->addRow(QStringList{QString(), QString(), day,
                                                         date.isValid() ? FormatLongDate(date) : QString(),
                                                         db::Field({}, r[descripcion]).textOr(QString())});
            // Every row starts unticked, so ticks from an earlier activation are dropped.
            m_vsData->setChecked(row, ColCheck, false);
        }
        m_vsData->autoSizeCols(1);
    });
}

void frmSys_Asuetos::aceptar()
{
    QStringList ticked;
    // Starting at fixedRows skips the heading row.
    for (int row = m_vsData->fixedRows(); row < m_vsData->rows(); ++row)
        if (m_vsData->checked(row, ColCheck))
            ticked << m_vsData->text(row, ColFecha);
    // Without a caller label nothing is written, but the form still closes.
    if (gHand.gPickLabel)
        gHand.gPickLabel->setText(ticked.join(QLatin1Char(',')));
    unload();
}

} // namespace qinv
