/*
 * Applies a count's differences once the user confirms, either as direct adjustments or by moving
 * the outgoing differences to another warehouse. onLoad writes the warning with the count number
 * and fills the destination choice from the user's warehouses. The chosen warehouse's key is kept
 * in the combo's tag. operar checks that a destination was chosen for a transfer and runs
 * AplicarConteo. When the run reports Done, the window closes and the list of counts reads its
 * rows again.
 */
#include "counts/frmMov_InventariosActu.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "counts/AplicarConteo.h"
#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_InventariosSel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

frmMov_InventariosActu::frmMov_InventariosActu()
{
    setObjectName(QStringLiteral("frmMov_InventariosActu"));
    setCaption(QStringLiteral("Actualizacion de diferencias"));

    auto *layout = new QVBoxLayout(this);
    m_lMes = ui::addNamed<QLabel>(layout, "lMes");
    m_lMes->setWordWrap(true);
    m_lMes->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_lMes->setMargin(6);
    m_oAju1 = ui::addNamed<QRadioButton>(layout, "oAju1", QStringLiteral("Efectuar Ajustes Directos a la bodega"));
    m_oAju2 = ui::addNamed<QRadioButton>(
        layout, "oAju2", QStringLiteral("Efectuar los Ajustes de Entrada y Trasladar los de salida a:"));
    m_idBodega = ui::addNamed<ui::KeyCombo>(layout, "IdBodega");
    m_oAju1->setChecked(true);
    // Going to the destination chooses the transfer, even when no row is then chosen.
    ui::OnEnterFromSibling(m_idBodega, [this] { m_oAju2->setChecked(true); });
    connect(m_idBodega, &QComboBox::activated, this,
            [this](int row) { SetControlTag(m_idBodega, m_idBodega->keyAt(row)); });
    layout->addStretch();

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    auto *operar = ui::addNamed<QPushButton>(bar, "cOperar", QStringLiteral("Actualizar"));
    auto *salida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    connect(operar, &QPushButton::clicked, this, &frmMov_InventariosActu::operar);
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(7200), ui::twips(4800));
}

qint64 frmMov_InventariosActu::numero() const
{
    // The count is the one selected in the list, read each time it is needed.
    const auto *list = ui::FormRegistry::find<frmMov_InventariosSel>();
    // The count is 0 when the list is not open.
    return list ? list->selectedNumero() : 0;
}

void frmMov_InventariosActu::onLoad()
{
    // The warning's two paragraphs are parted by two carriage returns; a
    // label here breaks its lines at line feeds.
    const QString warning =
        QStringLiteral("Este movimiento no tiene reversión automática, se procederá a operar una entrada por ajuste "
                       "para todos los faltantes y una salida por ajuste para todos los sobrantes.\r\r"
                       "Al momento de efectuar esta actualización si la empresa no dejo de operar. Puede que no se "
                       "tenga la existencia necesaria para operar la salida por ajuste, en este caso el sistema dará "
                       "error y dejara los movimientos ingresados con estado pendientes. Puede verlos y editarlos en "
                       "la opción de movimientos de inventario, seleccionado salida por ajuste y ") +
        QString::number(numero()) + QStringLiteral(" <<");
    // Each "\r" becomes "\n", so "\r\r" leaves an empty line between the two paragraphs.
    m_lMes->setText(QString(warning).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    SetControlTag(m_idBodega, QString());
    Guarded([this] {
        FillDbCombo(m_idBodega, QStringLiteral("Nombre"), QStringLiteral("IdBodega"),
                    inventario::transferWarehousesSql(gLogin.gIdUsuario));
    });
}

void frmMov_InventariosActu::operar()
{
    if (ui::MsgBox(QStringLiteral("Desea actualizar los conteos?"), ui::Buttons::YesNo, QStringLiteral("Actualizar?"),
                   ui::Icon::None) != ui::Answer::Yes)
        return;
    // The key is empty unless a row was activated since the window loaded.
    const QString destino = ControlTag(m_idBodega);
    inventario::TipoAjuste tipo = inventario::TipoAjuste::Directo;
    if (m_oAju2->isChecked()) {
        if (destino.isEmpty()) {
            ShowError(QStringLiteral("Debe seleccionar una bodega para trasladar diferencias"));
            return;
        }
        tipo = inventario::TipoAjuste::Traslado;
    }
    inventario::Application run;
    // A failed run stops here, and the window stays open.
    if (!Guarded([&] { run = inventario::AplicarConteo(numero(), tipo, destino); }))
        return;
    // Any outcome other than Done leaves the window open and the list as it was.
    if (run.outcome != inventario::Application::Outcome::Done)
        return;
    // The applied count leaves the list of counts in process.
    auto *list = ui::FormRegistry::find<frmMov_InventariosSel>();
    // The list is looked up before this window closes and is refreshed after it.
    unload();
    if (list)
        list->GetDataIF();
}

} // namespace qinv
