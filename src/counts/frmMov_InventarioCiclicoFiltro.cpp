#include "counts/frmMov_InventarioCiclicoFiltro.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/CiclicoDay.h"
#include "counts/frmMov_InventarioCiclicoCon.h"
#include "lookups/PickList.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

frmMov_InventarioCiclicoFiltro::frmMov_InventarioCiclicoFiltro()
{
    setObjectName(QStringLiteral("frmMov_InventarioCiclicoFiltro"));
    setCaption(QStringLiteral("Aplicar Filtros"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_idBodega = ui::named<QLineEdit>("IdBodega");
    m_idBodega->setMaximumWidth(ui::twips(1200));
    m_idBodega->setToolTip(QStringLiteral("Doble click para consultar"));
    m_bodega = ui::named<QLineEdit>("Bodega");
    m_bodega->setReadOnly(true);
    m_bodega->setFocusPolicy(Qt::NoFocus);
    m_fInicial = ui::named<ui::DateBox>("fInicial");
    m_fFinal = ui::named<ui::DateBox>("fFinal");
    grid->addWidget(new QLabel(QStringLiteral("Bodega:")), 0, 0);
    grid->addWidget(m_idBodega, 0, 1);
    grid->addWidget(m_bodega, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Fecha Inicial:")), 1, 0);
    grid->addWidget(m_fInicial, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fecha Final:")), 2, 0);
    grid->addWidget(m_fFinal, 2, 1);
    grid->setColumnStretch(3, 1);
    layout->addStretch();

    onPickRequest(m_idBodega, PickKeys::DoubleClickOrF1,
                  [this] { ciclico::PickWarehouse(this, m_idBodega, m_bodega); });

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    auto *filtrar = ui::addNamed<QPushButton>(bar, "cFiltrar", QStringLiteral("Filtrar"));
    auto *salida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    ui::CheckOnLeave(m_idBodega, [this] { return ValidateBodega(); }, {salida});
    connect(filtrar, &QPushButton::clicked, this, &frmMov_InventarioCiclicoFiltro::filtrar);
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(6000), ui::twips(2400));
}

void frmMov_InventarioCiclicoFiltro::onLoad()
{
    Guarded([this] {
        const QDate today = GetServerDateTime().date();
        m_fInicial->setDate(today);
        m_fFinal->setDate(today);
    });
}

bool frmMov_InventarioCiclicoFiltro::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

bool frmMov_InventarioCiclicoFiltro::ValidateBodega()
{
    if (m_idBodega->text().isEmpty()) {
        m_bodega->clear();
        return true;
    }
    return ciclico::CheckWarehouse(m_idBodega, m_bodega);
}

void frmMov_InventarioCiclicoFiltro::filtrar()
{
    if (!ValidateBodega())
        return;
    if (m_fInicial->date() > m_fFinal->date()) {
        ShowError(ciclico::BadPeriodMessage);
        return;
    }
    if (auto *list = ui::FormRegistry::find<frmMov_InventarioCiclicoCon>()) {
        list->setListSql(
            ciclico::filterSql(m_fInicial->date(), m_fFinal->date(), gLogin.gIdUsuario, m_idBodega->text()));
        list->getCiclicos();
    }
    unload();
}

} // namespace qinv
