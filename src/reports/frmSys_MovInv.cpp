#include "reports/frmSys_MovInv.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

frmSys_MovInv::frmSys_MovInv()
{
    setObjectName(QStringLiteral("frmSys_MovInv"));
    setCaption(QStringLiteral("Seleccione Tipos de Movimientos"));

    auto *layout = new QVBoxLayout(this);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->setCheckBoxes(true);
    m_lvData->addColumn(QStringLiteral("ID"), 1200);
    m_lvData->addColumn(QStringLiteral("Descripcion"), 4800);
    m_lvData->header()->setStretchLastSection(true);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    m_cMarcar = ui::addNamed<QPushButton>(buttons, "cMarcar", QStringLiteral("Marcar Todos"));
    m_cDesmarcar = ui::addNamed<QPushButton>(buttons, "cDesmarcar", QStringLiteral("Desmarcar Todos"));
    buttons->addStretch();
    m_cAceptar = ui::addNamed<QPushButton>(buttons, "cAceptar", QStringLiteral("Aceptar"));

    setFocusProxy(m_lvData);
    resize(ui::twips(7200), ui::twips(6000));

    // Only the user's own ticks write: building the list sends nothing.
    connect(m_lvData, &ui::ListView::itemCheckedByUser, this, &frmSys_MovInv::onUserTick);
    connect(m_cMarcar, &QPushButton::clicked, this, [this] { markEvery(true); });
    connect(m_cDesmarcar, &QPushButton::clicked, this, [this] { markEvery(false); });
    connect(m_cAceptar, &QPushButton::clicked, this, &frmSys_MovInv::unload);
}

void frmSys_MovInv::onLoad()
{
    // The opener writes the key after the load: the list is read at the first activation.
    m_loaded = false;
}

void frmSys_MovInv::onActivate()
{
    if (!m_loaded)
        loadTypes();
}

void frmSys_MovInv::onUnload()
{
    if (QWidget *caller = gHand.gCallerForm.data()) {
        caller->setEnabled(true);
        ui::activate(caller);
    }
}

void frmSys_MovInv::loadTypes()
{
    Guarded([this] {
        db::Recordset rs = RunSql(db::Exec(QStringLiteral("Exec vekGetMovInvTipos"))
                                      .text(QStringLiteral("OPCION"), QStringLiteral("01"))
                                      .text(QStringLiteral("IDREPORTE"), tag()));
        std::vector<QStringList> rows;
        std::vector<int> ticked;
        for (; !rs.eof(); rs.moveNext()) {
            rows.push_back({rs.field(QStringLiteral("IdMovimiento")).toText(),
                            rs.field(QStringLiteral("Descripcion")).textOr({})});
            if (rs.field(QStringLiteral("CHK")).intOr(0) == 1)
                ticked.push_back(int(rows.size()) - 1);
        }
        m_lvData->fillChecked(rows, ticked);
        m_loaded = true;
    });
}

void frmSys_MovInv::onUserTick(int row, bool ticked)
{
    m_lvData->setSelectedRow(row);
    // A tick the server did not take is taken back: the list keeps showing
    // what is chosen under the key.
    if (!sendTick(row))
        m_lvData->setChecked(row, !ticked);
}

void frmSys_MovInv::markEvery(bool ticked)
{
    // One statement per row, also where the tick does not change.
    for (int row = 0; row < m_lvData->count(); ++row) {
        const bool was = m_lvData->checked(row);
        m_lvData->setChecked(row, ticked);
        m_lvData->setSelectedRow(row);
        if (!sendTick(row)) {
            m_lvData->setChecked(row, was);
            return;
        }
    }
}

bool frmSys_MovInv::sendTick(int row)
{
    const QString sql =
        db::Exec(QStringLiteral("Exec vekSetMovInvTipos"))
            .text(QStringLiteral("OPCION"), m_lvData->checked(row) ? QStringLiteral("01") : QStringLiteral("02"))
            .text(QStringLiteral("IDREPORTE"), tag())
            .text(QStringLiteral("IdMovimiento"), m_lvData->text(row));
    QString refusal;
    const bool ran = Guarded([&] {
        const db::Recordset rs = RunSql(sql);
        // A refusal may come back as a row rather than as a raised error.
        if (rs.hasColumn(QStringLiteral("Error")) && !rs.eof())
            refusal = rs.field(QStringLiteral("Error")).textOr({}).trimmed();
    });
    if (!ran)
        return false;
    // An empty text or a zero is a write that went through.
    if (refusal.isEmpty() || refusal == QLatin1String("0"))
        return true;
    ShowError(refusal);
    return false;
}

frmSys_MovInv &openReportMovementTypes(QWidget *filter, const QString &reportKey)
{
    gHand.gCallerForm = filter ? filter->window() : nullptr;
    if (filter)
        filter->window()->setEnabled(false);
    auto &w = ui::form<frmSys_MovInv>();
    w.setTag(reportKey);
    w.showForm();
    return w;
}

} // namespace qinv
