/*
 * Shows the generator's progress from one server query (qOneGetArt option '15'): the total number
 * of products, the number with item code and the number with presentation, the last two with their
 * percentage share. The constructor builds three value labels and a close button. onLoad runs the
 * query and writes the formatted texts into the labels.
 */
#include "admin/frmAdm_GeneradorEstadistica.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "shell/Database.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

// A count and its share: "12 (0.97%)"; a count of 0 writes nothing before the blank.
QString countAndShare(const db::Field &count, const db::Field &share)
{
    // Worked example: a count of 1234 with a share of 5.5 gives "1,234 (5.50%)". The share pattern
    // always keeps one integer digit, so a share of 0 writes "0.00".
    return format::VbFormat(count.value(), QStringLiteral("##,##")) + QStringLiteral(" (") +
           format::VbFormat(share.value(), QStringLiteral("##,##0.00")) + QStringLiteral("%)");
}

} // namespace

frmAdm_GeneradorEstadistica::frmAdm_GeneradorEstadistica()
{
    setObjectName(QStringLiteral("frmAdm_GeneradorEstadistica"));
    setCaption(QStringLiteral("Estadistica de Avance"));
    auto *layout = new QVBoxLayout(this);
    auto *values = new QFormLayout;
    m_cTotal = ui::addNamedRow<QLabel>(values, QStringLiteral("Total de Items"), "cTotal");
    m_cArticulos = ui::addNamedRow<QLabel>(values, QStringLiteral("Items con Codigo Inteligente"), "cArticulos");
    m_cPresentaciones =
        ui::addNamedRow<QLabel>(values, QStringLiteral("Items con Presentacion Generada"), "cPresentaciones");
    for (QLabel *value : {m_cTotal, m_cArticulos, m_cPresentaciones})
        value->setMinimumWidth(140);
    layout->addLayout(values);
    auto *buttons = ui::addButtonBar(layout, "fraBotones");
    auto *salir = ui::named<QPushButton>("cSalir", QStringLiteral("Salir"));
    buttons->addWidget(salir);
    connect(salir, &QPushButton::clicked, this, &QWidget::close);
}

void frmAdm_GeneradorEstadistica::onLoad()
{
    // All three texts are built before any label is set, so a failure while reading a field leaves
    // every label as it was rather than half updated.
    Guarded([this] {
        const db::Recordset rs = RunSql(QStringLiteral("Exec qOneGetArt @Opcion='15'"));
        // The total uses the same count pattern as the other rows but has no share.
        const QString total = format::VbFormat(rs[QStringLiteral("Total")].value(), QStringLiteral("##,##"));
        const QString items = countAndShare(rs[QStringLiteral("cArticulos")], rs[QStringLiteral("pArticulos")]);
        const QString presentations =
            countAndShare(rs[QStringLiteral("cPresentaciones")], rs[QStringLiteral("pPresentaciones")]);
        m_cTotal->setText(total);
        m_cArticulos->setText(items);
        m_cPresentaciones->setText(presentations);
    });
}

} // namespace qinv
