/*
 * Builds the warehouse-and-period frame the cycle-count windows derive from. The constructor lays
 * out the code and name boxes on row 0 and the two dates on rows 1 and 2, and wires the warehouse
 * pick. After the derived window adds its own rows, it calls addButtons, which appends the button
 * bar and installs the leave check that calls ValidateBodega.
 */
#include "counts/CiclicoPeriodForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/CiclicoDay.h"
#include "lookups/PickList.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"

namespace qinv {

CiclicoPeriodForm::CiclicoPeriodForm(const char *name, const QString &caption)
{
    setObjectName(QLatin1String(name));
    setCaption(caption);
    // Key preview lets onKeyPreview see Enter and Esc before the focused box does.
    setKeyPreview(true);

    m_layout = new QVBoxLayout(this);
    m_fields = new QGridLayout;
    m_layout->addLayout(m_fields);
    m_idBodega = ui::named<QLineEdit>("IdBodega");
    m_idBodega->setMaximumWidth(ui::twips(1200));
    m_idBodega->setToolTip(QStringLiteral("Doble click para consultar"));
    m_bodega = ui::named<QLineEdit>("Bodega");
    m_bodega->setReadOnly(true);
    // The name is filled by the pick and the check and is never typed. NoFocus keeps focus moves
    // from stopping on it.
    m_bodega->setFocusPolicy(Qt::NoFocus);
    m_fInicial = ui::named<ui::DateBox>("fInicial");
    m_fFinal = ui::named<ui::DateBox>("fFinal");
    m_fields->addWidget(new QLabel(QStringLiteral("Bodega:")), 0, 0);
    // The name sits beside its code, whatever the width of the date boxes below.
    auto *bodegaRow = new QHBoxLayout;
    bodegaRow->addWidget(m_idBodega);
    bodegaRow->addWidget(m_bodega, 1);
    // Row 0 spans columns 1 to 3, and column 2 takes the spare width, so the date boxes keep their
    // own size.
    m_fields->addLayout(bodegaRow, 0, 1, 1, 3);
    m_fields->addWidget(new QLabel(QStringLiteral("Fecha Inicial:")), 1, 0);
    m_fields->addWidget(m_fInicial, 1, 1);
    m_fields->addWidget(new QLabel(QStringLiteral("Fecha Final:")), 2, 0);
    m_fields->addWidget(m_fFinal, 2, 1);
    m_fields->setColumnStretch(2, 1);
    onPickRequest(m_idBodega, PickKeys::DoubleClickOrF1,
                  [this] { ciclico::PickWarehouse(this, m_idBodega, m_bodega); });
}

QPushButton *CiclicoPeriodForm::addButtons(const char *name, const QString &caption)
{
    // The stretch pushes the bar below every row the derived window added.
    m_layout->addStretch();
    QHBoxLayout *bar = ui::addButtonBar(m_layout, "fraBotones");
    auto *own = ui::addNamed<QPushButton>(bar, name, caption);
    auto *salida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    // The leave check is installed here, not in the constructor, because it is handed the Salida
    // button, which exists only from this point.
    ui::CheckOnLeave(m_idBodega, [this] { return ValidateBodega(); }, {salida});
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    return own;
}

void CiclicoPeriodForm::onLoad()
{
    Guarded([this] {
        // Uses the server's date, not the workstation's. If asking for it fails, Guarded handles
        // the failure and both boxes keep the date they had.
        const QDate today = GetServerDateTime().date();
        m_fInicial->setDate(today);
        m_fFinal->setDate(today);
    });
}

bool CiclicoPeriodForm::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

bool CiclicoPeriodForm::ValidateDates()
{
    // The comparison is strictly greater, so equal dates pass. A start of the 5th with an end of
    // the 4th is refused.
    if (m_fInicial->date() > m_fFinal->date()) {
        ShowError(ciclico::BadPeriodMessage);
        return false;
    }
    return true;
}

} // namespace qinv
