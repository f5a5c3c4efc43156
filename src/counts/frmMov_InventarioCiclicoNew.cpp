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
{
    setObjectName(QStringLiteral("frmMov_InventarioCiclicoNew"));
    setCaption(QStringLiteral("Nuevo Inventario Ciclico"));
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
    m_sabados = ui::named<QCheckBox>("Sabados");
    m_domingos = ui::named<QCheckBox>("Domingos");
    m_lAsuetos = ui::named<QLabel>("lAsuetos");
    m_lAsuetos->setFrameShape(QFrame::StyledPanel);
    m_lAsuetos->setWordWrap(true);
    auto *cAsuetos = ui::named<QPushButton>("cAsuetos", QStringLiteral("Seleccionar"));
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Bodega:")), row, 0);
    grid->addWidget(m_idBodega, row, 1);
    grid->addWidget(m_bodega, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Fecha Inicial:")), row, 0);
    grid->addWidget(m_fInicial, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fecha Final:")), row, 0);
    grid->addWidget(m_fFinal, row++, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Incluir Sábados:")), row, 0);
    grid->addWidget(m_sabados, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Incluir Domingos:")), row, 0);
    grid->addWidget(m_domingos, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Incluir Asuetos:")), row, 0);
    grid->addWidget(m_lAsuetos, row, 1, 1, 2);
    grid->addWidget(cAsuetos, row, 3);
    grid->setColumnStretch(2, 1);
    layout->addStretch();

    onPickRequest(m_idBodega, PickKeys::DoubleClickOrF1,
                  [this] { ciclico::PickWarehouse(this, m_idBodega, m_bodega); });

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    auto *grabar = ui::addNamed<QPushButton>(bar, "cGrabar", QStringLiteral("Aceptar"));
    auto *salida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    ui::CheckOnLeave(m_idBodega, [this] { return ValidateBodega(); }, {salida});
    connect(cAsuetos, &QPushButton::clicked, this, &frmMov_InventarioCiclicoNew::seleccionarAsuetos);
    connect(grabar, &QPushButton::clicked, this, &frmMov_InventarioCiclicoNew::grabar);
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(6600), ui::twips(3600));
}

void frmMov_InventarioCiclicoNew::onLoad()
{
    Guarded([this] {
        const QDate today = GetServerDateTime().date();
        m_fInicial->setDate(today);
        m_fFinal->setDate(today);
    });
}

bool frmMov_InventarioCiclicoNew::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

bool frmMov_InventarioCiclicoNew::ValidateBodega()
{
    // Sent even for an empty code: the server's answer decides.
    return ciclico::CheckWarehouse(m_idBodega, m_bodega);
}

bool frmMov_InventarioCiclicoNew::ValidateDates()
{
    if (m_fInicial->date() > m_fFinal->date()) {
        ShowError(ciclico::BadPeriodMessage);
        return false;
    }
    return true;
}

void frmMov_InventarioCiclicoNew::seleccionarAsuetos()
{
    if (!ValidateDates())
        return;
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
        const ciclico::NewCiclico c{m_idBodega->text(),     m_fInicial->date(),      m_fFinal->date(),
                                    m_sabados->isChecked(), m_domingos->isChecked(), m_lAsuetos->text(),
                                    gLogin.gIdUsuario};
        const db::Recordset rs = RunSql(ciclico::createSql(c));
        const QString error = rs.eof() ? QString() : rs[QStringLiteral("Error")].textOr(QString());
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        created = true;
    });
    if (created)
        unload();
}

} // namespace qinv
