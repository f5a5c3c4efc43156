/*
 * Edits one movement type. The constructor builds the code box (digits only), description, the
 * Entrada/Salida pair as one exclusive group, the system check, initials and an audit block.
 * onLoad locks the code of an existing type and picks the first field. readRecord fills the boxes
 * from option "02" of vekGetMovInvTipos. Inserting and changing send the same option-"05"
 * statement, half built by db::Exec and half by hand. checkSave requires a code; a silent save
 * reloads the list and closes, and onUnload gives the list back.
 */
#include "catalogs/frmCat_MovimientosData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalogs/AuditBlock.h"
#include "catalogs/CatalogAnswers.h"
#include "catalogs/frmCat_MovimientosCon.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

CatalogEdit::Design designMovimientosData()
{
    CatalogEdit::Design d;
    d.name = "frmCat_MovimientosData";
    d.caption = QStringLiteral("Tipos de Movimiento - Informacion General");
    d.enterMovesOn = false;
    d.answer = CatalogEdit::Design::Answer::Error;
    d.readOnce = true;
    d.widthTwips = 7800;
    // 7800 by 4800 twips is about 5.4 by 3.3 inches.
    d.heightTwips = 4800;
    return d;
}

} // namespace

frmCat_MovimientosData::frmCat_MovimientosData() : CatalogEdit(designMovimientosData())
{
    m_IdMovimiento = addBox(QStringLiteral("Código:"), "IdMovimiento", 5);
    m_Descripcion = addBox(QStringLiteral("Descripción:"), "Descripcion", 50);
    auto *direction = new QWidget;
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->setContentsMargins(0, 0, 0, 0);
    m_opEntrada = ui::addNamed<QRadioButton>(directionLayout, "opEntrada", QStringLiteral("Entrada"));
    m_opSalida = ui::addNamed<QRadioButton>(directionLayout, "opSalida", QStringLiteral("Salida"));
    // Neither is chosen for a new type until the user picks one.
    auto *group = new QButtonGroup(this);
    group->addButton(m_opEntrada);
    group->addButton(m_opSalida);
    // The two buttons share one row, inside a container with no margins.
    addRow(QStringLiteral("Tipo de Movimiento:"), direction);
    // The direction comes straight after the description, so that the
    // keyboard reaches it before "Grabar".
    chainFocus(m_opEntrada);
    chainFocus(m_opSalida);
    m_Sistema = ui::named<QCheckBox>("Sistema");
    addRow(QStringLiteral("Movimiento Sistema:"), m_Sistema);
    m_Iniciales = addBox(QStringLiteral("Iniciales:"), "Iniciales", 5);
    m_audit = new AuditBlock;
    // The audit block goes in at index 1 of the body layout.
    bodyLayout()->insertWidget(1, m_audit);

    // Only digits are typed, because the code is sent unquoted through BareKey.
    InstallDigitFilter(m_IdMovimiento);
}

void frmCat_MovimientosData::onLoad()
{
    CatalogEdit::onLoad();
    // An existing type's code is shown but locked, since it names the type to save.
    m_IdMovimiento->setReadOnly(!gHand.gNewRecord);
    // A new type starts on its code; an existing one starts on the description.
    setFirstField(gHand.gNewRecord ? m_IdMovimiento : m_Descripcion);
}

bool frmCat_MovimientosData::readRecord()
{
    return ReadRecord(
        [this]() -> QString {
            // Option "02" reads one type by its numeric code.
            return db::Exec(QStringLiteral("Exec vekGetMovInvTipos"))
                .text(QStringLiteral("Opcion"), QStringLiteral("02"))
                .num(QStringLiteral("IdMovimiento"), CatalogKey(m_IdMovimiento->text()));
        },
        [this](const db::Recordset &rs) {
            const QString description = rs[QStringLiteral("Descripcion")].textOr(QString());
            // Any Tipo other than "E", missing included, is shown as Salida.
            const bool entrada = rs[QStringLiteral("Tipo")].textOr(QString()) == QLatin1String("E");
            const bool sistema = rs[QStringLiteral("Sistema")].textOr(QString()) == QLatin1String("S");
            const QString iniciales = rs[QStringLiteral("Iniciales")].textOr(QString());
            // The dates as the server gives them.
            m_audit->showRecord(rs, AuditBlock::Shown::AsGiven);
            m_Descripcion->setText(description);
            (entrada ? m_opEntrada : m_opSalida)->setChecked(true);
            m_Sistema->setChecked(sistema);
            m_Iniciales->setText(iniciales);
        });
}

QString frmCat_MovimientosData::insertStatement()
{
    // A new and an existing type go out in the same statement; the server tells them apart by the
    // code.
    return modifyStatement();
}

QString frmCat_MovimientosData::modifyStatement()
{
    // The first part is built with db::Exec, and the rest is appended by hand to its text.
    return db::Exec(QStringLiteral("Exec vekSetMovInvTipos"), QStringLiteral(","))
               .text(QStringLiteral("Opcion"), QStringLiteral("05"))
               .text(QStringLiteral("Descripcion"), m_Descripcion->text())
               .str() +
           QStringLiteral(",@IdMovimiento=") + BareKey(m_IdMovimiento->text()) + QStringLiteral(",@Sistema=") +
           db::sqlText(m_Sistema->isChecked() ? QStringLiteral("S") : QStringLiteral("N")) + QStringLiteral(",@Tipo=") +
           db::sqlText(m_opSalida->isChecked() ? QStringLiteral("S") : QStringLiteral("E")) +
           QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario) + QStringLiteral(",@Iniciales=") +
           db::sqlText(m_Iniciales->text());
}

bool frmCat_MovimientosData::checkSave()
{
    // The code goes bare into the statement: without one it could not be sent.
    if (!m_IdMovimiento->text().isEmpty())
        return true;
    ShowCatalogError(QStringLiteral("INGRESE UN CODIGO VALIDO"));
    return false;
}

void frmCat_MovimientosData::savedSilently()
{
    // The list is read again with its current search text before this window unloads.
    if (auto *list = ui::FormRegistry::find<frmCat_MovimientosCon>())
        list->GetDataMovI();
    unload();
}

void frmCat_MovimientosData::onUnload()
{
    // The list is re-enabled and brought forward only if it is still open.
    if (auto *list = ui::FormRegistry::find<frmCat_MovimientosCon>()) {
        list->setEnabled(true);
        ui::activate(list);
    }
}

} // namespace qinv
