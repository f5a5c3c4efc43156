/*
 * Creates a cycle count from a warehouse, a period, two weekend flags and a holiday list.
 * seleccionarAsuetos opens frmSys_Asuetos on the holidays of the chosen period, handing over this
 * form and the lAsuetos label through gHand. grabar then sends that label's text as the holidays.
 * grabar validates, asks for confirmation, sends one create statement, and closes only when the
 * server returns no error.
 */
#include "counts/frmMov_InventarioCiclicoNew.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/CiclicoDay.h"
#include "counts/frmSys_Asuetos.h"
#include "lookups/PickList.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

frmMov_InventarioCiclicoNew::frmMov_InventarioCiclicoNew()
    : CiclicoPeriodForm("frmMov_InventarioCiclicoNew", QStringLiteral("Nuevo Inventario Ciclico"))
{
    m_sabados = ui::named<QCheckBox>("Sabados");
    m_domingos = ui::named<QCheckBox>("Domingos");
    m_lAsuetos = ui::named<QLabel>("lAsuetos");
    m_lAsuetos->setFrameShape(QFrame::StyledPanel);
    m_lAsuetos->setWordWrap(true);
    auto *cAsuetos = ui::named<QPushButton>("cAsuetos", QStringLiteral("Seleccionar"));
    QGridLayout *grid = fields();
    grid->addWidget(new QLabel(QString::fromUtf8("Incluir Sábados:")), 3, 0);
    grid->addWidget(m_sabados, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Incluir Domingos:")), 4, 0);
    grid->addWidget(m_domingos, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Incluir Asuetos:")), 5, 0);
    grid->addWidget(m_lAsuetos, 5, 1, 1, 2);
    grid->addWidget(cAsuetos, 5, 3);
    connect(cAsuetos, &QPushButton::clicked, this, &frmMov_InventarioCiclicoNew::seleccionarAsuetos);
    connect(addButtons("cGrabar", QStringLiteral("Aceptar")), &QPushButton::clicked, this,
            &frmMov_InventarioCiclicoNew::grabar);
    resize(ui::twips(6600), ui::twips(3600));
}

bool frmMov_InventarioCiclicoNew::ValidateBodega()
{
    return ciclico::CheckWarehouse(m_idBodega, m_bodega);
}

void frmMov_InventarioCiclicoNew::seleccionarAsuetos()
{
    // The dates are checked first because the holiday list is built for this period.
    if (!ValidateDates())
        return;
    // The caller form and the target label are set in gHand before the picker opens.
    gHand.gCallerForm = this;
    gHand.gPickLabel = m_lAsuetos;
    auto &holidays = ui::form<frmSys_Asuetos>();
    holidays.setListSql(ciclico::holidaysSql(m_fInicial->date(), m_fFinal->date()));
    holidays.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmMov_InventarioCiclicoNew::grabar()
{
    if (!ValidateBodega() || !ValidateDates())
        return;
    if (!ui::AskYesNo(QStringLiteral("Desea generar el inventario Ciclico?"), QStringLiteral("Generar?")))
        return;
    bool created = false;
    Guarded([&] {
        // The holidays are sent as the label's text, just as the picker left it; the user id comes
        // from the session.
        const ciclico::NewCiclico c{m_idBodega->text(),     m_fInicial->date(),      m_fFinal->date(),
                                    m_sabados->isChecked(), m_domingos->isChecked(), m_lAsuetos->text(),
                                    gLogin.gIdUsuario};
        const db::Recordset rs = RunSql(ciclico::createSql(c));
        const QString error = AnswerError(rs);
        // On an error the form stays open with its values, so the user can correct them and try
        // again.
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        created = true;
    });
    // The form unloads only on success, outside the guarded block.
    if (created)
        unload();
}

} // namespace qinv
